// ctest-labels: unit
#include "YWKit/UI/Views/ColorProgressView.h"

#include <gtest/gtest.h>

TEST(KitColourRing, HandleGeometryAndSampling) {
    yw::ColorProgressView ring(pf::makeRect(0, 0, 100, 100));
    ASSERT_TRUE(ring.isConfigured());
    const pf::Point c{50, 50};
    EXPECT_EQ(ring.getColorBtnCenterWithDragBtnPoint(c, c), (pf::Point{50, 3}));  // the top of the middle circle
    const auto right = ring.getColorBtnCenterWithDragBtnPoint({90, 50}, c);
    EXPECT_NEAR(right.x, 97, 1e-9);
    EXPECT_NEAR(right.y, 50, 1e-9);
    // The ring shows the gradient; the middle the white disc.
    const auto middle = ring.colorWithCirclePoint({50, 50});
    EXPECT_NEAR(middle.red(), 1, 0.01);
    EXPECT_NEAR(middle.blue(), 1, 0.01);
    const auto topLeft = ring.colorWithCirclePoint({30, 6});  // on the ring, in the blue-to-red gradient
    EXPECT_GT(topLeft.blue(), 0.2);
    EXPECT_GT(topLeft.red(), 0.2);

    yw::ColorProgressView oblong(pf::makeRect(0, 0, 100, 60));
    EXPECT_FALSE(oblong.isConfigured());
    EXPECT_EQ(oblong.progressWidth, 0);
    EXPECT_EQ(oblong.colorWithCirclePoint({50, 30}).alpha(), 0);
}
