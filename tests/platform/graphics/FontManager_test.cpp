// ctest-labels: unit
#include "graphics/FontManager.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "graphics/TextMeasurer.h"

TEST(FontRegistration, AFontFileAddedAtRunTimeMeasuresByItsFamily) {
    const std::string family = "Lunvex Fixture Sans";
    auto& fonts = pf::graphics::FontManager::shared();
    pf::AttributedString text("Hello fixture");
    pf::graphics::Font font(family, 20);
    ASSERT_FALSE(fonts.hasFamily(family));
    EXPECT_NE(pf::graphics::TextMeasurer(text, 0, font).resolvedFamily(), family);

    std::optional<pf::Error> error;
    auto path = lunvex::test::sourceDir() / "tests/platform/graphics/fixtures/LunvexFixtureSans.ttf";
    ASSERT_TRUE(fonts.registerFontFile(path.string(), &error)) << error->localizedDescription();
    EXPECT_TRUE(fonts.hasFamily(family));
    pf::graphics::TextMeasurer measured(text, 0, font);
    EXPECT_EQ(measured.resolvedFamily(), family);
    EXPECT_GT(measured.size().width, 60);
    EXPECT_NEAR(measured.size().height, 24, 4);
}

TEST(FontRegistration, AMissingFileIsAnError) {
    std::optional<pf::Error> error;
    EXPECT_FALSE(pf::graphics::FontManager::shared().registerFontFile("/nonexistent/font.ttf", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, pf::graphics::kFontErrorDomain);
}
