// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/controllers/QXBottomToolbarItems.h"
#include "app/ui/framework/controllers/QXTNBaseViewController.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace toolbar_items_test_detail {

class Main : public lunvex::ui::QXMainControllerEvents {
public:
    bool openEvent(long tag) override { opened.push_back(tag); return true; }
    long numberOfWindows() const override { return 3; }
    std::vector<long> opened;
};

class Browser : public lunvex::ui::QXTNBaseViewController {
public:
    bool haveBottomToolBar() const override { return true; }
    std::vector<pf::ui::BarButtonItemPtr> bottomToolBarItems() override {
        return lunvex::ui::homeBottomToolBarItems(*this);
    }
};

std::vector<long> tags(const std::vector<pf::ui::BarButtonItemPtr>& items) {
    std::vector<long> v;
    for (auto& i : items) v.push_back(i->systemItem() == pf::ui::BarButtonSystemItem::FlexibleSpace ? -1
                                      : i->systemItem() == pf::ui::BarButtonSystemItem::FixedSpace  ? -2
                                                                                                     : i->tag);
    return v;
}

}  // namespace toolbar_items_test_detail
}  // namespace

class QXBottomToolbarItems : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        main = std::make_shared<toolbar_items_test_detail::Main>();
        browser = std::make_shared<toolbar_items_test_detail::Browser>();
        browser->setMainController(main);
        nav = std::make_shared<pf::ui::NavigationController>(browser);
        window = pf::ui::Window::create();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
    std::shared_ptr<toolbar_items_test_detail::Main> main;
    std::shared_ptr<toolbar_items_test_detail::Browser> browser;
    std::shared_ptr<pf::ui::NavigationController> nav;
    std::shared_ptr<pf::ui::Window> window;
};

TEST_F(QXBottomToolbarItems, StandardSetsHaveTheirTagsAndTapsReachTheScreen) {
    using namespace lunvex::ui;
    namespace d = toolbar_items_test_detail;
    EXPECT_EQ(d::tags(simpleBottomToolBarItems(*browser)), (std::vector<long>{-2, 999, -1, 1000, -2}));
    EXPECT_EQ(d::tags(defaultBottomToolBarItems(*browser)), (std::vector<long>{-2, 999, -1, 1001, -1, 1000, -2}));
    EXPECT_EQ(d::tags(browser->bottomBarItems()),
              (std::vector<long>{-2, 999, -1, 1000, -1, 1001, -1, 1002, -1, 1003, -2}));
    EXPECT_EQ(d::tags(simpleAgreetmentBottomToolBarItems(*browser)), (std::vector<long>{-2, 8000, -1, 8001, -2}));
    auto editing = historyBottomToolBarItems(*browser, true);
    EXPECT_EQ(d::tags(editing), (std::vector<long>{-2, 2011, -1, 2012, -1, 2013, -2}));
    EXPECT_EQ(editing[0]->width, 20);
    EXPECT_FALSE(editing[1]->isEnabled());
    EXPECT_TRUE(editing[3]->isEnabled());
    EXPECT_FALSE(editing[5]->isEnabled());
    EXPECT_EQ(d::tags(historyBottomToolBarItems(*browser, false)), (std::vector<long>{-2, 2010, -1}));
    // The windows item shows the count read when it was made.
    EXPECT_EQ(windowBBBtnItem(*browser)->title(), "3");
    EXPECT_EQ(prevBBBtnItem(*browser)->imageName(), ThemeIcons::iconName("web-prev"));
    homeBBBtnItem(*browser)->sendAction();
    windowBBBtnItem(*browser)->sendAction();
    EXPECT_EQ(main->opened, (std::vector<long>{1002, 1003}));
}

TEST_F(QXBottomToolbarItems, ItemMakingLookupsAndTheReloadSwitch) {
    using namespace lunvex::ui;
    auto text = createBtnItem(*browser, std::string("Not a key"), std::string("web-home"), 7);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->title(), "Not a key");
    EXPECT_TRUE(text->imageName().empty());
    auto noImage = createBtnItem(*browser, std::nullopt, std::string("no-such-icon"), 8);
    ASSERT_TRUE(noImage);
    EXPECT_TRUE(noImage->imageName().empty());
    EXPECT_EQ(createBtnItem(*browser, std::nullopt, std::nullopt, 9), nullptr);

    pf::ui::ViewController plain;
    EXPECT_EQ(nextBBBtnItem(plain), nullptr);
    EXPECT_EQ(badgeCount(plain), 0);
    EXPECT_FALSE(toolBarActions(plain, 999));
    refreshBBBtnItemImage(plain, kQXTagMenu);  // nothing to do
    changeNextBtnToReload(plain, true);
    EXPECT_EQ(badgeCount(*browser), 0);
    setBadgeCount(*browser, 4);
    EXPECT_EQ(badgeCount(*browser), 4);

    auto next = nextBBBtnItem(*browser);
    next->setEnabled(false);
    changeNextBtnToReload(*browser, false);
    EXPECT_FALSE(next->isEnabled());
    changeNextBtnToReload(*browser, true);
    EXPECT_TRUE(next->isEnabled());
    EXPECT_EQ(next->imageName(), ThemeIcons::iconName("web-reload"));
    EXPECT_EQ(next->tag, kQXTagNext);
}
