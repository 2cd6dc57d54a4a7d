// ctest-labels: unit
#include "YWKit/UI/Category/UIView+PaperFold.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/test/UITest.h"

TEST(KitPaperFold, OneFoldOfA200By100ViewMakesTwoPanels) {
    const auto fold = yw::paperFoldPanels({200, 100}, 1, 0, true);
    ASSERT_EQ(fold.size(), 2u);
    EXPECT_EQ(fold[0].rect, pf::makeRect(100, 0, 100, 100));
    EXPECT_EQ(fold[1].rect, pf::makeRect(0, 0, 100, 100));
    EXPECT_DOUBLE_EQ(fold[0].startAngle, -M_PI / 2);
    EXPECT_DOUBLE_EQ(fold[1].startAngle, M_PI);
    EXPECT_DOUBLE_EQ(fold[0].endAngle, 0);
    EXPECT_TRUE(fold[0].verticalHinge);
    EXPECT_DOUBLE_EQ(fold[0].shadowFrom, fold[0].shade);
    EXPECT_DOUBLE_EQ(fold[0].shadowTo, 0);
    const auto unfold = yw::paperFoldPanels({200, 100}, 1, 0, false);
    EXPECT_DOUBLE_EQ(unfold[1].startAngle, 0);
    EXPECT_DOUBLE_EQ(unfold[1].endAngle, M_PI);
    EXPECT_DOUBLE_EQ(unfold[1].shadowTo, unfold[1].shade);

    // Flat at the end of a fold: each quad is its own rectangle.
    const auto flat = yw::paperFoldQuads({200, 100}, fold, 1.0);
    EXPECT_NEAR(flat[0][0].x, 100, 1e-6);
    EXPECT_NEAR(flat[1][2].y, 100, 1e-6);
    // Half-way the right panel has turned towards the viewer: its free edge moved in.
    const auto half = yw::paperFoldQuads({200, 100}, fold, 0.5);
    EXPECT_LT(half[0][0].x, 199);
    EXPECT_GT(half[0][0].x, 100);

    for (unsigned direction : {2u, 3u}) {
        const auto panels = yw::paperFoldPanels({100, 200}, 2, direction, true);
        ASSERT_EQ(panels.size(), 4u);
        EXPECT_DOUBLE_EQ(panels[0].shade, 0.24) << direction;
        EXPECT_DOUBLE_EQ(panels[1].shade, 0.32) << direction;
        EXPECT_DOUBLE_EQ(panels[2].shade, 0.24) << direction;
    }
    EXPECT_TRUE(yw::paperFoldPanels({200, 100}, 0, 0, true).empty());
    const auto odd = yw::paperFoldPanels({200, 100}, 1, 9, true);
    EXPECT_EQ(odd[0].rect, pf::Rect{});
}

TEST(KitPaperFold, ARunEndsOnceAndLeavesNothingBehind) {
    pf::ui::test::startHeadless();
    auto host = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 300, 200));
    auto paper = std::make_shared<pf::ui::View>(pf::makeRect(50, 50, 200, 100));
    paper->setBackgroundColor(pf::graphics::Color::rgb(0, 0, 1));
    host->addSubview(paper);
    int done = 0;
    yw::foldPaperWith(*paper, *host, 1, 0.3, 0, [&](bool finished) { done += finished ? 1 : 100; });
    EXPECT_EQ(host->subviews().size(), 2u);
    pf::ui::test::advanceFrames(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(host->subviews().size(), 1u);

    const auto values = yw::animationWithKeyPath(yw::openFunction, 0, 10);
    ASSERT_EQ(values.size(), 100u);
    EXPECT_EQ(values.front(), 0);
    EXPECT_NEAR(values.back(), 10, 1e-9);
}
