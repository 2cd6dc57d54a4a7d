#pragma once
// The part of a sync account the source manager needs. The account manager
// adapts its accounts to it.
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/object/Object.h"
#include "foundation/value/Date.h"
#include "foundation/value/Value.h"
#include "graphics/Image.h"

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

// An article of the account's store as the account hands it out (the
// account screens turn it into their article model).
struct RBAccountArticle {
    std::string articleID;
    pf::ObjectPtr object;
};
using RBAccountArticleIDs = std::set<std::string>;
using RBAccountArticlesBlock =
    std::function<void(const std::vector<RBAccountArticle>&, const std::optional<pf::Error>&)>;
using RBAccountIDsBlock = std::function<void(const RBAccountArticleIDs&, const std::optional<pf::Error>&)>;
using RBAccountErrorBlock = std::function<void(const std::optional<pf::Error>&)>;
// (the web feed, or none; the error)
using RBAccountFeedBlock = std::function<void(const pf::ObjectPtr&, const std::optional<pf::Error>&)>;

// Posted with the account's notificationObject().
inline constexpr const char* kAccountDisplayNameDidChangeNotification = "DisplayNameDidChange";
inline constexpr const char* kAccountUnreadCountDidChangeNotification = "UnreadCountDidChange";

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
    virtual bool refreshInProgress() const { return false; }

    // Names the source search looks at.
    virtual std::optional<std::string> name() const { return nameForDisplay(); }
    virtual std::optional<std::string> username() const { return std::nullopt; }
    virtual std::optional<std::string> defaultName() const { return std::nullopt; }
    virtual std::optional<pf::graphics::Image> accountTypeIcon() const { return std::nullopt; }
    virtual std::optional<pf::Date> createDate() const { return std::nullopt; }
    virtual void setCreateDate(const std::optional<pf::Date>&) {}

    // The object the account posts its name and unread-count notifications
    // with; none when it posts none.
    virtual pf::ObjectPtr notificationObject() const { return nullptr; }
    // Hears the account's changed key ("name", "unreadCount", "others_<key>"
    // for an extra key, ...) on the thread that changed it; 0 = not observable.
    using ChangedKeyObserver = std::function<void(const std::string&)>;
    virtual std::uint64_t addChangedSelectorObserver(ChangedKeyObserver) { return 0; }
    virtual void removeChangedSelectorObserver(std::uint64_t) {}

    // The account's store; an account that keeps none finds nothing and
    // refuses every change. Completions may run on any thread.
    virtual void fetchUnreadArticles(const RBAccountArticlesBlock& completion) {
        if (completion) completion({}, std::nullopt);
    }
    // Matching articles of the given web feeds (none given: all of them), in no order.
    virtual void fetchArticlesMatching(const std::string&, const std::optional<RBAccountArticleIDs>&,
                                       const RBAccountArticlesBlock& completion) {
        if (completion) completion({}, std::nullopt);
    }
    virtual void fetchUnreadArticleIDs(const RBAccountIDsBlock& completion) {
        if (completion) completion({}, std::nullopt);
    }
    virtual void fetchUnreadArticlesForWebFeed(const pf::ObjectPtr&, const RBAccountArticlesBlock& completion) {
        if (completion) completion({}, std::nullopt);
    }
    virtual void fetchArticlesForContainer(const pf::ObjectPtr&, const RBAccountArticlesBlock& completion) {
        if (completion) completion({}, std::nullopt);
    }
    // Each answers the IDs it was given and whether they were recorded.
    virtual void markAsRead(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
        if (completion) completion(ids, unsupported());
    }
    virtual void markAsUnread(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
        if (completion) completion(ids, unsupported());
    }
    virtual void markAsStarred(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
        if (completion) completion(ids, unsupported());
    }
    virtual void markAsUnstarred(const RBAccountArticleIDs& ids, const RBAccountIDsBlock& completion) {
        if (completion) completion(ids, unsupported());
    }
    virtual void deleteArticleIDs(const RBAccountArticleIDs&, const RBAccountErrorBlock& completion) {
        if (completion) completion(unsupported());
    }
    // A web feed into a folder (none: the account itself); an account that
    // keeps no feeds refuses.
    virtual void createWebFeed(const std::string&, const std::optional<std::string>&, const pf::ObjectPtr&,
                               const RBAccountFeedBlock& completion) {
        if (completion) completion(nullptr, unsupported());
    }
    virtual void removeWebFeed(const pf::ObjectPtr&, const pf::ObjectPtr&, const RBAccountErrorBlock& completion) {
        if (completion) completion(unsupported());
    }

protected:
    static pf::Error unsupported() {
        pf::Error e;
        e.domain = "RBAccount";
        e.code = -1;
        return e;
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
