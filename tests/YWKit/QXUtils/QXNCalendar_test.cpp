// ctest-labels: unit
#include "YWKit/QXUtils/QXNCalendar.h"

#include <gtest/gtest.h>

#include "foundation/date/Calendar.h"

namespace {

using yw::QXNCalendar;

struct LunarCase {
    int y, m, d;
    const char* full;
    const char* nong;
    bool leap;
};

TEST(QXNCalendar, KnownDatesReadAsThePublishedCalendar) {
    const LunarCase cases[] = {
        {2023, 1, 22, "兔年正月初一日", "正月初一", false},
        {2023, 1, 21, "虎年腊月三十日", "腊月三十", false},
        {2023, 2, 20, "兔年二月初一日", "二月初一", false},
        {2023, 3, 22, "兔年闰二月初一日", "闰二月初一", true},
        {2023, 4, 20, "兔年三月初一日", "三月初一", false},
        {2024, 2, 10, "龙年正月初一日", "正月初一", false},
        {2020, 5, 23, "鼠年闰四月初一日", "闰四月初一", true},
        {2020, 6, 21, "鼠年五月初一日", "五月初一", false},
        {1901, 2, 19, "牛年正月初一日", "正月初一", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        QXNCalendar cal(c.y, static_cast<std::uint8_t>(c.m), static_cast<std::uint8_t>(c.d));
        EXPECT_EQ(cal.fullNLString(), c.full);
        EXPECT_EQ(QXNCalendar::FullLeapForYear(c.y, c.m, c.d), c.full);
        EXPECT_EQ(QXNCalendar::nongForYear(c.y, c.m, c.d), c.nong);
        EXPECT_EQ(cal.isLeapMonth(), c.leap);
    }
}

TEST(QXNCalendar, FieldsAndPackedResult) {
    QXNCalendar cal(2023, 1, 21);
    EXPECT_EQ(cal.mYLYear, 2023);
    EXPECT_EQ(cal.mNLYear, 2022);
    EXPECT_EQ(cal.mNLMonth, 12);
    EXPECT_EQ(cal.mNLDay, 30);
    EXPECT_EQ(cal.mNLYearStr, "虎年");
    EXPECT_EQ(cal.mNLMonthStr, "腊月");
    EXPECT_EQ(cal.mNLDayStr, "三十日");
    // Fields set afterwards are taken as they are.
    cal.mNLDayStr = "廿九日";
    EXPECT_EQ(cal.fullNLString(), "虎年腊月廿九日");

    std::uint32_t packed = 0;
    int year = 0;
    // The regular second month of 2023 shares its number with the leap month.
    EXPECT_EQ(yw::LunarCalendar(2023, 2, 20, &packed, &year), 1);
    EXPECT_EQ(packed & 0x3F, 1u);
    EXPECT_EQ((packed >> 6) & 0xF, 2u);
    EXPECT_EQ(year, 2023);
    packed = 0;
    EXPECT_EQ(yw::LunarCalendar(2023, 4, 20, &packed, &year), 0);
    EXPECT_EQ((packed >> 6) & 0xF, 3u);
}

TEST(QXNCalendar, TableEntriesAndZodiac) {
    EXPECT_EQ(yw::LunarCalendarTable[0], 0x4AE53u);
    EXPECT_EQ(yw::LunarCalendarTable[2023 - 1901], 0x24DAB6u);
    EXPECT_EQ(yw::LunarCalendarTable[198], 0x2D92B5u);
    int leapYears = 0;
    for (std::uint32_t e : yw::LunarCalendarTable) leapYears += ((e >> 20) & 0xF) != 0;
    EXPECT_EQ(leapYears, 73);

    EXPECT_EQ(yw::qxZodiacFromNLYear(2020), 0u);
    EXPECT_STREQ(yw::qxZodiacStringAtIndex(0), "鼠");
    EXPECT_STREQ(yw::qxZodiacStringAtIndex(11), "猪");
    EXPECT_EQ(yw::qxZodiacStringAtIndex(12), nullptr);
}

TEST(QXNCalendar, DatesOutsideTheTableAreRefused) {
    std::uint32_t packed = 0;
    int year = 0;
    EXPECT_EQ(yw::LunarCalendar(1901, 2, 18, &packed, &year), -1);
    EXPECT_EQ(yw::LunarCalendar(1900, 6, 1, &packed, &year), -1);
    EXPECT_EQ(yw::LunarCalendar(2100, 1, 1, &packed, &year), -1);
    EXPECT_EQ(yw::LunarCalendar(2023, 2, 30, &packed, &year), -1);
    EXPECT_EQ(packed, 0u);
    QXNCalendar cal(1901, 1, 1);
    EXPECT_FALSE(cal.isValid());
    EXPECT_EQ(cal.fullNLString(), "");
    EXPECT_EQ(QXNCalendar::nongForYear(2100, 1, 1), "");
}

TEST(QXNCalendar, PreviousMonthLeapTest) {
    // 22 Feb 2023 → 22 Jan 2023 is month 1, 2023's leap follows month 2.
    EXPECT_FALSE(QXNCalendar::isYueAtPreMonth(2023, 2, 22));
    // 20 Mar 2023 → 20 Feb 2023 is the first day of the regular month 2.
    EXPECT_TRUE(QXNCalendar::isYueAtPreMonth(2023, 3, 20));
    // January goes to December of the year before.
    EXPECT_FALSE(QXNCalendar::isYueAtPreMonth(2024, 1, 15));
}

// The table algorithm against ICU's astronomical Chinese calendar, day by day.
TEST(QXNCalendar, AgreesWithIcuChineseCalendarOverTheWholeTable) {
    pf::Calendar greg = pf::Calendar::gregorian();
    greg.setTimeZone(pf::TimeZone::gmt());
    auto chinese = pf::Calendar::withIdentifier("chinese");
    ASSERT_TRUE(chinese);
    chinese->setTimeZone(pf::TimeZone::gmt());
    pf::DateComponents start;
    start.year = 1901;
    start.month = 2;
    start.day = 19;
    start.hour = 12;
    pf::Date d = *greg.dateFromComponents(start);
    int mismatches = 0, days = 0;
    for (;; d = d.addingSeconds(86400), ++days) {
        pf::DateComponents g = greg.components(pf::Calendar::Year | pf::Calendar::Month | pf::Calendar::Day, d);
        if (*g.year > 2099) break;
        pf::DateComponents c = chinese->components(pf::Calendar::Month | pf::Calendar::Day, d);
        QXNCalendar cal(static_cast<int>(*g.year), static_cast<std::uint8_t>(*g.month), static_cast<std::uint8_t>(*g.day));
        if (cal.mNLMonth != *c.month || cal.mNLDay != *c.day || cal.isLeapMonth() != *c.leapMonth) {
            if (++mismatches < 5) ADD_FAILURE() << *g.year << "-" << *g.month << "-" << *g.day;
        }
    }
    EXPECT_GT(days, 72000);
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
