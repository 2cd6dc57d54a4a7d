#pragma once
// RBImportRSSURLController: one feed shown before (or without) subscribing:
// a section of channel details and the feed's articles, read from a feed
// address, a local file, or a downloaded file with its response. The feed
// runs through the update engine against a stored, disabled, unsubscribed
// source record (the preview record), which stays behind for the next
// preview or subscription of the same address.
//
// Threads: the load starts on a background queue; the document's hooks run
// on the engine's threads and its completion on the main queue. The rows are
// replaced only on the main queue under the data-source lock; every read
// from another thread (the reader's paging) holds it. Blocks that outlive a
// call hold the controller weakly.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/feeds/model/QXEItemChannel.h"
#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/ui/sources/preview/RBScreenFeedback.h"
#include "app/update/QXERssDocument.h"
#include "foundation/http/HTTPURLResponse.h"

namespace lunvex {
class RBSourceManager;
class QXNewsManager;
class QXAppSiteMg;
}  // namespace lunvex

namespace lunvex::ui {

class RBImportRSSURLController : public std::enable_shared_from_this<RBImportRSSURLController> {
public:
    // What the preview works with; empty members fall back to the shared
    // source manager and its news database and engine.
    struct Environment {
        std::shared_ptr<RBSourceManager> manager;
        std::shared_ptr<QXNewsManager> news;
        std::shared_ptr<QXAppSiteMg> engine;
    };

    // A copyable channel detail (label and value).
    struct ChannelRow {
        std::string name;
        std::string value;
        bool canCopy = true;
    };

    // What the reader is handed: the article, the source it belongs to (none
    // for a feed not held live) and whether that source is a temporary one.
    struct Page {
        QXEModelPtr article;
        RBSourceItemPtr source;
        bool tempSource = false;
    };
    // The reader's paging reply: (page or none, 0 found, 1 none that way, 2
    // cannot answer, -1 failed).
    using PagingReply = std::function<void(const std::optional<Page>& page, std::int64_t state)>;
    using PagingBlock = std::function<void(const Page& current, std::int64_t direction, PagingReply reply)>;

    static std::shared_ptr<RBImportRSSURLController> NewImportFileController(
        std::optional<std::string> fileUrl, std::string originUrl, std::optional<pf::HTTPURLResponse> originResponse,
        Environment environment = {});
    virtual ~RBImportRSSURLController();

    std::optional<std::string> fileUrl;
    std::string originUrl;
    std::optional<pf::HTTPURLResponse> originResponse;
    RBScreenFeedback feedback;
    // Called on the main queue after the rows, the title or the placeholder changed.
    std::function<void()> onChange;
    // Opens an article in the reader with the paging block; empty: nothing opens.
    std::function<void(const Page& page, PagingBlock paging)> showArticle;
    // What opens an article when showArticle is empty: set once by the
    // program (the reader's screens); empty: nothing opens.
    static inline std::function<void(const Page& page, PagingBlock paging)> openArticle;
    // The interest-folder picker behind the sheet's "加入兴趣夹"; empty: that entry does nothing.
    std::function<void(std::function<void(const RBSourceAggregateItemPtr& folder)>)> chooseFolder;

    QXEItemChannelPtr channel() const;
    RBSourceItemPtr sourceItem() const;
    QXEItemPtr qxeItem() const;
    bool documentLoading() const { return documentLoading_.load(); }
    // 0 not loaded, 1 loaded with articles, -1 loaded without (or failed).
    std::int8_t state() const { return state_.load(); }

    // ---- the rows: section 0 the channel, section 1 the articles
    bool hasData() const;
    std::size_t numberOfSections() const;
    std::size_t numberOfRows(std::size_t section) const;
    std::vector<ChannelRow> channelRows() const;
    QXEModels articles() const;
    // Bit 1 the first row of its section, bit 2 the last.
    int cornerType(std::size_t section, std::size_t row) const;
    // The article at the row, none for a channel row.
    QXEModelPtr _rowDataAtIndexPath(std::size_t section, std::size_t row) const;
    std::optional<std::size_t> indexPathForModel(const QXEModelPtr& article) const;

    std::optional<std::string> rssTitle() const;
    std::optional<std::string> currentRSSTitle() const { return rssTitle(); }
    const std::string& title() const { return title_; }
    void updateNavTopTitle();
    // The placeholder (a feed without articles) is on show.
    bool emptyShown() const { return emptyShown_; }
    bool shouldEmptyData() const { return !hasData(); }

    void startLoading();
    void endLoading();
    // Runs at the end of every load.
    virtual void readyDataEnd() {}
    virtual bool tempSource() const { return false; }
    virtual bool enableAutoNavigationView() const { return true; }
    // The placeholder's button: leaves the screen.
    virtual void emptyAction();

    // A tap on a channel row: asks, then copies its value (its label when it has none).
    void selectChannelRow(std::size_t row);
    // A tap on an article: opens it when it has something to show.
    void selectArticle(std::size_t row);
    void _gotoShowMode(const pf::ObjectPtr& object);
    // The neighbouring article with content (previous or next) of the current page; none when the
    // page is not of this preview's source or has no neighbour there.
    std::optional<Page> _getDataFromObject(const Page& current, bool previous) const;
    PagingBlock pagingBlock();

    void subscribeRss();

protected:
    RBImportRSSURLController(std::optional<std::string> fileUrl, std::string originUrl,
                             std::optional<pf::HTTPURLResponse> originResponse, Environment environment);

    RBSourceManager& manager() const;
    QXNewsManager& news() const;
    void changed();

private:
    QXEItemPtr configPreviewRecord(const QXEItemPtr& offered);
    void handleChannel(const QXEItemPtr& record, const QXEItemChannelPtr& channel, bool hasArticle);
    void loaded(const QXERssDocument& document, const std::optional<QXEModels>& models);
    void updateEmpty();

    Environment env_;
    mutable std::mutex locker_;
    bool hasData_ = false;
    std::vector<ChannelRow> channelRows_;
    QXEModels articles_;
    mutable std::mutex stateLock_;
    QXEItemChannelPtr channel_;
    RBSourceItemPtr sourceItem_;
    QXEItemPtr qxeItem_;
    std::shared_ptr<QXERssDocument> document_;
    std::atomic<bool> documentLoading_{false};
    std::atomic<std::int8_t> state_{0};
    std::string title_;
    bool emptyShown_ = false;
};

}  // namespace lunvex::ui
