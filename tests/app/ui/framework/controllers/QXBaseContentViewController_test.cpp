// ctest-labels: unit
#include "app/ui/framework/controllers/QXBaseContentViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/settings/QXBaseSettings.h"
#include "app/ui/framework/controllers/QXBaseNavViewController.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace qx_base_content_test_detail {

using Trace = std::vector<std::string>;

class Main : public lunvex::ui::QXMainControllerEvents {
public:
    bool openEvent(long tag) override {
        tags.push_back(tag);
        return true;
    }
    std::vector<long> tags;
};

}  // namespace qx_base_content_test_detail
}  // namespace

class QXBaseContentLifeCycle : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        root = std::make_shared<lunvex::ui::BaseViewController>();
        nav = std::make_shared<lunvex::ui::QXBaseNavViewController>(root);
        window = pf::ui::Window::create();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        content = std::make_shared<lunvex::ui::QXBaseContentViewController>();
        content->lifeCycleTrace = &trace;
    }
    void TearDown() override {
        content->lifeCycleTrace = nullptr;
        pf::ui::Application::shared().resetForTesting();
    }

    qx_base_content_test_detail::Trace trace;
    std::shared_ptr<lunvex::ui::BaseViewController> root;
    std::shared_ptr<lunvex::ui::QXBaseNavViewController> nav;
    std::shared_ptr<pf::ui::Window> window;
    std::shared_ptr<lunvex::ui::QXBaseContentViewController> content;
};

TEST_F(QXBaseContentLifeCycle, PushAndPopRunTheStepsInTheFixedOrder) {
    nav->pushViewController(content, false);
    pf::ui::test::finishTransitions();
    nav->popViewControllerAnimated(false);
    pf::ui::test::finishTransitions();
    // updateBackground of the did-load step repaints the toolbar items, then the header.
    const qx_base_content_test_detail::Trace expected = {
        "loadView",
        "QXTNBaseVCPotocol_viewDidLoad_before", "backgroundReset", "ALC_viewDidLoad", "barItem_updateBackground",
        "private_autoTopNav_UpdateBackground", "QXTNBaseVCPotocol_viewDidLoad_end", "pv_search_viewDidLoad",
        "pviate_auto_navigationViewWillAppear", "BLC_viewWillAppear_before", "largeTitle_viewWillAppear",
        "BLC_viewWillAppear", "QXTNBaseVCPotocol_viewWillAppear", "pviate_auto_navigationViewSwitchWillAppear",
        "pv_search_viewWillAppear",
        "CLC_viewDidAppear", "autoCloseCheck", "QXTNBaseVCPotocol_viewDidAppear", "pv_search_viewDidAppear",
        "pviate_auto_navigationViewDidAppear",
        "willPopViewControllerAnimated", "pv_search_willPopViewControllerAnimated",
        "DLC_viewWillDisappear", "backItemTitle", "pv_search_viewWillDisappear",
        "ELC_viewDidDisappear", "pv_search_viewDidDisappear",
        "didPopViewControllerAnimated", "pv_search_didPopViewControllerAnimated",
    };
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(content->view()->hasStyleClass("bgView"));
    EXPECT_EQ(content->showCount(), 1);
    EXPECT_FALSE(content->isVisible());
}

TEST_F(QXBaseContentLifeCycle, ThemeChangeRepaintsLaterOnTheMainQueue) {
    nav->pushViewController(content, false);
    pf::ui::test::finishTransitions();
    trace.clear();
    pf::NotificationCenter::defaultCenter().post(lunvex::kQXSettingThemeDidChangeNotification);
    EXPECT_TRUE(trace.empty());  // always later
    ASSERT_TRUE(lunvex::test::waitFor([&] { return trace.size() >= 4; }));
    EXPECT_EQ(trace, (qx_base_content_test_detail::Trace{"setThemeIDChanged", "QXTNBaseVCPotocol_setThemeIDChanged",
                                                          "barItem_updateBackground",
                                                          "private_autoTopNav_UpdateBackground"}));
}

TEST_F(QXBaseContentLifeCycle, MemoryWarningReachesTheSearchOnlyWhileHidden) {
    nav->pushViewController(content, false);
    pf::ui::test::finishTransitions();
    trace.clear();
    content->didReceiveMemoryWarning();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "pv_search_didReceiveMemoryWarning"), 0);
    nav->pushViewController(std::make_shared<lunvex::ui::BaseViewController>(), false);
    pf::ui::test::finishTransitions();
    trace.clear();
    content->didReceiveMemoryWarning();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "pv_search_didReceiveMemoryWarning"), 1);
}

TEST_F(QXBaseContentLifeCycle, ToolbarActionsPassHomeWindowsAndPreviousToTheMainController) {
    EXPECT_TRUE(content->toolBarActions(lunvex::ui::kQXTagMenu));
    EXPECT_FALSE(content->toolBarActions(lunvex::ui::kQXTagHome));
    auto main = std::make_shared<qx_base_content_test_detail::Main>();
    content->setMainController(main);
    for (long tag : {lunvex::ui::kQXTagHome, lunvex::ui::kQXTagWindows, lunvex::ui::kQXTagPrev})
        EXPECT_TRUE(content->toolBarActions(tag)) << tag;
    EXPECT_FALSE(content->toolBarActions(lunvex::ui::kQXTagNext));
    EXPECT_FALSE(content->toolBarActions(42));
    EXPECT_EQ(main->tags, (std::vector<long>{1002, 1003, 999}));
}
