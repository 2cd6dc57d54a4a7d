#include "app/ui/tables/QXTableView.h"

#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"

namespace lunvex::ui {

QXTableView::QXTableView(pf::Rect frame, pf::ui::TableViewStyle style) : pf::ui::TableView(frame, style) {
    updateScrollBar();
}

void QXTableView::setSliderDirection(long direction) {
    {
        std::lock_guard lock(directionMutex_);
        if (direction == sliderDirection_) return;
        sliderDirection_ = direction;
    }
    updateScrollBar();
}

void QXTableView::updateScrollBar() {
    if (sliderDirection_ <= 1) {
        if (!slider_) slider_ = std::make_unique<QXSliderView>();
        slider_->frame = sliderFrame();
        slider_->originalHeight = frame().size.height;
    } else {
        slider_.reset();
        sliderShown_ = false;
    }
}

pf::Rect QXTableView::sliderFrame() const {
    auto f = frame();
    double x = sliderDirection_ == 1 ? f.origin.x + f.size.width - 40 : f.origin.x;
    return {{x, f.origin.y}, {40, f.size.height}};
}

void QXTableView::cscrollViewDidScroll() {
    if (!slider_) return;
    slider_->frame = sliderFrame();
    slider_->originalHeight = frame().size.height;
    slider_->setContentSize(contentSize());
    slider_->setContentOffset(contentOffset());
    if (!slider_->calcNeedShowSlider()) return;
    sliderShown_ = true;
    // A programmatic scroll moves the thumb without showing it.
    sliderAlpha_ = isDragging() || isDecelerating() ? 1 : 0;
}

void QXTableView::didScroll() {
    pf::ui::TableView::didScroll();
    cscrollViewDidScroll();
}

void QXTableView::reloadData() {
    if (!corvik::QXDispatch::CURRENT_QUEUE_IS_MAIN()) {
        auto self = std::static_pointer_cast<QXTableView>(shared_from_this());
        corvik::QXDispatch::ASYN_Main([self] { self->reloadData(); });
        return;
    }
    if (reloading_ || beginUpdating_) pf::log::write("reloadData doing...");
    reloading_ = true;
    pf::ui::TableView::reloadData();
    reloading_ = false;
    if (sliderDirection_ != 2 && sliderDirection_ != 3 && !isHiddenOfSlider()) cscrollViewDidScroll();
}

void QXTableView::beginUpdates() {
    beginUpdating_ = true;
    pf::ui::TableView::beginUpdates();
}

void QXTableView::endUpdates() {
    beginUpdating_ = false;
    pf::ui::TableView::endUpdates();
}

void qx_performBatchUpdates(pf::ui::TableView& table, const std::function<void()>& updates,
                            std::function<void(bool)> completion) {
    table.performBatchUpdates(updates, std::move(completion));
}

void qx_asynPerformBatchUpdates(const std::shared_ptr<pf::ui::TableView>& table, std::function<void()> updates,
                                std::function<void(bool)> completion) {
    if (!table) return;
    // Always later, also from the main thread: the caller may be inside a table callback.
    corvik::QXDispatch::ASYN_MainForce([table, updates = std::move(updates), completion = std::move(completion)] {
        qx_performBatchUpdates(*table, updates, completion);
    });
}

}  // namespace lunvex::ui
