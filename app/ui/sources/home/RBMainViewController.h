#pragma once
// RBMainViewController: the home list. One section of the home session's
// sources (pinned first) in the source manager's order; it follows the
// manager's add, delete and session notifications, runs the one-time tasks
// that create the built-in filter sets, starts and ends the home refresh,
// and carries out the row actions (pin, add or move to a folder, mark read,
// take off the list, delete a folder) and the search of the sources by name
// and of all articles by keyword. Rows change one at a time: the peer moves,
// deletes or refreshes single rows; a reload is a replacement the peer
// applies only where the order differs. swipeOption keeps the notifications
// that a row action causes from changing the rows a second time. Main
// thread, except the session read and the searches, which run off it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/sources/manager/RBSourceProtocols.h"
#include "app/ui/sources/home/RBReaderNavigation.h"
#include "foundation/notification/NotificationCenter.h"

namespace pf {
class UserDefaults;
}

namespace lunvex {
class RBSourceManager;
class RBSourceRefresh;
class QXEModel;
}  // namespace lunvex

namespace lunvex::ui {

class BRBaseListEmpty;

// What the home list's display does for the controller; main thread.
class RBMainListPeer {
public:
    virtual ~RBMainListPeer() = default;
    // The rows may differ from the shown ones: apply the difference.
    virtual void reloadData() {}
    virtual void moveRow(long from, long to) { (void)from, (void)to; }
    virtual void deleteRow(long row) { (void)row; }
    // The row's source changed its pinned state: restyle its cell.
    virtual void reloadRow(long row) { (void)row; }
    // "showSubTitleInSourceList" changed: the shown cells lay out their subtitles again.
    virtual void updateSubTitles() {}
    virtual void setInteractionEnabled(bool enabled) { (void)enabled; }
    virtual void placeholderChanged() {}
    virtual void beginRefreshing() {}
    virtual void endRefreshing() {}
    virtual void scrollToTop(bool results) { (void)results; }
    virtual void scrollToBottom() {}
    virtual void showMessage(const std::string& text) { (void)text; }
    // A sheet: 0 cancel, 1 the destructive entry (when given), 2 onward the others.
    virtual void actionSheet(const std::string& title, const std::string& destructive,
                             const std::vector<std::string>& others, std::function<void(long)> answer) {
        (void)title, (void)destructive, (void)others, (void)answer;
    }
    // Asks for a text; none when cancelled.
    virtual void askText(const std::string& title, std::function<void(const std::optional<std::string>&)> answer) {
        (void)title, (void)answer;
    }
    // The results changed (rows, scope, the load-more footer).
    virtual void searchResultsChanged() {}
    virtual void searchRowDeleted(long row) { (void)row; }
    virtual void searchTextCleared() {}
    virtual bool searchActive() const { return false; }
    virtual bool visible() const { return true; }
};

struct RBMainListEnvironment {
    std::shared_ptr<RBSourceManager> manager;  // the shared manager when null
    pf::NotificationCenter* center = nullptr;  // the default centre when null
    std::shared_ptr<RBSourceRefresh> refresh;  // the shared refresh when null
    std::shared_ptr<pf::UserDefaults> defaults;  // the standard defaults when null
    // Whether the application data is ready (the application's flag when empty).
    std::function<bool()> dataReady;
    // The steps the Parts time (row moves 0.4 s, the one-time tasks 0.3 s).
    std::chrono::milliseconds rowUpdateDelay{400};
    std::chrono::milliseconds taskDelay{300};
    std::chrono::milliseconds menuDelay{200};
    // Whether a camera can scan a QR code (the add menu's fourth entry).
    std::function<bool()> cameraAvailable;
};

inline constexpr const char* kHomeTodayTaskKey = "T_auto_add_ags_task_v0_1_";
inline constexpr const char* kHomeMarkReadTaskKey = "T_auto_add_ags_task_v0_2_";
inline constexpr const char* kMenuListRefreshMainNotification = "app.lunvex.menus.list.refresh-main";
inline constexpr const char* kMenuListGotoNotification = "app.lunvex.menus.list.goto";

class RBMainViewController : public std::enable_shared_from_this<RBMainViewController> {
public:
    using Row = RBRssPtr;
    using Completion = std::function<void(bool)>;
    using Environment = RBMainListEnvironment;
    using ArticlePtr = std::shared_ptr<QXEModel>;
    // A search result: a source (type 0) or an article (type 1).
    struct SearchResult {
        Row source;
        ArticlePtr article;
    };

    static std::shared_ptr<RBMainViewController> make(Environment environment = {});
    virtual ~RBMainViewController();

    void setPeer(std::weak_ptr<RBMainListPeer> peer) { peer_ = std::move(peer); }
    std::shared_ptr<RBMainListPeer> peer() const { return peer_.lock(); }
    void later(std::chrono::milliseconds delay, std::function<void(RBMainViewController&)> work);

    std::string tabBarTitle() const;
    std::string tabBarImage() const { return "rtabbar_home"; }
    std::string tabBarSelectedImage() const { return "rtabbar_homeHL"; }

    // ---- life cycle
    void viewDidLoad();
    void viewWillAppear();
    // Every appearance while the home tab is selected; the first runs the ready tasks.
    void viewDidAppear();
    std::int64_t showCount() const { return showCount_; }

    // ---- rows
    std::vector<Row> dataSourceList() const;
    long dataSourceCount() const;
    Row sourceAt(long row) const;
    std::optional<long> rowOf(const Row& source) const;
    // Reads the session list off the main thread; a reload asked meanwhile completes at once.
    void private_backgroundReloadSessionSourceList(std::function<void()> completion);
    bool inloading() const { return inloading_; }
    int swipeOption() const { return swipeOption_; }
    bool bMarkReadedDoing() const { return bMarkReadedDoing_; }
    bool shouldEmptyData() const { return dataSourceCount() == 0; }
    bool shouldShowPlaceholder() const { return shouldEmptyData() && !inloading_; }
    std::shared_ptr<BRBaseListEmpty> placeholder() const { return placeholder_; }
    void emptyAction();

    // ---- notifications
    void addItemNotification(const pf::Notification& notification);
    void delItemNotification(const pf::Notification& notification);
    void reloadItemNotification();
    void appDateReadyNotification();
    void appHomeRefreshNotification(const pf::Notification& notification);
    void menuGotoNotification(const pf::Notification& notification);

    // ---- one-time tasks
    void _app_readyDoTask();
    // How many times the tasks ran (for the tests).
    int readyTaskRuns() const { return readyTaskRuns_; }

    // ---- refresh
    // The list's pull (the edge overshoot or the List menu): a home refresh.
    void _loadRefreshAction();
    void autoBeginRefreshControl();
    void autoEndRefreshControl();
    bool refreshing() const { return refreshing_; }
    // Whether the last home refresh asked for was started (false: it was too soon).
    std::optional<bool> lastRefreshStarted() const { return lastRefreshStarted_; }
    // The tracker's edge: 0 top, 1 bottom, -1 none.
    void scrollEdge(int edge, bool results);

    // ---- selection and hand-offs
    void didSelectRow(long row);
    virtual void gotoSelectItemContent(const Row& source);
    void subscribeUrl(const std::string& url);
    void searchText(const std::string& text);

    // ---- row actions
    void _makeTopTableViewIndexPath(long row);
    void _addToAggregateFromIndexPath(long row, Completion completion);
    void _marksReaded(bool read, const Row& source, Completion completion);
    void _removeTableViewIndexPath(long row, std::int64_t option, Completion completion);
    void _prvate_delSourceItem(const Row& source, Completion delected, std::function<void()> completion);
    void _prvate_removeSourceItem(const Row& source, Completion delected, std::function<void()> completion);
    void deleteFolderWithFeeds(const Row& source, Completion completion);
    // The delete question of a row's source: its sheet, then the removal;
    // results: whether the row is from the search results (the source's home row acts).
    void askDelete(const Row& source, Completion completion);
    // The context menu's custom entries of the home list; true when handled here.
    bool contextMenuItem(const std::string& identifier, const Row& source);
    // The swipe and hover actions a row offers, by identifier, in order.
    std::vector<std::string> leadingActions(const Row& source, bool results) const;
    std::vector<std::string> trailingActions(const Row& source) const;
    bool performAction(const std::string& identifier, const Row& source, bool results, Completion completion);

    // ---- add menu
    struct AddMenuEntry {
        std::string title, image, identifier;
    };
    std::vector<AddMenuEntry> addMenuEntries() const;
    void chooseAddMenu(const std::string& identifier);
    virtual void gotoAddRssSourceFromCommon();
    virtual void gotoMakeRssInterestClip();
    virtual void gotoAddRssFilterSet();
    virtual void gotoAddRssSourceFromQR();
    // Picks a folder for a feed and adds the feed to it; done(true) once it is
    // in. The router's picker unless set before the list loads.
    std::function<void(const Row& feed, Completion done)> folderPicker;

    // ---- search
    const std::vector<std::string>& searchTypeList() const { return searchTypeList_; }
    std::int64_t searchType() const;
    std::optional<std::string> keyword() const;
    std::vector<SearchResult> searchResults() const;
    std::int64_t searchNextMoreCount() const { return searchNextMoreCount_; }
    void updateSearchResults(const std::string& text);
    void searchTypeChange(std::int64_t type);
    void searchEndClean();
    std::vector<Row> _searchSiteKeyword(const std::string& keyword) const;
    // One more page of article results; (added, first added article).
    void asyn_loadSearchNext(std::function<void(long, const ArticlePtr&)> completion);
    // The reader's request about a result article: the neighbour's article
    // (null with a state) on the main queue.
    void searchNavigation(const ArticlePtr& current, RBReaderNavigationAction action,
                          std::function<void(const ArticlePtr&, std::int64_t)> reply);
    void didSelectSearchRow(long row);
    // The article results' actions: favour, read mark, delete.
    void _marksFavorSearchRow(long row, std::function<void(const ArticlePtr&, bool)> completion);
    void _marksReadmarkSearchRow(long row, std::function<void(const ArticlePtr&, bool)> completion);
    void _removeSearchRow(long row, std::function<void(const ArticlePtr&, bool)> completion);
    // Opens the reader on a result article; the default is the router's reader.
    std::function<void(const ArticlePtr& article)> openArticle;
    // Pages of article results (50, then 10 more).
    static constexpr std::uint64_t kFirstSearchPage = 50;
    static constexpr std::uint64_t kNextSearchPage = 10;

protected:
    explicit RBMainViewController(Environment environment);
    std::shared_ptr<RBSourceManager> manager() const;
    pf::NotificationCenter& center() const;
    RBSourceRefresh& refresh() const;
    pf::UserDefaults& defaults() const;
    bool dataReady() const;
    void _private_auto_update_empty_Data();
    void _readyDoTask1();
    void applySessionList(std::vector<Row> list, std::function<void()> completion);
    void removeSourceRow(const Row& source);
    void setSearchNextMoreCount(std::int64_t count);
    void runSearch(const std::string& keyword, std::int64_t type, std::uint64_t generation);

private:
    Environment env_;
    std::weak_ptr<RBMainListPeer> peer_;
    mutable std::mutex dataSourceLocker_;
    std::vector<Row> dataSource_;  // guarded by dataSourceLocker_
    std::shared_ptr<BRBaseListEmpty> placeholder_;
    bool inloading_ = false;
    // Counts the rows' own changes; a session list read before one is stale.
    std::atomic<std::uint64_t> rowOperations_{0};
    int swipeOption_ = 0;
    bool bMarkReadedDoing_ = false;
    bool refreshing_ = false;
    std::optional<bool> lastRefreshStarted_;
    std::int64_t showCount_ = 0;
    int readyTaskRuns_ = 0;
    std::vector<pf::NotificationCenter::Token> tokens_;
    std::shared_ptr<pf::Object> observedSettings_;
    std::uint64_t settingsToken_ = 0;

    std::vector<std::string> searchTypeList_;
    mutable std::mutex searchLocker_;
    std::optional<std::string> keyword_;   // guarded by searchLocker_
    std::int64_t searchType_ = 0;          // guarded by searchLocker_
    std::vector<SearchResult> results_;    // guarded by searchLocker_
    // Bumped by every new keyword, type or clean: an older answer is dropped.
    std::shared_ptr<std::atomic<std::uint64_t>> searchGeneration_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::int64_t searchNextMoreCount_ = 0;
    bool pageLoading_ = false;
};

}  // namespace lunvex::ui
