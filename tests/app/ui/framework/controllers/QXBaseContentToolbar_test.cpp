// ctest-labels: unit
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TestSupport.h"
#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "app/ui/framework/controllers/QXBaseNavViewController.h"
#include "corvik/QXDispatch.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace content_toolbar_test_detail {

class ToolbarScreen : public lunvex::ui::QXBaseContentViewController {
public:
    explicit ToolbarScreen(int items) : items_(items) {}
    bool haveBottomToolBar() const override { return items_ > 0; }
    std::vector<pf::ui::BarButtonItemPtr> bottomToolBarItems() override {
        std::vector<pf::ui::BarButtonItemPtr> v;
        for (int i = 0; i < items_; ++i) {
            v.push_back(std::make_shared<pf::ui::BarButtonItem>("item"));
            v.back()->tag = 10 + i;
        }
        return v;
    }

private:
    int items_;
};

}  // namespace content_toolbar_test_detail
}  // namespace

class QXBaseContentToolbar : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        root = std::make_shared<content_toolbar_test_detail::ToolbarScreen>(2);
        nav = std::make_shared<lunvex::ui::QXBaseNavViewController>(root);
        window = pf::ui::Window::create();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
    void waitGuard(lunvex::ui::QXTNSubViewController& c) {
        ASSERT_TRUE(lunvex::test::waitFor([&] { return !c.isReloadBottomToolBarItems(); }));
    }
    std::shared_ptr<content_toolbar_test_detail::ToolbarScreen> root;
    std::shared_ptr<lunvex::ui::QXBaseNavViewController> nav;
    std::shared_ptr<pf::ui::Window> window;
};

TEST_F(QXBaseContentToolbar, ItemsShowTheBarNoItemsHideItPopShowsItAgain) {
    EXPECT_FALSE(nav->isToolbarHidden());
    EXPECT_EQ(root->toolbarItems().size(), 2u);
    EXPECT_EQ(root->bottomBarItemForTag(11), root->bottomBarItems()[1]);
    EXPECT_EQ(root->bottomBarItemForTag(99), nullptr);
    auto bare = std::make_shared<content_toolbar_test_detail::ToolbarScreen>(0);
    nav->pushViewController(bare, false);
    pf::ui::test::finishTransitions();
    EXPECT_TRUE(nav->isToolbarHidden());
    waitGuard(*root);
    nav->popViewControllerAnimated(false);
    pf::ui::test::finishTransitions();
    EXPECT_FALSE(nav->isToolbarHidden());
}

TEST_F(QXBaseContentToolbar, TwoCallsATenthApartOnlyTheFirstActs) {
    waitGuard(*root);
    root->setToolbarHiddenGuarded(true, false);
    EXPECT_TRUE(nav->isToolbarHidden());
    bool fired = false;
    corvik::QXDispatch::ASYN_After(0.1, [&] {
        root->setToolbarHiddenGuarded(false, false);
        fired = true;
    });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return fired; }));
    EXPECT_TRUE(nav->isToolbarHidden());
    waitGuard(*root);
    root->setToolbarHiddenGuarded(false, false);
    EXPECT_FALSE(nav->isToolbarHidden());
}
