#pragma once
// The part of a sync account the source manager needs. The account manager
// adapts its accounts to it.
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace lunvex {

// What the account refresh gate reads: the account's options and metadata
// (times in seconds since 1970, intervals in minutes; -1 automatic).
struct RBAccountRefreshFacts {
    bool allowsCellularAccess = true;
    bool haveWiFi = true;
    bool haveWWAN = false;
    std::optional<double> startUDate, lastUDate;
    std::optional<std::int64_t> uttl = 10, ttl = 5;
};

// A failed sync: the error, and for one that wraps another the inner error
// and whether it is a credentials error.
struct RBAccountSyncError {
    pf::Error error;
    std::optional<pf::Error> inner;
    bool innerIsCredentials = false;
};

class RBAccount {
public:
    virtual ~RBAccount() = default;
    virtual std::string accountID() const = 0;
    virtual std::string nameForDisplay() const = 0;
    virtual bool isActive() const = 0;
    virtual void setActive(bool on) = 0;
    // What the refresh gate reads now.
    virtual RBAccountRefreshFacts refreshFacts() const { return {}; }
    virtual std::int64_t unreadCount() const { return 0; }
    // The sync service's address, when it has one.
    virtual std::optional<std::string> serverURL() const { return std::nullopt; }
    // When an article of the account was last read (seconds since 1970).
    virtual std::optional<double> lastReadArticleTime() const { return std::nullopt; }
    // The account's per-source options, kept in its metadata's extra
    // dictionary ("config_..." keys); null when absent. The metadata reports
    // a change only when the value differs.
    virtual pf::Value othersObjectForKey(const std::string&) const { return pf::Value::null(); }
    virtual void setOthersObject(const pf::Value&, const std::string&) {}
    // One full sync; the completion gets no error on success, on any thread.
    virtual void refreshAll(std::function<void(const std::optional<RBAccountSyncError>&)> completion) {
        if (completion) completion(std::nullopt);
    }
};
using RBAccountPtr = std::shared_ptr<RBAccount>;

inline constexpr const char* kUserDidAddAccountNotification = "UserDidAddAccount";
inline constexpr const char* kUserDidDeleteAccountNotification = "UserDidDeleteAccount";

// The user-information key under which the two notifications carry the account.
struct RBAccountUserInfoKey {
    static constexpr const char* account = "account";
};

// The account as a notification's user information holds it.
class RBAccountBox : public pf::Object {
public:
    explicit RBAccountBox(RBAccountPtr a) : account(std::move(a)) {}
    std::string className() const override { return "RBAccountBox"; }
    const RBAccountPtr account;
};

class RBAccountManager {
public:
    virtual ~RBAccountManager() = default;
    virtual std::vector<RBAccountPtr> accounts() = 0;
    // 0 deleted; -9 the account is gone but its folder stayed; else refused.
    virtual std::int64_t deleteAccount(const RBAccountPtr& account) = 0;
};

}  // namespace lunvex
