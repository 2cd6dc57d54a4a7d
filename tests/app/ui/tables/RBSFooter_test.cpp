// ctest-labels: unit
#include "app/ui/tables/RBSFooter.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

using lunvex::ui::RBRefreshState;
using lunvex::ui::RBSFooter;

namespace {
std::shared_ptr<RBSFooter> pulledFooter(bool allowMask) {
    auto footer = std::make_shared<RBSFooter>();
    if (allowMask) footer->shouldWillStartMaskState = [](RBSFooter&) { return true; };
    footer->maskStateStartDesc = [](RBSFooter&) { return std::string("Skip to the end"); };
    footer->maskStateDoingDesc = [](RBSFooter&) { return std::string("请稍后..."); };
    footer->setPullingPercent(1.0);
    footer->setState(RBRefreshState::Pulling);  // pull base 1.0
    return footer;
}
}  // namespace

TEST(RBSFooterMask, PullingPastTheBaseFadesThenReadies) {
    auto footer = pulledFooter(true);
    footer->setPullingPercent(1.35);  // x = 0.1
    EXPECT_EQ(footer->maskState(), 1);
    EXPECT_NEAR(footer->scrollViewAlpha(), 1, 1e-9);
    footer->setPullingPercent(1.8);  // x = 0.4, e = 0.6
    EXPECT_NEAR(footer->scrollViewAlpha(), 0.6, 1e-9);
    EXPECT_NEAR(footer->backdropAlpha(), 0.4, 1e-9);
    footer->setPullingPercent(2.0);  // x > 0.5
    EXPECT_EQ(footer->maskState(), 2);
    EXPECT_EQ(footer->maskText(), "Skip to the end");
    EXPECT_EQ(footer->scrollViewAlpha(), 0);
}

TEST(RBSFooterMask, WithoutPermissionTheFooterIsAPlainFooter) {
    auto footer = pulledFooter(false);
    footer->setPullingPercent(3.0);
    EXPECT_EQ(footer->maskState(), 0);
    EXPECT_FALSE(footer->hasMask());
    long ran = -1;
    footer->refreshingAction = [&](RBSFooter& f) { ran = f.maskState(); };
    footer->executeRefreshingCallback();
    EXPECT_EQ(ran, 0);
}

TEST(RBSFooterMask, ReleaseRunsTheMaskActionOnlyWithPermission) {
    auto refused = pulledFooter(true);
    refused->setPullingPercent(2.0);
    refused->executeRefreshingCallback();
    EXPECT_EQ(refused->maskState(), 1);
    refused->setState(RBRefreshState::Idle);
    EXPECT_EQ(refused->maskState(), 0);
    EXPECT_FALSE(refused->hasMask());

    auto allowed = pulledFooter(true);
    allowed->shouldDidLoadingMaskState = [](RBSFooter&) { return true; };
    int ended = 0;
    allowed->didEndMaskState = [&](RBSFooter&) { ++ended; };
    allowed->setPullingPercent(2.0);
    long ran = -1;
    allowed->refreshingAction = [&](RBSFooter& f) { ran = f.maskState(); };
    allowed->executeRefreshingCallback();
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(allowed->maskText(), "请稍后...");
    allowed->setState(RBRefreshState::Idle);
    // The list fades back in over seven steps, then the mask goes.
    EXPECT_TRUE(allowed->hasMask());
    ASSERT_TRUE(lunvex::test::waitFor([&] { return ended == 1; }, 3));
    EXPECT_FALSE(allowed->hasMask());
    EXPECT_EQ(allowed->scrollViewAlpha(), 1);
    EXPECT_EQ(allowed->fadeCounter(), 0);
}

TEST(RBSFooterMask, EachFooterFadesWithItsOwnCounter) {
    auto first = pulledFooter(true);
    auto second = pulledFooter(true);
    int done = 0;
    first->doBackgroundColorAnimation([&] { ++done; });
    second->doBackgroundColorAnimation([&] { ++done; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return done == 2; }, 3));
    EXPECT_EQ(first->fadeCounter(), 0);
    EXPECT_EQ(second->fadeCounter(), 0);
}

TEST(RBSTextFooter, TheSubLabelFollowsEveryStateChange) {
    auto footer = std::make_shared<lunvex::ui::RBSTextFooter>();
    int asked = 0;
    footer->subLabelTextBlock = [&](lunvex::ui::RBSTextFooter&) { return "余下" + std::to_string(++asked) + "篇"; };
    footer->setState(RBRefreshState::Pulling);
    footer->setState(RBRefreshState::Refreshing);
    EXPECT_EQ(footer->subLabelText(), "余下2篇");
}
