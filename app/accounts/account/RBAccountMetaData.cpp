#include "app/accounts/account/RBAccountMetaData.h"

namespace lunvex::accounts {

std::optional<RBHTTPConditionalGetInfo> RBAccountMetaData::conditionalGetInfo(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = conditional_.find(key);
    if (it == conditional_.end()) return std::nullopt;
    return it->second;
}

void RBAccountMetaData::setConditionalGetInfo(const std::optional<RBHTTPConditionalGetInfo>& info, const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        auto it = conditional_.find(key);
        if (!info) {
            if (it == conditional_.end()) return;
            conditional_.erase(it);
        } else {
            if (it != conditional_.end() && it->second == *info) return;
            conditional_.insert_or_assign(key, *info);
        }
    }
    changed();
}

void RBAccountMetaData::removeConditionalGetInfoForKeys(const std::vector<std::string>& keys) {
    bool any = false;
    {
        std::lock_guard lock(mutex_);
        for (const auto& key : keys) any = conditional_.erase(key) > 0 || any;
    }
    if (any) changed();
}

std::optional<pf::Date> RBAccountMetaData::lastArticleFetchStartTime() const {
    std::lock_guard lock(mutex_);
    return fetchStart_;
}
std::optional<pf::Date> RBAccountMetaData::lastArticleFetchEndTime() const {
    std::lock_guard lock(mutex_);
    return fetchEnd_;
}
void RBAccountMetaData::setLastArticleFetchStartTime(std::optional<pf::Date> date) {
    {
        std::lock_guard lock(mutex_);
        fetchStart_ = date;
    }
    changed();
}
void RBAccountMetaData::setLastArticleFetchEndTime(std::optional<pf::Date> date) {
    {
        std::lock_guard lock(mutex_);
        fetchEnd_ = date;
    }
    changed();
}

void RBAccountMetaData::changed() {
    if (didChange) didChange();
}

}  // namespace lunvex::accounts
