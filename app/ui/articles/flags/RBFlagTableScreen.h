#pragma once
// RBFlagTableScreen: the screen of a flag list (favourites, deleted,
// history). It makes its widget only when shown: a bar with the title, the
// layout button and the clear button, and a Gtk::ListView over a
// Gio::ListStore with one item per article (list fields only) to which each
// change of the list is applied as splices. A row's context menu offers the
// swipe actions; Return opens the selected article. Main thread only.
#include <memory>
#include <string>

#include "app/shell/router/RBScreen.h"
#include "app/ui/articles/flags/RBFlagTableViewController.h"

namespace Gtk {
class Button;
class Label;
class ListView;
class Popover;
class ScrolledWindow;
}

namespace lunvex::ui {

class RBFlagTableScreen : public shell::RBScreen, public RBArticleListTable {
public:
    static constexpr double kItemHeight = 64;

    // parameters: "flagType" (0 favourites, 1 deleted, 2 history).
    explicit RBFlagTableScreen(pf::Dictionary parameters, RBFlagTableViewControllerPtr list = nullptr);
    ~RBFlagTableScreen() override;
    std::string className() const override { return "RBFlagTableViewController"; }
    std::string title() const override { return list_->title(); }
    const pf::Dictionary& parameters() const override { return parameters_; }
    const RBFlagTableViewControllerPtr& list() const { return list_; }

    // The table.
    void reloadRows() override;
    void applyChanges(const RBListChanges& changes) override;
    std::vector<RBIndexPath> visibleRows() const override;
    void scrollRowToTop(RBIndexPath row) override;
    void setUserInteractionEnabled(bool on) override;
    void refreshControlsChanged() override;
    void showInfo(const std::string& text) override;
    bool isVisible() const override;

    long storeItemCount() const;
    // Opens the row's article (a tap).
    void activateRow(long row);
    // The clear button's confirmation, anchored at the button.
    void showClearSheet();

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    struct Store;
    void refreshRow(long row);
    void showRowMenu(long row, double x, double y);
    void applyPendingScroll();

    pf::Dictionary parameters_;
    RBFlagTableViewControllerPtr list_;
    std::unique_ptr<Store> store_;
    Gtk::ScrolledWindow* scroller_ = nullptr;
    Gtk::ListView* listView_ = nullptr;
    Gtk::Button* clearButton_ = nullptr;
    Gtk::Button* layoutButton_ = nullptr;
    Gtk::Label* footerLabel_ = nullptr;
    Gtk::Label* infoLabel_ = nullptr;
    Gtk::Popover* sheet_ = nullptr;
    Gtk::Popover* rowMenu_ = nullptr;
    double pendingScroll_ = -1;
};

}  // namespace lunvex::ui
