#pragma once
// RBBaseRefreshTVController: the base of the paged article lists. It keeps
// the counts of articles before and after the loaded ones, drives the
// pull-down header and pull-up footer from them, answers the page sizes,
// holds the data-source lock and walks to neighbouring rows. It loads
// nothing itself: subclasses implement the load actions.
//
// Threads: main thread, except locker() and the page-size hooks, which the
// subclasses' loading queues use too. Neither lock is re-entrant. Delayed
// steps hold the controller weakly.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "YWKit/QXUtils/QXLocker.h"
#include "app/ui/articles/list/RBArticleListTable.h"
#include "app/ui/articles/list/RBRefreshControl.h"
#include "app/ui/articles/model/RBFeedPaging.h"

namespace lunvex::ui {

class RBBaseRefreshTVController : public std::enable_shared_from_this<RBBaseRefreshTVController> {
public:
    RBBaseRefreshTVController() = default;
    virtual ~RBBaseRefreshTVController() = default;
    RBBaseRefreshTVController(const RBBaseRefreshTVController&) = delete;
    RBBaseRefreshTVController& operator=(const RBBaseRefreshTVController&) = delete;

    // The table that shows the list (not owned; the screen clears it before it goes).
    void setTable(RBArticleListTable* table) { table_ = table; }
    RBArticleListTable* table() const { return table_; }
    // Installs the header and footer; the screen calls it once its table exists.
    virtual void viewDidLoad();

    // The counts are read by the loading queues too.
    std::int64_t preMoreCount() const { return preMoreCount_.load(); }
    void setPreMoreCount(std::int64_t n);
    std::int64_t nextMoreCount() const { return nextMoreCount_.load(); }
    void setNextMoreCount(std::int64_t n) { nextMoreCount_.store(n); }
    // "%@ more in front" / "%@ more" with a count above 0, else the stored text.
    std::string preMoreDesc() const;
    void setPreMoreDesc(std::string text);
    std::string nextMoreDesc() const;
    void setNextMoreDesc(std::string text);

    yw::QXLocker& locker() { return locker_; }
    yw::QXLocker& searchLocker() { return searchLocker_; }

    // Page sizes (the settings' page size, 10, unless a list says otherwise).
    virtual long setPageSize() const;
    virtual long loadPrePageSize() const;
    virtual long loadNextPageSize() const;
    // Kinds 1 and 2 answer setPageSize, the others loadNextPageSize.
    long loadSizeOf(long kind) const;
    virtual bool modelListDBReverseOrder() const;

    // Hooks.
    virtual void initMore();
    virtual bool hideRefreshHeaderText() const { return false; }
    virtual bool hideRefreshFooterText() const { return false; }
    virtual bool fixableFirstPreMoreLoad() const { return false; }
    virtual bool shouldSkipToEnd() const;
    virtual void _loadPreMoreAction() {}
    virtual void _loadNextMoreAction() {}
    virtual void _loadSkipToEndAction() { _endNextMoreRefresh(); }

    // The header and footer.
    const RBRefreshControl& header() const { return header_; }
    const RBRefreshControl& footer() const { return footer_; }
    std::int64_t headerRefreshCount() const { return headerRefreshCount_; }
    void enablePreMoreRefresh() { _enablePreMoreRefresh(preMoreCount() > 0); }
    void enableNextMoreRefresh(bool autoHideShow) { _enableNextMoreRefresh(nextMoreCount() > 0, autoHideShow); }
    void _enablePreMoreRefresh(bool enable);
    void _enableNextMoreRefresh(bool enable, bool autoHideShow = false);
    void _beginRefreshingPreMore();
    void _endPreMoreRefresh();
    bool isPreMoreRefreshing() const { return header_.refreshing(); }
    void _beginNextMoreRefresh();
    void _endNextMoreRefresh();
    void _endNextNoMoreDataRefresh();
    bool isNextMoreRefreshing() const { return footer_.refreshing(); }
    // An installed footer that is not refreshing: the edge test of the feed
    // and flag lists (the top edge starts the header only then).
    bool isNextMoreIdle() const { return footer_.installed && !footer_.refreshing(); }
    bool isShowedNextMoreRefresh() const { return footer_.installed && !footer_.hidden; }
    void setHideNextMoreRefresh(bool hide);
    void delaySetHideNextMoreRefresh(bool hide);
    virtual void updatePreMoreText();

    // What the user did: pulled the header, pulled the footer (long: past the
    // skip-to-end mark), or scrolled to an edge of the list.
    void headerPulled();
    void footerPulled(bool longPull);
    void scrolledToTopEdge();
    void scrolledToBottomEdge();
    // A bottom edge reached while the list could not load: the rows report it
    // once, so the list takes it up when free (see the feed list).
    void noteMissedBottomEdge() { bottomEdgeMissed_ = true; }
    bool takeMissedBottomEdge() { return std::exchange(bottomEdgeMissed_, false); }

    // The neighbour rows across sections of the data source.
    virtual std::optional<RBIndexPath> _beforeAtIndexPath(RBIndexPath path) { (void)path; return std::nullopt; }
    virtual std::optional<RBIndexPath> _afterAtIndexPath(RBIndexPath path) { (void)path; return std::nullopt; }

protected:
    void controlsChanged();
    template <class Self>
    std::weak_ptr<Self> weakSelf() {
        return std::static_pointer_cast<Self>(shared_from_this());
    }

private:
    RBArticleListTable* table_ = nullptr;
    std::atomic<std::int64_t> preMoreCount_{0};
    std::atomic<std::int64_t> nextMoreCount_{0};
    std::string preMoreDesc_, nextMoreDesc_;
    yw::QXLocker locker_;
    yw::QXLocker searchLocker_;
    RBRefreshControl header_, footer_;
    std::int64_t headerRefreshCount_ = 0;
    bool bottomEdgeMissed_ = false;
};

}  // namespace lunvex::ui
