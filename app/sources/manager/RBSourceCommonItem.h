#pragma once
// RBSourceCommonItem: the live source of one sync account.
#include <atomic>
#include <optional>

#include "app/sources/manager/RBAccountInterface.h"
#include "app/sources/manager/RBSourceProtocols.h"

namespace lunvex {

class RBSourceCommonItem;
using RBSourceCommonItemPtr = std::shared_ptr<RBSourceCommonItem>;

// What the account refresh gate reads: the account's options and metadata
// (times in seconds since 1970, intervals in minutes; -1 automatic).
struct RBAccountRefreshFacts {
    bool allowsCellularAccess = true;
    bool haveWiFi = true;
    bool haveWWAN = false;
    std::optional<double> startUDate, lastUDate;
    std::optional<std::int64_t> uttl = 10, ttl = 5;
};

class RBSourceCommonItem : public RBRssCommonProtocol {
public:
    // Whether the account may refresh now.
    static bool shouldDownload(const RBAccountRefreshFacts& facts, double now);

    static RBSourceCommonItemPtr make(RBAccountPtr account);
    std::string className() const override { return "RBSourceCommonItem"; }

    const RBAccountPtr& sourceAccount() const { return account_; }
    std::string title() const override { return account_ ? account_->nameForDisplay() : std::string(); }
    bool fold() const override { return true; }
    bool isSubscribed() const override { return bsubscribe(); }
    bool isTop() const override { return top_.load(); }
    void setTop(bool on) { top_.store(on); }
    // "ac_%@_ac"; empty without an account id.
    std::string dbIdString() const override;
    bool bsession() const override { return bsession_.load(); }
    void setBsession(bool on) override;
    bool bsubscribe() const override { return bsubscribe_.load(); }
    void setBsubscribe(bool on) override;
    bool isActive() const override { return account_ && account_->isActive(); }
    bool setActive(bool on) override;

private:
    explicit RBSourceCommonItem(RBAccountPtr account) : account_(std::move(account)) {}
    RBAccountPtr account_;
    std::atomic<bool> top_{false};
    std::atomic<bool> bsession_{false};
    std::atomic<bool> bsubscribe_{false};
};

}  // namespace lunvex
