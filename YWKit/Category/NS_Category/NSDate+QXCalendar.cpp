#include "YWKit/Category/NS_Category/NSDate+QXCalendar.h"

#include <cmath>
#include <cstdio>

#include "foundation/date/DateFormatter.h"

namespace yw {

namespace {

using pf::Calendar;
constexpr unsigned kFieldSet = Calendar::Year | Calendar::Month | Calendar::Day | Calendar::Hour | Calendar::Minute |
                               Calendar::Second | Calendar::Weekday | Calendar::WeekdayOrdinal |
                               Calendar::WeekOfYear;
constexpr double kWeek = 604800;

pf::DateComponents fields(pf::Date d) { return YWcurrentCalendar().components(kFieldSet, d); }
std::int64_t kitField(Calendar::Unit u, pf::Date d) { return YWcurrentCalendar().component(u, d); }

pf::Date addCurrent(Calendar::Unit u, std::int64_t n, pf::Date d) {
    return Calendar::current().dateByAddingUnit(u, n, d);
}
pf::Date addGregorian(Calendar::Unit u, std::int64_t n, pf::Date d) {
    return Calendar::gregorian().dateByAddingUnit(u, n, d);
}

std::string formatWith(const char* pattern, pf::Date d) {
    pf::DateFormatter f;
    f.setPattern(pattern);
    return f.format(d);
}

// Rebuilt from the listed fields (Gregorian); the others take their least values.
pf::Date rebuild(std::int64_t year, std::int64_t month, std::int64_t day, std::optional<std::int64_t> hour,
                 std::optional<std::int64_t> minute, pf::Date fallback) {
    pf::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    return Calendar::gregorian().dateFromComponents(c).value_or(fallback);
}

std::pair<std::int64_t, std::int64_t> carryMonth(std::int64_t year, std::int64_t month, std::int64_t n) {
    std::int64_t m = month + n;
    if (m <= 12) return {year, m};
    return {year + 1, m - 12};
}

std::uint64_t dayNumber(pf::Date d, const Calendar& cal) {
    pf::DateComponents c = cal.components(Calendar::Year | Calendar::Month | Calendar::Day, d);
    return static_cast<std::uint64_t>(*c.year * 10000 + *c.month * 100 + *c.day);
}

}  // namespace

pf::Calendar YWcurrentCalendar() { return Calendar::current(); }

std::int64_t ywyear(pf::Date d) { return kitField(Calendar::Year, d); }
std::int64_t ywmonth(pf::Date d) { return kitField(Calendar::Month, d); }
std::int64_t ywday(pf::Date d) { return kitField(Calendar::Day, d); }
std::int64_t ywhour(pf::Date d) { return kitField(Calendar::Hour, d); }
std::int64_t ywminute(pf::Date d) { return kitField(Calendar::Minute, d); }
std::int64_t ywseconds(pf::Date d) { return kitField(Calendar::Second, d); }
std::int64_t ywweek(pf::Date d) { return kitField(Calendar::WeekOfYear, d); }
std::int64_t ywweekOfYear(pf::Date d) { return kitField(Calendar::WeekOfYear, d); }
std::int64_t ywweekOfMonth(pf::Date d) { return kitField(Calendar::WeekOfMonth, d); }
std::int64_t ywweekday(pf::Date d) { return kitField(Calendar::Weekday, d); }
std::int64_t ywnthWeekday(pf::Date d) { return kitField(Calendar::WeekdayOrdinal, d); }

std::int64_t ywnearestHour(pf::Date) { return ywhour(pf::Date::now().addingSeconds(1800)); }

std::int64_t ywweekdayNumber(pf::Date d) {
    std::int64_t w = Calendar::current().component(Calendar::Weekday, d);
    return w == 1 ? 7 : w - 1;
}

std::string ywgetFormatYearMonthDay(pf::Date d) {
    pf::DateComponents c = fields(d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lu%02lu%02lu", static_cast<unsigned long>(*c.year),
                  static_cast<unsigned long>(*c.month), static_cast<unsigned long>(*c.day));
    return buf;
}

std::int64_t ywgetWeekOfYear(pf::Date d) {
    const std::int64_t y = ywyear(d);
    const pf::Date e = ywendOfWeek(d);
    std::int64_t k = 1;
    while (k < 60 && ywyear(ywdateAfterDay(e, -7 * k)) == y) ++k;
    return k;
}

std::int64_t ywgetWeekNumOfMonth(pf::Date d) {
    return ywgetWeekOfYear(ywendOfMonth(d)) - ywgetWeekOfYear(ywbeginningOfMonth(d)) + 1;
}

std::uint32_t ywnumberMonth(pf::Date d) {
    pf::DateComponents c = fields(d);
    return static_cast<std::uint32_t>(*c.year * 100 + *c.month);
}

std::uint64_t ywnumberDate(pf::Date d) { return dayNumber(d, YWcurrentCalendar()); }

pf::DateComponents ywcomponentsWithOffsetFromDate(pf::Date d, pf::Date from) {
    return YWcurrentCalendar().difference(kFieldSet, from, d);
}

bool ywisEqualToDateIgnoringTime(pf::Date d, pf::Date other) {
    pf::DateComponents a = fields(d), b = fields(other);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool ywisEqualToDateTime(pf::Date d, pf::Date other) {
    Calendar cal = Calendar::current();
    return dayNumber(d, cal) == dayNumber(other, cal);
}

bool ywisToday(pf::Date d) { return ywisEqualToDateIgnoringTime(d, pf::Date::now()); }
bool ywisTomorrow(pf::Date d) { return ywisEqualToDateIgnoringTime(d, YWdateTomorrow()); }
bool ywisYesterday(pf::Date d) { return ywisEqualToDateIgnoringTime(d, YWdateYesterday()); }

bool ywisSameWeekAsDate(pf::Date d, pf::Date other) {
    if (ywweekOfYear(d) != ywweekOfYear(other)) return false;
    return std::fabs(d.secondsSince1970 - other.secondsSince1970) < kWeek;
}

bool ywisThisWeek(pf::Date d) { return ywisSameWeekAsDate(d, pf::Date::now()); }
bool ywisNextWeek(pf::Date d) { return ywisSameWeekAsDate(d, pf::Date::now().addingSeconds(kWeek)); }
bool ywisLastWeek(pf::Date d) { return ywisSameWeekAsDate(d, pf::Date::now().addingSeconds(-kWeek)); }

bool ywisSameMonthAsDate(pf::Date d, pf::Date other) {
    pf::DateComponents a = fields(d), b = fields(other);
    return a.year == b.year && a.month == b.month;
}

bool ywisThisMonth(pf::Date d) { return ywisSameMonthAsDate(d, pf::Date::now()); }
bool ywisNextMonth(pf::Date d) { return ywisSameMonthAsDate(d, ywdateByAddingMonths(pf::Date::now(), 1)); }
bool ywisLastMonth(pf::Date d) { return ywisSameMonthAsDate(d, ywdateBySubtractingMonths(pf::Date::now(), 1)); }

bool ywisSameYearAsDate(pf::Date d, pf::Date other) { return ywyear(d) == ywyear(other); }
bool ywisThisYear(pf::Date d) { return ywisSameYearAsDate(d, pf::Date::now()); }
bool ywisNextYear(pf::Date d) { return ywyear(d) == ywyear(pf::Date::now()) + 1; }
bool ywisLastYear(pf::Date d) { return ywyear(d) == ywyear(pf::Date::now()) - 1; }

bool ywisEarlierThanDate(pf::Date d, pf::Date other) { return d < other; }
bool ywisLaterThanDate(pf::Date d, pf::Date other) { return d > other; }
bool ywisInPast(pf::Date d) { return d < pf::Date::now(); }
bool ywisInFuture(pf::Date d) { return d > pf::Date::now(); }

bool ywisTypicallyWeekend(pf::Date d) {
    std::int64_t w = ywweekday(d);
    return w == 1 || w == 7;
}
bool ywisTypicallyWorkday(pf::Date d) { return !ywisTypicallyWeekend(d); }

bool ywexpirationDate(pf::Date d, pf::Date other) { return !(d > other); }
bool ywexpirationDay(pf::Date d, double seconds) { return ywexpirationDate(d, pf::Date::now().addingSeconds(-seconds)); }

pf::Date ywdateByAddingYears(pf::Date d, std::int64_t n) { return addCurrent(Calendar::Year, n, d); }
pf::Date ywdateByAddingMonths(pf::Date d, std::int64_t n) { return addCurrent(Calendar::Month, n, d); }
pf::Date ywdateByAddingDays(pf::Date d, std::int64_t n) { return addCurrent(Calendar::Day, n, d); }
pf::Date ywdateBySubtractingYears(pf::Date d, std::int64_t n) { return ywdateByAddingYears(d, -n); }
pf::Date ywdateBySubtractingMonths(pf::Date d, std::int64_t n) { return ywdateByAddingMonths(d, -n); }
pf::Date ywdateBySubtractingDays(pf::Date d, std::int64_t n) { return ywdateByAddingDays(d, -n); }
pf::Date ywdateByAddingHours(pf::Date d, std::int64_t n) { return d.addingSeconds(static_cast<double>(n) * 3600); }
pf::Date ywdateByAddingMinutes(pf::Date d, std::int64_t n) { return d.addingSeconds(static_cast<double>(n) * 60); }
pf::Date ywdateBySubtractingHours(pf::Date d, std::int64_t n) { return ywdateByAddingHours(d, -n); }
pf::Date ywdateBySubtractingMinutes(pf::Date d, std::int64_t n) { return ywdateByAddingMinutes(d, -n); }
pf::Date ywdateAfterDay(pf::Date d, std::int64_t n) { return addCurrent(Calendar::Day, n, d); }
pf::Date ywdateafterMonth(pf::Date d, std::int64_t n) { return addCurrent(Calendar::Month, n, d); }
pf::Date ywaddDays(pf::Date d, std::int64_t n) { return addGregorian(Calendar::Day, n, d); }
pf::Date ywaddTimeIntervalOfDay(pf::Date d, std::int64_t n) { return n == 0 ? d : addGregorian(Calendar::Day, n, d); }
pf::Date ywaddTimeIntervalOfHour(pf::Date d, std::int64_t n) { return addGregorian(Calendar::Hour, n, d); }
pf::Date ywaddTimeIntervalOfMinute(pf::Date d, std::int64_t n) { return addGregorian(Calendar::Minute, n, d); }
pf::Date ywaddTimeIntervalOfSecondes(pf::Date d, double seconds) { return d.addingSeconds(seconds); }

pf::Date ywaddTimeIntervalOfYear(pf::Date d, std::int64_t n) {
    pf::DateComponents c = Calendar::gregorian().components(kFieldSet, d);
    return rebuild(*c.year + n, *c.month, *c.day, c.hour, c.minute, d);
}

pf::Date ywaddTimeIntervalOfMonth(pf::Date d, std::int64_t n) {
    pf::DateComponents c = Calendar::gregorian().components(kFieldSet, d);
    auto [year, month] = carryMonth(*c.year, *c.month, n);
    return rebuild(year, month, *c.day, c.hour, c.minute, d);
}

pf::Date ywaddYears(pf::Date d, std::int64_t n) {
    pf::DateComponents c = Calendar::gregorian().components(kFieldSet, d);
    return rebuild(*c.year + n, *c.month, *c.day, std::nullopt, std::nullopt, d);
}

pf::Date ywaddMonths(pf::Date d, std::int64_t n) {
    pf::DateComponents c = Calendar::gregorian().components(kFieldSet, d);
    auto [year, month] = carryMonth(*c.year, *c.month, n);
    return rebuild(year, month, *c.day, std::nullopt, std::nullopt, d);
}

pf::Date ywbeforeOfDay(pf::Date d) { return d.addingSeconds(-86400); }
pf::Date ywdaySetOffAt(pf::Date d, std::int64_t n) { return d.addingSeconds(static_cast<double>(n) * 86400); }
pf::Date YWdateWithDaysFromNow(std::int64_t n) { return ywdateByAddingDays(pf::Date::now(), n); }
pf::Date YWdateWithDaysBeforeNow(std::int64_t n) { return ywdateBySubtractingDays(pf::Date::now(), n); }
pf::Date YWdateTomorrow() { return YWdateWithDaysFromNow(1); }
pf::Date YWdateYesterday() { return YWdateWithDaysBeforeNow(1); }
pf::Date YWdateWithHoursFromNow(std::int64_t n) { return ywdateByAddingHours(pf::Date::now(), n); }
pf::Date YWdateWithHoursBeforeNow(std::int64_t n) { return ywdateBySubtractingHours(pf::Date::now(), n); }
pf::Date YWdateWithMinutesFromNow(std::int64_t n) { return ywdateByAddingMinutes(pf::Date::now(), n); }
pf::Date YWdateWithMinutesBeforeNow(std::int64_t n) { return ywdateBySubtractingMinutes(pf::Date::now(), n); }

pf::Date ywbeginningOfDay(pf::Date d) { return Calendar::current().startOfDay(d); }

pf::Date ywdateAtStartOfDay(pf::Date d) {
    Calendar cal = YWcurrentCalendar();
    pf::DateComponents c = cal.components(Calendar::Era | Calendar::Year | Calendar::Month | Calendar::Day, d);
    return cal.dateFromComponents(c).value_or(d);
}

pf::Date ywdateAtEndOfDay(pf::Date d) {
    Calendar cal = YWcurrentCalendar();
    pf::DateComponents c = cal.components(Calendar::Era | Calendar::Year | Calendar::Month | Calendar::Day, d);
    c.hour = 23;
    c.minute = 59;
    c.second = 59;
    return cal.dateFromComponents(c).value_or(d);
}

pf::Date ywmidnight(pf::Date d) {
    pf::DateFormatter f;
    f.setPattern("yyyy-MM-dd");
    return f.parse(f.format(d)).value_or(d);
}

pf::Date ywdateAtMidnight(pf::Date) { return Calendar::gregorian().startOfDay(pf::Date::now()); }

pf::Date YWdateWithToday() { return Calendar::current().startOfDay(pf::Date::now()); }

pf::Date ywbeginningOfWeek(pf::Date d) {
    Calendar cal = Calendar::current();
    if (auto start = cal.startOfWeek(d)) return *start;
    return cal.startOfDay(ywdateAfterDay(d, 1 - ywweekday(d)));
}

pf::Date ywendOfWeek(pf::Date d) { return ywdateAfterDay(d, 7 - ywweekday(d)); }

pf::Date ywbeginningOfMonth(pf::Date d) { return ywdateAfterDay(d, 1 - ywday(d)); }

pf::Date ywendOfMonth(pf::Date d) { return ywdateAfterDay(ywdateafterMonth(ywbeginningOfMonth(d), 1), -1); }

pf::Date YWdateFromNumber(std::uint64_t n) {
    pf::DateComponents c;
    c.year = static_cast<std::int64_t>(n / 10000);
    c.month = static_cast<std::int64_t>(n % 10000 / 100);
    c.day = static_cast<std::int64_t>(n % 100);
    return Calendar::gregorian().dateFromComponents(c).value_or(pf::Date{});
}

_YWDayRange YWgetYearRangeWithDate(pf::Date d) {
    std::uint64_t y = static_cast<std::uint64_t>(ywyear(d));
    return {y * 10000, y * 10000 + 1231};
}
_YWDayRange YWgetYearRange() { return YWgetYearRangeWithDate(pf::Date::now()); }

_YWDayRange YWgetMonthRangeWithDate(pf::Date d) {
    std::uint64_t m = ywnumberMonth(d);
    return {m * 100, m * 100 + 31};
}
_YWDayRange YWgetMonthRange() { return YWgetMonthRangeWithDate(pf::Date::now()); }

namespace {
std::pair<pf::Date, pf::Date> sundayAndSaturday(pf::Date d) {
    Calendar g = Calendar::gregorian();
    std::int64_t w = g.component(Calendar::Weekday, d);
    return {g.dateByAddingUnit(Calendar::Day, 1 - w, d), g.dateByAddingUnit(Calendar::Day, 7 - w, d)};
}
}  // namespace

_YWDayRange YWgetWeekRangeWithDate(pf::Date d) {
    auto [sun, sat] = sundayAndSaturday(d);
    Calendar g = Calendar::gregorian();
    return {dayNumber(sun, g), dayNumber(sat, g)};
}
_YWDayRange YWgetWeekRange() { return YWgetWeekRangeWithDate(pf::Date::now()); }

std::string YWgetWeekRangeStringWithDate(pf::Date d) {
    auto [sun, sat] = sundayAndSaturday(d);
    return formatWith("MM", sun) + " - " + formatWith("MM", sat);
}
std::string YWgetWeekRangeString() { return YWgetWeekRangeStringWithDate(pf::Date::now()); }

std::string YWgetDayStringWithNumber(std::uint64_t n) {
    pf::DateFormatter f;
    f.setStyles(pf::DateFormatter::Style::Medium, pf::DateFormatter::Style::None);
    return f.format(YWdateFromNumber(n));
}

std::string ywdayString(pf::Date d) {
    std::string s = formatWith("dd", d);
    if (s.size() > 1 && s[0] == '0') s.erase(0, 1);
    return s;
}

std::string ywmonthString(pf::Date d) { return formatWith("MMM", d); }
std::string YWgetYearStringWithDate(pf::Date d) { return formatWith("yyyy", d); }
std::string YWgetYearString() { return YWgetYearStringWithDate(pf::Date::now()); }
std::string YWgetMonthStringWithDate(pf::Date d) { return formatWith("MMM YYYY", d); }
std::string YWgetMonthString() { return YWgetMonthStringWithDate(pf::Date::now()); }

bool YWisLeapYear(std::int64_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

std::int64_t YWgetDayCountOfaMonth(std::int64_t month, std::int64_t year) {
    switch (month) {
        case 4: case 6: case 9: case 11: return 30;
        case 2: return YWisLeapYear(year) ? 29 : 28;
        default: return 31;
    }
}

std::optional<pf::Date> YWDateFromYear(std::uint64_t year, std::uint64_t month, std::uint64_t day,
                                       std::uint64_t minute, std::uint64_t second) {
    pf::DateComponents c;
    c.year = static_cast<std::int64_t>(year);
    if (month) c.month = static_cast<std::int64_t>(month);
    if (day) c.day = static_cast<std::int64_t>(day);
    if (minute) c.minute = static_cast<std::int64_t>(minute);
    if (second) c.second = static_cast<std::int64_t>(second);
    return Calendar::current().dateFromComponents(c);
}

std::optional<pf::Date> YWDateFromYear(std::uint64_t year, std::uint64_t month, std::uint64_t day) {
    return YWDateFromYear(year, month, day, 0, 0);
}

std::optional<pf::Date> YWDateFromCalendarIdentifier(const std::string& fromIdentifier, std::int64_t year,
                                                     std::int64_t month, std::int64_t day,
                                                     const std::string& toIdentifier, std::int64_t* outYear,
                                                     std::int64_t* outMonth, std::int64_t* outDay) {
    auto write = [&](std::int64_t y, std::int64_t m, std::int64_t d) {
        if (outYear) *outYear = y;
        if (outMonth) *outMonth = m;
        if (outDay) *outDay = d;
    };
    auto from = Calendar::withIdentifier(fromIdentifier);
    auto to = Calendar::withIdentifier(toIdentifier);
    if (!from || !to) {
        write(0, 0, 0);
        return std::nullopt;
    }
    pf::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    auto date = from->dateFromComponents(c);
    if (!date) {
        write(0, 0, 0);
        return std::nullopt;
    }
    pf::DateComponents out = to->components(Calendar::Year | Calendar::Month | Calendar::Day, *date);
    write(*out.year, *out.month, *out.day);
    return date;
}

}  // namespace yw
