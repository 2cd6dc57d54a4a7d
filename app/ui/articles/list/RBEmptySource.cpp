#include "app/ui/articles/list/RBEmptySource.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"

namespace lunvex::ui {

std::optional<std::string> RBEmptySource::titleForEmptyTitle() { return yw::localized("订阅源不可用"); }

std::optional<std::string> RBEmptySource::buttonTitleForState(unsigned) { return yw::localized("返回"); }

bool RBEmptySource::shouldDisplayFor(pf::ui::ScrollView& scrollView) {
    handleView_ = std::static_pointer_cast<pf::ui::ScrollView>(scrollView.weak_from_this().lock());
    return shouldDisplay_;
}

void RBEmptySource::setShouldDisplay(bool on) {
    shouldDisplay_ = on;
    auto view = handleView_.lock();
    if (!view) return;
    if (on) {
        attachScrollView(*view);
    } else {
        detachScrollView(*view);
    }
    reloadEmptyDataSet(*view);
}

}  // namespace lunvex::ui
