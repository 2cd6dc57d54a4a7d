#include "app/ui/sources/home/RBSearchScopeView.h"

namespace lunvex::ui {

void RBSearchScopeView::setScopeTitles(const std::vector<std::string>& titles, long defaultSelected) {
    scopes_ = titles;
    // The display's own events while the segments are rebuilt are not the user's.
    fc_ = true;
    selected_ = defaultSelected;
    if (segmentsChanged) segmentsChanged(*this);
    fc_ = false;
}

void RBSearchScopeView::segmentCtlChanged(long index) {
    if (fc_ || !scopeChanged_) return;
    selected_ = index;
    std::optional<std::string> title;
    if (index >= 0 && index < static_cast<long>(scopes_.size())) title = scopes_[static_cast<std::size_t>(index)];
    scopeChanged_(*this, title, index);
}

}  // namespace lunvex::ui
