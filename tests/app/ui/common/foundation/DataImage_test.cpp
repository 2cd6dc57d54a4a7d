// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/ui/common/foundation/DataImage.h"

TEST(DataImageBase64, ImageThroughBase64Text) {
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 0);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        rgba[i + 3] = 255;
    }
    pf::graphics::Image image(4, 4, rgba);
    auto text = lunvex::W_e64StringFromImage(image);
    ASSERT_TRUE(text);
    auto back = lunvex::w_d64image(*text, 2.0);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixelWidth(), 4);
    EXPECT_EQ(back.scale(), 2.0);
    EXPECT_EQ(back.pixel(1, 1), image.pixel(1, 1));
    EXPECT_FALSE(lunvex::W_DataFromImage(pf::graphics::Image()));
    EXPECT_TRUE(lunvex::w_d64image("bm90IGFuIGltYWdl").isNull());
}
