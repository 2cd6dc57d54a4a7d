// ctest-labels: unit
#include "app/feeds/parser/FeedInternetDate.h"

#include <gtest/gtest.h>

#include "app/feeds/parser/FeedDate.h"

using namespace lunvex;

// The direct reading must give what the tolerant reader gives, or step aside.
TEST(FeedInternetDate, AgreesWithTheTolerantReader) {
    const char* strict[] = {
        "Sat, 02 Jan 2021 10:00:00 GMT",   "Sat, 2 Jan 2021 10:00:00 GMT", "02 Jan 2021 10:00:00 +0000",
        "Tue, 29 Feb 2000 23:59:59 -0800", "Mon, 31 Dec 2029 00:00 +0530", "Thu, 01 Jan 1970 00:00:00 UT",
        "Tue, 10 Jun 2025 04:00:00 UTC",   "2021-03-04T05:06:07Z",         "2021-03-03T10:00:00+01:00",
        "1999-12-31T23:59:59-05:30",       "2024-02-29T12:00:00Z",
    };
    for (const char* s : strict) {
        SCOPED_TRACE(s);
        auto fast = strictInternetDate(s);
        ASSERT_TRUE(fast);
        auto slow = feeddate::eg_commonDate(s);
        ASSERT_TRUE(slow);
        EXPECT_EQ(fast->secondsSince1970, slow->secondsSince1970);
    }
    EXPECT_EQ(strictInternetDate("Sat, 02 Jan 2021 10:00:00 GMT")->secondsSince1970, 1609581600);
    EXPECT_EQ(strictInternetDate("2021-03-03T10:00:00+01:00")->secondsSince1970, 1614762000);
}

TEST(FeedInternetDate, OtherFormsGoToTheTolerantReader) {
    const char* loose[] = {
        "Fri, 02 Jan 2021 10:00:00 GMT",  // wrong weekday
        "Sat, 02 Jan 2021 10:00:00 XYZ",  // unknown zone names
        "Sat, 02 Jan 2021 10:00:00",      // no zone
        "2021-03-04 05:06:07",            // no zone
        "2021-02-30T00:00:00Z",           // no such day
        "2020年10月1日 12:30",           "3 hours ago", "",
    };
    for (const char* s : loose) {
        SCOPED_TRACE(s);
        EXPECT_FALSE(strictInternetDate(s));
    }
    // feedDate reads a date between line breaks, and the rest through the tolerant reader.
    EXPECT_EQ(feedDate("\n   Fri, 01 Jan 2021 09:00:00 GMT\n  ")->secondsSince1970, 1609491600);
    EXPECT_EQ(feedDate(" 2020-10-01 ").has_value(), feeddate::eg_commonDate("2020-10-01").has_value());
    EXPECT_EQ(feedDate("Sat, 02 Jan 2021 10:00:00 EST").has_value(),
              feeddate::eg_commonDate("Sat, 02 Jan 2021 10:00:00 EST").has_value());
}

// Every form feeds write that the direct reading covers, with its instant in UTC.
TEST(FeedInternetDate, DateTableGivesTheUTCInstant) {
    const std::pair<const char*, double> cases[] = {
        // RFC 822 with two-digit years
        {"Thu, 01 Jan 04 00:00:00 GMT", 1072915200},  // 2004-01-01
        {"Thu, 01 Jan 04 00:00 GMT", 1072915200},
        {"01 Jan 49 00:00 GMT", 2493072000},          // 2049
        {"Fri, 01 Jan 99 00:00:00 GMT", 915148800},   // 1999
        {"01 Jan 50 00:00 GMT", -631152000},          // 1950
        // RFC 822 zones and abbreviations (2021-01-02 10:00 local)
        {"Sat, 02 Jan 2021 10:00:00 UT", 1609581600},
        {"Sat, 02 Jan 2021 10:00:00 Z", 1609581600},
        {"Sat, 02 Jan 2021 10:00:00 EST", 1609581600 + 5 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 EDT", 1609581600 + 4 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 CST", 1609581600 + 6 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 CDT", 1609581600 + 5 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 MST", 1609581600 + 7 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 MDT", 1609581600 + 6 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 PST", 1609581600 + 8 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 PDT", 1609581600 + 7 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 MET", 1609581600 - 1 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 MEST", 1609581600 - 2 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 CET", 1609581600 - 1 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 CEST", 1609581600 - 2 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 BST", 1609581600 - 1 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 JST", 1609581600 - 9 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 est", 1609581600 + 5 * 3600},
        // military letters as RFC 822 defines them
        {"Sat, 02 Jan 2021 10:00:00 A", 1609581600 + 1 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 M", 1609581600 + 12 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 N", 1609581600 - 1 * 3600},
        {"Sat, 02 Jan 2021 10:00:00 Y", 1609581600 - 12 * 3600},
        // numeric zones
        {"Sat, 02 Jan 2021 10:00:00 +0530", 1609581600 - 5.5 * 3600},
        // W3C forms, date-only ones at midnight UTC
        {"2003", 1041379200},
        {"2003-12", 1070236800},
        {"2003-12-31", 1072828800},
        {"2003-12-31T10:14Z", 1072865640},
        {"2003-12-31T10:14:55Z", 1072865695},
        {"2003-12-31T10:14:55.25Z", 1072865695.25},
        {"2003-12-31T10:14:55-08:00", 1072865695 + 8 * 3600},
        // before 1582: proleptic Gregorian
        {"1000-01-01T00:00:00Z", -30610224000},
        {"1582-10-04T00:00:00Z", -12220243200},
        {"Wed, 01 Jan 1000 00:00:00 GMT", -30610224000},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        auto d = feedDate(text);
        ASSERT_TRUE(d);
        EXPECT_DOUBLE_EQ(d->secondsSince1970, expected);
    }
    for (const char* bad : {"2003-13", "2003-02-30", "20031", "Sat, 02 Jan 2021 10:00:00 J"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(strictInternetDate(bad));
    }
}
