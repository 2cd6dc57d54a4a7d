#pragma once
// RBSAggregateListController: the article list of an aggregate. A folder
// shows one block per member feed (header row, loaded articles, more row),
// each paging on its own; a filter set without members shows one flat list
// of the articles of the whole news database that pass its filter, paged 10
// at a time both ways (global filter mode).
//
// Threads: member blocks are built and pages queried on the user-initiated
// queue (the news database's read queue beneath); the data source is read
// and changed only under locker(); table changes happen on the main queue.
// Delayed steps hold the controller weakly and find their rows again by
// article or feed.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/ui/articles/aggregate/RBAggregatePaging.h"
#include "app/ui/articles/list/RBSCBaseListController.h"
#include "app/ui/sources/home/RBReaderNavigation.h"

namespace lunvex::ui {

class RBSAggregateListController;
using RBSAggregateListControllerPtr = std::shared_ptr<RBSAggregateListController>;

class RBSAggregateListController : public RBSCBaseListController {
public:
    using CountCompletion = std::function<void(long count, bool flag)>;

    static RBSAggregateListControllerPtr make();
    ~RBSAggregateListController() override;

    void viewDidLoad() override;
    void initMore() override;
    bool forceInitLoad() const override { return true; }
    long setPageSize() const override;
    long loadPrePageSize() const override;
    long loadNextPageSize() const override;
    bool shouldSkipToEnd() const override;
    bool hideRefreshHeaderText() const override { return !globalFilterModel(); }
    bool enableTopFVPopView() const override { return globalFilterModel(); }
    bool dataSourceIsEmpty() override { return sectionCount() == 0; }
    // A changed filter starts the list again.
    void sourceFilterChanged() override { _shouldResetUI(source()); }

    // Binds the aggregate: the mode follows it before the first load.
    void setSource(RBRssPtr source);
    RBSourceAggregateItemPtr getRssSourceAggregate() const;

    // ---- mode
    bool globalFilterModel() const;
    void setGlobalFilterModel(bool on);
    void fillFilterMoreInfo();

    // ---- loading
    void asynReLoadDataSource() override { asynReLoadDataSource(true); }
    void asynReLoadDataSource(bool download);
    void _aggregateSourceListChanged() override;
    void loadGlobalFiltersModes(std::int64_t mode, CountCompletion completion);
    void _private_loadToLastRecord(bool first, CountCompletion completion);
    void _loadPreMoreAction() override;
    void _loadNextMoreAction() override;
    void _loadSkipToPreEndAction() override;
    void _loadSkipToEndAction() override;
    bool _autoDownloadData(bool alert);
    // The first page of an empty block whose header came into view; false
    // when five such loads run already or the block is busy or gone. With
    // waitWhileFull a block refused because five run waits, and starts when
    // one of them ends unless its header left the view meanwhile.
    static constexpr long kMaxSectionLoads = 5;
    bool loadSectionFirstPage(long section, bool waitWhileFull = false);
    // A block's header row left the view: it no longer waits for a load.
    void sectionHeaderLeft(const RBListModelPtr& block);
    long runningSectionLoads();
    long waitingSectionLoads();

    // ---- appearing, leaving, menu commands and the right button
    // The first appearance records the aggregate as the last session's; a
    // later one (back from the reader) burns what was read.
    void viewDidAppear(long earlierAppearances);
    // The flat list remembers its first visible article for the next visit.
    void didPopViewControllerAnimated();
    void menuRefreshNotification();
    // "top" or "bottom" ("end" is not acted on).
    void menuGotoNotification(const pf::Dictionary& userInfo);
    // The icon name: the members' list with members, else the settings.
    std::string rightNavButtonImage() const override;
    void rightNavButtonAction() override;

    // ---- change handling
    void _shouldResetUI(const RBRssPtr& object) override;
    void shouldCheckDataSourceDestroyModels();

    // ---- data access (each takes locker(); never call while holding it)
    long sectionCount();
    std::vector<long> sectionRowCounts();
    RBListModelPtr _sectionDataAtIndexPath(long section);
    long _sectionDataListCountAtIndexPath(long section);
    // Header (the block), article or more row; in global filter mode the article.
    pf::Value _rowDataAtIndexPath(RBIndexPath path);
    QXEModelPtr articleAt(RBIndexPath path);
    RBListModelPtr _sectionListModelFromSource(const RBSourceItemPtr& feed);
    bool _removeDataAtIndexPath(RBIndexPath path);
    // Drops a member feed's section; answers its number, -1 when there is none.
    long _removeDataAtSection(const RBSourceItemPtr& feed);
    std::optional<RBIndexPath> _beforeAtIndexPath(RBIndexPath path) override;
    std::optional<RBIndexPath> _afterAtIndexPath(RBIndexPath path) override;
    std::optional<RBIndexPath> indexPathForModel(const QXEModelPtr& article, const RBRssPtr& feed);

    // ---- search: type 0 the member feeds by name, 1 the articles (always in global filter mode)
    const std::vector<std::string>& searchTypeList() const { return searchTypeList_; }
    std::int64_t searchType() const { return searchType_.load(); }
    void searchTypeChange(std::int64_t type);
    void updateSearchText(const std::string& text);
    std::optional<std::string> keyword() const;
    // Feeds or articles, as the search type gives them.
    std::vector<pf::ObjectPtr> searchResults();
    using SearchCancel = std::function<bool(std::int64_t type, const std::string& keyword)>;
    using SearchCompletion =
        std::function<void(std::int64_t type, const std::string& keyword, const std::vector<pf::ObjectPtr>&, std::int64_t)>;
    void searchSiteKeyword(const std::string& keyword, std::int64_t type, SearchCancel cancel,
                           SearchCompletion completion);
    std::vector<RBSourceItemPtr> _searchSiteKeyword(const std::string& keyword);
    // (always false, appended count, appended, the first appended article)
    using SearchPageCompletion = std::function<void(bool, long, bool, const QXEModelPtr&)>;
    void asyn_loadSearchPreOrNext(bool previous, SearchPageCompletion completion);
    std::int64_t searchNextMoreCount() const { return searchNextMoreCount_; }
    void setSearchNextMoreCount(std::int64_t n);
    const RBRefreshControl& searchFooter() const { return searchFooter_; }
    void searchEndClean();
    // Shows "找到[%@]" through the table unless set.
    std::function<void(std::int64_t)> searchModelsTotal;

    // ---- reading order, burn-after-reading, fitting
    // The article before or after the shown one in its block (its list in
    // global filter mode), with its row; none past an end.
    std::optional<std::pair<QXEModelPtr, RBIndexPath>> neighbour(const QXEModelPtr& shown, const RBRssPtr& feed,
                                                                  bool previous);
    bool burnAfterReadingEnabled() const;
    void _updateAndcheckBurnAfterReadingIndexPath(std::optional<RBIndexPath> path);
    // Removes the row's article when it is read and not starred; answers
    // the row it took out (the row is found again by its article).
    std::optional<RBIndexPath> priavate_checkBurnAfterReadingRow(RBIndexPath path, const QXEModelPtr& article);
    void checkSelectSectionRowsBurnAfterReading();
    std::optional<RBIndexPath> shouldCheckBurnAfterReadingIndexPath() const;
    bool _autoSizeToFitTableView() const;
    std::vector<RBIndexPath> notFitIndexPathsForVisibleRows();
    void sizeToFiltAtSection(long section);

    // ---- the reader's steps through the list (the shown article found by its number)
    struct ReaderNeighbour {
        shell::RBReadModelPtr model;
        QXEModelPtr article;
        std::optional<RBIndexPath> indexPath;
    };
    // The row of the shown article, with its article and its block's feed.
    std::optional<RBIndexPath> indexPathForReadModel(const shell::RBReadModelPtr& model, QXEModelPtr* article = nullptr,
                                                     RBSourceItemPtr* feed = nullptr);
    // The article before or after the shown one in its block (its list in
    // global filter mode); with no shown article the first of feed's block
    // (of the list). An article with nothing to show is stepped over.
    // updateBurn and scrollToRow follow on the main queue, finding the row
    // again by its article.
    ReaderNeighbour _getDataFromObject(const QXEModelPtr& shown, const RBSourceItemPtr& feed, bool previous,
                                       bool updateBurn, bool scrollToRow);
    // The blocks handed to the reader with an article of the list (sectioned
    // or global filter, as the list is now) and of the search results.
    RBReaderNavigationBlock readerNavigation();
    RBReaderNavigationBlock searchReaderNavigation();
    // Deletes a row's article in the news database and takes its row out;
    // completion (the row, removed) on the main queue.
    void _removeTableView(RBIndexPath indexPath, bool checkBurn, std::function<void(RBIndexPath, bool)> completion);
    // Opens an article of the list or of the search results in the reader.
    bool openInReader(const QXEModelPtr& article, const RBSourceItemPtr& feed, bool fromSearch);

private:
    RBReaderNavigationBlock listNavigation(bool globalFilter);
    struct Pending {
        std::optional<RBIndexPath> path;
        QXEModelPtr article;
    };
    void handleCallbackFromItem(const RBListModelPtr& model);
    void startSectionFirstPage(const RBListModelPtr& block);
    void startWaitingSectionLoads();
    void preMoreCountOnMain(std::int64_t n);
    void replaceSections(std::vector<RBListModelPtr> sections, bool switchedToGlobal);
    long sectionOf(const RBListModel* model);  // under locker()
    std::optional<RBIndexPath> findArticle(const QXEModelPtr& article);  // under locker()
    void setPending(Pending p);
    Pending pending() const;

    bool articleSearch(std::int64_t type) const { return globalFilterModel() || type != 0; }
    // Every change of the keyword or the type starts a new search: an answer
    // for an earlier one is dropped, even when its keyword came back since.
    bool isCurrentSearch(std::uint64_t generation) const;
    std::uint64_t searchGeneration() const;

    mutable std::mutex keywordMutex_;
    std::optional<std::string> keyword_;
    std::uint64_t searchGeneration_ = 0;  // under keywordMutex_
    std::atomic<std::int64_t> searchType_{0};
    std::vector<std::string> searchTypeList_;
    std::vector<pf::ObjectPtr> searchResults_;  // under searchLocker()
    std::int64_t searchNextMoreCount_ = 0;
    RBRefreshControl searchFooter_;
    mutable std::mutex modeMutex_;
    bool globalFilterModel_ = false;
    std::vector<RBListModelPtr> sections_;  // under locker(), sectioned mode
    std::vector<QXEModelPtr> flat_;         // under locker(), global filter mode
    long options_ = 0;  // under locker(): first-page loads of shown headers still running
    std::vector<std::weak_ptr<RBListModel>> waitingLoads_;  // under locker(): shown headers refused while five ran
    std::atomic<std::int64_t> optionFlag_{0};
    mutable std::mutex pendingMutex_;
    Pending pending_;
    std::uint64_t destroyToken_ = 0, refreshToken_ = 0, gotoToken_ = 0, removalToken_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

public:
    std::int64_t optionFlag() const { return optionFlag_.load(); }
    void setOptionFlag(std::int64_t v) { optionFlag_.store(v); }
};

}  // namespace lunvex::ui
