// ctest-labels: unit
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/ui/framework/controllers/QXBaseNavViewController.h"
#include "app/ui/framework/controllers/QXTNBaseViewController.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace tn_toolbar_test_detail {

class ItemsScreen : public lunvex::ui::QXTNBaseViewController {
public:
    ItemsScreen(int items, bool useMain) : items_(items), useMain_(useMain) {}
    bool haveBottomToolBar() const override { return items_ > 0; }
    bool userMainToolBar() const override { return useMain_; }
    std::vector<pf::ui::BarButtonItemPtr> bottomToolBarItems() override {
        ++builds;
        std::vector<pf::ui::BarButtonItemPtr> v;
        for (int i = 0; i < items_; ++i) {
            v.push_back(std::make_shared<pf::ui::BarButtonItem>("item"));
            v.back()->tag = 10 + i;
        }
        return v;
    }
    int builds = 0;

private:
    int items_;
    bool useMain_;
};

class Main : public lunvex::ui::QXMainControllerEvents {
public:
    explicit Main(pf::ui::ViewController* controller) : controller_(controller) {}
    bool openEvent(long) override { return false; }
    pf::ui::ViewController* mainViewController() const override { return controller_; }

private:
    pf::ui::ViewController* controller_;
};

}  // namespace tn_toolbar_test_detail
}  // namespace

namespace d = tn_toolbar_test_detail;

class QXTNBaseVCPotocolTest : public lunvex::test::HeadlessTest {
protected:
    void waitGuard(const lunvex::ui::QXTNSubViewController& c) {
        ASSERT_TRUE(lunvex::test::waitFor([&] { return !c.isReloadBottomToolBarItems(); }));
    }
};

TEST_F(QXTNBaseVCPotocolTest, AScreenAskingForTheMainToolbarFillsAndShowsTheMainControllersBar) {
    // The main controller tops its own stack; the screen lives in another one.
    auto mainScreen = std::make_shared<pf::ui::ViewController>();
    auto mainNav = std::make_shared<pf::ui::NavigationController>(mainScreen);
    auto main = std::make_shared<d::Main>(mainScreen.get());
    auto screen = std::make_shared<d::ItemsScreen>(2, true);
    auto nav = std::make_shared<lunvex::ui::QXBaseNavViewController>(screen);
    nav->setMainController(main);
    auto window = pf::ui::Window::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();

    EXPECT_EQ(screen->useNavigationController(), mainNav.get());
    EXPECT_TRUE(screen->private_userMainToolBar());
    EXPECT_EQ(mainScreen->toolbarItems().size(), 2u);
    EXPECT_TRUE(screen->toolbarItems().empty());
    EXPECT_FALSE(mainNav->isToolbarHidden());
    EXPECT_TRUE(nav->isToolbarHidden());
    EXPECT_FALSE(screen->isUseNavToolbarHidden());
    EXPECT_TRUE(screen->inner_preShowToolbar());

    // Setting the items again keeps them.
    auto before = mainScreen->toolbarItems();
    screen->sm_reloadToolbarItems();
    EXPECT_EQ(mainScreen->toolbarItems(), before);

    // Once the main controller is gone the screen's own navigation controller serves it.
    main.reset();
    EXPECT_FALSE(screen->private_userMainToolBar());
    EXPECT_EQ(screen->useNavigationController(), nav.get());
}

TEST_F(QXTNBaseVCPotocolTest, ShowingTheBarClearsHidesBottomBarWhenPushedAndReloadNeedsAVisibleBar) {
    auto root = std::make_shared<d::ItemsScreen>(0, false);
    auto nav = std::make_shared<lunvex::ui::QXBaseNavViewController>(root);
    auto window = pf::ui::Window::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    EXPECT_TRUE(nav->isToolbarHidden());
    EXPECT_FALSE(root->inner_preShowToolbar());

    // The own bar is hidden: a reload builds nothing.
    const int builds = root->builds;
    root->reloadBottomToolBarItems(false);
    EXPECT_EQ(root->builds, builds);

    root->hidesBottomBarWhenPushed = true;
    root->setToolbarHiddenGuarded(false, false);
    EXPECT_FALSE(nav->isToolbarHidden());
    EXPECT_FALSE(root->hidesBottomBarWhenPushed);
    root->reloadBottomToolBarItems(false);
    EXPECT_EQ(root->builds, builds + 1);

    // A hide request inside the guard is dropped; hiding keeps the flag as it is.
    root->hidesBottomBarWhenPushed = true;
    root->setToolbarHiddenGuarded(true, false);
    EXPECT_FALSE(nav->isToolbarHidden());
    waitGuard(*root);
    root->setToolbarHiddenGuarded(true, false);
    EXPECT_TRUE(nav->isToolbarHidden());
    EXPECT_TRUE(root->hidesBottomBarWhenPushed);
}

TEST_F(QXTNBaseVCPotocolTest, TheFirstShowingDoesNotUpdateAgainAndTheLogNamesTheBars) {
    auto root = std::make_shared<d::ItemsScreen>(1, false);
    EXPECT_FALSE(root->viewWillAppearShouldUpdateToolbar());
    auto nav = std::make_shared<lunvex::ui::QXBaseNavViewController>(root);
    auto window = pf::ui::Window::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    pf::ui::test::finishTransitions();
    EXPECT_TRUE(root->viewWillAppearShouldUpdateToolbar());

    EXPECT_EQ(root->debugPrintToolBarLogs("t"),
              (std::vector<std::string>{"[t][QXTNBaseViewController]self.hidesBottomBarWhenPushed:0",
                                        "[t][QXTNBaseViewController]isToolbarHidden 0"}));
    auto mainScreen = std::make_shared<pf::ui::ViewController>();
    auto mainNav = std::make_shared<pf::ui::NavigationController>(mainScreen);
    auto main = std::make_shared<d::Main>(mainScreen.get());
    root->setMainController(main);
    root->hidesBottomBarWhenPushed = true;
    EXPECT_EQ(root->debugPrintToolBarLogs("t"),
              (std::vector<std::string>{"[t][QXTNBaseViewController]self.hidesBottomBarWhenPushed:1",
                                        "[t][QXTNBaseViewController]mainController.isToolbarHidden 1",
                                        "[t][QXTNBaseViewController]isToolbarHidden 0"}));
}
