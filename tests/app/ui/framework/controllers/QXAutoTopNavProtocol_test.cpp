// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "YWKit/UI/Category/NSObject+BarMetrics.h"
#include "app/settings/Settings.h"
#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "app/ui/framework/controllers/QXBaseNavViewController.h"
#include "app/ui/framework/header/NavigationHeaderView.h"
#include "app/ui/framework/placeholder/RBEmptyData.h"
#include "app/ui/framework/theme/QXThemeBars.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "corvik/QXRUtils.h"
#include "ui/Application.h"
#include "ui/SplitViewController.h"
#include "ui/StyleSheet.h"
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

TEST_F(QXAutoTopNav, ThePrimaryColumnKeepsItsRightItemWhileItsBarIsHidden) {
    // A stack of its own, hidden bar, outside a split: the header takes the button.
    auto lone = std::make_shared<auto_top_nav_test_detail::Screen>();
    lone->rightTitle = "Edit";
    nav->setNavigationBarHidden(true);
    nav->pushViewController(lone, false);
    pf::ui::test::finishTransitions();
    EXPECT_EQ(lone->navRightItem, nullptr);
    ASSERT_TRUE(lone->navRightButton);

    auto primaryScreen = std::make_shared<auto_top_nav_test_detail::Screen>();
    primaryScreen->rightTitle = "Edit";
    auto primary = std::make_shared<lunvex::ui::QXBaseNavViewController>(primaryScreen);
    primary->setNavigationBarHidden(true);
    auto detailScreen = std::make_shared<auto_top_nav_test_detail::Screen>();
    detailScreen->rightTitle = "Edit";
    auto detail = std::make_shared<lunvex::ui::QXBaseNavViewController>(detailScreen);
    detail->setNavigationBarHidden(true);
    auto split = std::make_shared<pf::ui::SplitViewController>();
    split->setViewControllers({primary, detail});
    auto splitWindow = pf::ui::Window::create();
    splitWindow->setRootViewController(split);
    splitWindow->makeKeyAndVisible();
    pf::ui::test::finishTransitions();
    ASSERT_TRUE(primaryScreen->navRightItem);
    EXPECT_EQ(primaryScreen->navRightItem->title(), "Edit");
    ASSERT_EQ(primaryScreen->navigationItem().rightBarButtonItems.size(), 1u);
    EXPECT_EQ(detailScreen->navRightItem, nullptr) << "only the primary column";
}

TEST_F(QXAutoTopNav, ATitleResetReachesItemAndButtonAndTheThemeRecoloursTheHeader) {
    nav->setNavigationBarHidden(true);
    auto s = push();
    auto header = s->prd_autoTopNavigationView();
    ASSERT_TRUE(header && s->navRightButton);
    s->autoSetRightButtonTilte("Send");
    EXPECT_EQ(s->navRightButton->title(), "Send");
    s->autoSetRightButtonEnable(false);
    EXPECT_FALSE(s->navRightButton->isEnabled());

    auto settings = lunvex::Settings::set();
    const auto expect = [](const pf::ColorPtr& c) {
        return c ? std::optional(pf::graphics::Color::rgb(c->red, c->green, c->blue, c->alpha)) : std::nullopt;
    };
    header->contentView()->setBackgroundColor(pf::graphics::Color::white());
    s->updateBackground();
    EXPECT_EQ(header->contentView()->backgroundColor(), expect(settings->navigationColor()));
    EXPECT_EQ(header->bottomLine()->backgroundColor(), expect(settings->webNavBottomLineColor()));
    EXPECT_EQ(header->titleLabel()->textColor(), expect(settings->foregroundColor()));
    EXPECT_TRUE(s->navRightButton->hasStyleClass(lunvex::ui::kQXNavRightButtonClass));
    const auto css = pf::ui::StyleSheet::shared().cssText(pf::ui::UserInterfaceStyle::Light);
    EXPECT_NE(css.find("button.qxNavRightButton:disabled"), std::string::npos);
    header->lightContent = true;
    s->updateBackground();
    EXPECT_EQ(header->titleLabel()->textColor(), pf::graphics::Color::white());

    // Switched off: nothing is recoloured.
    s->disableNavigationView = true;
    header->contentView()->setBackgroundColor(pf::graphics::Color::white());
    s->updateBackground();
    EXPECT_EQ(header->contentView()->backgroundColor(), pf::graphics::Color::white());
}

TEST_F(QXAutoTopNav, TheStatusBarFrameComesFromAWindowThatReportsOne) {
    auto s = push();
    EXPECT_EQ(lunvex::ui::currentStatusBarFrame(*s), pf::Rect{}) << "the desktop has none";
    const struct {
        pf::Rect reported;
        bool inStack;
        pf::Rect expected;
    } cases[] = {
        {pf::makeRect(0, 0, 400, 24), true, pf::makeRect(0, 0, 400, 24)},
        // Less than a point high through a navigation controller: the title strip.
        {pf::makeRect(0, 0, 400, 0.5), true, pf::makeRect(0, 0, s->view()->bounds().size.width, 36)},
        // Through the controller's own view the frame stays as it is.
        {pf::makeRect(0, 0, 400, 0.5), false, pf::makeRect(0, 0, 400, 0.5)},
    };
    auto alone = std::make_shared<pf::ui::ViewController>();
    auto aloneWindow = pf::ui::Window::create();
    aloneWindow->setRootViewController(alone);
    aloneWindow->makeKeyAndVisible();
    for (const auto& c : cases) {
        yw::setStatusBarFrameForTesting(c.reported);
        EXPECT_EQ(lunvex::ui::currentStatusBarFrame(c.inStack ? static_cast<pf::ui::ViewController&>(*s) : *alone),
                  c.expected)
            << c.reported.size.height << " " << c.inStack;
    }
    yw::setStatusBarFrameForTesting(std::nullopt);
}
