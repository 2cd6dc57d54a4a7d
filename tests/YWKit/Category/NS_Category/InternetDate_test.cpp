// ctest-labels: unit asan
#include "YWKit/Category/NS_Category/NSDate+QXInternetDate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "foundation/date/Locale.h"
#include "foundation/date/TimeZone.h"

namespace {

// Every case runs with the process in Shanghai and in New York: texts that
// carry their zone must read the same instant in both.
class InternetDate : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        hadTZ_ = old != nullptr;
        if (old) oldTZ_ = old;
        setenv("TZ", GetParam(), 1);
        pf::TimeZone::resetSystemZone();
        savedLocale_ = pf::locale::defaultIdentifier();
        pf::locale::setDefaultIdentifier("en_US");
    }
    void TearDown() override {
        if (hadTZ_) {
            setenv("TZ", oldTZ_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        pf::TimeZone::resetSystemZone();
        pf::locale::setDefaultIdentifier(savedLocale_);
    }
    // Seconds east of GMT of the process zone at an instant.
    static long localOffset(double at) {
        time_t t = static_cast<time_t>(at);
        struct tm tm;
        localtime_r(&t, &tm);
        return tm.tm_gmtoff;
    }

private:
    bool hadTZ_ = false;
    std::string oldTZ_, savedLocale_;
};

constexpr double k2006 = 1136214245;  // 2006-01-02 15:04:05 UTC
constexpr double k1994 = 784111777;   // 1994-11-06 08:49:37 UTC

struct DateCase {
    const char* text;
    double seconds;
};

void expectDate(const std::optional<pf::Date>& got, double seconds, const std::string& text) {
    ASSERT_TRUE(got.has_value()) << text;
    EXPECT_NEAR(got->secondsSince1970, seconds, 1e-3) << text;
}

TEST_P(InternetDate, Rfc822) {
    const DateCase cases[] = {
        {"Mon, 02 Jan 2006 15:04:05 GMT", k2006},
        {"mon, 02 jan 2006 15:04:05 gmt", k2006},
        {"Mon,02 Jan 2006 15:04:05 GMT", k2006},
        {"Mon, 2 Jan 2006 15:04:05 UTC", k2006},
        {"Mon, 02 Jan 2006 15:04:05 +0800", k2006 - 8 * 3600},
        {"Mon, 02 Jan 2006 15:04:05 -0500", k2006 + 5 * 3600},
        {"Mon, 02 Jan 2006 15:04:05 EST", k2006 + 5 * 3600},
        {"Mon, 02 Jan 2006 15:04 GMT", k2006 - 5},
        {"Mon, 02 Jan 2006 15:04:05", k2006},
        {"02 Jan 2006 15:04:05 GMT", k2006},
        {"02 Jan 2006 15:04:05 +0530", k2006 - 5 * 3600 - 1800},
        {"02 Jan 2006 15:04", k2006 - 5},
    };
    for (const auto& c : cases) expectDate(yw::YWdateFromRFC822String(c.text), c.seconds, c.text);
    for (const char* bad : {"", "Mon, 02 Foo 2006 15:04:05 GMT", "2006-01-02T15:04:05Z", "02 Jan 2006",
                            "Mon, 02 Jan 2006 15:04:05 GMT trailing"}) {
        EXPECT_EQ(yw::YWdateFromRFC822String(bad), std::nullopt) << bad;
    }
}

TEST_P(InternetDate, Rfc3339) {
    const DateCase cases[] = {
        {"2006-01-02T15:04:05Z", k2006},
        {"2006-01-02t15:04:05z", k2006},
        {"2006-01-02T15:04:05+00:00", k2006},
        {"2006-01-02T15:04:05.123+08:00", k2006 - 8 * 3600 + 0.123},
        {"2006-01-02T15:04:05-05:00", k2006 + 5 * 3600},
        {"2006-01-02T15:04:05.5Z", k2006 + 0.5},
        {"2006-01-02T15:04:05", k2006},
    };
    for (const auto& c : cases) expectDate(yw::YWdateFromRFC3339String(c.text), c.seconds, c.text);
    for (const char* bad : {"", "2006-01-02T15:04+08:00", "2006-01-02", "Mon, 02 Jan 2006 15:04:05 GMT"}) {
        EXPECT_EQ(yw::YWdateFromRFC3339String(bad), std::nullopt) << bad;
    }
}

TEST_P(InternetDate, EitherFormWithHint) {
    for (std::int64_t hint : {1, 2}) {
        expectDate(yw::YWdateFromInternetDateTimeString("Mon, 02 Jan 2006 15:04:05 GMT", hint), k2006, "822");
        expectDate(yw::YWdateFromInternetDateTimeString("2006-01-02T15:04:05+08:00", hint), k2006 - 8 * 3600,
                   "3339");
    }
    EXPECT_EQ(yw::YWdateFromInternetDateTimeString("yesterday", 2), std::nullopt);
}

TEST_P(InternetDate, HttpDates) {
    expectDate(yw::dateFromRFC1123("Sun, 06 Nov 1994 08:49:37 GMT"), k1994, "1123");
    expectDate(yw::dateFromRFC1123("Sun, 06 Nov 1994 08:49:37 UTC"), k1994, "1123 UTC");
    expectDate(yw::dateFromRFC1123("Sunday, 06-Nov-94 08:49:37 GMT"), k1994, "850");
    // asctime carries no zone: local time of the process.
    const double local = k1994 - static_cast<double>(localOffset(k1994));
    expectDate(yw::dateFromRFC1123("Sun Nov  6 08:49:37 1994"), local, "asctime");
    // The device zone's own abbreviation is local time as well.
    tzset();
    const std::string own = std::string("Sun, 06 Nov 1994 08:49:37 ") + tzname[0];
    expectDate(yw::dateFromRFC1123(own), local, own);
    EXPECT_EQ(yw::dateFromRFC1123("Sun, 06 Nov 1994 08:49:37 XYZ"), std::nullopt);
    EXPECT_EQ(yw::dateFromRFC1123("Sun, 06 Nov 1994 08:49:37"), std::nullopt);
    EXPECT_EQ(yw::dateFromRFC1123(""), std::nullopt);

    EXPECT_EQ(yw::rfc1123String(pf::Date{k1994 + 0.9}), std::optional<std::string>("Sun, 06 Nov 1994 08:49:37 GMT"));
    EXPECT_EQ(yw::outRFC822(pf::Date{k2006}), "Mon, 2 Jan 2006 15:04:05 GMT");
    expectDate(yw::YWdateFromRFC822EString("Wed,09-Jun-2021 10:18:14 GMT"), 1623233894, "cookie");
    EXPECT_EQ(yw::YWdateFromRFC822EString("Wed 09 Jun 2021"), std::nullopt);
    expectDate(yw::YWdateFromRFC1123String("Sun, 06 Nov 1994 08:49:37 GMT"), k1994, "formatter 1123");
    expectDate(yw::YWdateFromRFC1123String("06 Nov 1994 08:49 GMT"), k1994 - 37, "formatter 1123 short");
}

TEST_P(InternetDate, StoredForms) {
    const double t = 1714530030;  // 2024-05-01 02:20:30 UTC
    EXPECT_EQ(yw::ywRFC8821String(pf::Date{t}), "2024-05-01 02:20:30 +0000");
    expectDate(yw::YWdateFromRFC8821String("2024-05-01 10:20:30 +0800"), t, "8821");
    EXPECT_EQ(yw::ywutcDBDateString(pf::Date{t + 0.25}), "2024-05-01 02:20:30.250 +0000");
    expectDate(yw::YWUTCDateFromDBDateString("2024-05-01 02:20:30.250 +0000"), t + 0.25, "db");
    EXPECT_EQ(yw::YWUTCDateFromDBDateString("2024-05-01"), std::nullopt);
}

TEST_P(InternetDate, DefaultDatesWithOffsets) {
    const double tenAtEight = 1714528800;  // 2024-05-01 10:00:00 +0800
    expectDate(yw::YWDefaultDateFromString("2024-05-01 10:00:00 +0800"), tenAtEight, "offset");
    expectDate(yw::YWDefaultDateFromString("2024-05-01 10:00:00.250 +0800"), tenAtEight + 0.25, "offset ms");
    expectDate(yw::YWDefaultDateFromString("2024-05-01 05:00:00 -0500"), tenAtEight + 8 * 3600, "minus");
    expectDate(yw::YWDefaultDateFromString("2024-05-01 10:00:00", 8), tenAtEight, "hours");
    const double wallUtc = tenAtEight + 8 * 3600;  // 10:00 as if UTC
    const double local = wallUtc - static_cast<double>(localOffset(wallUtc));
    expectDate(yw::YWDefaultDateFromString("2024-05-01 10:00:00.250"), local + 0.25, "system zone");
    expectDate(yw::YWDefaultDateFromString("2024-05-01 10:00:00", 30), local, "offset out of range");
    EXPECT_EQ(yw::YWDefaultDate(std::nullopt, "", "2024-05-01"), std::nullopt);
}

TEST_P(InternetDate, TimestampsOfAnyPrecision) {
    const std::int64_t s = 1700000000;
    for (std::int64_t v : {s, s * 1000, s * 1000000, s * 10000000}) {
        expectDate(yw::YWDateTimeFromMilliSeconds(v), static_cast<double>(s), std::to_string(v));
    }
    for (std::int64_t v : {std::int64_t{1000000000}, std::int64_t{0}, std::int64_t{-5}, std::int64_t{999999999}}) {
        EXPECT_EQ(yw::YWDateTimeFromMilliSeconds(v), std::nullopt) << v;
    }
    // Exactly 10^12 is taken as hundredths.
    expectDate(yw::YWDateTimeFromMilliSeconds(1000000000000), 1e10, "1e12");
    EXPECT_EQ(yw::YWDateTimeTOMilliSeconds(pf::Date{1700000000.1239}), 1700000000123);
    EXPECT_EQ(yw::ywnumberMilliSeconds(pf::Date{1.5}).integerValue(), 1500);
}

TEST_P(InternetDate, ZoneShifts) {
    const pf::Date d{k2006};
    const double off = static_cast<double>(localOffset(k2006));
    EXPECT_DOUBLE_EQ(yw::YWlocalDateFromGMTDate(d).secondsSince1970, k2006 + off);
    EXPECT_DOUBLE_EQ(yw::YWlocalDateToGMTDate(d).secondsSince1970, k2006 - off);
    const double now = pf::Date::now().secondsSince1970;
    EXPECT_NEAR(yw::YWGMTNow().secondsSince1970, now - static_cast<double>(localOffset(now)), 5);
    EXPECT_NEAR(yw::YWlocalToChinaDate().secondsSince1970, now - static_cast<double>(localOffset(now)) + 28800, 5);
    const std::string china = yw::YWlocalStringToChinaDate();
    EXPECT_NE(china.find("年"), std::string::npos);
    EXPECT_NE(yw::YWlocalFullStringToChinaDate(3).find(":00"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Zones, InternetDate, ::testing::Values("Asia/Shanghai", "America/New_York"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('/')); });

}  // namespace
