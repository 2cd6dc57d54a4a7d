// ctest-labels: unit
#include "YWKit/Category/NS_Category/NSDate+QXCalendar.h"

#include <gtest/gtest.h>

#include "DateZoneFixture.h"

namespace {

class DateCalendar : public lunvex::test::DateZoneFixture {
protected:
    void SetUp() override { useZone("Asia/Shanghai", "en_US"); }
};

TEST_F(DateCalendar, Fields) {
    const pf::Date d = local(2024, 5, 1, 14, 20, 30);  // a Wednesday
    EXPECT_EQ(yw::ywyear(d), 2024);
    EXPECT_EQ(yw::ywmonth(d), 5);
    EXPECT_EQ(yw::ywday(d), 1);
    EXPECT_EQ(yw::ywhour(d), 14);
    EXPECT_EQ(yw::ywminute(d), 20);
    EXPECT_EQ(yw::ywseconds(d), 30);
    EXPECT_EQ(yw::ywweekday(d), 4);
    EXPECT_EQ(yw::ywweekdayNumber(d), 3);
    EXPECT_EQ(yw::ywweekdayNumber(local(2024, 5, 5)), 7);
    EXPECT_EQ(yw::ywnthWeekday(d), 1);
    EXPECT_EQ(yw::ywweekOfMonth(d), 1);
    EXPECT_EQ(yw::ywweekOfMonth(local(2024, 9, 1)), 1);
    EXPECT_EQ(yw::ywgetFormatYearMonthDay(d), "20240501");
    EXPECT_EQ(yw::ywnumberDate(d), 20240501u);
    EXPECT_EQ(yw::ywnumberMonth(d), 202405u);
    EXPECT_EQ(yw::ywgetWeekOfYear(local(2024, 1, 3)), 1);
    EXPECT_EQ(yw::ywgetWeekOfYear(local(2024, 1, 10)), 2);
    // May 2024 touches five weeks (Sunday-first).
    EXPECT_EQ(yw::ywgetWeekNumOfMonth(d), 5);
    pf::DateComponents off = yw::ywcomponentsWithOffsetFromDate(d, local(2024, 4, 30, 13, 20, 30));
    EXPECT_EQ(*off.day, 1);
    EXPECT_EQ(*off.hour, 1);
}

TEST_F(DateCalendar, Comparisons) {
    const pf::Date now = pf::Date::now();
    EXPECT_TRUE(yw::ywisToday(now));
    EXPECT_TRUE(yw::ywisTomorrow(yw::YWdateTomorrow()));
    EXPECT_TRUE(yw::ywisYesterday(yw::YWdateYesterday()));
    EXPECT_TRUE(yw::ywisNextYear(yw::ywdateByAddingYears(now, 1)));
    EXPECT_TRUE(yw::ywisLastYear(yw::ywdateBySubtractingYears(now, 1)));
    EXPECT_FALSE(yw::ywisNextYear(now));
    EXPECT_TRUE(yw::ywisThisMonth(now));
    EXPECT_TRUE(yw::ywisNextMonth(yw::ywdateByAddingMonths(now, 1)));
    EXPECT_TRUE(yw::ywexpirationDay(now.addingSeconds(-7200), 3600));
    EXPECT_FALSE(yw::ywexpirationDay(now.addingSeconds(-1800), 3600));
    EXPECT_TRUE(yw::ywisInPast(now.addingSeconds(-1)));
    EXPECT_TRUE(yw::ywisInFuture(now.addingSeconds(60)));

    const pf::Date a = local(2023, 5, 10), b = local(2024, 5, 8);
    ASSERT_EQ(yw::ywweekOfYear(a), yw::ywweekOfYear(b));
    EXPECT_FALSE(yw::ywisSameWeekAsDate(a, b));
    EXPECT_TRUE(yw::ywisSameWeekAsDate(a, local(2023, 5, 13, 23)));
    EXPECT_TRUE(yw::ywisTypicallyWeekend(local(2024, 5, 4)));
    EXPECT_TRUE(yw::ywisTypicallyWorkday(local(2024, 5, 6)));
    EXPECT_TRUE(yw::ywisEqualToDateIgnoringTime(local(2024, 5, 1, 1), local(2024, 5, 1, 23)));
    EXPECT_FALSE(yw::ywisEqualToDateTime(local(2024, 5, 1, 23), local(2024, 5, 2, 1)));
}

TEST_F(DateCalendar, Shifts) {
    const pf::Date jan31 = local(2024, 1, 31, 10, 15, 40);
    struct Case {
        const char* name;
        pf::Date got, expected;
    } cases[] = {
        {"carry month", yw::ywaddTimeIntervalOfMonth(jan31, 1), local(2024, 3, 2, 10, 15)},
        {"calendar month", yw::ywdateByAddingMonths(jan31, 1), local(2024, 2, 29, 10, 15, 40)},
        {"december carry", yw::ywaddMonths(local(2024, 12, 5, 9), 1), local(2025, 1, 5)},
        {"years at start of day", yw::ywaddYears(local(2024, 5, 1, 14), 2), local(2026, 5, 1)},
        {"interval of year", yw::ywaddTimeIntervalOfYear(jan31, 1), local(2025, 1, 31, 10, 15)},
        {"days", yw::ywdateByAddingDays(jan31, 1), local(2024, 2, 1, 10, 15, 40)},
        {"subtract days", yw::ywdateBySubtractingDays(jan31, 31), local(2023, 12, 31, 10, 15, 40)},
        {"hours", yw::ywdateByAddingHours(jan31, 14), local(2024, 2, 1, 0, 15, 40)},
        {"gregorian days", yw::ywaddDays(jan31, -1), local(2024, 1, 30, 10, 15, 40)},
        {"zero days", yw::ywaddTimeIntervalOfDay(jan31, 0), jan31},
        {"before of day", yw::ywbeforeOfDay(jan31), local(2024, 1, 30, 10, 15, 40)},
        {"day set off", yw::ywdaySetOffAt(jan31, 2), local(2024, 2, 2, 10, 15, 40)},
        {"start of day", yw::ywdateAtStartOfDay(jan31), local(2024, 1, 31)},
        {"end of day", yw::ywdateAtEndOfDay(jan31), local(2024, 1, 31, 23, 59, 59)},
        {"beginning of day", yw::ywbeginningOfDay(jan31), local(2024, 1, 31)},
        {"midnight", yw::ywmidnight(jan31), local(2024, 1, 31)},
        {"beginning of week", yw::ywbeginningOfWeek(local(2024, 5, 1, 8)), local(2024, 4, 28)},
        {"end of week", yw::ywendOfWeek(local(2024, 5, 1, 8)), local(2024, 5, 4, 8)},
        {"beginning of month", yw::ywbeginningOfMonth(local(2024, 2, 15, 10)), local(2024, 2, 1, 10)},
        {"end of month", yw::ywendOfMonth(local(2024, 2, 15, 10)), local(2024, 2, 29, 10)},
        {"from number", yw::YWdateFromNumber(20240501), local(2024, 5, 1)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got.secondsSince1970, c.expected.secondsSince1970) << c.name;
}

TEST_F(DateCalendar, DayNumbersAndRanges) {
    const pf::Date d = local(2024, 5, 1, 12);
    EXPECT_EQ(yw::YWgetYearRangeWithDate(d), (yw::_YWDayRange{20240000, 20241231}));
    EXPECT_EQ(yw::YWgetMonthRangeWithDate(d), (yw::_YWDayRange{20240500, 20240531}));
    EXPECT_EQ(yw::YWgetWeekRangeWithDate(d), (yw::_YWDayRange{20240428, 20240504}));
    EXPECT_EQ(yw::YWgetWeekRangeStringWithDate(d), "04 - 05");
    EXPECT_EQ(yw::ywdayString(d), "1");
    EXPECT_EQ(yw::ywmonthString(d), "May");
    EXPECT_EQ(yw::YWgetYearStringWithDate(d), "2024");
    EXPECT_EQ(yw::YWgetMonthStringWithDate(d), "May 2024");
    EXPECT_EQ(yw::YWgetDayStringWithNumber(20240501), "May 1, 2024");

    const std::tuple<int, int, int> days[] = {{2, 1900, 28}, {2, 2000, 29}, {2, 2023, 28}, {2, 2024, 29},
                                              {4, 2024, 30}, {13, 2024, 31}, {0, 2024, 31}, {12, 2024, 31}};
    for (const auto& [m, y, n] : days) EXPECT_EQ(yw::YWgetDayCountOfaMonth(m, y), n) << m << "/" << y;
    EXPECT_TRUE(yw::YWisLeapYear(2000));
    EXPECT_FALSE(yw::YWisLeapYear(1900));

    EXPECT_EQ(yw::YWDateFromYear(2024, 5, 0, 0, 0)->secondsSince1970, local(2024, 5, 1).secondsSince1970);
    EXPECT_EQ(yw::YWDateFromYear(2024, 5, 3)->secondsSince1970, local(2024, 5, 3).secondsSince1970);
}

TEST_F(DateCalendar, CalendarConversion) {
    std::int64_t y = -1, m = -1, d = -1;
    auto date = yw::YWDateFromCalendarIdentifier("gregorian", 2023, 3, 22, "chinese", &y, &m, &d);
    ASSERT_TRUE(date);
    EXPECT_EQ(m, 2);  // the leap second month
    EXPECT_EQ(d, 1);
    EXPECT_EQ(date->secondsSince1970, local(2023, 3, 22).secondsSince1970);

    auto back = yw::YWDateFromCalendarIdentifier("gregorian", 2024, 12, 1, "gregorian", &y, &m, &d);
    ASSERT_TRUE(back);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 1);

    EXPECT_EQ(yw::YWDateFromCalendarIdentifier("nonsense", 2024, 1, 1, "gregorian", &y, &m, &d), std::nullopt);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(d, 0);
}

}  // namespace
