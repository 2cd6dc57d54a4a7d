#pragma once
// RBSourceCommonItem: the live source of one sync account.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "app/sources/manager/RBAccountInterface.h"
#include "app/sources/manager/RBBaseSource.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

class RBSourceCommonItem;
class RBSourceManager;
using RBSourceCommonItemPtr = std::shared_ptr<RBSourceCommonItem>;


class RBSourceCommonItem : public RBBaseSource {
public:
    // Whether the account may refresh now.
    static bool shouldDownload(const RBAccountRefreshFacts& facts, double now);

    static RBSourceCommonItemPtr make(RBAccountPtr account);
    std::string className() const override { return "RBSourceCommonItem"; }

    const RBAccountPtr& sourceAccount() const { return account_; }
    // The user's remarks, else the account's name.
    std::string title() const override;
    bool fold() const override { return true; }
    bool isSubscribed() const override { return bsubscribe(); }
    // "isTop" and "topDate" of the account's metadata.
    bool isTop() const override;
    std::optional<pf::Date> topDate() const override;
    // Stamps the date and the flag in the metadata, moves the home row
    // through the manager and signals "isTop"; the current value changes nothing.
    void setTop(bool on);
    void setTopDate(const std::optional<pf::Date>& date);
    // The account's name, else the title.
    std::string avatarTitle() const;
    // The unread count, never below 0.
    std::int64_t badgeValue() const override;
    // "未读[%@]" with the unread count, none below 1.
    OptText baseCountDesc() const;
    bool canSetReaded() const override { return badgeValue() > 0; }
    bool canSetUnReaded() const override { return false; }
    bool canEdit() const override { return true; }
    // The remarks, the account's name and the service address, then (when
    // the setting asks) the fuzzy match of the title.
    bool matcheSearchKey(const std::string& key) const;
    // "ac_(.*)_ac" anywhere in the text.
    static bool IsAccountId(const std::string& text);
    // "ac_%@_ac"; none for an account without an id.
    static OptText dbIdStringForAccount(const RBAccountPtr& account);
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

    // ---- options in the account's metadata ("config_..." keys); without an
    // account every one reads NO, 0 or none, the defaults apply to an account
    inline static constexpr const char* kConfigAutoUpdate = "config_autoUpdate";
    bool config_bsession() const;
    void setConfig_bsession(bool on);
    bool config_bsubscribe() const;
    void setConfig_bsubscribe(bool on);
    OptText config_tag() const;
    void setConfig_tag(const OptText& tag);
    // The user's title for the account.
    OptText config_remarks() const;
    void setConfig_remarks(const OptText& remarks);
    bool config_remind() const;  // YES when never set
    void setConfig_remind(bool on);
    bool config_doNotDisturb() const;
    void setConfig_doNotDisturb(bool on);
    // Takes part in timed and background refreshes (YES when never set).
    bool config_autoUpdate() const;
    void setConfig_autoUpdate(bool on);
    bool config_allowsCellularAccess() const;  // YES when never set
    void setConfig_allowsCellularAccess(bool on);
    // The stored number as it is (5 and 10 minutes when never set; null without an account).
    pf::Value config_ttl() const;
    void setConfig_ttl(const pf::Value& minutes);
    pf::Value config_uttl() const;
    void setConfig_uttl(const pf::Value& minutes);
    std::int64_t config_readType() const;
    void setConfig_readType(std::int64_t type);
    std::int64_t config_browserType() const;
    void setConfig_browserType(std::int64_t type);
    bool config_enableBurnAfterReading() const;
    void setConfig_enableBurnAfterReading(bool on);
    bool autoUpdate() const override { return config_autoUpdate(); }
    bool isRemind() const override { return config_remind(); }
    bool doNotDisturb() const override { return config_doNotDisturb(); }
    bool enableBurnAfterReading() const { return config_enableBurnAfterReading(); }
    std::string readTypeDesc() const;
    std::string browserTypeDesc() const;
    std::string fromString() const;

    // ---- update interval: the user's (-1 automatic), else the account's
    // default, else automatic
    pf::Value itemTTL() const { return config_ttl(); }
    pf::Value itemUTTL() const { return config_uttl(); }
    bool _haveServerTtl() const;
    OptText _serverTTLStringDesc() const;
    OptText _userTTLStringDesc() const;
    std::optional<pf::Dictionary> _serverttlInformation() const;
    // {"name", "value", "selected": 1}
    pf::Dictionary _currentTTLInformation() const;
    std::string _ttlStringDesc() const;
    // The quick choices by value: automatic, the default, 10, 30, 60, 1440
    // and a custom current value; only the current one is selected.
    std::vector<pf::Dictionary> _userFastSetTTLList() const;

    // ---- images, through the manager that registered the item
    inline static constexpr const char* kImageChangedNotification = "RBSourceCommonItemImageChangedNotification";
    void setSourceManager(std::weak_ptr<RBSourceManager> manager);
    std::shared_ptr<RBSourceManager> sourceManager() const;
    std::string headerImageDefault() const override { return "def_session_f_account_avatar"; }
    std::optional<pf::graphics::Image> getUserSetAvatar();
    // Stored through the manager; the image becomes the cached one and the
    // item signals "getUserSetAvatar".
    void setUserSetAvatar(const std::optional<pf::graphics::Image>& image, bool userSet);
    // The cached image, else the user's avatar (then cached and announced
    // with "RBSourceCommonItemImageChangedNotification").
    std::optional<pf::graphics::Image> headerImage();
    // For toasts: the header image, else the default image, else the theme's icon.
    std::optional<pf::graphics::Image> messageIcon();
    void setNotificationCenter(pf::NotificationCenter* center) { center_.store(center); }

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
    // A sync whose outcome, when the pop block answers YES, is told in a
    // toast: the articles added, else the error's message (nothing for a
    // do-not-disturb item that asks for no reminder).
    bool autoDownloadDataAlertMsg(bool force, bool manual, std::function<bool()> pop);
    // A changed interval starts a quiet sync when one is due.
    void ttlChangedShouldAutoDownload();
    bool setActive(bool on) override;

private:
    explicit RBSourceCommonItem(RBAccountPtr account) : account_(std::move(account)) {}
    RBAccountPtr account_;
    std::atomic<bool> bdownload_{false};
    std::atomic<bool> bsession_{false};
    std::atomic<bool> bsubscribe_{false};
    mutable std::mutex managerMutex_;
    std::weak_ptr<RBSourceManager> manager_;
    std::atomic<pf::NotificationCenter*> center_{nullptr};
};

}  // namespace lunvex
