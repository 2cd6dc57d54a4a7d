#pragma once
// RBSCListScreen: the screen of a feed's article list. It makes its widget
// only when shown: a Gtk::ListView over a Gio::ListStore with one item per
// section header and per article row (list fields only, never bodies), and
// applies each merge of the list as splices of that store, never as a full
// reload. Every item has one height, so rows map to the adjustment exactly:
// a merge above the viewport is answered by moving the adjustment by the
// rows put in front. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/shell/router/RBScreen.h"
#include "app/ui/articles/list/RBSCListController.h"

namespace Gtk {
class Label;
class ListView;
class ScrolledWindow;
}

namespace lunvex::ui {

class RBArticleRowItem;

class RBSCListScreen : public shell::RBScreen, public RBArticleListTable {
public:
    static constexpr double kItemHeight = 64;

    // The list of a feed, or the given list (the in-app news's) under its class name.
    explicit RBSCListScreen(pf::Dictionary parameters, RBSCListControllerPtr list = nullptr,
                            std::string className = "RBSCListController");
    ~RBSCListScreen() override;
    std::string className() const override { return className_; }
    std::string title() const override;
    const pf::Dictionary& parameters() const override { return parameters_; }
    const RBSCListControllerPtr& list() const { return list_; }

    // The table.
    void reloadRows() override;
    void applyChanges(const RBListChanges& changes) override;
    std::vector<RBIndexPath> visibleRows() const override;
    void scrollRowToTop(RBIndexPath row) override;
    void setUserInteractionEnabled(bool on) override;
    void setShowsVerticalScrollIndicator(bool on) override;
    bool showsVerticalScrollIndicator() const override;
    void refreshControlsChanged() override;
    void showInfo(const std::string& text) override;
    bool isVisible() const override;

    // The list has its height and no viewport correction is pending.
    bool isSettled() const;
    // Items in the store (tests).
    long storeItemCount() const;
    long storeChangeCount() const { return storeChanges_; }

protected:
    std::unique_ptr<Gtk::Widget> makeWidget() override;

private:
    struct Store;
    long offsetOfSection(long section) const;
    double itemHeight() const;

    pf::Dictionary parameters_;
    std::string className_;
    RBSCListControllerPtr list_;
    std::unique_ptr<Store> store_;
    std::vector<long> counts_;  // rows per section, as the store shows them
    Gtk::ScrolledWindow* scroller_ = nullptr;
    Gtk::ListView* listView_ = nullptr;
    Gtk::Label* headerLabel_ = nullptr;
    Gtk::Label* footerLabel_ = nullptr;
    Gtk::Label* infoLabel_ = nullptr;
    // The adjustment value the viewport goes to after the list's next layout.
    double currentValue() const;
    void correctTo(double value);
    double desiredValue_ = 0;
    bool correctionScheduled_ = false;
    bool mergeKeptTop_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    long storeChanges_ = 0;
};

}  // namespace lunvex::ui
