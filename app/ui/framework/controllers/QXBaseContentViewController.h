#pragma once
// QXBaseContentViewController: the common base of list and page screens. The
// toolbar layer answers the bottom toolbar's buttons; the content layer plugs
// the search, the automatic navigation header and the empty-data placeholder
// into every life-cycle step. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/framework/controllers/BaseViewController.h"
#include "app/ui/framework/controllers/QXAutoTopNavProtocol.h"
#include "app/ui/framework/search/RBSearchController.h"
#include "ui/TableView.h"

namespace lunvex::ui {

// Tags of the bottom toolbar's buttons.
enum QXToolbarTag : long { kQXTagPrev = 999, kQXTagNext = 1000, kQXTagMenu = 1001, kQXTagHome = 1002, kQXTagWindows = 1003 };

class QXTNSubViewController : public BaseViewController {
public:
    std::string className() const override { return "QXTNSubViewController"; }
    // The bottom toolbar's button action.
    bool toolBarActions(long tag);
    void updateBackground() override;
    // The bottom pop menu, when the screen offers one.
    virtual bool offersBottomPopMenu() const { return false; }
    virtual void pushBottomPopMenu() {}
    virtual void barItem_updateBackground() { traceStep("barItem_updateBackground"); }

    // Bottom toolbar: a screen with items shows its navigation toolbar, one
    // without hides it; settled when the view loads, checked again on each
    // later appearance. A show or hide within 0.45 s of the last is dropped.
    // A screen that asks for the main toolbar uses the navigation controller
    // of its main controller instead of its own.
    virtual bool haveBottomToolBar() const { return false; }
    virtual bool userMainToolBar() const { return false; }
    virtual std::vector<pf::ui::BarButtonItemPtr> bottomToolBarItems() { return {}; }
    const std::vector<pf::ui::BarButtonItemPtr>& bottomBarItems() const { return bottomBarItems_; }
    void setBottomBarItems(std::vector<pf::ui::BarButtonItemPtr> items) { bottomBarItems_ = std::move(items); }
    // Whether the automatic show and hide animate (nothing sets it).
    bool hasAnimatedAtFirstLoadToolbar = false;
    // Kept for the screens; no toolbar step reads it.
    bool hasAnimatedAtOtherLoadToolbar = true;
    pf::ui::BarButtonItemPtr bottomBarItemForTag(long tag) const;
    // The navigation controller whose toolbar this screen uses, if any.
    pf::ui::NavigationController* useNavigationController() const;
    bool private_userMainToolBar() const;
    bool isUseNavToolbarHidden() const;
    bool loadingShouldShowToolBar() const;
    bool loadingShouldHideToolBar() const;
    // Sets the items on the main controller when this screen uses its toolbar, else here.
    void in_setToolbarItems(std::vector<pf::ui::BarButtonItemPtr> items, bool animated);
    void setToolbarHiddenGuarded(bool hidden, bool animated);
    void updateBottomToolBarItems();
    void reloadBottomToolBarItems(bool animated);
    void reloadBottomToolBarItemsAndState(bool animated);
    // Sets the current items again, so the bar redraws them.
    void sm_reloadToolbarItems();
    bool isReloadBottomToolBarItems() const { return toolbarChanging_; }
    bool viewWillAppearShouldUpdateToolbar() const { return !firstShow(); }
    // Whether the used toolbar was visible when the view loaded (or the
    // screen, alone in its stack, has items).
    bool inner_preShowToolbar() const { return preShowToolbar_; }
    // Writes the toolbar state to the log under label; answers the lines.
    std::vector<std::string> debugPrintToolBarLogs(const std::string& label) const;
    bool canHandleToolBar() const;
    static constexpr double kToolbarGuard = 0.45;
    // The badge count the toolbar items keep for the screen.
    long qxBadgeCount = 0;

protected:
    void QXTNBaseVCPotocol_viewDidLoad_before();
    void QXTNBaseVCPotocol_viewDidLoad_end();
    void QXTNBaseVCPotocol_viewWillAppear(bool animated);

private:
    bool privateHaveBottomToolBar() const { return haveBottomToolBar() && !bottomBarItems_.empty(); }
    std::vector<pf::ui::BarButtonItemPtr> bottomBarItems_;
    bool toolbarChanging_ = false;
    bool preShowToolbar_ = false;
};

class QXBaseContentViewController : public QXTNSubViewController,
                                    public RBSearchControllerDelegate,
                                    public QXAutoTopNavProtocol,
                                    public RBEmptyDataProtocol {
public:
    std::string className() const override { return "QXBaseContentViewController"; }

    // Search hooks a screen overrides (defaults: no search).
    virtual bool autoSupportSearchController() const { return false; }
    // 0 navigation item, 1 table header, 2 inside searchBarSuperView, 3 placed by the screen.
    virtual long defaultSearchBarPostion() const { return 0; }
    virtual std::shared_ptr<pf::ui::TableView> searchInTableView() const { return nullptr; }
    virtual pf::ui::ViewPtr searchBarSuperView() const { return nullptr; }
    virtual bool autoActiveSearchController() const { return false; }
    virtual bool alwaysActiveSearchController() const { return false; }
    virtual float activeSearchControllerDelay() const { return -1; }
    virtual bool autoUnactiveSearchController() const { return true; }
    virtual bool memoryWarningClearSearchController() const { return false; }
    // At position 0: keep the bar revealed while the list scrolls (no: it
    // slides away once the list leaves its top and comes back at the top).
    virtual bool alwaysShowSearchBarWhenScrolling() const { return false; }
    virtual bool canActiveSearchController();
    virtual std::string searchBarPlaceHolderString() const;
    virtual void setConfig_SearchController(RBSearchController&) {}
    // Told on each layout pass a screen runs pv_search_viewWillLayoutSubviews from.
    virtual void layerConfig_SearchController(RBSearchController&) {}
    void pv_search_viewWillLayoutSubviews();
    // Sample results for trying a search: none for blank text, else the
    // trimmed text with "_0" … "_99".
    static std::vector<std::string> TEST_SearchTextResult(const std::string& text);
    pf::ui::ViewController* RB_searchControllerParent(RBSearchController&) override { return this; }
    // The results controller of a new search at the position.
    virtual std::shared_ptr<RBSearchResultsController> setInstallSearchResultController(long position) {
        return std::make_shared<RBSearchResultsController>(position);
    }
    // Told of a new search's results controller, then of the search controller.
    virtual void initConfig_SearchResult(RBSearchResultsController&) {}
    virtual void initConfig_SearchController(RBSearchController&) {}
    // The screen a search presents over.
    virtual pf::ui::ViewController* searchVCCurrentPresentationContext() { return this; }
    std::shared_ptr<RBSearchResultsController> searchResultsVcl() const;
    std::shared_ptr<pf::ui::TableView> searchResultTableView() const;
    bool isSearchResultTableView(const pf::ui::TableView* table) const;

    // The search of this screen.
    const std::shared_ptr<RBSearchController>& searchVcl() const { return search_.controller; }
    long setSearchBarItemCount() const { return search_.installCount; }
    bool hasSearchController() const;
    void activeSearchController(float delay);
    void clearSearchController();
    // The search controller the navigation item shows (position 0).
    const std::shared_ptr<RBSearchController>& navigationItemSearchController() const { return search_.navigationItem; }
    // The navigation item's choice: hide its search bar while the list scrolls.
    bool navigationItemHidesSearchBarWhenScrolling() const { return search_.hidesWhenScrolling; }
    // The searched list scrolled: at position 0 the navigation item's bar is
    // revealed at the list's top, and away from it only while the item keeps
    // it shown when scrolling. The table bases call it from their scrolling.
    void pv_search_scrollViewDidScroll(const pf::ui::ScrollView& scrollView);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void willPopViewControllerAnimated(bool animated) override;
    void didPopViewControllerAnimated(bool animated) override;
    void willDismissViewControllerAnimated(bool animated) override;
    void didDismissViewControllerAnimated(bool animated, bool dismissFlag) override;
    void didReceiveMemoryWarning() override;
    void setThemeIDChanged() override;
    void updateBackground() override;

protected:
    // Search and header steps (subclasses and the search layer fill them).
    virtual void pv_search_viewDidLoad();
    virtual void pv_search_viewWillAppear(bool animated);
    virtual void pv_search_viewDidAppear(bool animated);
    virtual void pv_search_viewWillDisappear(bool) { traceStep("pv_search_viewWillDisappear"); }
    virtual void pv_search_viewDidDisappear(bool animated);
    virtual void pv_search_willPop(bool) { traceStep("pv_search_willPopViewControllerAnimated"); }
    virtual void pv_search_didPop(bool animated);
    virtual void pv_search_willDismiss(bool) { traceStep("pv_search_willDismissViewControllerAnimated"); }
    virtual void pv_search_didDismiss(bool animated, bool dismissFlag);
    virtual void pv_search_didReceiveMemoryWarning();
    virtual void auto_navigationViewWillAppear(bool animated) {
        traceStep("pviate_auto_navigationViewWillAppear");
        navigationViewWillAppear(*this, animated);
    }
    virtual void auto_navigationViewSwitchWillAppear(bool animated) {
        traceStep("pviate_auto_navigationViewSwitchWillAppear");
        navigationViewSwitchWillAppear(*this, animated);
    }
    virtual void auto_navigationViewDidAppear(bool animated) {
        traceStep("pviate_auto_navigationViewDidAppear");
        navigationViewDidAppear(*this, animated);
    }
    virtual void autoTopNav_UpdateBackground() {
        traceStep("private_autoTopNav_UpdateBackground");
        private_autoTopNav_UpdateBackground();
    }

private:
    std::shared_ptr<RBSearchController> installSearchController(long position);
    void autoSetSearchController(long position, bool show);
    void private_activeSearchController();
    void autoUnactiveSearchController_();
    void fixedSearchBarWidthMiss();

    // What the screen keeps for its search.
    struct SearchState {
        std::shared_ptr<RBSearchController> controller;
        std::shared_ptr<RBSearchController> navigationItem;
        long installCount = 0;
        bool hidesWhenScrolling = true;
    } search_;
};

// The table twin.
class QXBaseContentTableViewController : public QXBaseContentViewController {
public:
    std::string className() const override { return "QXBaseContentTableViewController"; }
    std::string defaultCasClass() const override { return "bgTView"; }
};

}  // namespace lunvex::ui
