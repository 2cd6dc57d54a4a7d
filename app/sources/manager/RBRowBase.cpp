#include "app/sources/manager/RBRowBase.h"

namespace lunvex {

void RBRowBase::setChangedSelectorStr(OptText key) {
    willChangeValueForKey("changedSelectorStr");
    changedSelectorStr_ = std::move(key);
    didChangeValueForKey("changedSelectorStr");
}

void RBRowBase::addHeaderImageLoadBlock(const HeaderImageCallback& callback) {
    if (!callback) return;
    callback(std::static_pointer_cast<RBRowBase>(shared_from_this()), nullptr, std::nullopt);
}

void RBRSSBase::setTop(bool on) {
    if (on == topFlag_) return;
    topFlag_ = on;
    topDate_ = pf::Date::now();
}

}  // namespace lunvex
