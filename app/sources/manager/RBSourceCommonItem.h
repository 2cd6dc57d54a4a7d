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

    // The item of an account with an id, bound to it; none for anything else.
    static RBSourceCommonItemPtr make(RBAccountPtr account);
    // An item for an account id, bound to no account yet.
    static RBSourceCommonItemPtr makeWithAccountId(const std::string& accountID);
    // The item of an id string "ac_<account id>_ac" bound to the account;
    // none for any other id string.
    static RBSourceCommonItemPtr makeWithCommonSessionId(const std::string& sessionId, RBAccountPtr account);
    ~RBSourceCommonItem() override;
    std::string className() const override { return "RBSourceCommonItem"; }

    RBAccountPtr sourceAccount() const { return acc(); }
    // Binds an account: the row takes its stored home-list and subscribed
    // flags and relays the account's changes (name, unread count, its
    // changed keys) as its own signals. Unbinding ends the relays.
    void setDataAdapter(RBAccountPtr account);
    // The account id ("middle" of the id string); its kind is always 0.
    std::string middleId() const;
    std::int64_t middleIdType() const { return 0; }
    // The signal the account's changed key gives, none when it gives none.
    static OptText relayedChangedKey(const std::string& accountKey);
    // The user's remarks, else the account's name.
    std::string title() const override;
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
    bool isActive() const override {
        auto a = acc();
        return a && a->isActive();
    }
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
    // A loaded image becomes the cached one, is stored as an avatar the user
    // did not choose, signals "hImageCache" and is handed to the waiting
    // loads; none, or the image already cached, changes nothing.
    void setHeaderImageCache(const std::optional<pf::graphics::Image>& image);
    // Answers the waiting loads with the cached image, then announces it
    // ("RBSourceCommonItemImageChangedNotification", the null value without one).
    std::optional<pf::graphics::Image> callImageBlocks();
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
    // First load, when a cell shows the account: a preload of the unread
    // articles, then one forced sync per item life (none while the account
    // syncs already).
    void initAsynLoading();
    void refreshAsynLoading() { private_refreshAsynLoading(nullptr); }
    bool bInitAsynLoading() const { return bInitAsynLoading_.load(); }
    // Odd while a preload runs.
    std::int64_t iInitAsynDBLoading() const { return iInitAsynDBLoading_.load(); }
    // Hands the item to the manager, which cancels feeds and folders only.
    void cancelDownload();

    // ---- articles, through the account (which records marks for its next sync)
    // (source, requested flag, count marked, success)
    using MakeReadBlock = std::function<void(const RBRssPtr&, bool, std::int64_t, bool)>;
    // Marks every unread article read; marking unread is refused at once.
    void asynMakeRead(bool read, MakeReadBlock resultBlock);
    // Only the first page (direction 0) is searched; account searches are never paged.
    void queryDBModelsKeyword(const std::string& keyword, const OptInt& modelNid, std::uint64_t pageSize,
                              std::int64_t currentOrPreOrNext, bool reverseOrder, std::int64_t filterSet,
                              const std::optional<pf::Value>& otherFilter,
                              const std::function<bool(const std::string&)>& cancel,
                              const KeywordBlock& resultBlock) override;
    void queryDBModelsKeyword(const std::string& keyword, const IDSet& webFeedIDs, const OptInt& modelNid,
                              std::uint64_t pageSize, std::int64_t currentOrPreOrNext, bool reverseOrder,
                              std::int64_t filterSet, const std::optional<pf::Value>& otherFilter,
                              const std::function<bool(const std::string&)>& cancel,
                              const KeywordBlock& resultBlock) override;
    void markAsRead(const IDSet& ids, bool flag, const IDSetBlock& completion) override;
    void markAsStarred(const IDSet& ids, bool flag, const IDSetBlock& completion) override;
    // The IDs given and YES; on an error an empty set and NO.
    void deleteArticleIDs(const IDSet& ids, const IDSetBlock& completion) override;

    // ---- the account's web feeds and folders (a folder of none is the account)
    void createWebFeed(const std::string& url, const OptText& name, const pf::ObjectPtr& folder,
                       const FeedFolderBlock& completion) override;
    void deleteFeed(const pf::ObjectPtr& feed, const pf::ObjectPtr& folder, const FeedFolderBlock& completion) override;
    // A feed's unread articles, else all of a folder's, marked read; the
    // completion runs on the main queue.
    void markAsReadFeed(const pf::ObjectPtr& feed, const pf::ObjectPtr& folder,
                        const FeedFolderBlock& completion) override;

    // ---- activation and removal from a settings screen
    // What the settings screen shows while an activation runs.
    class ActivationHud {
    public:
        virtual ~ActivationHud() = default;
        virtual void hudInfo(const std::string& text) = 0;
        virtual void hudWait() = 0;
        virtual void hudTextSuccess() = 0;
        virtual void hudDismiss() = 0;
    };
    using ActivationAddBlock = std::function<void(const RBRssPtr&, bool, bool, bool, bool)>;
    using ActivationFinishedBlock = std::function<void(const RBRssPtr&, bool, bool, bool)>;
    using RBBaseSource::subscribeHubView;
    // Activates the account feed through the manager (off the main thread);
    // one activation at a time, a second one is told to wait.
    void subscribeHubView(const std::weak_ptr<ActivationHud>& controller, const std::function<bool()>& onCancel,
                          ActivationAddBlock addBlock, ActivationFinishedBlock finished);
    bool subscribeDoing() const { return subscribeDoing_.load(); }
    // Deletes the account through the manager, off the main thread; the
    // block gets the item 0.3 s later on the main queue.
    void unSubscribe(const std::function<void(const RBRssPtr&)>& block) override;

    // ---- the metadata's dates
    std::optional<pf::Date> config_createDate() const;
    void setConfig_createDate(const std::optional<pf::Date>& date);
    // When the last article fetch ended and started.
    std::optional<pf::Date> config_lastUDate() const;
    std::optional<pf::Date> config_startUDate() const;

private:
    RBSourceCommonItem() = default;
    RBAccountPtr acc() const {
        std::lock_guard lock(accountMutex_);
        return account_;
    }
    void unbind(const RBAccountPtr& account);
    void private_refreshAsynLoading(std::function<void()> completion);
    void private_initAsynLoading();
    void postImageChanged(const std::optional<pf::graphics::Image>& image);
    std::atomic<bool> bInitAsynLoading_{false};
    std::atomic<std::int64_t> iInitAsynDBLoading_{0};
    mutable std::mutex accountMutex_;
    RBAccountPtr account_;
    std::string middleId_;
    mutable std::string dbIdCacheString_;
    std::uint64_t changedKeyToken_ = 0;
    std::vector<pf::NotificationCenter::Token> accountObservers_;
    pf::NotificationCenter* observedCenter_ = nullptr;
    std::atomic<bool> bdownload_{false};
    std::atomic<bool> subscribeDoing_{false};
    std::atomic<bool> bsession_{false};
    std::atomic<bool> bsubscribe_{false};
    mutable std::mutex managerMutex_;
    std::weak_ptr<RBSourceManager> manager_;
    std::atomic<pf::NotificationCenter*> center_{nullptr};
};

}  // namespace lunvex
