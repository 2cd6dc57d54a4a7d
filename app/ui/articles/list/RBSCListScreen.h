#pragma once
// RBSCListScreen: the screen of a feed's article list. It makes its widget
// only when shown: the list's rows in a table (a Gtk::ListView over the
// table's store, one store splice per merge, never a full reload), the
// navigation-bar buttons above it and a toast overlay over it that carries
// the newer-articles panel and the list's messages. Rows open in the reader;
// the row keys (s, m, Delete, Return, j, k) act on the selected row. Main
// thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/router/RBScreen.h"
#include "app/ui/articles/list/RBListToastPanel.h"
#include "app/ui/articles/list/RBSCListController.h"
#include "app/ui/articles/rows/RBArticleSearchPane.h"
#include "app/ui/articles/rows/RBArticleRowsLayer.h"
#include "app/ui/articles/rows/RBSCListRowActions.h"
#include "app/ui/articles/rows/RBSCListRows.h"

typedef struct _AdwToastOverlay AdwToastOverlay;

namespace Gtk {
class Box;
class Button;
class SearchEntry;
class Spinner;
class Widget;
}  // namespace Gtk

namespace lunvex::ui {

class RBSCListScreen : public shell::RBScreen, public RBArticleListTable {
public:
    // The list of a feed, or the given list (the in-app news's) under its class name.
    explicit RBSCListScreen(pf::Dictionary parameters, RBSCListControllerPtr list = nullptr,
                            std::string className = "RBSCListController");
    ~RBSCListScreen() override;
    std::string className() const override { return className_; }
    std::string title() const override;
    const pf::Dictionary& parameters() const override { return parameters_; }
    const RBSCListControllerPtr& list() const { return list_; }
    const RBSCListRowsPtr& rows() const { return rows_; }
    const RBSCListRowActionsPtr& actions() const { return actions_; }
    const std::shared_ptr<pf::ui::TableView>& tableView() const { return table_; }

    // The table's rows on screen, top to bottom, and a row put at the top.
    std::vector<RBIndexPath> visibleRows() const override;
    void scrollRowToTop(RBIndexPath row) override;
    // The table has its size and shows rows.
    bool isSettled() const;
    // Items in the table's store (bands and rows) and the store changes made.
    long storeItemCount() const;
    long storeChangeCount() const;

    // ---- the screen side of the list (through its rows)
    void reloadRows() override {}
    void applyChanges(const RBListChanges&) override {}
    void titleChanged(const std::string& title) override;
    void showTopPanel(const std::string& text, const std::string& icon, std::function<bool(int)> tap) override;
    void setTopPanelText(const std::string& text) override;
    void dismissTopPanel() override;
    void showInfo(const std::string& text) override;
    void showFailure(const std::string& text) override { showInfo(text); }
    void setActivityIndicatorRunning(bool on) override;
    void barButtonsChanged() override;
    void closeScreen() override;
    bool isVisible() const override;
    void titleViewChanged() override;
    void showSourceMessage(const std::string& text, const std::string& subtitle) override;

    // Tests: the navigation title's result text when it shows one.
    std::string shownResultText() const;
    // Tests: the placeholder of a screen without a source.
    const std::shared_ptr<class RBEmptySource>& emptySource() const { return empty_; }
    // Tests: the panel now shown (its text), the messages shown so far.
    bool topPanelShown() const { return panel_.shown(); }
    const std::string& topPanelText() const { return panel_.text(); }
    const std::vector<std::string>& shownMessages() const { return messages_; }
    // Runs the panel's part as a click would (0 the message, 1 the close button).
    void clickTopPanel(int code);
    // The hover buttons (star, read, delete) over a row, or hidden; the
    // pointer shows them over the row under it.
    void showHoverButtons(std::optional<RBIndexPath> row) { layer_.showHoverButtons(row); }
    std::optional<RBIndexPath> hoverRow() const { return layer_.hoverRow(); }
    // The row's context menu at a point of the list (a right click there);
    // false for a row that is not shown.
    bool showRowMenu(RBIndexPath row, double x, double y) { return layer_.showRowMenu(row, x, y); }
    // The search field's text: the feed's articles matching it replace the
    // list while it is not blank.
    void searchTextChanged(const std::string& text);
    bool searchShown() const;
    const std::shared_ptr<pf::ui::TableView>& searchTableView() const { return search_.table(); }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    pf::Dictionary parameters_;
    std::string className_;
    std::string shownTitle_;
    RBSCListControllerPtr list_;
    // The window model the rows lay out in (they do only inside one); it
    // outlives the table and its cells.
    std::shared_ptr<pf::ui::Window> hostWindow_;
    RBSCListRowsPtr rows_;
    RBSCListRowActionsPtr actions_;
    std::shared_ptr<pf::ui::TableView> table_;
    Gtk::Widget* host_ = nullptr;
    RBArticleSearchPane search_;
    Gtk::SearchEntry* searchEntry_ = nullptr;
    Gtk::Box* buttons_ = nullptr;
    // The hover buttons, row menu and row keys over the list table.
    RBArticleRowsLayer layer_;
    Gtk::Widget* hoverLayer_ = nullptr;
    std::shared_ptr<class RBEmptySource> empty_;
    Gtk::Spinner* spinner_ = nullptr;
    Gtk::Spinner* titleSpinner_ = nullptr;
    Gtk::Button* resultButton_ = nullptr;
    long appearances_ = 0;
    AdwToastOverlay* overlay_ = nullptr;
    RBListToastPanel panel_;
    std::vector<std::string> messages_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lunvex::ui
