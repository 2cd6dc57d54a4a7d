// ctest-labels: unit
#include "YWKit/Category/NS_Category/NSDate+QXDisplay.h"

#include <gtest/gtest.h>

#include "DateZoneFixture.h"
#include "YWKit/Category/NS_Category/NSDate+QXCalendar.h"
#include "foundation/defaults/UserDefaults.h"

namespace {

class DateDisplay : public lunvex::test::DateZoneFixture {
protected:
    void SetUp() override { useZone("America/New_York", "en_US"); }
};

TEST_F(DateDisplay, FixedPatterns) {
    const pf::Date d = local(2024, 5, 1, 14, 20, 30);
    const std::pair<std::string, const char*> cases[] = {
        {yw::ywstring(d), "2024-05-01 14:20:30"},
        {yw::ywshowString(d), "2024-05-01 14:20:30"},
        {yw::ywshowYMDHMSString(d), "2024-05-01 14:20:30"},
        {yw::ywshowYMDHMString(d), "2024-05-01 14:20"},
        {yw::ywshowYMDString(d), "2024-05-01"},
        {yw::ywshowNoYearString(d), "05-01 14:20:30"},
        {yw::ywstringWithFormat(d, "yyyy/M/d"), "2024/5/1"},
        {yw::ywchartDateString(d), "May 1"},
        {yw::ywlocalWeekString(d), "Wed"},
        {yw::ywmediumDateString(d), "May 1, 2024"},
        {yw::ywlongDateString(d), "May 1, 2024"},
        {std::string(yw::YWtimestampAllFormatString()), "yyyy-MM-dd HH:mm:ss.SSS"},
        {std::string(yw::YWdbFormatString()), "yyyy-MM-dd HH:mm:ss"},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
    EXPECT_EQ(yw::ywstringWithDateStyle(d, 0, 0), "");
}

TEST_F(DateDisplay, ParsingWithPatterns) {
    const pf::Date d = local(2024, 5, 1, 14, 20, 30);
    EXPECT_EQ(yw::YWdateFromString("2024-05-01 14:20:30")->secondsSince1970, d.secondsSince1970);
    EXPECT_EQ(yw::YWshowDateFromString("2024-05-01 14:20:30")->secondsSince1970, d.secondsSince1970);
    EXPECT_EQ(yw::YWweatherDateFrom("05/01/2024 2:20 PM")->secondsSince1970, local(2024, 5, 1, 14, 20).secondsSince1970);
    EXPECT_EQ(yw::YWdateFromString("2024-05-01"), std::nullopt);
    EXPECT_EQ(yw::YWdateFromString("2024-13-01 10:00:00"), std::nullopt);
    auto setting = yw::YWdateFromSettingDateString(yw::ywsettingDateString(d));
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->secondsSince1970, d.secondsSince1970);
}

TEST_F(DateDisplay, ChineseRelativeText) {
    const pf::Date now = pf::Date::now();
    const std::pair<pf::Date, const char*> cases[] = {
        {yw::ywdateBySubtractingDays(now, 10), "1周前"},
        {yw::ywdateBySubtractingDays(now, 3), "3天前"},
        {now.addingSeconds(-2 * 3600 - 5), "2小时前"},
        {now.addingSeconds(-5 * 60 - 5), "5分钟前"},
        {now.addingSeconds(-20), "20秒前"},
        {yw::ywdateBySubtractingMonths(now, 2), "2个月前"},
        {yw::ywdateBySubtractingYears(now, 3), "3年前"},
        {now.addingSeconds(3600), "刚刚"},
    };
    for (const auto& [date, text] : cases) EXPECT_EQ(yw::ywdeteUIDes(date), text);
}

TEST_F(DateDisplay, DaysAgoTexts) {
    const pf::Date now = pf::Date::now();
    EXPECT_EQ(yw::ywstringDaysAgo(now), "Today");
    EXPECT_EQ(yw::ywstringDaysAgoAgainstMidnight(now.addingSeconds(-86400 - 60), false), "Yesterday");
    EXPECT_EQ(yw::ywstringDaysAgo(yw::ywdateBySubtractingDays(now, 3)), "3 days ago");
    EXPECT_EQ(yw::ywdaysAgo(yw::ywdateBySubtractingDays(now, 5)), 5);
    // The start of yesterday is at least one whole day back.
    EXPECT_EQ(yw::ywdaysAgoAgainstMidnight(yw::YWdateYesterday()), 1);
}

TEST_F(DateDisplay, ListTexts) {
    const pf::Date today = yw::YWdateWithToday();
    const pf::Date nineOFive = today.addingSeconds(9 * 3600 + 5 * 60);
    EXPECT_EQ(yw::YWstringForDisplayFromDate(nineOFive, true), "at 9:05 AM");
    EXPECT_EQ(yw::YWstringForDisplayFromDate(nineOFive), "9:05 AM");
    const pf::Date threeDaysAgo = yw::ywdateBySubtractingDays(today, 3);
    EXPECT_EQ(yw::YWstringForDisplayFromDate(threeDaysAgo, true), "on " + yw::ywstringWithFormat(threeDaysAgo, "EEEE"));
    const pf::Date longAgo = yw::ywdateBySubtractingYears(today, 2);
    EXPECT_EQ(yw::YWstringForDisplayFromDate(longAgo), yw::ywstringWithFormat(longAgo, "MMM d, yyyy"));
}

TEST_F(DateDisplay, ConversationListTimes) {
    const pf::Date now = pf::Date::now();
    auto ms = [](pf::Date d) { return static_cast<std::int64_t>(d.secondsSince1970 * 1000); };
    const pf::Date todayTen = yw::YWdateWithToday().addingSeconds(10 * 3600);
    EXPECT_EQ(yw::YWDateDisplaySessionString(ms(todayTen)), "上午 10:00");
    EXPECT_EQ(yw::YWDateDisplaySessionString(ms(todayTen.addingSeconds(5 * 3600))), "下午 03:00");
    const pf::Date yesterday = yw::ywdateBySubtractingDays(todayTen, 1);
    if (yw::ywyear(yesterday) == yw::ywyear(now)) {
        EXPECT_EQ(yw::YWDateDisplaySessionString(ms(yesterday)), "昨天");
        EXPECT_EQ(yw::YWDateDisplayRSessionString(ms(yesterday)), "昨天 上午10:00");
    }
    const pf::Date monthAgo = yw::ywdateBySubtractingMonths(todayTen, 1);
    const char* monthPattern = yw::ywyear(monthAgo) == yw::ywyear(now) ? "MM-dd hh:mm" : "yyyy-MM-dd hh:mm";
    EXPECT_EQ(yw::YWDateDisplaySessionString(ms(monthAgo)), yw::ywstringWithFormat(monthAgo, monthPattern));
    const pf::Date lastYear = yw::ywdateBySubtractingYears(todayTen, 1);
    EXPECT_EQ(yw::YWDateDisplaySessionString(ms(lastYear)), yw::ywstringWithFormat(lastYear, "yyyy-MM-dd hh:mm"));
    const pf::Date threeDays = yw::ywdateBySubtractingDays(todayTen, 3);
    if (yw::ywyear(threeDays) == yw::ywyear(now)) {
        static const char* const names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
        const std::string name = names[yw::ywweekday(threeDays) - 1];
        EXPECT_EQ(yw::YWDateDisplaySessionString(ms(threeDays)), name);
        EXPECT_EQ(yw::YWDateDisplayRSessionString(ms(threeDays)), name + " 上午10:00");
    }
}

TEST_F(DateDisplay, IntervalsAndLocale) {
    const pf::Date a = local(2024, 5, 1, 10), b = local(2024, 5, 3, 9, 30);
    EXPECT_EQ(yw::ywhoursAfterDate(b, a), 47);
    EXPECT_EQ(yw::ywdaysAfterDate(b, a), 1);
    EXPECT_EQ(yw::ywminutesBeforeDate(a, b), 47 * 60 + 30);
    EXPECT_EQ(yw::ywdaysBeforeDate(b, a), -1);
    EXPECT_EQ(yw::ywdistanceInDaysToDate(a, b), 1);

    auto defaults = pf::UserDefaults::standard();
    defaults->removeObjectForKey("AppleLanguages");
    EXPECT_EQ(yw::YWCurrentLocale(), "en_US");
    defaults->setObject(pf::Value(pf::Array{pf::Value("zh-Hans-CN"), pf::Value("en")}), "AppleLanguages");
    EXPECT_EQ(yw::YWCurrentLocale(), "zh_Hans_CN");
    defaults->removeObjectForKey("AppleLanguages");
}

}  // namespace
