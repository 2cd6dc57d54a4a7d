#pragma once
// RBSCListRows: how a feed's article list shows its rows in a table: the
// list table (one section per download group, a header band with the
// group's text, a 10-point footer band) and the search result table (one
// section of results). It answers the table's counts, heights (from the
// same geometry the rows lay out with, at the asking table's width and the
// list options read at each call), bands, cells (card corner types from the
// row's place in its group), display and selection, and it is the table the
// list controller applies its merges to: each merge becomes one batch of the
// table (one store splice), never a reload. The footer's long pull is a
// "Jump to end" band under the last group while the list has more than a
// page after it. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/articles/list/RBSCListController.h"
#include "app/ui/articles/rows/RBArticleRows.h"
#include "ui/TableView.h"

namespace lunvex::ui {

class RBSCListRows;
using RBSCListRowsPtr = std::shared_ptr<RBSCListRows>;

class RBSCListRows : public RBArticleRowsTable, public std::enable_shared_from_this<RBSCListRows> {
public:
    static constexpr double kPlainHeaderHeight = 44;
    static constexpr double kJumpToEndHeight = 44;

    static RBSCListRowsPtr make(RBSCListControllerPtr list);
    ~RBSCListRows() override;

    const RBSCListControllerPtr& list() const { return list_; }
    // Shows the list in table (and its search results in searchTable): the
    // cells are registered, the rows answer both, the list applies its
    // merges here. detach undoes it.
    void attach(std::shared_ptr<pf::ui::TableView> table, std::shared_ptr<pf::ui::TableView> searchTable = nullptr);
    void detach();
    const std::shared_ptr<pf::ui::TableView>& tableView() const { return table_; }
    const std::shared_ptr<pf::ui::TableView>& searchResultTableView() const { return searchTable_; }
    bool isSearchResultTableView(const pf::ui::TableView& table) const {
        return searchTable_ && &table == searchTable_.get();
    }
    pf::ui::TableView* tableFor(bool searchTable) const override { return searchTable ? searchTable_.get() : table_.get(); }

    // The article at a row of either table (none out of range) and the count
    // of rows of the card it belongs to.
    QXEModelPtr entryAt(bool searchTable, RBIndexPath indexPath) const override;
    // (list table: by its group and place; search table: its place in the results)
    std::optional<RBIndexPath> indexPathOf(bool searchTable, const QXEModelPtr& article) const override;
    int deleteArticleRow(RBIndexPath indexPath) override;
    void openRow(bool searchTable, RBIndexPath indexPath) override;
    long cardCount(bool searchTable, long section) const;

    // Opens an article chosen in a table (the list's reader hand-off); the
    // list table's rows are recorded for burn-after-reading first.
    std::function<void(const QXEModelPtr& article, bool fromSearch)> openArticle;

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
    bool shouldHighlightRow(pf::ui::TableView&, RBIndexPath) override { return true; }
    void didSelectRow(pf::ui::TableView& table, RBIndexPath indexPath) override;

    // The article height of a row's cell class at a width, with the list options now set.
    static double articleHeight(const QXEModelPtr& article, double width);

    // ---- context menu
    // The menu of a shown row: its cell's menu adapter, whose list items
    // ("mark", "favor", "del", "open") come back through menuChosen with the
    // row the cell shows then. Null for a row that is not shown.
    std::shared_ptr<RBModelCellAdapter> menuAdapterForRow(pf::ui::TableView& table, RBIndexPath indexPath) override;

    // ---- "Jump to end"
    bool showsJumpToEnd(long section) const;
    // What choosing the band does: the footer's long pull.
    void jumpToEnd();

    // ---- the table the list applies its merges to
    void reloadRows() override;
    void applyChanges(const RBListChanges& changes) override;
    std::vector<RBIndexPath> visibleRows() const override;
    void scrollRowToTop(RBIndexPath row) override;
    // A scroll asked for still waits for the list's layout.
    bool isScrollPending() const { return scrollPending_; }
    void setUserInteractionEnabled(bool on) override;
    bool userInteractionEnabled() const { return interaction_; }
    void refreshControlsChanged() override;
    void showInfo(const std::string& text) override;
    bool isVisible() const override;
    // What the list asks of its screen (titles, the newer-articles panel,
    // messages, buttons, closing) goes to the screen that shows the table.
    void setScreen(RBArticleListTable* screen) { screen_ = screen; }
    void titleChanged(const std::string& title) override { if (screen_) screen_->titleChanged(title); }
    void showTopPanel(const std::string& text, const std::string& icon, std::function<bool(int)> tap) override {
        if (screen_) screen_->showTopPanel(text, icon, std::move(tap));
    }
    void setTopPanelText(const std::string& text) override { if (screen_) screen_->setTopPanelText(text); }
    void dismissTopPanel() override { if (screen_) screen_->dismissTopPanel(); }
    double contentOffsetY() const override { return table_ ? table_->contentOffset().y : 0; }
    void scrollToTop(bool animated) override { if (table_) table_->setContentOffset({0, 0}, animated); }
    void showFailure(const std::string& text) override;
    void setActivityIndicatorRunning(bool on) override { if (screen_) screen_->setActivityIndicatorRunning(on); }
    void barButtonsChanged() override { if (screen_) screen_->barButtonsChanged(); }
    void closeScreen() override { if (screen_) screen_->closeScreen(); }
    void scrollToEdge(bool bottom, bool searchTable, bool animated) override;
    bool isScrolledToBottom() const override;
    void titleViewChanged() override { if (screen_) screen_->titleViewChanged(); }
    void showSourceMessage(const std::string& text, const std::string& subtitle) override {
        infos_.push_back(text);
        if (screen_) screen_->showSourceMessage(text, subtitle);
    }
    const std::vector<std::string>& infos() const { return infos_; }
    // Gives the shown cell of a row its corner type.
    void applyCorner(bool searchTable, const RBCornerChange& change);

private:
    explicit RBSCListRows(RBSCListControllerPtr list) : list_(std::move(list)) {}
    bool isListTable(const pf::ui::TableView& table) const { return table_ && &table == table_.get(); }
    void keepScroll(std::uint64_t generation, double wanted, int tries, int stable);
    void configureArticleCell(class RBListSectionMiddle& cell, pf::ui::TableView& table, const QXEModelPtr& article,
                              RBIndexPath indexPath, long count);

    RBSCListControllerPtr list_;
    std::shared_ptr<pf::ui::TableView> table_;
    std::shared_ptr<pf::ui::TableView> searchTable_;
    bool jumpShown_ = false;
    bool interaction_ = true;
    std::vector<QXEModelPtr> shownSearch_;  // the results the search table shows
    std::vector<std::string> infos_;
    RBArticleListTable* screen_ = nullptr;
    std::uint64_t scrollGeneration_ = 0;
    bool scrollPending_ = false;
};

}  // namespace lunvex::ui
