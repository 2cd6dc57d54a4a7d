#pragma once
// RBComSourcesController: the member feeds of one interest folder. The main
// list is the folder's members by reading heat, filled once and afterwards
// only losing rows; the search finds the folder's feeds by name (type 0) or
// its articles by keyword (type 1, paged). From a row the user opens a feed's
// articles, marks a feed read, takes it out of the folder or deletes it, and
// favours, marks or deletes a found article. A deletion of the folder
// elsewhere asks the screen to close; a deletion of one of its feeds
// elsewhere takes its rows away. Main thread, except the searches and the
// store writes, which run off it and answer on the main queue.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/router/RBRouter.h"
#include "app/sources/manager/RBSourceProtocols.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {
class RBSourceManager;
class RBSourceAggregateItem;
class RBSourceItem;
class QXEModel;
}  // namespace lunvex

namespace lunvex::ui {

// What the folder screen's display does for the controller; main thread.
class RBComSourcesPeer {
public:
    virtual ~RBComSourcesPeer() = default;
    virtual void reloadData() {}
    virtual void deleteRow(long row) { (void)row; }
    // The results changed (rows, scope, the load-more footer).
    virtual void searchResultsChanged() {}
    virtual void searchRowDeleted(long row) { (void)row; }
    virtual void searchTextCleared() {}
    // Ends the search and clears its results.
    virtual void hideAndClean() {}
    virtual void hideKeyboard() {}
    virtual void setInteractionEnabled(bool enabled) { (void)enabled; }
    virtual void hudInfo(const std::string& text) { (void)text; }
    virtual void hudFail(const std::string& text) { (void)text; }
    // A sheet with "Cancel": 0 cancel, 2 onward the titles.
    virtual void actionSheet(const std::vector<std::string>& titles, std::function<void(long)> answer) {
        (void)titles, (void)answer;
    }
    // The screen should leave now (or when next shown).
    virtual void closeScreen() {}
};

struct RBComSourcesEnvironment {
    std::shared_ptr<RBSourceManager> manager;  // the shared manager when null
    pf::NotificationCenter* center = nullptr;  // the default centre when null
    std::chrono::milliseconds menuDelay{200};
    std::chrono::milliseconds articleRowDelay{400};
    std::chrono::milliseconds searchHideDelay{800};
};

class RBComSourcesController : public std::enable_shared_from_this<RBComSourcesController> {
public:
    using Environment = RBComSourcesEnvironment;
    using Completion = std::function<void(bool)>;
    using ArticlePtr = std::shared_ptr<QXEModel>;
    using FolderPtr = std::shared_ptr<RBSourceAggregateItem>;
    // A search result: a feed (type 0) or an article (type 1).
    struct SearchResult {
        RBRssPtr source;
        ArticlePtr article;
    };
    // (gave up or nothing, added, a query ran, first added)
    using PageCompletion = std::function<void(bool, long, bool, const ArticlePtr&)>;
    using ArticleCompletion = std::function<void(const ArticlePtr&, long, bool)>;

    static std::shared_ptr<RBComSourcesController> make(FolderPtr source, Environment environment = {});
    virtual ~RBComSourcesController();

    void setPeer(std::weak_ptr<RBComSourcesPeer> peer) { peer_ = std::move(peer); }
    std::shared_ptr<RBComSourcesPeer> peer() const { return peer_.lock(); }
    void later(std::chrono::milliseconds delay, std::function<void(RBComSourcesController&)> work);

    // ---- the folder
    const FolderPtr& source() const { return source_; }
    RBRssPtr getRssSource() const;
    std::string getRssSourceTitle() const;
    std::vector<std::shared_ptr<RBSourceItem>> frequentReadingfeeds() const;
    std::vector<std::shared_ptr<RBSourceItem>> getSourceContainsItems() const;
    // The navigation title: the folder's title, or "列表".
    std::string navigationTitle() const;
    std::string rightNavButtonImage() const;
    // The folder's settings pages.
    virtual void rightNavButtonAction();
    // A feed's article list.
    virtual void gotoSelectItemContent(const RBRssPtr& source);
    // Called after a feed left the folder here; the opener may set it.
    std::function<void(const std::shared_ptr<RBSourceItem>&)> sourceItemRemoveFromList;
    // Opens the reader on a found article with the list's navigation; the
    // default is the router's reader.
    std::function<void(const ArticlePtr& article, shell::RBRouter::NavOptions navigation)> openArticle;

    // ---- life cycle
    // The search scopes, the observers and the main list (once).
    void viewDidLoad();
    bool closeRequested() const { return closeVc_; }

    // ---- the main list
    std::vector<RBRssPtr> dataSource() const;
    std::optional<long> rowOf(const RBRssPtr& source) const;
    void didSelectRow(long row, bool inSearch);

    // ---- search
    const std::vector<std::string>& searchTypeList() const { return searchTypeList_; }
    std::int64_t searchType() const;
    std::optional<std::string> keyword() const;
    std::vector<SearchResult> searchResults() const;
    std::int64_t searchNextMoreCount() const { return searchNextMoreCount_; }
    // 0 no load-more footer, 1 loading more, 2 no more data (the feed scope has none).
    int footerState() const;
    void RB_didPresentSearchController();
    void RB_didDismissSearchController();
    void RB_updateSearchResultsForSearchController(const std::string& text);
    void searchEndClean();
    void searchTypeChange(std::int64_t type);
    using SearchCancel = std::function<bool(std::int64_t, const std::string&)>;
    using SearchCompletion =
        std::function<void(std::int64_t, const std::string&, std::vector<SearchResult>, std::int64_t)>;
    void searchSiteKeyword(const std::string& keyword, std::int64_t type, SearchCancel cancel,
                           SearchCompletion completion);
    std::vector<RBRssPtr> _searchSiteKeyword(const std::string& keyword) const;
    void setSearchNextMoreCount(std::int64_t count);
    void searchModelsTotal(std::int64_t total);
    void asyn_loadSearchPreOrNext(bool previous, PageCompletion completion);
    std::optional<std::int64_t> _synSearchLastNid() const;
    // The reader's request (1 next, 0 previous, -1 the current one left the
    // list): the neighbour, or null, on the main queue.
    void searchNavigation(const ArticlePtr& current, std::int64_t direction,
                          std::function<void(const ArticlePtr&)> reply);
    // The same over read models, for the router.
    shell::RBRouter::NavOptions navigationBlock();
    void didSelectSearchRow(long row);

    // ---- row actions
    // The swipe and hover actions of a row, by identifier, in order.
    std::vector<std::string> leadingActions(long row, bool inSearch) const;
    std::vector<std::string> trailingActions(long row, bool inSearch) const;
    bool performAction(const std::string& identifier, long row, bool inSearch, Completion completion);
    // The context menu's own entries; true when handled here.
    bool contextMenuItem(const std::string& identifier, const RBRssPtr& source, bool inSearch);
    void _marksReaded(bool read, const RBRssPtr& source, Completion completion);
    void _removeTableViewIndexPath(long row, bool inSearch, Completion completion);
    void private_removeTableViewAndDeleteFromDB(bool unsubscribe, long row, bool inSearch, Completion completion);
    void _marksFavorSearchTableViewIndexPath(long row, ArticleCompletion completion);
    void _marksReadmarkSearchTableViewIndexPath(long row, ArticleCompletion completion);
    void _removeSearchTableViewIndexPath(long row, ArticleCompletion completion);
    bool bMarkReadedDoing() const { return bMarkReadedDoing_; }
    bool userDel() const { return userDel_; }

    // ---- notifications
    void sourceDeletedNotification(const pf::Notification& notification);
    void shouldCheckDataSourceDestroyModels();

    static constexpr std::uint64_t kFirstSearchPage = 50;
    static constexpr std::uint64_t kNextSearchPage = 10;

protected:
    RBComSourcesController(FolderPtr source, Environment environment);
    std::shared_ptr<RBSourceManager> manager() const;
    pf::NotificationCenter& center() const;
    void setUpdataSource();
    void removeFromMainList(const RBRssPtr& source);
    void articleWrite(long row, int what, ArticleCompletion completion);

private:
    FolderPtr source_;
    Environment env_;
    std::weak_ptr<RBComSourcesPeer> peer_;
    std::vector<RBRssPtr> dataSource_;  // main thread
    bool loaded_ = false;
    bool closeVc_ = false;
    bool bMarkReadedDoing_ = false;
    bool userDel_ = false;
    std::vector<pf::NotificationCenter::Token> tokens_;

    std::vector<std::string> searchTypeList_;
    mutable std::mutex searchLocker_;
    std::optional<std::string> keyword_;  // guarded by searchLocker_
    std::int64_t searchType_ = 0;         // guarded by searchLocker_
    std::vector<SearchResult> results_;   // guarded by searchLocker_
    std::int64_t searchNextMoreCount_ = 0;
    bool hasFooter_ = false;
    bool noMoreData_ = false;
    bool pageLoading_ = false;
};

}  // namespace lunvex::ui
