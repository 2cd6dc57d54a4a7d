#pragma once
// RBSCListController: the article list of one feed, grouped by download
// date and paged from the news database through the feed's source item, in
// both directions, with jumps to the first and last page, search,
// burn-after-reading and size-to-fit.
//
// Threads: queries and grouping run on the user-initiated queue (the news
// database's read queue beneath); the data source is read and changed only
// under locker(), the search results only under searchLocker(); merges are
// applied to the table on the main queue, where everything else runs.
// Delayed steps hold the controller weakly and find their rows again.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/articles/list/RBListPageSource.h"
#include "app/ui/articles/list/RBSCBaseListController.h"

namespace lunvex::ui {

// Posted by a source when it destroyed articles of its own.
inline constexpr const char* kRBSourceItemArticleDestoryNotification = "__RBSourceItemArticleDestoryNotification__";

class RBSCListController;
using RBSCListControllerPtr = std::shared_ptr<RBSCListController>;

class RBSCListController : public RBSCBaseListController {
public:
    using CountBlock = std::function<void(long count, bool changed)>;
    using PageCompletion = std::function<void(bool noMoreShown, long count, bool changed)>;

    static RBSCListControllerPtr make();
    ~RBSCListController() override;

    void viewDidLoad() override;
    long setPageSize() const override { return 15; }
    long loadPrePageSize() const override;
    bool forceInitLoad() const override { return true; }
    bool enableTopFVPopView() const override { return true; }
    bool dataSourceIsEmpty() override { return dataSourceCount() == 0; }
    std::shared_ptr<RBSourceItem> getRssSource() const;
    // The source the pages come from: the feed of getRssSource.
    virtual std::shared_ptr<RBListPageSource> pageSource() const;
    bool useExtensionImages() const;
    // The header text of a group that arrives with an earlier or later page.
    static std::string relativeDateText(pf::Date date);

    // ---- loading
    void asynReLoadDataSource() override { asynReLoadDataSource(true); }
    void asynReLoadDataSource(bool autoDownload);
    void asyn_loadPreOrNext(bool pre, PageCompletion completion);
    void _private_loadDataSource(long kind, CountBlock before, CountBlock completion);
    void _private_loadToLastRecord(bool pre, CountBlock completion);
    void _loadPreMoreAction() override;
    void _loadNextMoreAction() override;
    void _loadSkipToPreEndAction() override;
    void _loadSkipToEndAction() override;
    bool _autoDownloadData(bool alertMessage);

    // ---- data access (each takes locker(); never call while holding it)
    void _synDataSource(const std::function<void(RBSections&)>& block);
    long dataSourceCount();
    bool _hasModelData();
    RBLMSectionPtr _sectionDataAtIndexPath(long section);
    long _sectionDataListCountAtIndexPath(long section);
    QXEModelPtr _rowDataAtIndexPath(RBIndexPath path);
    std::optional<RBIndexPath> _beforeAtIndexPath(RBIndexPath path) override;
    std::optional<RBIndexPath> _afterAtIndexPath(RBIndexPath path) override;
    RBLMSectionPtr _lastSection();
    QXEModelPtr _lastRowData();

    // ---- appearing, leaving and the menu bar's commands
    // The first appearance starts the feed's session; a later one (back
    // from the reader) burns what was read.
    void viewDidAppear(long earlierAppearances);
    // Leaving by the navigation: the reading position is kept.
    void didPopViewControllerAnimated();
    void menuRefreshNotification();
    // "top", "bottom", "begin" or "end", the first one present.
    void menuGotoNotification(const pf::Dictionary& userInfo);

    // ---- the navigation title: the running download, or the new articles waiting
    enum class TitleView { None, Loading, Result };
    TitleView navTitleView() const { return navTitleView_; }
    const std::string& navTitleResultText() const { return navTitleResultText_; }
    void _safeCheckSourceState(bool reloadWhenEmpty);
    // True when the result view is, or has just stopped being, the title.
    bool _updateNavTitleResultView();
    void tapNavResultViewAction();

    // ---- source events
    void _sourceDownloadStateChanged() override { _safeCheckSourceState(false); }
    void _sourceDownloadAddResultChanged() override;
    void sourceLastError() override;
    void _shouldResetUI(const RBRssPtr& source) override;
    void sourceFilterChanged() override { _shouldResetUI(source()); }
    // The first article on screen becomes the feed's reading position.
    void saveSourcesetListLastSessionModelNid();

    // ---- search
    void updateSearchText(const std::string& text);
    // The search now shown; read by the search queries' cancel tests too.
    std::optional<std::string> keyword() const;
    void setKeyword(std::optional<std::string> word);
    bool isCurrentKeyword(const std::string& word) const;
    std::vector<QXEModelPtr> searchResults();
    std::int64_t searchNextMoreCount() const { return searchNextMoreCount_; }
    void setSearchNextMoreCount(std::int64_t n);
    const RBRefreshControl& searchFooter() const { return searchFooter_; }
    // (first, articles, further count) on the main queue.
    using SearchCompletion = std::function<void(const std::string&, const std::vector<QXEModelPtr>&, std::int64_t)>;
    void searchSiteKeyword(const std::string& keyword, std::function<bool(const std::string&)> cancel,
                           SearchCompletion completion);
    // (always false, count, changed, the first new article)
    using SearchPageCompletion = std::function<void(bool, long, bool, const QXEModelPtr&)>;
    void asyn_loadSearchPreOrNext(bool pre, SearchPageCompletion completion);
    void searchEndClean();
    // Articles destroyed meanwhile leave the search results (the list's own
    // rows are the source events' to clean).
    void shouldCheckDataSourceDestroyModels();
    std::function<void(std::int64_t)> searchModelsTotal;  // shows "找到[%@]" by default

    // ---- burn-after-reading
    void _updateAndcheckBurnAfterReadingIndexPath(std::optional<RBIndexPath> path);
    // (done, the row checked, 0 kept, 1 row removed, 2 row and section removed, -1 off for the feed)
    using BurnCompletion = std::function<void(bool, std::optional<RBIndexPath>, int)>;
    void priavate_checkBurnAfterReadingRow(std::optional<RBIndexPath> path, BurnCompletion completion);
    std::optional<RBIndexPath> shouldCheckBurnAfterReadingIndexPath() const { return pending_.path; }
    // Remembers a row without checking the one remembered before (none forgets it).
    void setShouldCheckBurnAfterReadingIndexPath(std::optional<RBIndexPath> path) {
        pending_ = {path, path ? _rowDataAtIndexPath(*path) : nullptr};
    }

    // ---- size-to-fit
    // True when it dropped rows from the table.
    bool sizeToFitOffTableView(bool pre, long attachMax, long cleanMax);
    std::vector<RBIndexPath> notFitIndexPathsForVisibleRows(bool pre);
    bool isSizeToFit() const { return isSizeToFit_; }

private:
    struct PageResult {
        long kind = 0;
        long count = 0;
        bool changed = false;
        std::optional<std::int64_t> before, after;  // counts to store
        RBSections reload;
        RBGroupedPage page;
    };
    struct PendingBurn {
        std::optional<RBIndexPath> path;
        QXEModelPtr article;  // the row's article, found again when checked
    };
    void applyReload(PageResult r, const CountBlock& before, const CountBlock& completion);
    void applyLater(PageResult r, const CountBlock& before, const CountBlock& completion);
    void applyEarlier(PageResult r, const CountBlock& before, const CountBlock& completion);
    void storeCounts(const PageResult& r);
    void finishPage(bool pre, long count, bool changed, const PageCompletion& completion);
    void resumeBottomPull();
    bool burnEnabledForSource() const;

    mutable std::mutex keywordMutex_;
    std::optional<std::string> keyword_;
    std::vector<QXEModelPtr> searchResults_;  // under searchLocker()
    std::int64_t searchNextMoreCount_ = 0;
    RBRefreshControl searchFooter_;
    PendingBurn pending_;
    bool isSizeToFit_ = false;
    std::uint64_t destroyToken_ = 0, refreshToken_ = 0, gotoToken_ = 0;
    TitleView navTitleView_ = TitleView::None;
    std::string navTitleResultText_;
    RBSections dataSource_;  // under locker()
};

}  // namespace lunvex::ui
