#pragma once
// The base source classes: each gives a source default answers for one
// layer of the source interfaces, so that a concrete source (an account
// feed) only overrides what it supports. The chain is RBBaseHeadImageSource
// (header image), RBBaseRowSource (list row), RBBaseSubscribeSource
// (session, subscription and pinning) and RBBaseSource (the rest). Only
// account feeds build on it, so the chain adopts the account leaf.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/sources/manager/RBAccountInterface.h"
#include "app/sources/manager/RBSourceProtocols.h"
#include "foundation/url/URL.h"
#include "foundation/value/Date.h"

namespace lunvex {

class QXEModel;

class RBBaseHeadImageSource : public RBRssCommonProtocol {
public:
    // (source, a second value that is always none, image)
    using HeaderImageCallback =
        std::function<void(const RBRssPtr&, const pf::ObjectPtr&, const std::optional<pf::graphics::Image>&)>;

    std::string headerImageDefault() const override { return "def_avater"; }
    std::optional<std::string> headerImageUrl() const override;
    void setHeaderImageUrl(std::optional<std::string> url);
    std::optional<pf::graphics::Image> headerImage() const;
    std::optional<pf::graphics::Image> hImageCache() const;
    void setHImageCache(std::optional<pf::graphics::Image> image);
    bool hImageChecking() const { return hImageChecking_.load(); }

    // Hooks: the site whose icon is the header image, its page and a direct icon link.
    virtual std::optional<pf::URL> headImageSiteURL() const { return std::nullopt; }
    virtual std::optional<std::string> headImageSiteLink() const { return std::nullopt; }
    virtual std::optional<std::string> headImageLink() const { return std::nullopt; }

    // Looks the site's icon up once; callbacks queued meanwhile are all
    // answered by the running lookup. Without a site, at once with no image.
    void addHeaderImageLoadBlock(HeaderImageCallback callback);
    // Stores a given image as the header image.
    void setHeaderImageCache(const std::optional<pf::graphics::Image>& image);
    bool setHeaderInvalidImageURL(const std::string&) { return false; }
    // Answers the queued callbacks with the cached image, outside the lock.
    std::optional<pf::graphics::Image> callImageBlocks();
    // Hands the lookup's answer on (the icon centre calls it on the main queue).
    void headerImageLookupFinished(const std::optional<pf::URL>& iconURL, bool haveData,
                                   const std::optional<pf::graphics::Image>& image);

private:
    void answerCallbacks(const std::optional<pf::graphics::Image>& image);

    std::atomic<bool> hImageChecking_{false};
    mutable std::mutex fieldsMutex_;
    std::optional<pf::graphics::Image> headerImage_;
    std::optional<std::string> headerImageUrl_;
    std::optional<pf::graphics::Image> hImageCache_;
    std::mutex hImageCallbacksLocker_;
    std::vector<HeaderImageCallback> hImageCallbacks_;
};

class RBBaseRowSource : public RBBaseHeadImageSource {
public:
    std::string title() const override { return {}; }
    std::string subTitle() const override { return {}; }
    bool fold() const override { return false; }
    bool isSubscribed() const override { return false; }
};

class RBBaseSubscribeSource : public RBBaseRowSource {
public:
    bool bsubscribe() const override { return bsubscribe_.load(); }
    // Signals "bsubscribe" when it changes.
    void setBsubscribe(bool on) override;
    bool bsession() const override { return bsession_.load(); }
    void setBsession(bool on) override { bsession_.store(on); }
    bool topFlag() const { return topFlag_.load(); }
    void setTopFlag(bool on) { topFlag_.store(on); }
    bool isSubscribed() const override { return bsubscribe(); }
    bool isTop() const override { return topFlag(); }
    // The stored date is kept for subclasses; the base answers none.
    virtual std::optional<pf::Date> topDate() const { return std::nullopt; }
    std::optional<pf::Date> storedTopDate() const;
    void setTopDate(const std::optional<pf::Date>& date);
    // Stamps the time when the flag changes.
    void setTop(bool on);

private:
    std::atomic<bool> bsubscribe_{false};
    std::atomic<bool> bsession_{false};
    std::atomic<bool> topFlag_{false};
    mutable std::mutex topDateMutex_;
    std::optional<pf::Date> topDate_;
};

class RBBaseSource : public RBBaseSubscribeSource {
public:
    using ModelList = std::vector<std::shared_ptr<QXEModel>>;
    // (source, anchor nid, page size, direction, page, before, after, ran)
    using PageBlock = std::function<void(const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t, ModelList&,
                                         std::int64_t, std::int64_t, bool)>;
    // (source, page size, page, before, after, ran)
    using LastPageBlock =
        std::function<void(const RBRssPtr&, std::uint64_t, ModelList&, std::int64_t, std::int64_t, bool)>;
    // (deleted, remaining, unaccessed, unread)
    using DeleteBlock = std::function<void(std::int64_t, std::int64_t, std::int64_t, std::int64_t)>;

    bool setActive(bool) override { return true; }
    bool autoUpdate() const override { return true; }
    void cleanCache() override { setHImageCache(std::nullopt); }

    // Calls the add block, then the finished block with (source, NO, YES, none), at once.
    virtual void subscribeHubView(const std::function<void()>& onCancel,
                                  const std::function<void(const RBRssPtr&)>& addBlock,
                                  const std::function<void(const RBRssPtr&, bool, bool, const OptText&)>& finished);
    virtual void unSubscribe(const std::function<void(const RBRssPtr&)>& block);
    // At once, with an empty page and counts of -1.
    virtual void queryDBModels(std::uint64_t pageSize, const OptInt& modelNid, std::int64_t currentOrPreOrNext,
                               bool reverseOrder, const std::optional<pf::Value>& otherFilter,
                               const std::optional<pf::Dictionary>& userInfo, const PageBlock& resultBlock);
    virtual void queryLastDBModels(std::uint64_t pageSize, bool reverseOrder, bool preOrNext,
                                   const std::optional<pf::Value>& otherFilter, const LastPageBlock& resultBlock);
    // Reports zero counts and answers -1; the asynchronous form reports at once too.
    virtual std::int64_t deleteArticle(const pf::Value& option, const DeleteBlock& block);
    virtual void asynDeleteArticle(const pf::Value& option, const DeleteBlock& block);

    // ---- account feeds: web feeds and folders are the account's own objects
    using IDSet = std::set<std::string>;
    // (IDs, success)
    using IDSetBlock = std::function<void(const IDSet&, bool)>;
    // (web feed, folder, success, error text)
    using FeedFolderBlock = std::function<void(const pf::ObjectPtr&, const pf::ObjectPtr&, bool, const OptText&)>;
    // (keyword, source, anchor nid, page size, direction, the account's
    // articles, before, after, ran)
    using KeywordBlock = std::function<void(const std::string&, const RBRssPtr&, const OptInt&, std::uint64_t,
                                            std::int64_t, const std::vector<RBAccountArticle>&, std::int64_t,
                                            std::int64_t, bool)>;
    // At once with (none, the folder, NO, none).
    virtual void createWebFeed(const std::string& url, const OptText& name, const pf::ObjectPtr& folder,
                               const FeedFolderBlock& completion);
    // The rest call no block.
    virtual void queryDBModelsKeyword(const std::string&, const OptInt&, std::uint64_t, std::int64_t, bool,
                                      std::int64_t, const std::optional<pf::Value>&,
                                      const std::function<bool(const std::string&)>&, const KeywordBlock&) {}
    virtual void queryDBModelsKeyword(const std::string&, const IDSet&, const OptInt&, std::uint64_t, std::int64_t,
                                      bool, std::int64_t, const std::optional<pf::Value>&,
                                      const std::function<bool(const std::string&)>&, const KeywordBlock&) {}
    virtual void deleteArticleIDs(const IDSet&, const IDSetBlock&) {}
    virtual void deleteFeed(const pf::ObjectPtr&, const pf::ObjectPtr&, const FeedFolderBlock&) {}
    virtual void markAsRead(const IDSet&, bool, const IDSetBlock&) {}
    virtual void markAsReadFeed(const pf::ObjectPtr&, const pf::ObjectPtr&, const FeedFolderBlock&) {}
    virtual void markAsStarred(const IDSet&, bool, const IDSetBlock&) {}

protected:
    std::shared_ptr<RBBaseSource> selfPtr();
};

}  // namespace lunvex
