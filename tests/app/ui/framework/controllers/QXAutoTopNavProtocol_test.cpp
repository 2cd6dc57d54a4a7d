// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "app/ui/framework/controllers/QXBaseNavViewController.h"
#include "app/ui/framework/header/NavigationHeaderView.h"
#include "app/ui/framework/placeholder/RBEmptyData.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "corvik/QXRUtils.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace auto_top_nav_test_detail {

class Screen : public lunvex::ui::QXBaseContentViewController {
public:
    bool enableAutoNavigationView() const override { return true; }
    bool canBack() const override { return back; }
    std::optional<std::string> leftNavButtonTitle() const override { return leftTitle; }
    std::optional<std::string> rightNavButtonTitle() const override { return rightTitle; }
    std::optional<std::string> rightNavButtonSelectedImage() const override { return rightSelectedImage; }
    void rightNavButtonAction(pf::ui::BarButtonItem*, pf::ui::Control*) override { ++rightTaps; }
    std::shared_ptr<pf::ui::ScrollView> emptyScrollView() const override { return scroll; }
    bool back = true;
    std::optional<std::string> leftTitle, rightTitle, rightSelectedImage;
    int rightTaps = 0;
    std::shared_ptr<pf::ui::ScrollView> scroll = std::make_shared<pf::ui::ScrollView>(pf::makeRect(0, 0, 100, 100));
};

}  // namespace auto_top_nav_test_detail
}  // namespace

class QXAutoTopNav : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        root = std::make_shared<auto_top_nav_test_detail::Screen>();
        nav = std::make_shared<lunvex::ui::QXBaseNavViewController>(root);
        window = pf::ui::Window::create();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        pf::ui::test::finishTransitions();
    }
    void TearDown() override {
        corvik::setPreferredLanguages(std::nullopt);
        pf::ui::Application::shared().resetForTesting();
    }
    std::shared_ptr<auto_top_nav_test_detail::Screen> push() {
        auto s = std::make_shared<auto_top_nav_test_detail::Screen>();
        s->setTitle("Thread");
        s->rightTitle = "Reply";
        nav->pushViewController(s, false);
        pf::ui::test::finishTransitions();
        return s;
    }
    std::shared_ptr<auto_top_nav_test_detail::Screen> root;
    std::shared_ptr<lunvex::ui::QXBaseNavViewController> nav;
    std::shared_ptr<pf::ui::Window> window;
};

TEST_F(QXAutoTopNav, AVisibleBarGetsNoHeaderButTheRightBarItem) {
    auto s = push();
    EXPECT_EQ(s->prd_autoTopNavigationView(), nullptr);
    ASSERT_EQ(s->navigationItem().rightBarButtonItems.size(), 1u);
    EXPECT_EQ(s->navigationItem().rightBarButtonItems[0]->title(), "Reply");
    s->navigationItem().rightBarButtonItems[0]->sendAction();
    EXPECT_EQ(s->rightTaps, 1);
    EXPECT_EQ(s->navigationItem().title, "Thread");
}

TEST_F(QXAutoTopNav, AHiddenBarBuildsTheHeaderOnceWithBackAndRightButtons) {
    nav->setNavigationBarHidden(true);
    auto s = push();
    auto header = s->prd_autoTopNavigationView();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->titleLabel()->text(), "Thread");
    ASSERT_EQ(header->leftViews().size(), 1u);
    ASSERT_EQ(header->rightViews().size(), 1u);
    EXPECT_EQ(s->navLeftButton->imageName(), lunvex::ui::ThemeIcons::iconName("web-prev"));
    // An image back button obeys canBack.
    s->back = false;
    s->navLeftButton->sendActions(pf::ui::kControlEventPrimaryActionTriggered);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(nav->topViewController(), s);
    // Another appearance keeps the header and its buttons.
    auto other = push();
    nav->popViewControllerAnimated(false);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(s->prd_autoTopNavigationView(), header);
    EXPECT_EQ(header->leftViews().size(), 1u);
    s->back = true;
    s->navLeftButton->sendActions(pf::ui::kControlEventPrimaryActionTriggered);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(nav->topViewController(), root);
    (void)other;
}

TEST_F(QXAutoTopNav, RightToLeftSwapsTheSidesAndASelectedImageAloneIsTheImage) {
    corvik::setPreferredLanguages(std::vector<std::string>{"he-IL"});
    nav->setNavigationBarHidden(true);
    auto s = std::make_shared<auto_top_nav_test_detail::Screen>();
    s->leftTitle = "Close";
    s->rightSelectedImage = "nav_icon_edit_select";
    nav->pushViewController(s, false);
    pf::ui::test::finishTransitions();
    auto header = s->prd_autoTopNavigationView();
    ASSERT_TRUE(header);
    ASSERT_EQ(header->rightViews().size(), 1u);
    EXPECT_EQ(header->rightViews()[0], s->navLeftButton);
    EXPECT_EQ(header->leftViews()[0], s->navRightButton);
    EXPECT_EQ(s->navRightButton->imageName(), lunvex::ui::ThemeIcons::iconName("nav_icon_edit_select"));
    // A titled back button acts even when going back is refused.
    s->back = false;
    s->navLeftButton->sendActions(pf::ui::kControlEventPrimaryActionTriggered);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(nav->topViewController(), root);
    // No right values any more: the header's right button goes.
    s->rightSelectedImage.reset();
    s->configRightNavButton(*s);
    EXPECT_EQ(s->navRightButton, nullptr);
    EXPECT_TRUE(header->leftViews().empty());
}

TEST_F(QXAutoTopNav, ThePlaceholderIsReplacedOnlyByAnotherOne) {
    auto empty = std::make_shared<lunvex::ui::RB_Empty>();
    root->updateEmptyData(*root, empty);
    EXPECT_EQ(lunvex::ui::emptyDataSetFor(*root->scroll), empty);
    ASSERT_TRUE(empty->actionBlock);
    root->updateEmptyData(*root, empty);
    EXPECT_EQ(root->emptyData(), empty);
    root->updateEmptyData(*root, nullptr);
    EXPECT_EQ(lunvex::ui::emptyDataSetFor(*root->scroll), nullptr);
    EXPECT_EQ(root->emptyData(), nullptr);
}
