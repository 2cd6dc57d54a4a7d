// ctest-labels: unit
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "../../../YWKit/Category/NS_Category/DateZoneFixture.h"
#include "YWKit/Category/NS_Category/NSDate+QXCalendar.h"
#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"
#include "app/feeds/model/QXEItemChannel.h"
#include "app/feeds/parser/FeedDate.h"
#include "foundation/log/Log.h"

namespace {

using lunvex::feeddate::eg_commonDate;
using lunvex::feeddate::eg_toDate;

// Every case runs in a zone east and a zone west of UTC.
class FeedDateTest : public lunvex::test::DateZoneFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { useZone(GetParam(), "en_US"); }
    static std::int64_t year() { return yw::ywyear(pf::Date::now()); }
};

INSTANTIATE_TEST_SUITE_P(Zones, FeedDateTest, ::testing::Values("Asia/Shanghai", "America/New_York"));

struct Case {
    const char* text;
    double expected;
};

TEST_P(FeedDateTest, TextsWithTheirZoneGiveOneInstantEverywhere) {
    const std::vector<Case> cases = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Sun, 06 Nov 1994 08:49:37 +0800", 784082977},
        {"Sun,06 Nov 1994 08:49:37 +0000", 784111777},
        {"Wed,09-Jun-2021 10:18:14 GMT", 1623233894},
        {"2003-12-13T18:30:02Z", 1071340202},
        {"2003-12-13T18:30:02+01:00", 1071336602},
        {"2003-12-13T18:30:02.250-05:00", 1071358202.25},
        {"2020-10-01 12:30:30 +0800", 1601526630},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = eg_commonDate(c.text);
        ASSERT_TRUE(d.has_value());
        EXPECT_NEAR(d->secondsSince1970, c.expected, 1e-3);
    }
}

TEST_P(FeedDateTest, LocalFormsReadTheDevicesWallClock) {
    const std::int64_t y = year();
    struct LocalCase {
        const char* text;
        pf::Date expected;
    };
    const std::vector<LocalCase> cases = {
        {"2020年10月1日", local(2020, 10, 1)},
        {"2020年10月01日", local(2020, 10, 1)},
        {"2020年10月1日 12:30", local(2020, 10, 1, 12, 30)},
        {"2020年10月1日12:30:15", local(2020, 10, 1, 12, 30, 15)},
        {"2020-10-1 8:05", local(2020, 10, 1, 8, 5)},
        {"1/5/2020 1:05 PM", local(2020, 1, 5, 13, 5)},
        {"2020年10月01", local(2020, 10, 1)},
        {"2020年10月01日 12:30", local(2020, 10, 1, 12, 30)},
        {"2020年10月01日12:30:15", local(2020, 10, 1, 12, 30, 15)},
        {"2020-10-01", local(2020, 10, 1)},
        {"2020-10-01 7", local(2020, 10, 1, 7)},
        {"2020-10-01 12:30", local(2020, 10, 1, 12, 30)},
        {"2020-10-01 12:30:30", local(2020, 10, 1, 12, 30, 30)},
        {"  2020-10-01 12:30:30\n", local(2020, 10, 1, 12, 30, 30)},
        {"2020-10-01 12:30:30.250", local(2020, 10, 1, 12, 30, 30).addingSeconds(0.25)},
        {"10-01 12:30", local(static_cast<int>(y), 10, 1, 12, 30)},
        {"10-01 12:30:05", local(static_cast<int>(y), 10, 1, 12, 30, 5)},
        {"10/01 12:30", local(static_cast<int>(y), 10, 1, 12, 30)},
        {"12/31/2020 1:05 PM", local(2020, 12, 31, 13, 5)},
        {"12/31/2020 1:05:09 PM", local(2020, 12, 31, 13, 5, 9)},
        {"12/31/2020", local(2020, 12, 31)},
        {"2020/12/31 13:05", local(2020, 12, 31, 13, 5)},
        {"2020/12/31 13:05:09", local(2020, 12, 31, 13, 5, 9)},
        {"Nov 6 1994 08:49:37", local(1994, 11, 6, 8, 49, 37)},
        {"Nov 6 1994", local(1994, 11, 6)},
        {"Nov 6,1994", local(1994, 11, 6)},
    };
    for (const LocalCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = eg_commonDate(c.text);
        ASSERT_TRUE(d.has_value());
        EXPECT_NEAR(d->secondsSince1970, c.expected.secondsSince1970, 1e-3);
    }
}

TEST_P(FeedDateTest, DayPeriodFormUsesTheDevicesLocale) {
    useZone(GetParam(), "zh_CN");
    auto d = lunvex::feeddate::eg_date_ymdaahms("2020/10/01 下午 12:30:30");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->secondsSince1970, local(2020, 10, 1, 12, 30, 30).secondsSince1970);
    EXPECT_EQ(eg_toDate("2020/10/01 下午 12:30:30"), d);
    EXPECT_EQ(lunvex::feeddate::eg_date_ymdaahms("2020/10/1 上午 9:05:30")->secondsSince1970,
              local(2020, 10, 1, 9, 5, 30).secondsSince1970);
    EXPECT_FALSE(lunvex::feeddate::eg_date_ymdaahms("2020/10/01 12:30:30").has_value());
}

TEST_P(FeedDateTest, RelativeFormsCountBackFromNow) {
    const std::vector<Case> cases = {
        {"3 hours ago", 3 * 3600.0}, {"3小时前", 3 * 3600.0},   {" 5分钟前 ", 300.0},
        {"5 minutes ago", 300.0},    {"10秒前", 10.0},          {"10 secondes ago", 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const double before = pf::Date::now().secondsSince1970;
        auto d = eg_toDate(c.text);
        const double after = pf::Date::now().secondsSince1970;
        ASSERT_TRUE(d.has_value());
        EXPECT_GE(d->secondsSince1970, before - c.expected - 1);
        EXPECT_LE(d->secondsSince1970, after - c.expected + 1);
    }
}

TEST_P(FeedDateTest, TextsItCannotReadGiveNothing) {
    for (const char* text : {"", "2020", "10 seconds ago", "2 days ago", "1時前", "hours ago", "今天", "not a date"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(eg_toDate(text).has_value());
    }
    for (const char* text : {"", "2 days ago", "not a date at all", "13/45/2020 99:99"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(eg_commonDate(text).has_value());
    }
}

TEST_P(FeedDateTest, UnknownDashedTextIsLoggedAndStillTried) {
    std::vector<std::string> lines;
    const auto token = pf::log::addSink([&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(eg_toDate("  ab-cd-ef ").has_value());
    pf::log::removeSink(token);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("INVALIDE DATE FORMAT:ab-cd-ef"), std::string::npos);
}

TEST_P(FeedDateTest, TextFormsAreUTC) {
    EXPECT_EQ(lunvex::feeddate::eg_dateFormat("2020-10-01 12:30:30 +0800"), "2020-10-01 04:30:30 +0000");
    EXPECT_EQ(lunvex::feeddate::eg_rfc8821String("Sun, 06 Nov 1994 08:49:37 GMT"), "1994-11-06 08:49:37 +0000");
    EXPECT_FALSE(lunvex::feeddate::eg_dateFormat("2020").has_value());
    EXPECT_FALSE(lunvex::feeddate::eg_rfc8821String("").has_value());

    const double before = std::floor(pf::Date::now().secondsSince1970);
    auto now = yw::YWdateFromRFC8821String(lunvex::feeddate::eg_date("ignored receiver"));
    ASSERT_TRUE(now.has_value());
    EXPECT_GE(now->secondsSince1970, before);
    EXPECT_LE(now->secondsSince1970, pf::Date::now().secondsSince1970 + 1);
}

TEST_P(FeedDateTest, InstalledReaderServesTheFeedRecords) {
    lunvex::feeddate::installFeedDateReader();
    auto d = lunvex::eg_commonDate("2020年10月01日 12:30");
    lunvex::setQXEFeedDateReader(nullptr);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->secondsSince1970, local(2020, 10, 1, 12, 30).secondsSince1970);
}

}  // namespace
