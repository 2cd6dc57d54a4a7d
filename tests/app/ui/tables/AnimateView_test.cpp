// ctest-labels: unit
#include "app/ui/tables/AnimateView.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

namespace lunvex::test {

using ui::AnimateView;

TEST(AnimateView, TheLineFormIsOneBarGrowingFromTheLeft) {
    pf::ui::test::startHeadless();
    EXPECT_EQ(AnimateView::animatinLineHeight(), 30);
    EXPECT_EQ(AnimateView::animatinHeaderHeight(), 100);
    auto view = std::make_shared<AnimateView>(pf::makeRect(0, 0, 320, 30));
    view->animateWithLine();
    ASSERT_EQ(view->bars().size(), 1u);
    const auto& bar = view->bars().front();
    EXPECT_EQ(bar.frame, pf::makeRect(0, 0, 320, 30));
    EXPECT_TRUE(bar.period == 3 || bar.period == 4) << bar.period;
    EXPECT_EQ(bar.view->frame().size.width, 0) << "it starts empty";
    EXPECT_EQ(bar.view->frame().size.height, 30);
    EXPECT_DOUBLE_EQ(AnimateView::barWidthAt(bar, bar.period / 2), 160);
    EXPECT_DOUBLE_EQ(AnimateView::barWidthAt(bar, bar.period * 1.25), 80) << "and starts again";
    EXPECT_EQ(view->backgroundColor(), pf::graphics::Color::clear());
    ASSERT_TRUE(bar.view->backgroundColor());
    EXPECT_DOUBLE_EQ(bar.view->backgroundColor()->alpha(), 0.5);
}

TEST(AnimateView, TheHeaderFormReplacesAnEarlierRun) {
    pf::ui::test::startHeadless();
    auto view = std::make_shared<AnimateView>(pf::makeRect(0, 0, 300, 100));
    view->animateWithLine();
    view->animateWithHeader();
    ASSERT_EQ(view->bars().size(), 5u);
    EXPECT_EQ(view->subviews().size(), 5u) << "only the last run's views";
    const std::vector<std::pair<pf::Rect, double>> expected{
        {pf::makeRect(10, 10, 20, 20), 0},  {pf::makeRect(150, 10, 138, 90), 0}, {pf::makeRect(42, 10, 98, 20), 1},
        {pf::makeRect(12, 40, 128, 25), 4}, {pf::makeRect(12, 75, 128, 25), 8},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(view->bars()[i].frame, expected[i].first) << i;
        EXPECT_EQ(view->bars()[i].period, expected[i].second) << i;
        EXPECT_DOUBLE_EQ(view->bars()[i].view->backgroundColor()->alpha(), 0.2) << i;
    }
    EXPECT_EQ(view->bars()[0].view->layer().cornerRadius, 10);
    EXPECT_EQ(view->bars()[1].view->frame(), expected[1].first) << "static parts show at full size";
    EXPECT_EQ(view->bars()[3].view->frame().size.width, 0);
}

}  // namespace lunvex::test
