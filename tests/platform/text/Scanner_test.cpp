// ctest-labels: unit
#include <gtest/gtest.h>

#include "foundation/text/Scanner.h"

TEST(Scanner, SkipsWhiteSpaceAndScansLiterals) {
    pf::Scanner s("  <b>text</b>");
    std::string got;
    EXPECT_TRUE(s.scanString("<b>", &got));
    EXPECT_EQ(s.scanLocation(), 5);
    EXPECT_TRUE(s.scanUpToString("</b>", &got));
    EXPECT_EQ(got, "text");
    EXPECT_FALSE(s.scanString("<i>"));
    EXPECT_TRUE(s.scanString("</b>"));
    EXPECT_TRUE(s.isAtEnd());
    EXPECT_FALSE(s.scanUpToString("x"));
}
