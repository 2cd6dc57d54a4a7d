// ctest-labels: unit
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ui/common/foundation/RBFontLoader.h"

TEST(RBFontLoaderFiles, RegistersFontFilesAndStyleSizes) {
    EXPECT_FALSE(lunvex::RBFontLoader::registerFontsAtPath("/nonexistent/font.ttf"));
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::filesystem::exists(font)) {
        EXPECT_TRUE(lunvex::RBFontLoader::registerFontsAtPath(font));
    }
    EXPECT_EQ(lunvex::RBFontLoader::fontSizeWithTextStyle("UICTFontTextStyleBody"), 17.0);
    EXPECT_EQ(lunvex::RBFontLoader::fontSizeWithTextStyle("caption2"), 11.0);
    EXPECT_FALSE(lunvex::RBFontLoader::fontSizeWithTextStyle("nonsense"));
}
