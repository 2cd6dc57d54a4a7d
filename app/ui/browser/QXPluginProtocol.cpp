#include "app/ui/browser/QXPluginProtocol.h"

#include "app/ui/browser/QXTradeMarkView.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

namespace lunvex::browser {

QXPluginProtocol::~QXPluginProtocol() = default;

bool QXPluginProtocol::pluginDidShow() {
    auto* screen = dynamic_cast<pf::ui::ViewController*>(this);
    return screen && screen->isViewLoaded() && screen->view()->window() != nullptr;
}

std::shared_ptr<QXTradeMarkView> QXPluginProtocol::tradeMarkView() {
    if (!_pv_navigationView_s()) return nullptr;
    auto holder = tradeMarkViewSuperView();
    if (!holder) return nullptr;
    if (!tradeMark_) {
        auto* screen = dynamic_cast<pf::ui::ViewController*>(this);
        double width = screen && screen->isViewLoaded() ? screen->view()->bounds().size.width : holder->bounds().size.width;
        tradeMark_ = QXTradeMarkView::create(pf::Rect{{0, 0}, {width, 0}});
    }
    return tradeMark_;
}

void QXPluginProtocol::scrollViewDidScroll(pf::ui::ScrollView& scrollView) {
    if (auto* header = _pv_navigationView_s()) header->scrollViewDidScroll(scrollView);
    // Only a table lets the band sit at its pulled-down offset.
    const double y = scrollView.contentOffset().y;
    const double top = dynamic_cast<pf::ui::TableView*>(&scrollView) && y < 0 ? y : 0;
    if (auto mark = tradeMarkView()) mark->updateOffset(y, top);
}

void QXPluginProtocol::scrollViewWillBeginDragging(pf::ui::ScrollView& scrollView) {
    if (auto* header = _pv_navigationView_s()) header->scrollViewWillBeginDragging(scrollView);
    auto mark = tradeMarkView();
    auto holder = tradeMarkViewSuperView();
    if (!mark || !holder) return;
    if (mark->superview() != holder) holder->addSubview(mark);
    mark->setHost(markHost(), markText(), true);
}

void QXPluginProtocol::scrollViewDidEndDragging(pf::ui::ScrollView& scrollView, bool decelerate) {
    if (auto* header = _pv_navigationView_s()) header->scrollViewDidEndDragging(scrollView, decelerate);
}

void QXPluginProtocol::scrollViewDidEndDecelerating(pf::ui::ScrollView& scrollView) {
    if (auto* header = _pv_navigationView_s()) header->scrollViewDidEndDecelerating(scrollView);
}

}  // namespace lunvex::browser
