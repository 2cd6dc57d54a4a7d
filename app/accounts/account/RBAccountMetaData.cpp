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
    changed("conditionalGetInfo");
}

void RBAccountMetaData::removeConditionalGetInfoForKeys(const std::vector<std::string>& keys) {
    bool any = false;
    {
        std::lock_guard lock(mutex_);
        for (const auto& key : keys) any = conditional_.erase(key) > 0 || any;
    }
    if (any) changed("conditionalGetInfo");
}

std::map<std::string, RBHTTPConditionalGetInfo> RBAccountMetaData::allConditionalGetInfo() const { return get(conditional_); }

RBAccountMetaData::OptDate RBAccountMetaData::lastArticleFetchStartTime() const { return get(fetchStart_); }
RBAccountMetaData::OptDate RBAccountMetaData::lastArticleFetchEndTime() const { return get(fetchEnd_); }
void RBAccountMetaData::setLastArticleFetchStartTime(OptDate date) { set(fetchStart_, date, "lastArticleFetchStartTime"); }
void RBAccountMetaData::setLastArticleFetchEndTime(OptDate date) { set(fetchEnd_, date, "lastArticleFetchEndTime"); }

bool RBAccountMetaData::isActive() const { return get(active_); }
void RBAccountMetaData::setActive(bool active) { set(active_, active, "isActive"); }
bool RBAccountMetaData::performedApril2020RetentionPolicyChange() const { return get(performedRetentionChange_); }
void RBAccountMetaData::setPerformedApril2020RetentionPolicyChange(bool value) {
    set(performedRetentionChange_, value, "performedApril2020RetentionPolicyChange");
}
RBAccountMetaData::Text RBAccountMetaData::name() const { return get(name_); }
void RBAccountMetaData::setName(Text value) { set(name_, std::move(value), "name"); }
RBAccountMetaData::Text RBAccountMetaData::username() const { return get(username_); }
void RBAccountMetaData::setUsername(Text value) { set(username_, std::move(value), "username"); }
RBAccountMetaData::OptDate RBAccountMetaData::createDate() const { return get(createDate_); }
void RBAccountMetaData::setCreateDate(OptDate value) { set(createDate_, value, "createDate"); }
RBAccountMetaData::Text RBAccountMetaData::endpointURL() const { return get(endpointURL_); }
void RBAccountMetaData::setEndpointURL(Text value) { set(endpointURL_, std::move(value), "endpointURL"); }
RBAccountMetaData::OptDate RBAccountMetaData::lastReadArticleTime() const { return get(lastReadArticleTime_); }
void RBAccountMetaData::setLastReadArticleTime(OptDate value) { set(lastReadArticleTime_, value, "lastReadArticleTime"); }
RBAccountMetaData::OptDate RBAccountMetaData::lastCredentialRenewTime() const { return get(lastCredentialRenewTime_); }
void RBAccountMetaData::setLastCredentialRenewTime(OptDate value) {
    set(lastCredentialRenewTime_, value, "lastCredentialRenewTime");
}
RBAccountMetaData::Text RBAccountMetaData::externalID() const { return get(externalID_); }
void RBAccountMetaData::setExternalID(Text value) { set(externalID_, std::move(value), "externalID"); }

pf::Value RBAccountMetaData::othersObjectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return others_.get(key);
}

void RBAccountMetaData::setOthersObject(const pf::Value& value, const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        if (others_.get(key) == value) return;
        if (value.isNull()) others_.remove(key);
        else others_.set(key, value);
    }
    changed("others_" + key);
}

pf::Dictionary RBAccountMetaData::othersInformation() const { return get(others_); }

RBAccountMetaData::Snapshot RBAccountMetaData::snapshot() const {
    std::lock_guard lock(mutex_);
    Snapshot s;
    s.active = active_;
    s.performedRetentionChange = performedRetentionChange_;
    s.name = name_;
    s.username = username_;
    s.endpointURL = endpointURL_;
    s.externalID = externalID_;
    s.createDate = createDate_;
    s.fetchStart = fetchStart_;
    s.fetchEnd = fetchEnd_;
    s.lastReadArticleTime = lastReadArticleTime_;
    s.lastCredentialRenewTime = lastCredentialRenewTime_;
    s.conditional = conditional_;
    s.others = others_;
    return s;
}

void RBAccountMetaData::restore(const Snapshot& s) {
    std::lock_guard lock(mutex_);
    active_ = s.active;
    performedRetentionChange_ = s.performedRetentionChange;
    name_ = s.name;
    username_ = s.username;
    endpointURL_ = s.endpointURL;
    externalID_ = s.externalID;
    createDate_ = s.createDate;
    fetchStart_ = s.fetchStart;
    fetchEnd_ = s.fetchEnd;
    lastReadArticleTime_ = s.lastReadArticleTime;
    lastCredentialRenewTime_ = s.lastCredentialRenewTime;
    conditional_ = s.conditional;
    others_ = s.others;
}

void RBAccountMetaData::changed(const std::string& key) {
    if (didChangeKey) didChangeKey(key);
    if (didChange) didChange();
}

}  // namespace lunvex::accounts
