// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../../../YWKit/Category/NS_Category/DateZoneFixture.h"
#include "app/feeds/parser/RBFeedDate.h"

namespace {

using lunvex::RBParseFeedDateString;

// The reader must not depend on the process zone.
class RBFeedDateTest : public lunvex::test::DateZoneFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { useZone(GetParam(), "en_US"); }
};

INSTANTIATE_TEST_SUITE_P(Zones, RBFeedDateTest, ::testing::Values("Asia/Shanghai", "America/New_York"));

struct RBDateCase {
    const char* text;
    double expected;
};

TEST_P(RBFeedDateTest, ReadsBothFormsToTheSameInstantInEveryZone) {
    const std::vector<RBDateCase> cases = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"06 Nov 1994 08:49:37 GMT", 784111777},
        {"Sunday, 6 November 1994 08:49:37 UTC", 784111777},
        {"06 Nov 1994 08:49 EST", 784129740},
        {"Sun, 06 Nov 1994 08:49:37 +0800", 784082977},
        {"Sun, 06 Nov 1994 08:49:37 -05:30", 784111777 + 19800},
        {"Sun, 06 Nov 1994 08:49:37 0800", 784111777 + 28800},  // bare digits are west of UTC
        {"Sun, 06 Nov 1994 08:49:37 ChST", 784111777 - 36000},
        {"Sun, 06 Nov 1994 08:49:37 CHST", 784111777},
        {"Sun, 06 Nov 1994 08:49:37 MIT", 784111777 + 34200},
        {"Sun, 06 Nov 1994 08:49:37 NPT", 784111777 - 20700},
        {"Sun, 06 Nov 1994 08:49:37 XYZ", 784111777},
        {"Sun, 06 Nov 1994 08:49:37", 784111777},
        {"Sun, 00 Nov 1994 08:49:37 GMT", 783679777},  // day zero: the first of the month
        {"2003-12-13T18:30:02Z", 1071340202},
        {"2003-12-13T18:30:02+01:00", 1071336602},
        {"2003-12-13T18:30:02.250-05:00", 1071358202.25},
        {"2003-12-13T18:30:02.5Z", 1071340202.5},
        {"2003-12-13T18:30:02.123456+01:00", 1071336602.123},
        {"2003-12-13T18:30:02", 1071340202},
        {"2003-12-13", 1071273600},
        {" \t\n2003-12-13T18:30:02Z", 1071340202},
    };
    for (const RBDateCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = RBParseFeedDateString(std::string(c.text));
        ASSERT_TRUE(d.has_value());
        EXPECT_NEAR(d->secondsSince1970, c.expected, 1e-3);
    }
}

TEST_P(RBFeedDateTest, MonthNamesInAnyCase) {
    const char* months[] = {"Jan", "feb", "MAR", "Apr", "may", "Jun", "jul", "AUG", "Sep", "oct", "Nov", "dec"};
    for (int m = 0; m < 12; ++m) {
        const std::string text = std::string("01 ") + months[m] + " 2001 00:00:00 GMT";
        SCOPED_TRACE(text);
        auto d = RBParseFeedDateString(text);
        ASSERT_TRUE(d.has_value());
        const auto expected = lunvex::RBFeedDateFromParts(2001, m + 1, 1, 0, 0, 0, 0, 0);
        EXPECT_EQ(d, expected);
    }
}

TEST_P(RBFeedDateTest, RefusesTextsOutsideItsLengthsAndTextsWithoutAYear) {
    EXPECT_FALSE(RBParseFeedDateString(std::nullopt).has_value());
    EXPECT_FALSE(RBParseFeedDateString("2003-").has_value());  // 5 bytes
    EXPECT_FALSE(RBParseFeedDateString("").has_value());
    EXPECT_FALSE(RBParseFeedDateString("garbage").has_value());
    EXPECT_FALSE(RBParseFeedDateString("3 hours ago").has_value());
    EXPECT_FALSE(lunvex::RBFeedDateFromUTF8(nullptr, 20).has_value());

    std::string text = "2003-12-13T18:30:02Z";
    text.resize(150, ' ');
    auto d = RBParseFeedDateString(text);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->secondsSince1970, 1071340202);
    text.push_back(' ');
    EXPECT_FALSE(RBParseFeedDateString(text).has_value());
}

TEST(RBFeedDateParts, DigitRunsAndTheirEndIndex) {
    const std::string s = "ab12345:7";
    std::size_t index = 99;
    EXPECT_EQ(lunvex::RBReadDigits(s.data(), s.size(), 0, 4, index), 1234);
    EXPECT_EQ(index, 5u);  // the last digit taken
    EXPECT_EQ(lunvex::RBReadDigits(s.data(), s.size(), index + 1, 2, index), 5);
    EXPECT_EQ(index, 7u);  // the separator after the run
    EXPECT_EQ(lunvex::RBReadDigits(s.data(), s.size(), index + 1, 2, index), 7);
    EXPECT_EQ(index, 8u);  // the last byte
    EXPECT_FALSE(lunvex::RBReadDigits(s.data(), s.size(), index + 1, 2, index).has_value());
    EXPECT_EQ(index, 8u);  // past the end: unchanged
    EXPECT_FALSE(lunvex::RBReadDigits("abc", 3, 0, 2, index).has_value());
}

TEST(RBFeedDateParts, ZoneTexts) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"Z", 0},         {"+01:00", 3600}, {"-0430", -16200}, {" +05:45", 20700}, {"EST", -18000},
        {"est", 0},       {"utc", 0},       {"GMT+8", 0},      {"ChST", 36000},    {"CHAST", 45900},
        {"VET", -16200},  {"+0000", 0},     {"", 0},           {"-", 0},           {"(none)", 0},
    };
    for (const auto& [text, offset] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(lunvex::RBZoneOffsetSeconds(text, std::char_traits<char>::length(text), 0), offset);
    }
}

TEST(RBFeedDateParts, ZoneTableHasItsRowsOnce) {
    std::set<std::string> names;
    for (const auto& row : lunvex::RBZoneAbbreviations) names.insert(row.name);
    EXPECT_EQ(names.size(), 96u);
}

}  // namespace
