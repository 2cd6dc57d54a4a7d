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
        "Sat, 02 Jan 21 10:00:00 GMT",    // two-digit year
        "Sat, 02 Jan 2021 10:00:00 EST",  // zone names other than GMT and UTC
        "Sat, 02 Jan 2021 10:00:00",      // no zone
        "2021-03-04T05:06:07.123Z",       // fractions
        "2021-03-04 05:06:07",            // no T, no zone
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
