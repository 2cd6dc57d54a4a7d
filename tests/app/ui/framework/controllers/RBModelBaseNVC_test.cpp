// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/framework/controllers/QXStoryboard.h"
#include "app/ui/framework/controllers/RBModelBaseNVC.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

class RBModelBaseNVCTest : public lunvex::test::HeadlessTest {};

TEST_F(RBModelBaseNVCTest, ARootAloneGetsCancelTheBlockRunsOnceAndCancelCloses) {
    auto host = std::make_shared<pf::ui::ViewController>();
    auto window = pf::ui::Window::create();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    auto root = std::make_shared<pf::ui::ViewController>();
    auto nav = std::make_shared<lunvex::ui::RBModelBaseNVC>(root);
    int loaded = 0, actions = 0;
    nav->rootViewLoadedBlock = [&](pf::ui::ViewController& c) { loaded += &c == root.get(); };
    nav->leftBtnAction = [&] { ++actions; };
    host->present(nav, false);
    pf::ui::test::finishTransitions();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !root->navigationItem().leftBarButtonItems.empty(); }));
    EXPECT_EQ(loaded, 1);
    auto cancel = root->navigationItem().leftBarButtonItems.front();
    EXPECT_EQ(cancel->title(), yw::localized("Cancel"));
    cancel->sendAction();
    EXPECT_EQ(actions, 1);
    ASSERT_TRUE(lunvex::test::waitFor([&] { pf::ui::test::finishTransitions(); return !host->presentedViewController(); }));

    // Two controllers: no item is added.
    auto second = std::make_shared<pf::ui::ViewController>();
    auto deep = std::make_shared<lunvex::ui::RBModelBaseNVC>(std::make_shared<pf::ui::ViewController>());
    deep->leftBtnTitleString = "Close";
    deep->pushViewController(second, false);
    host->present(deep, false);
    pf::ui::test::finishTransitions();
    lunvex::test::waitFor([] { return false; }, 0.2);
    EXPECT_TRUE(deep->viewControllers().front()->navigationItem().leftBarButtonItems.empty());
    EXPECT_EQ(loaded, 1);
}

namespace {
namespace rb_model_base_nvc_test_detail {
class Subclass : public lunvex::ui::RBModelBaseNVC {
public:
    std::string className() const override { return "RBModelBaseNVCSubclass"; }
};
}  // namespace rb_model_base_nvc_test_detail
}  // namespace

TEST_F(RBModelBaseNVCTest, TheStoryboardMakesEachClassFromItsOwnScene) {
    auto base = lunvex::ui::RBModelBaseNVC::StoryboardModeNavVC();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->className(), "RBModelBaseNVC");
    EXPECT_NE(lunvex::ui::RBModelBaseNVC::StoryboardModeNavVC(), base) << "a new controller each time";
    // A subclass without a scene finds nothing; once registered, its own scene.
    EXPECT_EQ(lunvex::ui::RBModelBaseNVC::StoryboardModeNavVC("RBModelBaseNVCSubclass"), nullptr);
    lunvex::ui::QXStoryboard::registerScene("RBModelNav", "RBModelBaseNVCSubclass", [] {
        return std::make_shared<rb_model_base_nvc_test_detail::Subclass>();
    });
    auto sub = lunvex::ui::RBModelBaseNVC::StoryboardModeNavVC("RBModelBaseNVCSubclass");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->className(), "RBModelBaseNVCSubclass");
    // A scene of another kind is no model navigation controller.
    lunvex::ui::QXStoryboard::registerScene("RBModelNav", "PlainScene",
                                            [] { return std::make_shared<pf::ui::ViewController>(); });
    EXPECT_EQ(lunvex::ui::RBModelBaseNVC::StoryboardModeNavVC("PlainScene"), nullptr);
    EXPECT_TRUE(lunvex::ui::QXStoryboard::ViewControllerForStoryboardWithName("RBModelNav", "PlainScene"));
    EXPECT_EQ(lunvex::ui::QXStoryboard::ViewControllerForStoryboardWithName("Other", "PlainScene"), nullptr);
    EXPECT_TRUE(lunvex::ui::QXStoryboard::ViewControllerForStoryboardWithName(
        "RBModelNav", lunvex::ui::QXStoryboardClass{"RBModelBaseNVC"}));
}

TEST_F(RBModelBaseNVCTest, AFormSheetGetsA64PointBarOtherPresentationsKeepTheirs) {
    auto host = std::make_shared<pf::ui::ViewController>();
    auto window = pf::ui::Window::create();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    auto sheet = std::make_shared<lunvex::ui::RBModelBaseNVC>(std::make_shared<pf::ui::ViewController>());
    sheet->modalPresentationStyle = pf::ui::ModalPresentationStyle::FormSheet;
    auto plain = std::make_shared<lunvex::ui::RBModelBaseNVC>(std::make_shared<pf::ui::ViewController>());
    EXPECT_EQ(sheet->navigationBarHeight(), pf::ui::NavigationController::kDefaultBarHeight);
    host->present(sheet, false);
    pf::ui::test::finishTransitions();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return sheet->navigationBarHeight() == 64; }));
    sheet->viewControllers().front()->view()->superview()->layoutIfNeeded();
    EXPECT_EQ(sheet->viewControllers().front()->view()->frame().origin.y, 64);
    host->dismiss(false);
    pf::ui::test::finishTransitions();
    host->present(plain, false);
    pf::ui::test::finishTransitions();
    plain->viewDidLayoutSubviews();
    EXPECT_EQ(plain->navigationBarHeight(), pf::ui::NavigationController::kDefaultBarHeight);
    host->dismiss(false);
    pf::ui::test::finishTransitions();
}
