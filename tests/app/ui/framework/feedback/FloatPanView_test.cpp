// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/ui/framework/feedback/FloatPanView.h"
#include "corvik/QXDispatch.h"
#include "tests/app/ui/framework/HeadlessScreenTestSupport.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

using lunvex::ui::FloatPanView;

namespace {
namespace float_pan_test_detail {
pf::graphics::Image icon() { return pf::graphics::Image(4, 4, std::vector<std::uint8_t>(64, 255)); }
}  // namespace float_pan_test_detail
}  // namespace

class FloatPanHeadless : public lunvex::test::HeadlessScreenTest {
protected:
    FloatPanHeadless() : HeadlessScreenTest(pf::makeRect(0, 0, 600, 400)) {}
};

TEST_F(FloatPanHeadless, NothingToShowReturnsNothingAndASecondShowReusesTheVisiblePanel) {
    EXPECT_EQ(lunvex::ui::autoAddFPView(*screen, std::nullopt, std::nullopt, false, std::nullopt), nullptr);
    auto first = lunvex::ui::autoAddFPView(*screen, std::string("3 new feeds"), std::nullopt, false, 0.2);
    ASSERT_TRUE(first);
    EXPECT_EQ(lunvex::ui::getFPView(*screen), first);
    EXPECT_EQ(lunvex::ui::autoAddFPView(*screen, std::nullopt, std::nullopt, false, std::nullopt), nullptr);
    EXPECT_EQ(first->superview(), screen->view());
    // The second show keeps the panel and cancels the first hide.
    auto second = lunvex::ui::autoAddFPView(*screen, std::string("4 new feeds"), std::nullopt, false, std::nullopt);
    EXPECT_EQ(second, first);
    lunvex::test::waitFor([] { return false; }, 0.5);
    pf::ui::test::advanceFrames(1);
    EXPECT_EQ(first->superview(), screen->view());
    EXPECT_EQ(first->textLabel->text(), "4 new feeds");
    // At rest: right edge on the root's edge, 40 high, 72 down with no bar.
    EXPECT_DOUBLE_EQ(first->frame().origin.x + first->frame().size.width, 600);
    EXPECT_DOUBLE_EQ(first->frame().size.height, 40);
    EXPECT_DOUBLE_EQ(first->frame().origin.y, 72);
    lunvex::ui::hideFPView(*screen, false);
    EXPECT_EQ(first->superview(), nullptr);
    first->hidePan(false);  // no superview: nothing
}

TEST_F(FloatPanHeadless, WidthsAndTheFourContentCases) {
    auto pan = FloatPanView::create();
    EXPECT_DOUBLE_EQ(pan->fitWidth(true, std::nullopt), 36);
    EXPECT_DOUBLE_EQ(pan->fitWidth(false, std::nullopt), 32);
    std::string longText(60, 'W');
    EXPECT_DOUBLE_EQ(pan->fitWidth(true, longText), 120 + 56);
    EXPECT_DOUBLE_EQ(pan->fitWidth(false, longText), 120 + 48);
    struct Case {
        bool icon, text;
        double leading, trailing;
        bool tapHidden, closeHidden;
    } cases[] = {{true, true, 28, 28, false, false},
                 {true, false, 0, 0, false, true},
                 {false, true, 8, 28, false, false},
                 {false, false, 0, 0, true, false}};
    for (const auto& c : cases) {
        pan->updateImage(c.icon ? std::optional(float_pan_test_detail::icon()) : std::nullopt,
                         c.text ? std::optional<std::string>("text") : std::nullopt);
        EXPECT_EQ(pan->textLeadingLC, c.leading);
        if (c.icon || c.text) {
            EXPECT_EQ(pan->textBtnTrailingLC, c.trailing);  // the last case keeps it
        }
        EXPECT_EQ(pan->tapBtn->isHidden(), c.tapHidden);
        EXPECT_EQ(pan->closeBtn->isHidden(), c.closeHidden);
    }
    EXPECT_EQ(pan->fillColor(), pf::graphics::Color::white());
}

TEST_F(FloatPanHeadless, TapCodesAndABlockAnsweringNoKeepsThePanel) {
    std::vector<long> codes;
    bool answer = false;
    auto tap = [&](FloatPanView&, long code) { codes.push_back(code); return answer; };
    auto iconOnly = lunvex::ui::autoAddFPView(*screen, std::nullopt, float_pan_test_detail::icon(), false,
                                              std::nullopt, {}, tap);
    iconOnly->tapButtonAction();
    EXPECT_EQ(iconOnly->superview(), screen->view());
    auto text = lunvex::ui::autoAddFPView(*screen, std::string("Feeds found"), std::nullopt, false, std::nullopt, {},
                                          tap);
    EXPECT_EQ(text, iconOnly);
    text->tapButtonAction();
    answer = true;
    text->closeButtonAction();
    EXPECT_EQ(codes, (std::vector<long>{2, 0, 1}));
    // The yes answer slides it out; it leaves when the animation ends.
    pf::ui::test::advanceFrames(1);
    EXPECT_TRUE(lunvex::test::waitFor([&] { return text->superview() == nullptr; }));
}

TEST_F(FloatPanHeadless, TheOffsetFollowsTheBarOrAShortTopBar) {
    // A short top bar ending below 72: the panel goes 56 below its bottom.
    auto bar = std::make_shared<pf::ui::View>(pf::makeRect(0, 40, 600, 60));
    screen->view()->addSubview(bar);
    EXPECT_DOUBLE_EQ(lunvex::ui::getFPViewY(*screen), 100 + 56);
    bar->setFrame(pf::makeRect(0, 50, 600, 69.5));
    EXPECT_LE(lunvex::ui::getFPViewY(*screen), 176);
    // Taller than the running value: not a top bar.
    bar->setFrame(pf::makeRect(0, 0, 600, 100));
    EXPECT_DOUBLE_EQ(lunvex::ui::getFPViewY(*screen), 72);
    bar->setHidden(true);
    EXPECT_DOUBLE_EQ(lunvex::ui::getFPViewY(*screen), 72);

    auto inner = std::make_shared<pf::ui::ViewController>();
    auto nav = std::make_shared<pf::ui::NavigationController>(inner);
    window->setRootViewController(nav);
    pf::ui::test::finishTransitions();
    double y = lunvex::ui::getFPViewY(*inner);
    EXPECT_GE(y, 56);
    EXPECT_LE(y, 56 + nav->navigationBarHeight());
}
