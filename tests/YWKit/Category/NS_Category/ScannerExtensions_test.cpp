// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/ScannerExtensions.h"

TEST(ScannerExtensions, BalancedSpans) {
    struct Case { std::string text; bool object; bool ok; std::string span; std::int64_t location; } cases[] = {
        {"  {\"a\":\"}\"} tail", true, true, "{\"a\":\"}\"}", 11},
        {"x{}", true, false, "", 0},
        {"{\"a\":1", true, false, "", 6},
        {"[1,[2,3]]", false, true, "[1,[2,3]]", 9},
        {"{\"q\":\"\\\"}\"}", true, true, "{\"q\":\"\\\"}\"}", 11},
        {"\n\t{{}}{}", true, true, "{{}}", 6},
        {"   ", true, false, "", 3},
    };
    for (const auto& c : cases) {
        pf::Scanner s(c.text);
        std::string got = "untouched";
        bool ok = c.object ? yw::qxe_scanJSONObjectString(s, &got) : yw::qxe_scanJSONArrayString(s, &got);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(got, c.ok ? c.span : "untouched") << c.text;
        EXPECT_EQ(s.scanLocation(), c.location) << c.text;
    }
}
