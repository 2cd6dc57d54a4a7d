// ctest-labels: unit
#include "graphics/TextMeasurer.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
namespace text_measurer_test_detail {
pf::graphics::Font fixedFont() { return pf::graphics::Font("DejaVu Sans Mono", 10); }
}  // namespace text_measurer_test_detail
}  // namespace

TEST(TextMeasuring, WrapsIntoTheWidthAndCountsLines) {
    pf::AttributedString text("one two three four five six seven eight nine ten");
    pf::graphics::TextMeasurer wide(text, 0, text_measurer_test_detail::fixedFont());
    pf::graphics::TextMeasurer narrow(text, 60, text_measurer_test_detail::fixedFont());
    EXPECT_EQ(wide.lineCount(), 1);
    EXPECT_GT(narrow.lineCount(), 3);
    EXPECT_LE(narrow.size().width, 60);
    EXPECT_GT(narrow.size().height, wide.size().height * 3);
    // Widths beyond Pango's range ("no limit") measure like an unbounded one.
    for (double huge : {double(std::numeric_limits<float>::max()), std::numeric_limits<double>::infinity(), 1e300}) {
        pf::graphics::TextMeasurer unbounded(text, huge, text_measurer_test_detail::fixedFont());
        EXPECT_EQ(unbounded.lineCount(), 1) << huge;
        EXPECT_DOUBLE_EQ(unbounded.size().width, wide.size().width) << huge;
    }
    // Lines cover the text without gaps, in UTF-16 positions.
    auto lines = narrow.lines();
    std::int64_t next = 0;
    for (const auto& line : lines) {
        EXPECT_EQ(line.range.location, next);
        next = line.range.location + line.range.length;
    }
    EXPECT_EQ(next, text.length());
}

TEST(TextMeasuring, PositionsAndPointsRoundTripInUtf16Units) {
    // "é" is one UTF-16 unit, the emoji two: positions count units, not bytes.
    pf::AttributedString text("aé😀bc");
    pf::graphics::TextMeasurer m(text, 0, text_measurer_test_detail::fixedFont());
    ASSERT_EQ(text.length(), 6);
    for (std::int64_t index : {0, 1, 2, 4, 5}) {
        pf::Point p = m.pointForIndex(index);
        EXPECT_EQ(m.indexAtPoint({p.x + 0.5, p.y + 2}), index) << index;
    }
    EXPECT_LT(m.pointForIndex(1).x, m.pointForIndex(4).x);
}
