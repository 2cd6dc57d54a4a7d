#pragma once
// RBSAggregateListRows: how an aggregate's article list shows its rows in a
// table. Sectioned: one section per member feed, its header row (the feed),
// its loaded articles and its more row, on one card; global filter mode:
// one section of articles. It answers the table's counts, heights (articles
// from the same geometry their rows lay out with), bands, cells and
// selection, asks for an empty block's first page when its header row comes
// into view, and takes the list's merges as one batch of the table each
// (one store splice), never a reload. For the row actions it gives the
// article at a row, finds an article's row again and takes it out; a header
// row's own actions are the feed's: mark every article read, take the feed
// out of the aggregate. The search result table (one section: the found
// member feeds or articles) is answered here too. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/articles/aggregate/RBAggregateSizeFitQueue.h"
#include "app/ui/articles/aggregate/RBSAggregateListController.h"
#include "app/ui/articles/rows/RBArticleRows.h"

namespace lunvex::ui {

class RBSAggregateListRows;
using RBSAggregateListRowsPtr = std::shared_ptr<RBSAggregateListRows>;

class RBSAggregateListRows : public RBArticleRowsTable,
                             public pf::ui::ScrollViewDelegate,
                             public std::enable_shared_from_this<RBSAggregateListRows> {
public:
    static constexpr double kFlatHeaderHeight = 8;
    // The context menu's delete waits less than the feed list's.
    static constexpr double kMenuDeleteDelay = 0.5;

    static RBSAggregateListRowsPtr make(RBSAggregateListControllerPtr list);

    const RBSAggregateListControllerPtr& list() const { return list_; }
    // Shows the list in table. The list's own table (what it hands its
    // merges to) is set apart: a screen forwards them here.
    void attach(std::shared_ptr<pf::ui::TableView> table, std::shared_ptr<pf::ui::TableView> searchTable = nullptr);
    void detach();
    const std::shared_ptr<pf::ui::TableView>& tableView() const { return table_; }
    const std::shared_ptr<pf::ui::TableView>& searchResultTableView() const { return searchTable_; }
    bool isSearchResultTableView(const pf::ui::TableView& table) const {
        return searchTable_ && &table == searchTable_.get();
    }
    // The search table shows the list's results now (a whole new set reloads it).
    void searchResultsChanged();
    // After a found member feed opens, the search ends this much later.
    static constexpr double kEndSearchDelay = 0.8;
    std::function<void()> endSearch;

    // The member feed of a row's section (none in global filter mode).
    RBSourceItemPtr feedOf(long section) const;
    // Opens an article in the reader (the list's hand-off) unless set.
    std::function<void(const QXEModelPtr& article, const RBSourceItemPtr& feed)> openArticle;
    // Opens an article found by the search in the reader (stepping through
    // the results) unless set.
    std::function<void(const QXEModelPtr& article)> openSearchArticle;
    // Opens a member feed's own list in the aggregate unless set.
    std::function<void(const RBSourceItemPtr& feed)> openFeed;
    // Asks whether to take a member feed out (the answer may come later);
    // without it the feed stays.
    std::function<void(const std::string& message, std::function<void(bool)> answer)> confirm;

    // ---- table data source and delegate
    long numberOfSections(pf::ui::TableView& table) override;
    long numberOfRows(pf::ui::TableView& table, long section) override;
    pf::ui::TableViewCellPtr cellForRow(pf::ui::TableView& table, RBIndexPath indexPath) override;
    double heightForRow(pf::ui::TableView& table, RBIndexPath indexPath) override;
    double heightForHeader(pf::ui::TableView& table, long section) override;
    double heightForFooter(pf::ui::TableView& table, long section) override;
    pf::ui::ViewPtr viewForHeader(pf::ui::TableView& table, long section) override;
    pf::ui::ViewPtr viewForFooter(pf::ui::TableView& table, long section) override;
    void willDisplayCell(pf::ui::TableView& table, pf::ui::TableViewCell& cell, RBIndexPath indexPath) override;
    void didEndDisplayingCell(pf::ui::TableView& table, pf::ui::TableViewCell& cell, RBIndexPath indexPath) override;
    void didSelectRow(pf::ui::TableView& table, RBIndexPath indexPath) override;

    // ---- trimming the blocks that scrolled away, when the scroll ends
    void scrollViewDidEndDragging(pf::ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(pf::ui::ScrollView& scrollView) override;
    void scrollEndHandleSizeToFits();
    const RBAggregateSizeFitQueue& sizeFitSections() const { return sizeFitSections_; }

    // ---- the rows of the row actions
    QXEModelPtr entryAt(bool searchTable, RBIndexPath indexPath) const override;
    pf::ui::TableView* tableFor(bool searchTable) const override { return searchTable ? searchTable_.get() : table_.get(); }
    std::optional<RBIndexPath> indexPathOf(bool searchTable, const QXEModelPtr& article) const override;
    int deleteArticleRow(RBIndexPath indexPath) override;
    void openRow(bool searchTable, RBIndexPath indexPath) override;
    std::shared_ptr<RBModelCellAdapter> menuAdapterForRow(pf::ui::TableView& table, RBIndexPath indexPath) override;
    // A header row: "del" (take the feed out) and "mark" (mark it read).
    std::vector<RBArticleRowAction> otherRowActions(RBIndexPath indexPath) const override;
    bool performOtherRowAction(const std::string& identifier, RBIndexPath indexPath,
                               std::function<void(bool)> done) override;
    // Takes a member feed out after the user confirms (its header row's
    // "del"); done hears whether it went. False at once in global filter
    // mode or for a feed without a section.
    void removeMember(const RBSourceItemPtr& feed, std::function<void(bool)> done);
    // A mark-the-feed-read runs.
    bool markingFeedRead() const { return markingFeedRead_; }

    // ---- the table the list applies its merges to
    void reloadRows() override;
    void applyChanges(const RBListChanges& changes) override;
    std::vector<RBIndexPath> visibleRows() const override;
    void scrollRowToTop(RBIndexPath row) override;
    void setUserInteractionEnabled(bool on) override;
    bool userInteractionEnabled() const { return interaction_; }
    // Table rows (header, article and more rows) and the store changes made.
    long rowCount() const;

private:
    explicit RBSAggregateListRows(RBSAggregateListControllerPtr list) : list_(std::move(list)) {}
    void headerShown(const std::weak_ptr<RBListModel>& block);
    // The sections of the first and the last visible rows; none without rows.
    std::optional<std::pair<long, long>> visibleSections() const;
    void removeFeed(RBIndexPath indexPath, std::function<void(bool)> done);
    pf::ui::TableViewCellPtr articleCell(pf::ui::TableView& table, const QXEModelPtr& article, RBIndexPath indexPath,
                                         const std::string& identifier, long count);
    pf::ui::TableViewCellPtr searchCell(pf::ui::TableView& table, RBIndexPath indexPath);
    void didSelectSearchRow(RBIndexPath indexPath);
    pf::ObjectPtr searchEntry(RBIndexPath indexPath) const;

    RBSAggregateListControllerPtr list_;
    std::shared_ptr<pf::ui::TableView> table_;
    std::shared_ptr<pf::ui::TableView> searchTable_;
    std::vector<pf::ObjectPtr> shownSearch_;  // the results the search table shows
    std::shared_ptr<class RBAggregateMemberRemoval> removal_;
    RBAggregateSizeFitQueue sizeFitSections_;
    bool interaction_ = true;
    bool markingFeedRead_ = false;
};

}  // namespace lunvex::ui
