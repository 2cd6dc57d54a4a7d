#include "app/sources/manager/RBSourceCommonItem.h"

namespace lunvex {

RBSourceCommonItemPtr RBSourceCommonItem::make(RBAccountPtr account) {
    return RBSourceCommonItemPtr(new RBSourceCommonItem(std::move(account)));
}

std::string RBSourceCommonItem::dbIdString() const {
    if (!account_) return {};
    auto id = account_->accountID();
    return id.empty() ? std::string() : "ac_" + id + "_ac";
}

void RBSourceCommonItem::setBsession(bool on) {
    if (bsession_.exchange(on) != on) setChangedSelectorStr(std::string("bsession"));
}

void RBSourceCommonItem::setBsubscribe(bool on) {
    if (bsubscribe_.exchange(on) != on) setChangedSelectorStr(std::string("bsubscribe"));
}

bool RBSourceCommonItem::setActive(bool on) {
    if (!account_ || account_->isActive() == on) return false;
    account_->setActive(on);
    return true;
}

}  // namespace lunvex
