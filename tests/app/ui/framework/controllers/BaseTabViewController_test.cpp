// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/controllers/BaseTabViewController.h"
#include "app/ui/framework/controllers/BaseViewController.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace base_tab_test_detail {
class Tab : public lunvex::ui::BaseViewController {
public:
    bool isLightStatusBar() const override { return true; }
    void didDismissViewControllerAnimated(bool animated, bool flag) override {
        BaseViewController::didDismissViewControllerAnimated(animated, flag);
        ++heard;
    }
    int heard = 0;
};
}  // namespace base_tab_test_detail
}  // namespace

class BaseTabViewControllerTest : public lunvex::test::HeadlessTest {};

TEST_F(BaseTabViewControllerTest, TheSelectedTabDecidesTheStatusBarAndDismissalsReachEveryTab) {
    auto a = std::make_shared<base_tab_test_detail::Tab>();
    auto b = std::make_shared<base_tab_test_detail::Tab>();
    auto tabs = std::make_shared<lunvex::ui::BaseTabViewController>();
    tabs->setViewControllers({a, b});
    auto window = pf::ui::Window::create();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    pf::ui::test::finishTransitions();
    EXPECT_TRUE(tabs->view()->hasStyleClass("bgTabCtlView"));
    EXPECT_EQ(tabs->preferredStatusBarStyle(), pf::ui::StatusBarStyle::LightContent);

    // Nothing presented: the completion runs and nothing is reported.
    bool done = false;
    tabs->dismissViewController(false, [&] { done = true; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::finishTransitions(); return done; }));
    EXPECT_EQ(a->heard, 0);

    tabs->didDismissViewControllerAnimated(false, true);
    EXPECT_EQ(a->heard, 1);
    EXPECT_EQ(b->heard, 1);
}
