// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/controllers/RBTabContentVCProtocol.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace tab_content_test_detail {

// A tab screen as the tab content controllers wire it.
class TabScreen : public pf::ui::ViewController, public lunvex::ui::RBTabContentVCProtocol {
public:
    std::optional<std::string> tabBarTitle(const pf::ui::ViewController& self) const override {
        return fixedTitle ? fixedTitle : RBTabContentVCProtocol::tabBarTitle(self);
    }
    std::optional<std::string> tabBarImage() const override { return image; }
    std::optional<std::string> tabBarSelectedImage() const override { return selectedImage; }
    void superSetTitle(pf::ui::ViewController& self, const std::string& title) override {
        ++superSets;
        self.setTitle(title);
    }
    void viewDidLoad() override { RBTabContentVCProtocol_viewDidLoad(*this); }
    void viewWillAppear(bool animated) override { RBTabContentVCProtocol_viewWillAppear(*this, animated); }
    std::optional<std::string> fixedTitle, image, selectedImage;
    int superSets = 0;
};

}  // namespace tab_content_test_detail
}  // namespace

class RBTabContentVCProtocolTest : public lunvex::test::HeadlessTest {};

TEST_F(RBTabContentVCProtocolTest, TheTabItemFollowsTheScreenAndTheTitleGoesToTheTabsInAStack) {
    namespace d = tab_content_test_detail;
    auto home = std::make_shared<d::TabScreen>();
    home->fixedTitle = "Home";
    home->image = "tab_home";
    home->selectedImage = "tab_home_sel";
    auto feeds = std::make_shared<d::TabScreen>();
    auto tabs = std::make_shared<pf::ui::TabBarController>();
    tabs->setViewControllers({home, feeds});
    tabs->tabBarItem(1).title = "Feeds";
    auto nav = std::make_shared<pf::ui::NavigationController>(tabs);
    auto window = pf::ui::Window::create();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    pf::ui::test::finishTransitions();

    // Loaded without a title: the tab title, or else the item's.
    EXPECT_EQ(home->title(), "Home");
    feeds->loadViewIfNeeded();
    EXPECT_EQ(feeds->title(), "Feeds");
    EXPECT_EQ(tabs->tabBarItem(0).title, "Home");
    EXPECT_EQ(tabs->tabBarItem(0).imageName, "tab_home");
    EXPECT_EQ(tabs->tabBarItem(0).selectedImageName, "tab_home_sel");
    // The tab bar controller sits in a stack: it carries the title.
    EXPECT_EQ(tabs->title(), "Home");
    EXPECT_EQ(home->rbMainTabBarController(), tabs);

    // Equal titles change nothing; a new one reaches the item and the screen once.
    const int before = home->superSets;
    home->updateBarTitle(*home);
    EXPECT_EQ(home->superSets, before);
    home->fixedTitle = "Start";
    home->updateBarTitle(*home);
    EXPECT_EQ(tabs->tabBarItem(0).title, "Start");
    EXPECT_EQ(home->title(), "Start");
    EXPECT_EQ(home->superSets, before + 1);
    home->updateBarTitle(*home);
    EXPECT_EQ(home->superSets, before + 1);

    // Out of its tab bar controller the screen still answers the remembered one.
    tabs->setViewControllers({feeds});
    EXPECT_EQ(home->tabBarController(), nullptr);
    EXPECT_EQ(home->tabContentTabBarController(*home), tabs);
}

TEST_F(RBTabContentVCProtocolTest, OutsideAStackTheScreenKeepsItsTitleAndTheBackItemIsBlank) {
    namespace d = tab_content_test_detail;
    auto screen = std::make_shared<d::TabScreen>();
    auto tabs = std::make_shared<pf::ui::TabBarController>();
    auto inner = std::make_shared<pf::ui::NavigationController>(screen);
    tabs->setViewControllers({inner});
    tabs->tabBarItem(0).title = "Me";
    auto window = pf::ui::Window::create();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    pf::ui::test::finishTransitions();
    // The tab is the stack the screen sits in.
    EXPECT_EQ(&screen->tabContentBarItem(*screen), &tabs->tabBarItem(0));
    EXPECT_EQ(screen->title(), "Me");
    screen->setNavTitle(*screen, "Profile");
    EXPECT_EQ(screen->title(), "Profile");
    EXPECT_TRUE(tabs->title().empty());

    auto back = screen->nextPageBackBarButtonItem();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title(), "");

    // A screen that was never in a tab has its own item and no tab bar controller.
    auto lone = std::make_shared<d::TabScreen>();
    lone->setTitle("Alone");
    lone->updateBarItem(*lone);
    EXPECT_EQ(lone->tabContentBarItem(*lone).title, "Alone");
    EXPECT_EQ(lone->rbMainTabBarController(), nullptr);
}
