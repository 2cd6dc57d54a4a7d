// ctest-labels: unit
#include "app/ui/views/QXGPURenderCornerView.h"

#include <gtest/gtest.h>

#include "app/ui/views/UIView+QXCorner.h"
#include "app/ui/views/UIView+QXSpin.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using ui::QXGPURenderCornerView;

TEST(QXGPURenderCornerView, TheMaskFollowsTheSize) {
    pf::ui::test::startHeadless();
    QXGPURenderCornerView view(pf::makeRect(0, 0, 100, 40));
    EXPECT_FALSE(view.layer().mask);
    view.setRoundingCorners(12);
    ASSERT_TRUE(view.layer().mask);
    EXPECT_EQ(view.layer().mask->corners, 12u);
    EXPECT_EQ(view.layer().mask->radius, 6);
    EXPECT_EQ(view.layer().mask->frame.size, (pf::Size{100, 40}));

    view.setCornerRadii({10, 10});
    EXPECT_EQ(view.layer().mask->radius, 6) << "the radii alone wait for the next change";
    view.setFrame(pf::makeRect(0, 0, 100, 60));
    EXPECT_EQ(view.layer().mask->frame.size, (pf::Size{100, 60})) << "a frame change rebuilds the mask";
    EXPECT_EQ(view.layer().mask->radius, 10);

    view.setDisableCorner(true);
    view.setFrame(pf::makeRect(0, 0, 100, 80));
    EXPECT_FALSE(view.layer().mask);
    EXPECT_EQ(view.lastPathBounds().size, (pf::Size{100, 60})) << "a removed mask keeps the last bounds";
}

TEST(ViewSpin, QuarterTurnsEaseInRunLinearAndEaseOut) {
    pf::ui::test::startHeadless();
    struct Step {
        bool finished, spinning;
        unsigned options;
        long next;
    } steps[] = {{true, true, ui::QXSpinEaseIn, ui::QXSpinLinear},   {true, false, ui::QXSpinLinear, ui::QXSpinEaseOut},
                 {true, false, ui::QXSpinEaseOut, 0},                 {false, true, ui::QXSpinLinear, -1},
                 {false, false, ui::QXSpinLinear, 0}};
    for (const auto& s : steps) EXPECT_EQ(ui::QXSpinNextStep(s.finished, s.spinning, s.options), s.next);

    auto view = std::make_shared<pf::ui::View>(pf::makeRect(0, 0, 20, 20));
    ui::startSpin(view);
    ui::startSpin(view);
    EXPECT_TRUE(ui::_vs_startSpining(*view));
    pf::ui::test::advanceFrames(0.35);
    EXPECT_FALSE(view->transform().isIdentity()) << "turning";
    ui::stopSpin(view);
    EXPECT_FALSE(ui::_vs_startSpining(*view));
    pf::ui::test::advanceFrames(0.35);
    pf::ui::test::advanceFrames(0.35);
    pf::ui::test::advanceFrames(0.35);
    EXPECT_TRUE(view->transform().isIdentity()) << "one easing-out turn, then back to identity";
}

}  // namespace lunvex::test
