#pragma once
// RBSourceAggregateItem: a live interest folder or filter aggregate over its
// stored aggregate record. The member list has a lock of its own, taken
// below the manager's lockers (never the reverse).
#include <memory>
#include <mutex>
#include <vector>

#include "YWKit/Network/LockedValue.h"
#include "app/feeds/model/QXEAggregate.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceLocker.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {

class QXNewsManager;
class RBSourceManager;

inline constexpr const char* kRBSourceAggregateItemImageChangedNotification =
    "__RBSourceAggregateItemImageChangedNotification__";

// An image as a notification's user information carries it.
class RBImageBox : public pf::Object {
public:
    explicit RBImageBox(pf::graphics::Image i) : image(std::move(i)) {}
    std::string className() const override { return "RBImageBox"; }
    const pf::graphics::Image image;
};

class RBSourceAggregateItem;
using RBSourceAggregateItemPtr = std::shared_ptr<RBSourceAggregateItem>;

class RBSourceAggregateItem : public RBRssAggregateProtocol {
public:
    static RBSourceAggregateItemPtr make(QXEAggregatePtr item = nullptr);
    std::string className() const override { return "RBSourceAggregateItem"; }

    QXEAggregatePtr item() const;
    void setItem(QXEAggregatePtr item);

    // ---- presentation
    // Remarks, else the name (localised for a built-in filter set), else
    // the member titles the record keeps.
    std::string title() const override;
    std::string avatarTitle() const;
    // The member with the newest article speaks for the folder.
    std::string subTitle() const override;
    std::string dateDes() const override;
    std::string headerImageDefault() const override;
    bool fold() const override { return true; }
    bool canEdit() const override { return true; }
    bool isGroup() const override { return true; }
    bool isRemind() const override;
    bool doNotDisturb() const override;
    std::int64_t badgeValue() const override;
    // The member with the newest article, kept by the count reload.
    RBSourceItemPtr lastUpdateSourceItem() const;
    void setLastUpdateSourceItem(RBSourceItemPtr member);
    // Pinning goes through the manager, which moves the home rows.
    void setTop(bool on);
    void setTopDate(const std::optional<pf::Date>& date);
    // Only the in-app news is indexed.
    OptText spotlightUUID() const;
    OptInt listLastSessionId() const;
    // Stored off the caller's thread when it differs from the current one.
    void setListLastSessionId(const OptInt& sessionId);
    bool matcheSearchKey(const std::string& key) const;

    // ---- header image: (source, a second value that is always none, image)
    using HeaderImageCallback =
        std::function<void(const RBRssPtr&, const pf::ObjectPtr&, const std::optional<pf::graphics::Image>&)>;
    std::optional<pf::graphics::Image> hImageCache() const;
    // Queues the callback (when given) and answers every queued one on the
    // main queue 0.7 s later.
    void addHeaderImageLoadBlock(HeaderImageCallback callback);
    void setHeaderImageCache(const std::optional<pf::graphics::Image>& image);
    // Answers the queued callbacks with the cached image, then posts
    // "__RBSourceAggregateItemImageChangedNotification__" (on the given centre,
    // the default one when none).
    void callImageBlocks();
    void setNotificationCenter(pf::NotificationCenter* center) { center_.store(center); }
    // The cached image, else the user's avatar, else the record's icon (then cached).
    std::optional<pf::graphics::Image> headerImage();
    // For toasts: the header image, else the default image, else the theme's icon.
    std::optional<pf::graphics::Image> messageIcon();
    std::optional<pf::graphics::Image> getUserSetAvatar();
    // Stored through the manager; the image becomes the cached one and the
    // item signals "getUserSetAvatar".
    void setUserSetAvatar(const std::optional<pf::graphics::Image>& image, bool userSet);
    void cleanCache() override;
    // Drops the record's cached filter set.
    void sessionListEnd() override;
    // Told (member, "deleteArticle:fromDB:") when articles of a member were
    // deleted from the news database; any thread.
    using ItemNotesValueChangedBlock = std::function<void(const RBRssPtr& member, const std::string& key)>;
    ItemNotesValueChangedBlock itemNotesValueChangedBlock() const;
    void setItemNotesValueChangedBlock(ItemNotesValueChangedBlock block);
    // Articles of source were deleted: a member feed is reported to the block.
    void itemDeleteArticleNotification(const RBRssPtr& source);

    // ---- update interval: the record's ttl in minutes; none or negative is automatic (-1)
    OptText _userTTLStringDesc() const;
    // {"name", "value", "selected": 1}
    pf::Dictionary _currentTTLInformation() const;
    std::string _ttlStringDesc() const;
    // The quick choices, by value: automatic, 10, 30, 60, 1440 and a custom
    // current value; only the current one is selected.
    std::vector<pf::Dictionary> _userFastSetTTLList() const;

    // ---- downloads, through the manager that registered the aggregate
    void setSourceManager(std::weak_ptr<RBSourceManager> manager);
    std::shared_ptr<RBSourceManager> sourceManager() const;
    // YES while any member downloads.
    bool downloading() const override;
    // The record's interval rule; a folder needs members, the in-app news not.
    bool shouldDownload(std::int64_t kind) const;
    bool shouldBackgroundDownload(std::int64_t downloadType, bool manual) const;
    void cancelDownload();
    // A changed interval starts a quiet automatic download when one is due.
    void ttlChangedShouldAutoDownload();
    // The same completion as a feed's: (source, ok, feeds, added, message).
    bool autoDownloadData(bool force, bool manual, std::function<bool(const RBRssPtr&)> cancel,
                          RBSourceItem::ItemDownloadCompletion completion);
    // A download that cannot be cancelled; when the pop block answers YES
    // and articles came, a toast says how many feeds brought how many (not
    // for a do-not-disturb item that asks for no reminder).
    bool autoDownloadDataAlertMsg(bool force, bool manual, std::function<bool()> pop);

    // ---- subscription, queries and link prefixes
    // Subscribing an aggregate happens elsewhere: no block is called.
    virtual void subscribeHubView(const std::function<void()>&, const std::function<void(const RBRssPtr&)>&,
                                  const std::function<void(const RBRssPtr&, bool, bool, const OptText&)>&) {}
    // Deletes a subscribed aggregate off the main thread; the completion
    // runs on the main queue whether or not anything was deleted.
    void unSubscribe(std::function<void(const RBRssPtr&)> completion);
    // The aggregate list mode of the settings and the aggregate's own filter
    // conditions (the caller's other filter is not used).
    virtual void queryDBModels(std::uint64_t pageSize, const OptInt& modelNid, std::int64_t currentOrPreOrNext,
                               bool reverseOrder, const std::optional<std::vector<QXFConditionEntry>>& otherFilter,
                               const std::optional<pf::Dictionary>& userInfo,
                               const RBSourceItem::ItemPageBlock& resultBlock);
    // With pre the page comes reversed, its first count 0 and its second the larger one.
    void queryLastDBModels(std::uint64_t pageSize, bool reverseOrder, bool preOrNext,
                           const std::optional<std::vector<QXFConditionEntry>>& otherFilter,
                           const RBSourceItem::ItemLastPageBlock& resultBlock);
    // Recounts the unread articles.
    void updateNextCountFromDB();
    bool isSuppertFeedUrlPrefixReplace() const override { return sourceCount() > 0; }
    // -1 without members or when every member failed, 1 when one replaced
    // something, else 0.
    std::int64_t replaceUrlPrefix(const std::string& prefix, const std::string& replacement, bool feed, bool info,
                                  bool article);
    bool isSubscribed() const override;
    bool isTop() const override;
    std::string dbIdString() const override;
    bool bsession() const override { return bsession_.load(); }
    void setBsession(bool on) override;
    bool bsubscribe() const override { return bsubscribe_.load(); }
    void setBsubscribe(bool on) override;

    std::size_t sourceCount() const override;
    bool isFilterFlag() const override;
    bool isOnlyFilter() const override;

    // Member list; each change is signalled with the operation's name.
    std::vector<RBSourceItemPtr> sourceItems() const;
    bool containsSource(const RBSourceItemPtr& source) const;
    bool addSource(const RBSourceItemPtr& source);
    bool removeSource(const RBSourceItemPtr& source);
    // Past the end appends; NO for none or a member already present.
    bool insertSource(const RBSourceItemPtr& source, std::size_t index);
    // Skips members already present (by id string) and repeats in the list.
    void addSourcesInArray(const std::vector<RBSourceItemPtr>& sources);
    void removeSourcesInArray(const std::vector<RBSourceItemPtr>& sources);
    void removeAllSources();
    // Members ordered by activity, highest first.
    std::vector<RBSourceItemPtr> frequentReadingfeeds() const;

    // Batch marks (9, 10) of unrelated sources, added (20) and deleted (21)
    // feeds make the aggregate reload its counts when they can change them.
    void sourceAssociateEvent(const RBRssPtr& source, std::int64_t code, const pf::Dictionary& info) override;
    // Stores now as the aggregate's last update date, in the record's others.
    void reflushUpdateDate();
    // An article of the aggregate was opened; the record keeps what its row took.
    bool updateAccessLastNid(QXNewsManager& news, const OptInt& nid, const OptText& desc, const OptReal& date);
    // Reloads the counts through the count loader, off the caller's thread.
    void refreshAsynLoading();
    // The first count load, once, and only while the record shows no unread
    // articles; without a filter the total becomes the members' sum.
    virtual void initAsynLoading();
    bool bInitAsynLoading() const { return bInitAsynLoading_.load(); }
    // Sum of the members' unread counts.
    std::int64_t _getAllSourceItemNextCount() const;
    // The record keeps no failures of its own: the members' are cleared.
    void resetDownloadError();
    using CountLoader = std::function<void(const RBSourceAggregateItemPtr&)>;
    void setCountLoader(CountLoader loader);

    ~RBSourceAggregateItem() override;

protected:
    RBSourceAggregateItem() = default;
    // Set by the first load that starts; never reset.
    bool markInitAsynLoading() { return !bInitAsynLoading_.exchange(true); }
    // YES when the record's filter set selects articles by a condition.
    bool hasFilterCondition() const;

private:
    bool insertMember(const RBSourceItemPtr& source, std::size_t index);
    // Follows the feeds' article deletions while a record is bound.
    void watchMemberDeletes(bool on);
    bool memberIndexLocked(const RBSourceItemPtr& source, std::size_t* index) const;

    mutable std::mutex itemMutex_;
    QXEAggregatePtr item_;
    // Guards members_ only.
    mutable RBSourceLocker membersLocker_{RBSourceLocker::Level::Folder, "folder members"};
    std::vector<RBSourceItemPtr> members_;
    yw::LockedValue<CountLoader> countLoader_;
    std::atomic<bool> bsession_{false};
    std::atomic<bool> bsubscribe_{false};
    std::atomic<bool> bInitAsynLoading_{false};
    yw::LockedValue<std::weak_ptr<RBSourceManager>> manager_;
    yw::LockedValue<RBSourceItemPtr> lastUpdateSourceItem_;
    yw::LockedValue<std::optional<pf::graphics::Image>> hImageCache_;
    std::mutex imageCallbacksMutex_;
    std::vector<HeaderImageCallback> imageCallbacks_;
    std::atomic<pf::NotificationCenter*> center_{nullptr};
    yw::LockedValue<ItemNotesValueChangedBlock> itemNotesBlock_;
    std::atomic<pf::NotificationCenter::Token> memberDeletesToken_{0};
};

// The single in-app news aggregate.
class RBSourceAggregateItemAppNews : public RBSourceAggregateItem {
public:
    static std::shared_ptr<RBSourceAggregateItemAppNews> make(QXEAggregatePtr item = nullptr);
    std::string className() const override { return "RBSourceAggregateItemAppNews"; }
    bool isAppInnerNews() const override { return true; }
    bool canEdit() const override { return false; }
    bool fold() const override { return false; }
    std::string headerImageDefault() const override { return "def_session_agg_in_rss_avatar"; }
    // While the record's download state is 1 to 5.
    bool downloading() const override;
    // Asks the manager to subscribe the in-app news; no block is called.
    void subscribeHubView(const std::function<void()>& onCancel, const std::function<void(const RBRssPtr&)>& addBlock,
                          const std::function<void(const RBRssPtr&, bool, bool, const OptText&)>& finished) override;
    // Whenever the record carries a subscribed value; never unread.
    bool canSetReaded() const override;
    bool canSetUnReaded() const override { return false; }
    // (deleted, remaining, unaccessed, unread); counters never reported stay -1.
    using DeleteBlock = std::function<void(std::int64_t, std::int64_t, std::int64_t, std::int64_t)>;
    // Deletes the in-app news articles of a kind; the number deleted is not
    // passed on (the block's first value and the answer are -1). A deletion
    // recounts the unread articles.
    std::int64_t deleteArticle(QXNewsManager& news, std::int64_t type, const DeleteBlock& block);
    // The same off the main thread; the block runs on the main queue. No
    // notification is posted.
    void asynDeleteArticle(std::shared_ptr<QXNewsManager> news, std::int64_t type, DeleteBlock block);
    // Loads once even when the record already shows unread articles.
    void initAsynLoading() override;
    // Reloads the counts at any time; the members' sum is not written back.
    void reInitAsynLoading();
    // The in-app news ignores every event.
    void sourceAssociateEvent(const RBRssPtr&, std::int64_t, const pf::Dictionary&) override {}

private:
    RBSourceAggregateItemAppNews() = default;
};

}  // namespace lunvex
