// ctest-labels: unit
#include "app/ui/framework/header/NavigationHeaderView.h"

#include <gtest/gtest.h>

#include "ui/Controls.h"
#include "ui/test/UITest.h"

class NavigationHeaderGeometry : public ::testing::Test {
protected:
    void SetUp() override { pf::ui::test::startHeadless(); }
};

TEST_F(NavigationHeaderGeometry, FittedButtonsSnapToTheirSizeClasses) {
    using H = lunvex::ui::NavigationHeaderView;
    EXPECT_EQ(H::itemSize(true, {35, 20}, 30), (pf::Size{42, 42}));
    EXPECT_EQ(H::itemSize(true, {20, 20}, 30).width, 28);
    EXPECT_EQ(H::itemSize(true, {20, 20}, 30).height, 30);
    EXPECT_EQ(H::itemSize(true, {60, 30}, 30), (pf::Size{60, 30}));
    EXPECT_EQ(H::itemSize(true, {60, 50}, 30), (pf::Size{60, 90}));
    // Not a button: always 28 wide, height clamped to 28...40.
    EXPECT_EQ(H::itemSize(false, {}, 100), (pf::Size{28, 40}));
    EXPECT_EQ(H::itemSize(false, {}, 10), (pf::Size{28, 28}));
}

TEST_F(NavigationHeaderGeometry, AStretchBelowNinetyFivePercentHidesTheItems) {
    auto header = lunvex::ui::NavigationHeaderView::create({{0, 0}, {320, 44}});
    auto left = std::make_shared<pf::ui::View>(pf::Rect{{0, 0}, {28, 28}});
    auto right = std::make_shared<pf::ui::View>(pf::Rect{{0, 0}, {28, 28}});
    header->addLeftView(left);
    header->addRightView(right);
    header->adjustHeight(0.94 * 44);
    EXPECT_EQ(left->alpha(), 0);
    EXPECT_EQ(right->alpha(), 0);
    header->adjustHeight(0.95 * 44);
    EXPECT_EQ(left->alpha(), 1);
    EXPECT_EQ(right->alpha(), 1);
    header->adjustHeight(44);
    header->layoutIfNeeded();
    EXPECT_EQ(left->frame().origin.x, 8);
    EXPECT_EQ(right->frame().origin.x + right->frame().size.width, 320 - 8);
    EXPECT_GT(right->tag(), left->tag());
}
