#pragma once
// RBSAggregateListScreen: the screen of a folder's or filter set's article
// list. It makes its widget only when shown: the members' carousel above
// the list's rows in a table (a Gtk::ListView over the table's store; each
// change of the list is one store splice, never a full reload), with the
// row actions over it: hover buttons, the row menu on a right click and the
// row keys (s, m, Delete, Return, j, k). A block header that comes into view
// asks for the block's first page when the block is empty. The flat list's
// newer-articles panel is a toast over the rows. The search bar above the
// rows searches the member feeds by name or the aggregate's articles, as
// its scope says; the results take the rows' place while there is text.
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/router/RBScreen.h"
#include "app/ui/articles/aggregate/RBAggregateHeaderStrip.h"
#include "app/ui/articles/aggregate/RBSAggregateListController.h"
#include "app/ui/articles/aggregate/RBSAggregateListRows.h"
#include "app/ui/articles/list/RBListToastPanel.h"
#include "app/ui/articles/rows/RBArticleRowsLayer.h"
#include "app/ui/articles/rows/RBArticleSearchPane.h"
#include "app/ui/sources/home/RBSearchScopeView.h"

namespace Gtk {
class Label;
class SearchBar;
class SearchEntry;
class ToggleButton;
}  // namespace Gtk

namespace pf::ui {
class Window;
}

namespace lunvex::ui {

class RBSAggregateListScreen : public shell::RBScreen, public RBArticleListTable {
public:
    explicit RBSAggregateListScreen(pf::Dictionary parameters);
    ~RBSAggregateListScreen() override;
    std::string className() const override { return "RBSAggregateListController"; }
    std::string title() const override;
    const pf::Dictionary& parameters() const override { return parameters_; }
    const RBSAggregateListControllerPtr& list() const { return list_; }
    const RBSAggregateListRowsPtr& rows() const { return rows_; }
    const RBSCListRowActionsPtr& actions() const { return actions_; }
    const std::shared_ptr<pf::ui::TableView>& tableView() const { return table_; }

    void reloadRows() override;
    void applyChanges(const RBListChanges& changes) override;
    std::vector<RBIndexPath> visibleRows() const override;
    void scrollRowToTop(RBIndexPath row) override;
    void setUserInteractionEnabled(bool on) override;
    void showInfo(const std::string& text) override;
    bool isVisible() const override;
    void refreshControlsChanged() override;
    void showTopPanel(const std::string& text, const std::string& icon, std::function<bool(int)> tap) override;
    void setTopPanelText(const std::string& text) override;
    void dismissTopPanel() override;

    // Tests: the newer-articles panel now shown (its text); runs its part
    // as a click would (0 the message, 1 the close button).
    bool topPanelShown() const { return panel_.shown(); }
    const std::string& topPanelText() const { return panel_.text(); }
    void clickTopPanel(int code);

    // The table's rows (headers, articles and more rows) and the store changes made.
    long storeItemCount() const;
    long storeChangeCount() const;
    // The carousel above the blocks (made with the widget).
    const RBAggregateHeaderStrip* headerStrip() const { return strip_.get(); }
    // The table has its size and shows rows.
    bool isSettled() const;
    // Tests: the messages shown so far.
    const std::vector<std::string>& shownMessages() const { return messages_; }
    // The hover buttons over a row, or hidden; the row's menu at a point.
    void showHoverButtons(std::optional<RBIndexPath> row) { layer_.showHoverButtons(row); }
    std::optional<RBIndexPath> hoverRow() const { return layer_.hoverRow(); }
    bool showRowMenu(RBIndexPath row, double x, double y) { return layer_.showRowMenu(row, x, y); }

    // ---- search
    // The search field's text: what matches it replaces the rows while it is not blank.
    void searchTextChanged(const std::string& text);
    // The scope bar's pick (0 "Feeds", 1 "Article"): the search starts again, empty.
    void searchScopeChosen(long index);
    bool searchShown() const { return search_.shown(); }
    const std::shared_ptr<pf::ui::TableView>& searchTableView() const { return search_.table(); }
    Gtk::SearchBar* searchBar() const { return searchBar_; }
    Gtk::SearchEntry* searchEntry() const { return searchEntry_; }
    Gtk::ToggleButton* scopeButton(int index) const { return index == 0 || index == 1 ? scopes_[index] : nullptr; }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    void confirmRemoval(const std::string& message, std::function<void(bool)> answer);
    void showScopes();

    pf::Dictionary parameters_;
    RBSAggregateListControllerPtr list_;
    RBSAggregateListRowsPtr rows_;
    RBSCListRowActionsPtr actions_;
    RBArticleRowsLayer layer_;
    // The window model the rows lay out in; it outlives the table and its cells.
    std::shared_ptr<pf::ui::Window> hostWindow_;
    std::shared_ptr<pf::ui::TableView> table_;
    Gtk::Widget* host_ = nullptr;
    Gtk::Widget* rowsLayer_ = nullptr;
    RBArticleSearchPane search_;
    RBSearchScopeView scope_;
    Gtk::SearchBar* searchBar_ = nullptr;
    Gtk::SearchEntry* searchEntry_ = nullptr;
    Gtk::ToggleButton* scopes_[2] = {nullptr, nullptr};
    Gtk::Label* footerLabel_ = nullptr;
    Gtk::Label* infoLabel_ = nullptr;
    std::vector<std::string> messages_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    long appearances_ = 0;
    std::unique_ptr<RBAggregateHeaderStrip> strip_;
    RBListToastPanel panel_;
};

}  // namespace lunvex::ui
