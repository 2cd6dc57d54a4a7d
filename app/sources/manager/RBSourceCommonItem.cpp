#include "app/sources/manager/RBSourceCommonItem.h"

namespace lunvex {

RBSourceCommonItemPtr RBSourceCommonItem::make(RBAccountPtr account) {
    return RBSourceCommonItemPtr(new RBSourceCommonItem(std::move(account)));
}

bool RBSourceCommonItem::shouldDownload(const RBAccountRefreshFacts& f, double now) {
    if (!f.allowsCellularAccess && !f.haveWiFi && f.haveWWAN) return false;
    // No end: never fetched when there is no start either, else a first fetch runs.
    if (!f.lastUDate) return !f.startUDate;
    if (f.startUDate && *f.startUDate >= *f.lastUDate) return false;
    if (*f.lastUDate < 1) return true;
    std::optional<std::int64_t> interval;
    if (f.uttl && *f.uttl >= 0)
        interval = f.uttl;
    else if (f.ttl && *f.ttl >= 0)
        interval = f.ttl;
    if (!interval) return true;
    return now >= *f.lastUDate + static_cast<double>(*interval) * 60.0;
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
