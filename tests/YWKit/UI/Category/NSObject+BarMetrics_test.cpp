// ctest-labels: unit
#include "YWKit/UI/Category/NSObject+BarMetrics.h"

#include <gtest/gtest.h>

#include "ui/test/UITest.h"

TEST(KitBarMetrics, FixedDesktopValuesAndStatusBarRules) {
    pf::ui::test::startHeadless();
    EXPECT_TRUE(yw::IsMACCATALYST());
    EXPECT_EQ(yw::NavBarValidHeight(), 86);
    yw::setStatusBarFrameForTesting(std::nullopt);
    EXPECT_EQ(yw::YWAvailableStatusBarFrame()(), pf::makeRect(0, 0, 0, 20));
    EXPECT_EQ(yw::YWAvailableTabBarHeight()(), 50);
    EXPECT_EQ(yw::YWAvailableBottomToolBarHeight_iphone()(), 44);
    EXPECT_EQ(yw::YWAvailableTopBarHeight()(), 106);
    EXPECT_EQ(yw::YWAvailableDefaultContentEdge()(), (pf::EdgeInsets{80, 0, 50, 0}));
    yw::setStatusBarFrameForTesting(pf::makeRect(0, 0, 400, 24));
    EXPECT_EQ(yw::YWAvailableTabBarHeight()(), 83);
    EXPECT_EQ(yw::YWAvailableBottomToolBarHeight_iphone()(), 83);
    EXPECT_EQ(yw::YWAvailableContentEdge()(), (pf::EdgeInsets{110, 0, 83, 0}));
    EXPECT_EQ(yw::YWAvailableDefaultContentEdge()(), (pf::EdgeInsets{80, 0, 50, 0}));
    yw::setStatusBarFrameForTesting(std::nullopt);
}
