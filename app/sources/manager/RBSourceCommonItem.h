#pragma once
// RBSourceCommonItem: the live source of one sync account.
#include <atomic>
#include <functional>
#include <optional>

#include "app/sources/manager/RBAccountInterface.h"
#include "app/sources/manager/RBBaseSource.h"

namespace lunvex {

class RBSourceCommonItem;
using RBSourceCommonItemPtr = std::shared_ptr<RBSourceCommonItem>;


class RBSourceCommonItem : public RBBaseSource {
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
    std::string rssUrl() const override;
    // How long ago an article of the account was last read.
    std::string dateDes() const override;
    std::optional<pf::graphics::Image> rqImage(pf::Size iconSize) const override;

    // ---- options in the account's metadata; without an account every one reads NO
    inline static constexpr const char* kConfigAutoUpdate = "config_autoUpdate";
    // Takes part in timed and background refreshes (YES when never set).
    bool config_autoUpdate() const;
    void setConfig_autoUpdate(bool on);
    bool autoUpdate() const override { return config_autoUpdate(); }

    // ---- refresh: one full sync of the account
    // The gate for now (the kind is not used).
    bool shouldDownload(std::int64_t kind) const;
    bool shouldBackgroundDownload(std::int64_t downloadType, bool manual) const;
    // (source, ok, 0, added, message); the message is for the user.
    using RefreshCompletion = std::function<void(const RBRssPtr&, bool, std::int64_t, std::int64_t, const OptText&)>;
    // Answers whether a sync was started; a credentials error deactivates
    // the item. Errors are logged by domain and code only.
    bool autoDownloadData(bool force, bool manual, std::function<bool()> cancel, RefreshCompletion completion);
    bool refreshing() const { return bdownload_.load(); }
    bool setActive(bool on) override;

private:
    explicit RBSourceCommonItem(RBAccountPtr account) : account_(std::move(account)) {}
    RBAccountPtr account_;
    std::atomic<bool> top_{false};
    std::atomic<bool> bdownload_{false};
    std::atomic<bool> bsession_{false};
    std::atomic<bool> bsubscribe_{false};
};

}  // namespace lunvex
