// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/ui/framework/placeholder/QXActivityIndicator.h"
#include "app/ui/framework/placeholder/RBEmptyData.h"
#include "app/ui/framework/placeholder/RBNavLoadedResult.h"
#include "foundation/attributed/TextAttributes.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace {
namespace empty_data_test_detail {
class NoTitle : public lunvex::ui::RB_Empty {
public:
    std::optional<std::string> titleForEmptyTitle() override { return std::nullopt; }
};
}  // namespace empty_data_test_detail
}  // namespace

class RBEmptyDataTest : public lunvex::test::HeadlessTest {};

TEST_F(RBEmptyDataTest, TheBasePlaceholderTextsButtonAndAttachment) {
    auto scroll = std::make_shared<pf::ui::ScrollView>(pf::makeRect(0, 0, 300, 300));
    auto empty = std::make_shared<lunvex::ui::RB_Empty>();
    EXPECT_EQ(empty->titleForEmptyDataSet(*scroll).string(), yw::localized("空空如也"));
    EXPECT_EQ(empty->descriptionForEmptyDataSet(*scroll).string(), "");
    EXPECT_EQ(empty->buttonTitleForEmptyDataSet(*scroll, 0).string(), yw::localized("按钮"));
    EXPECT_TRUE(empty->emptyDataSetShouldAllowScroll(*scroll));
    int taps = 0;
    pf::ui::Button button;
    empty->actionBlock = [&](pf::ui::Button& b) { taps += &b == &button; };
    empty->emptyDataSetDidTapButton(*scroll, button);
    EXPECT_EQ(taps, 1);

    EXPECT_EQ(lunvex::ui::emptyDataSetFor(*scroll), nullptr);
    empty->attachScrollView(*scroll);
    EXPECT_EQ(lunvex::ui::emptyDataSetFor(*scroll), empty);
    empty->detachScrollView(*scroll);
    EXPECT_EQ(lunvex::ui::emptyDataSetFor(*scroll), nullptr);

    auto none = std::make_shared<empty_data_test_detail::NoTitle>();
    EXPECT_EQ(none->titleForEmptyDataSet(*scroll).string(), "");
    // The themed one: only fonts, a tinted button and no scrolling.
    lunvex::ui::RBEmptyData themed;
    EXPECT_TRUE(themed.attributesForEmptyTitle().contains(pf::kFontAttributeName));
    EXPECT_FALSE(themed.attributesForEmptyTitle().contains(pf::kForegroundColorAttributeName));
    EXPECT_FALSE(themed.emptyDataSetShouldAllowScroll(*scroll));
}

TEST_F(RBEmptyDataTest, TheBigIndicatorStartsOnlyOnALoadedViewAndAStopForgetsIt) {
    auto screen = std::make_shared<pf::ui::ViewController>();
    lunvex::ui::startQxActivityIndicatorView(*screen, true);
    lunvex::test::waitFor([] { return false; }, 0.1);
    EXPECT_FALSE(lunvex::ui::hasQxActivityIndicatorView(*screen));
    // Stopping what never started creates nothing.
    lunvex::ui::startQxActivityIndicatorView(*screen, false);
    lunvex::test::waitFor([] { return false; }, 0.1);
    EXPECT_FALSE(lunvex::ui::hasQxActivityIndicatorView(*screen));

    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 400, 300));
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    for (int round = 0; round < 2; ++round) {
        lunvex::ui::startQxActivityIndicatorView(*screen, true);
        ASSERT_TRUE(lunvex::test::waitFor([&] { return lunvex::ui::hasQxActivityIndicatorView(*screen); }));
        auto indicator = lunvex::ui::qx_ass_activityIndicatorView(*screen);
        EXPECT_TRUE(indicator->isAnimating());
        EXPECT_EQ(indicator->tag(), lunvex::ui::kQXBigIndicatorTag);
        EXPECT_TRUE(indicator->hasStyleClass("BigIndicator"));
        EXPECT_EQ(indicator->superview(), screen->view());
        EXPECT_NEAR(indicator->frame().origin.x + indicator->frame().size.width / 2, 200, 0.5);
        lunvex::ui::startQxActivityIndicatorView(*screen, false);
        ASSERT_TRUE(lunvex::test::waitFor([&] { return !lunvex::ui::hasQxActivityIndicatorView(*screen); }));
        EXPECT_EQ(indicator->superview(), nullptr);
    }
}

TEST_F(RBEmptyDataTest, TheResultBannerIsRoundedAndReportsItsButton) {
    auto banner = lunvex::ui::RBNavLoadedResult::create();
    EXPECT_TRUE(banner->hasStyleClass("navLoadingResult"));
    EXPECT_EQ(banner->bgView->layer().cornerRadius, 12);
    EXPECT_EQ(banner->bgView->layer().borderWidth, 1);
    int hits = 0;
    banner->hitActionBlock = [&](lunvex::ui::RBNavLoadedResult& b, pf::ui::Control&) { hits += &b == banner.get(); };
    banner->button->sendActions(pf::ui::kControlEventPrimaryActionTriggered);
    EXPECT_EQ(hits, 1);
}
