// ctest-labels: unit
#include "app/ui/views/RVerticalLabel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/test/UITest.h"

namespace lunvex::test {

using ui::RVerticalLabel;

TEST(RVerticalLabel, OneCentredColumnWithTurnedBrackets) {
    pf::ui::test::startHeadless();
    RVerticalLabel label(pf::makeRect(0, 0, 60, 400));
    EXPECT_TRUE(label.layoutGlyphs(label.bounds()).empty()) << "no text draws nothing";

    label.setText("a(b)c");
    auto glyphs = label.layoutGlyphs(label.bounds());
    ASSERT_EQ(glyphs.size(), 5u);
    std::vector<bool> turned;
    for (const auto& g : glyphs) turned.push_back(g.rotated);
    EXPECT_EQ(turned, (std::vector<bool>{false, true, false, true, false}));
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        double centre = glyphs[i].rect.origin.x + glyphs[i].rect.size.width / 2;
        EXPECT_NEAR(centre, 30, 0.51) << "character " << i << " is centred across";
        if (i) {
            EXPECT_GT(glyphs[i].rect.origin.y, glyphs[i - 1].rect.origin.y) << "and below the one before";
        }
    }

    // A short text sits in the vertical middle.
    label.setText("国中文");
    glyphs = label.layoutGlyphs(label.bounds());
    ASSERT_EQ(glyphs.size(), 3u);
    double top = glyphs.front().rect.origin.y;
    double bottom = glyphs.back().rect.origin.y + glyphs.back().rect.size.height;
    EXPECT_NEAR((top + bottom) / 2, 200, 2);
}

TEST(RVerticalLabel, AFontChangeWaitsForTheTextOrColour) {
    pf::ui::test::startHeadless();
    RVerticalLabel label(pf::makeRect(0, 0, 60, 200));
    label.setText("字");
    double before = label.drawingFont().pointSize();
    label.setFont(pf::graphics::Font::systemFont(40));
    EXPECT_EQ(label.drawingFont().pointSize(), before);
    label.setTextColor(pf::graphics::Color(1, 0, 0, 1));
    EXPECT_EQ(label.drawingFont().pointSize(), 40);
    EXPECT_TRUE(label.attributedDictionary().contains("NSVerticalGlyphForm"));
}

}  // namespace lunvex::test
