#pragma once
// RBSourceItem: the live feed or site plug-in source over its stored record.
// The record's change signals are relayed as the source's own.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "YWKit/Network/LockedValue.h"
#include "app/feeds/model/BTDBRecords.h"
#include "app/feeds/model/RBFilterWrap.h"
#include "app/sources/manager/RBSourceProtocols.h"
#include "foundation/url/URL.h"

namespace lunvex {

class QXNewsManager;
class RBSourceManager;
class QXEModel;

inline constexpr const char* kRBSourceItemArticleAddedNotification = "__RBSourceItemArticleAddedNotification__";
inline constexpr const char* kRBSourceItemNextCountChangedNotification =
    "__RBSourceItemNextCountChangedNotification__";
inline constexpr const char* kRBSourceItemTitleChangedNotification = "__RBSourceItemTitleChangedNotification__";
inline constexpr const char* kRBSourceItemArticleFitNotification = "__RBSourceItemArticleFitNotification__";
inline constexpr const char* kRBSourceItemImageChangedNotification = "__RBSourceItemImageChangedNotification__";

class RBSourceItem;
using RBSourceItemPtr = std::shared_ptr<RBSourceItem>;

class RBSourceItem : public RBRssSourceProtocol {
public:
    static RBSourceItemPtr make(BTDBItemPtr item = nullptr);
    ~RBSourceItem() override;
    std::string className() const override { return "RBSourceItem"; }

    BTDBItemPtr item() const;
    // Binds the source to a record; the old record's signals stop reaching it.
    void setItem(BTDBItemPtr item);
    // Drops the record's cached filter set.
    void sessionListEnd() override;

    std::string title() const override;
    std::string subTitle() const override;
    bool isSubscribed() const override;
    bool canEdit() const override { return true; }
    bool isTop() const override;
    bool canAddToGroup() const override { return true; }
    std::string dbIdString() const override;
    bool bsession() const override { return bsession_.load(); }
    void setBsession(bool on) override;
    bool bsubscribe() const override;
    void setBsubscribe(bool on) override;
    std::string rssUrl() const override;
    // ---- header image
    // The record's icon address, else its other icon address, each unless it
    // was found unusable; none when neither is left.
    std::optional<std::string> headerImageUrl() const override;
    std::string headerImageDefault() const override { return "def_avater"; }
    std::optional<pf::graphics::Image> hImageCache() const;
    // The cached image, else the stored avatar (which then becomes the cached one).
    std::optional<pf::graphics::Image> headerImage();
    // (source, a second value that is always none, image)
    using HeaderImageCallback =
        std::function<void(const RBRssPtr&, const pf::ObjectPtr&, const std::optional<pf::graphics::Image>&)>;
    // Looks the site's icon up through the plug-in centre, one lookup at a
    // time; every callback queued meanwhile hears its answer on the main queue.
    void addHeaderImageLoadBlock(HeaderImageCallback callback);
    // A new image becomes the cached one and the stored avatar (not set by the
    // user), is signalled as "hImageCache" and answers the queued callbacks.
    void setHeaderImageCache(const std::optional<pf::graphics::Image>& image);
    // Answers the queued callbacks with the cached image and posts
    // "__RBSourceItemImageChangedNotification__".
    void callImageBlocks();
    // YES when url is the current header address, not marked before.
    bool setHeaderInvalidImageURL(const std::string& url);
    std::optional<pf::graphics::Image> getUserSetAvatar();
    void setUserSetAvatar(const std::optional<pf::graphics::Image>& image, bool userSet);
    void cleanCache() override;
    // From the newest of the record's dates: added, published, published as
    // its channel said, read, updated, subscribed.
    std::string dateDes() const override;
    std::optional<pf::graphics::Image> rqImage(pf::Size iconSize) const override;
    bool canSetReaded() const override { return true; }
    bool canSetUnReaded() const override { return true; }
    bool isSuppertFeedUrlPrefixReplace() const override { return true; }
    // The number of values replaced through the record, -1 for prefixes
    // that cannot be used or a source without a manager.
    virtual std::int64_t replaceUrlPrefix(const std::string& prefix, const std::string& replacement, bool feed,
                                          bool info, bool article);

    double lastAddedDate() const override;
    double lastAddedPublicDate() const override;
    // Activity score ordering a folder's members.
    double hot() const override;

    // Batch marks (9, 10) recount the unread articles; other codes are ignored.
    void sourceItemAssociateEvent(const RBRssPtr& source, std::int64_t code, const pf::Dictionary& info) override;
    void updateNextCountFromDB();
    // An article of the source was opened: the read count goes up by one and
    // the given id, description and date are stored, in memory only once the
    // row took them. Answers whether the row was written.
    bool updateAccessLastNid(QXNewsManager& news, const OptInt& nid, const OptText& desc, const OptReal& date);
    using CountLoader = std::function<void(const RBSourceItemPtr&)>;
    void setCountLoader(CountLoader loader);

    // ---- desktop search index (the switch is stored even where no index exists)
    // dbIdString, none when empty.
    OptText spotlightUUID() const;
    bool spotlightEnable() const;
    void setSpotlightEnable(bool on);
    void removeToSpotlightAllModes(std::function<void(std::int64_t)> block);

    // ---- downloads, queries and marks, through the manager that registered the source
    void setSourceManager(std::weak_ptr<RBSourceManager> manager);
    std::shared_ptr<RBSourceManager> sourceManager() const;
    // Clears the record's failures; changed others are saved off the caller's thread.
    void resetDownloadError();
    // YES while the record's download state is 1 to 5; a state the engine no
    // longer holds is reset to 0 (this call still answers YES).
    bool downloading() const override;
    // Kind 1 automatic, 2 manual; NO without a record.
    bool shouldDownload(std::int64_t kind);
    bool shouldBackgroundDownload(std::int64_t downloadType, bool manual);
    std::int64_t downloadPriority();
    // (source, ok, feeds, added, message)
    using ItemDownloadCompletion =
        std::function<void(const RBRssPtr&, bool, std::int64_t, std::int64_t, const OptText&)>;
    // Answers whether a download was started.
    bool autoDownloadData(bool force, bool manual, std::function<bool(const RBRssPtr&)> cancel,
                          ItemDownloadCompletion completion);
    void cancelDownload();
    // Now as the list session date, stored off the caller's thread.
    void doSession();
    // (source, anchor nid, page size, direction, page, before, after, ran)
    using ItemPageBlock = std::function<void(const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t,
                                             std::vector<std::shared_ptr<QXEModel>>&, std::int64_t, std::int64_t,
                                             bool)>;
    // The list mode of the settings and the source's own filter (else other).
    void queryDBModels(std::uint64_t pageSize, const OptInt& modelNid, std::int64_t currentOrPreOrNext,
                       bool reverseOrder, const std::optional<std::vector<QXFConditionEntry>>& otherFilter,
                       const std::optional<pf::Dictionary>& userInfo, const ItemPageBlock& resultBlock);
    // (source, page size, page, before, after, ran); with pre the page comes
    // reversed, its first count 0 and its second the larger one.
    using ItemLastPageBlock = std::function<void(const RBRssPtr&, std::uint64_t, std::vector<std::shared_ptr<QXEModel>>&,
                                                 std::int64_t, std::int64_t, bool)>;
    void queryLastDBModels(std::uint64_t pageSize, bool reverseOrder, bool preOrNext,
                           const std::optional<std::vector<QXFConditionEntry>>& otherFilter,
                           const ItemLastPageBlock& resultBlock);
    // (source, read flag, count, done) on the main queue; a second mark while
    // one runs answers (source, flag, -1, NO).
    using MakeReadBlock = std::function<void(const RBRssPtr&, bool, std::int64_t, bool)>;
    void asynMakeRead(bool readed, MakeReadBlock resultBlock);
    // (deleted, remaining, unaccessed, unread); a count the database did not report is -1.
    using DeleteBlock = std::function<void(std::int64_t, std::int64_t, std::int64_t, std::int64_t)>;
    // Deletes the source's articles chosen by option (0 all, 1 all but favourites, 10 repeated
    // titles) and answers how many; the source then signals "deleteArticle:fromDB:".
    std::int64_t deleteArticle(std::int64_t option, const DeleteBlock& block);
    // The same on a background queue. Articles deleted are announced to the folders and lists
    // ("__RBSourceItemArticleFitNotification__", then "__RBSourceItemArticleDestoryNotification__");
    // the block runs on the main queue.
    void asynDeleteArticle(std::int64_t option, DeleteBlock block);

    // "flastAddDate" only posts the article-added notification; the other
    // keys are stored and announced.
    void setChangedSelectorStr(OptText key) override;

protected:
    RBSourceItem() = default;

private:

    mutable std::mutex itemMutex_;
    BTDBItemPtr item_;
    pf::Object::Token itemToken_ = 0;
    std::atomic<bool> bsession_{false};
    std::atomic<bool> bsubscribe_{false};
    yw::LockedValue<CountLoader> countLoader_;
    yw::LockedValue<std::weak_ptr<RBSourceManager>> manager_;
    std::atomic<bool> bMarkReadedDoing_{false};

    // The site icon lookup's answer (main queue).
    void headerImageLookupFinished(const std::optional<pf::URL>& iconURL, const std::optional<pf::graphics::Image>& image,
                                   bool cached);
    std::atomic<bool> imageChecking_{false};
    yw::LockedValue<std::optional<pf::graphics::Image>> hImageCache_;
    std::mutex imageCallbacksMutex_;
    std::vector<HeaderImageCallback> imageCallbacks_;
    mutable std::mutex invalidURLsMutex_;
    std::vector<std::string> inValidURLbacks_;
};

}  // namespace lunvex
