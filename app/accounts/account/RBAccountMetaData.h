#pragma once
// RBAccountMetaData: what an account keeps about itself and its sync between
// runs: name, user name, active flag, dates, the conditional-GET validators of
// the service's lists and an open dictionary of further options. Setters
// compare first; every real change is reported once with its change key (the
// account then saves "Settings.plist" through its coalescing queue). The
// secret is never kept here: it lives in the secret service.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/accounts/transport/RBHTTPHelpers.h"
#include "foundation/value/Date.h"
#include "foundation/value/Value.h"

namespace lunvex::accounts {

class RBAccountMetaData {
public:
    using Text = std::optional<std::string>;
    using OptDate = std::optional<pf::Date>;

    RBAccountMetaData() : createDate_(pf::Date::now()) {}

    std::optional<RBHTTPConditionalGetInfo> conditionalGetInfo(const std::string& key) const;
    // Nothing removes the key.
    void setConditionalGetInfo(const std::optional<RBHTTPConditionalGetInfo>& info, const std::string& key);
    void removeConditionalGetInfoForKeys(const std::vector<std::string>& keys);
    std::map<std::string, RBHTTPConditionalGetInfo> allConditionalGetInfo() const;

    OptDate lastArticleFetchStartTime() const;
    OptDate lastArticleFetchEndTime() const;
    void setLastArticleFetchStartTime(OptDate date);
    void setLastArticleFetchEndTime(OptDate date);

    bool isActive() const;
    void setActive(bool active);  // reported as "isActive"
    bool performedApril2020RetentionPolicyChange() const;
    void setPerformedApril2020RetentionPolicyChange(bool value);
    Text name() const;
    void setName(Text value);
    Text username() const;
    void setUsername(Text value);
    OptDate createDate() const;
    void setCreateDate(OptDate value);
    Text endpointURL() const;
    void setEndpointURL(Text value);
    OptDate lastReadArticleTime() const;
    void setLastReadArticleTime(OptDate value);
    OptDate lastCredentialRenewTime() const;
    void setLastCredentialRenewTime(OptDate value);
    Text externalID() const;
    void setExternalID(Text value);

    // Further account-wide options; a change is reported as "others_<key>".
    pf::Value othersObjectForKey(const std::string& key) const;
    void setOthersObject(const pf::Value& value, const std::string& key);  // null removes
    pf::Dictionary othersInformation() const;

    // Told every change (the account marks the file dirty).
    std::function<void()> didChange;
    std::function<void(const std::string& key)> didChangeKey;

    // Restoring from the file: no change reports.
    struct Snapshot {
        bool active = true, performedRetentionChange = false;
        Text name, username, endpointURL, externalID;
        OptDate createDate, fetchStart, fetchEnd, lastReadArticleTime, lastCredentialRenewTime;
        std::map<std::string, RBHTTPConditionalGetInfo> conditional;
        pf::Dictionary others;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot);

private:
    template <class T>
    void set(T& field, T value, const char* key) {
        {
            std::lock_guard lock(mutex_);
            if (field == value) return;
            field = std::move(value);
        }
        changed(key);
    }
    template <class T>
    T get(const T& field) const {
        std::lock_guard lock(mutex_);
        return field;
    }
    void changed(const std::string& key);
    mutable std::mutex mutex_;
    std::map<std::string, RBHTTPConditionalGetInfo> conditional_;
    OptDate fetchStart_, fetchEnd_;
    bool active_ = true, performedRetentionChange_ = false;
    Text name_, username_, endpointURL_, externalID_;
    OptDate createDate_, lastReadArticleTime_, lastCredentialRenewTime_;
    pf::Dictionary others_;
};

}  // namespace lunvex::accounts
