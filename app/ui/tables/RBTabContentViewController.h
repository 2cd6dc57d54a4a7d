#pragma once
// The tab content controllers: list screens that sit in a tab of the main tab
// bar controller. They take their navigation controller and item from the tab
// bar controller (remembered after the platform stops reporting it), keep
// their tab's item (title, images, badge) in step, present their search over
// the whole tab bar controller and use the empty-list placeholder. One base
// per kind of list: a plain table screen, a collection screen and the
// normal-search table screen. Main thread only.
#include <climits>
#include <memory>
#include <optional>
#include <string>

#include "app/ui/framework/controllers/RBTabContentVCProtocol.h"
#include "app/ui/tables/RBTableCommonViewController.h"
#include "app/ui/tables/RBTableViewController.h"
#include "app/ui/tables/VMCollectionViewController.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"

namespace lunvex::ui {

// What the three tab content bases share; Base is the list controller they stand on.
template <class Base>
class RBTabContentBase : public Base, public RBTabContentVCProtocol {
public:
    using Base::Base;

    // YES while this is the tab the main tab bar controller has chosen or is choosing.
    bool willSelecte() const { return willSelecte_; }
    void setWillSelecte(bool selected) { willSelecte_ = selected; }

    // A count that arrives negative (wrapped past LONG_MAX) changes nothing;
    // 0 clears the badge; any other count shows in decimal.
    void updateBadgeValue(unsigned long count) override {
        if (count > static_cast<unsigned long>(LONG_MAX)) return;
        tabContentBarItem(*this).badgeValue = count == 0 ? std::string() : std::to_string(count);
    }
    virtual void navDidShowed() {}

    std::shared_ptr<pf::ui::TabBarController> tabBarController() { return tabContentTabBarController(*this); }
    // The tab bar controller's navigation controller and item (none outside a tab bar).
    pf::ui::NavigationController* tabNavigationController() {
        auto tabs = tabBarController();
        return tabs ? tabs->navigationController() : nullptr;
    }
    pf::ui::NavigationItem* tabNavigationItem() {
        auto tabs = tabBarController();
        return tabs ? &tabs->navigationItem() : nullptr;
    }
    // The search shows over the whole tab bar controller when there is one.
    pf::ui::ViewController* RB_searchControllerParent(RBSearchController& search) override {
        if (auto tabs = rbMainTabBarController()) return tabs.get();
        return Base::RB_searchControllerParent(search);
    }
    pf::ui::ViewController* searchVCCurrentPresentationContext() override {
        if (auto tabs = tabBarController()) return tabs.get();
        return Base::searchVCCurrentPresentationContext();
    }

    // The title also becomes the tab's title.
    void setTitle(std::string title) {
        pf::ui::ViewController::setTitle(std::move(title));
        updateBarTitle(*this);
    }
    void superSetTitle(pf::ui::ViewController& self, const std::string& title) override { self.setTitle(title); }
    std::optional<std::string> nextPageBackBarButtonItemTitle() const override { return std::nullopt; }
    bool enableEmptyData() const override { return true; }
    // A tab screen sets no back button for the next screen.
    void navBackItemLoadWillDisappear(bool) {}

    void viewDidLoad() override {
        Base::viewDidLoad();
        // A null answer keeps the insets as the base sets them.
        if (auto list = listScrollView()) list->contentInsetAdjustmentBehavior = pf::ui::ContentInsetAdjustmentBehavior::Never;
        RBTabContentVCProtocol_viewDidLoad(*this);
    }
    void viewWillAppear(bool animated) override {
        Base::viewWillAppear(animated);
        RBTabContentVCProtocol_viewWillAppear(*this, animated);
    }

protected:
    virtual std::shared_ptr<pf::ui::ScrollView> listScrollView() = 0;

private:
    bool willSelecte_ = false;
};

class RBTabContentViewController : public RBTabContentBase<RBTableCommonViewController> {
public:
    std::string className() const override { return "RBTabContentViewController"; }

protected:
    std::shared_ptr<pf::ui::ScrollView> listScrollView() override { return tableView(); }
};

class RBTabCollectionViewController : public RBTabContentBase<VMCollectionViewController> {
public:
    std::string className() const override { return "RBTabCollectionViewController"; }
    // The results list of a search bar at the position.
    std::shared_ptr<RBSearchResultsController> setInstallSearchResultController(long position) override {
        return std::make_shared<RBSearchResultsController>(position);
    }
    void viewWillDisappear(bool animated) override {
        // As the collection base, without its back button.
        QXBaseContentViewController::viewWillDisappear(animated);
        vcModel()->viewWillDisappear(animated);
    }

protected:
    std::shared_ptr<pf::ui::ScrollView> listScrollView() override { return collectionView(); }
};

class RBTabNormalContentTableViewController : public RBTabContentViewController {
public:
    std::string className() const override { return "RBTabNormalContentTableViewController"; }
    std::shared_ptr<RBSearchResultsController> setInstallSearchResultController(long position) override {
        return std::make_shared<RBSearchResultsController>(position);
    }
};

// On the table controller; its table keeps the insets its base gives it.
class RBTabContentTableViewController : public RBTabContentBase<RBTableViewController> {
public:
    std::string className() const override { return "RBTabContentTableViewController"; }
    void setConfig_SearchController(RBSearchController&) override {}

protected:
    std::shared_ptr<pf::ui::ScrollView> listScrollView() override { return nullptr; }
};

// The search bar in the table header, and large titles.
class RBTabSearchContentTableViewController : public RBTabContentTableViewController {
public:
    std::string className() const override { return "RBTabSearchContentTableViewController"; }
    bool autoSupportSearchController() const override { return true; }
    long defaultSearchBarPostion() const override { return 1; }
    std::shared_ptr<RBSearchResultsController> setInstallSearchResultController(long position) override {
        return std::make_shared<RBSearchResultsController>(position);
    }
    void viewDidLoad() override {
        largeTitle.navLargeTitleMode = 1;
        RBTabContentTableViewController::viewDidLoad();
    }
    // A drag on the search results hides the keyboard; other lists change nothing.
    void scrollViewWillBeginDragging(pf::ui::ScrollView& scrollView) override {
        auto& search = searchVcl();
        if (!search) return;
        if (auto results = search->searchResultsVcl(); results && results->tableView().get() == &scrollView)
            search->dragResultTableViewAutoHideKeyBoard();
    }
};

// The results of a search bar in the table header: no extended-layout
// insets there (state only; the desktop lays nothing under its bars).
class RBTabContentResultsController : public RBSearchResultsController {
public:
    using RBSearchResultsController::RBSearchResultsController;
    std::string className() const override { return "RBTabContentResultsController"; }
    static constexpr unsigned long kRectEdgeNone = 0, kRectEdgeAll = 15;
    unsigned long edgesForExtendedLayout = kRectEdgeAll;
    void fixAdjustsScrollViewInsets() override {
        if (position() == 1) edgesForExtendedLayout = kRectEdgeNone;
    }
};

}  // namespace lunvex::ui
