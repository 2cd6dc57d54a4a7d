// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/feedback/MPHorizontalTipsView.h"
#include "YWKit/UI/Category/UIApplication+QXLaunch.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using lunvex::ui::MPHorizontalTipsView;

namespace {
namespace tips_test_detail {
// Runs queued work and the frame clock until the condition holds.
bool settle(const std::function<bool()>& condition) {
    return lunvex::test::waitFor([&] {
        pf::ui::test::advanceFrames(1.0 / 60);
        return condition();
    });
}
}  // namespace tips_test_detail
}  // namespace

TEST(MPTipsLayoutTable, NarrowsShortTextWrapsTallTextAndKeepsSixtyForText) {
    struct Case {
        long mode;
        pf::Size measured;
        double width, height;
        int lines;
    } cases[] = {
        // 600 - 2 x 60 = 480 wide bar, label 456 wide and 40 high.
        {0, {100, 17}, 480 - (456 - 108), 40, 1},  // narrowed to text + 8
        {0, {20, 17}, 480 - (456 - 60), 40, 1},    // text-only keeps 60
        {1, {20, 17}, 480 - (456 - 28), 40, 1},    // the button form does not
        {0, {450, 17}, 480, 40, 1},                // the label has no room to spare
        {0, {456, 34}, 480, 40 + 34 - 40 + 8, 0},  // wraps: taller, full width
    };
    for (const auto& c : cases) {
        auto l = lunvex::ui::mpTipsLayout(c.mode, 600, 60, 40, 456, 40, c.measured);
        EXPECT_DOUBLE_EQ(l.size.width, c.width) << c.measured.width;
        EXPECT_DOUBLE_EQ(l.size.height, c.height) << c.measured.height;
        EXPECT_EQ(l.numberOfLines, c.lines);
    }
    for (long p : {0L, 1L, 6L, -3L}) EXPECT_EQ(lunvex::ui::mpTipsPosition(p), 1);
    for (long p : {2L, 3L, 4L, 5L}) EXPECT_EQ(lunvex::ui::mpTipsPosition(p), p);
}

class MPHorizontalTipsHeadless : public ::testing::Test {
protected:
    void SetUp() override {
        pf::ui::test::startHeadless();
        window = pf::ui::Window::create(pf::makeRect(0, 0, 600, 400));
        window->setTag(yw::kMainWindowTag);  // popups go to a main window
        window->setRootViewController(std::make_shared<pf::ui::ViewController>());
        window->makeKeyAndVisible();
    }
    void TearDown() override { pf::ui::Application::shared().resetForTesting(); }
    std::shared_ptr<pf::ui::Window> window;
};

TEST_F(MPHorizontalTipsHeadless, AShortMessageNarrowsACentredBarAndBarsDoNotReplaceEachOther) {
    auto bar = MPHorizontalTipsView::MPPTopDelayMessage("Saved", 600, 0.5);
    auto popup = bar->popup.lock();
    ASSERT_TRUE(popup);
    EXPECT_LT(bar->frame().size.width, 480);
    EXPECT_GE(bar->textLabel->frame().size.width, 60);
    EXPECT_FALSE(bar->textLabel->isHidden());
    EXPECT_TRUE(bar->rightButton->isHidden());
    auto second = MPHorizontalTipsView::MPPCenterDelayMessage("Second", 600);
    auto other = second->popup.lock();
    ASSERT_TRUE(tips_test_detail::settle([&] { return popup->isShowing() && other->isShowing(); }));
    auto frame = popup->containerView()->frame();
    EXPECT_NEAR(frame.origin.x + frame.size.width / 2, popup->bounds().size.width / 2, 1);
    // Gone after its time; the other one keeps its own.
    ASSERT_TRUE(tips_test_detail::settle([&] { return !popup->isShowing(); }));
}

TEST_F(MPHorizontalTipsHeadless, TheButtonDismissesUnlessItsActionAnswersNo) {
    int taps = 0;
    bool answer = false;
    auto bar = MPHorizontalTipsView::MPPMessage(
        "Undo the deletion?", 1, 5, true, "Undo", {}, [&](pf::ui::Button&) { ++taps; return answer; }, 30, -60, 60,
        600, false, false, {});
    auto popup = bar->popup.lock();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(tips_test_detail::settle([&] { return popup->isShowing(); }));
    EXPECT_EQ(bar->rightButton->title(), "Undo");
    EXPECT_FALSE(bar->leftLabel->isHidden());
    bar->rightButton->sendActions(pf::ui::kControlEventPrimaryActionTriggered);
    lunvex::test::waitFor([] { pf::ui::test::advanceFrames(1.0 / 60); return false; }, 0.5);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(popup->isShowing());
    answer = true;
    bar->rightButton->sendActions(pf::ui::kControlEventPrimaryActionTriggered);
    EXPECT_TRUE(tips_test_detail::settle([&] { return !popup->isShowing(); }));
    EXPECT_EQ(taps, 2);
}
