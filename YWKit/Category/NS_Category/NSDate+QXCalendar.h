#pragma once
// Calendar fields of dates, comparisons, shifts, starts and ends of days,
// weeks and months, and day numbers (yyyyMMdd) with their ranges.
// "Current" calendar means the user's calendar at the call; Gregorian a
// Gregorian calendar; both in the system zone.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/date/Calendar.h"
#include "foundation/value/Date.h"

namespace yw {

// The kit's calendar: the user's calendar, following locale and zone changes.
pf::Calendar YWcurrentCalendar();

struct _YWDayRange {
    std::uint64_t startDay = 0;
    std::uint64_t endDay = 0;
    bool operator==(const _YWDayRange&) const = default;
};

// Fields (kit calendar).
std::int64_t ywyear(pf::Date d);
std::int64_t ywmonth(pf::Date d);
std::int64_t ywday(pf::Date d);
std::int64_t ywhour(pf::Date d);
std::int64_t ywminute(pf::Date d);
std::int64_t ywseconds(pf::Date d);
std::int64_t ywweek(pf::Date d);
std::int64_t ywweekOfYear(pf::Date d);
std::int64_t ywweekOfMonth(pf::Date d);
std::int64_t ywweekday(pf::Date d);  // 1 = Sunday
std::int64_t ywnthWeekday(pf::Date d);
// The hour nearest to now; the receiver is not used.
std::int64_t ywnearestHour(pf::Date d);
std::int64_t ywweekdayNumber(pf::Date d);  // 1 = Monday … 7 = Sunday
std::string ywgetFormatYearMonthDay(pf::Date d);
std::int64_t ywgetWeekOfYear(pf::Date d);
std::int64_t ywgetWeekNumOfMonth(pf::Date d);
std::uint32_t ywnumberMonth(pf::Date d);
std::uint64_t ywnumberDate(pf::Date d);
pf::DateComponents ywcomponentsWithOffsetFromDate(pf::Date d, pf::Date from);

// Comparisons.
bool ywisEqualToDateIgnoringTime(pf::Date d, pf::Date other);
bool ywisEqualToDateTime(pf::Date d, pf::Date other);
bool ywisToday(pf::Date d);
bool ywisTomorrow(pf::Date d);
bool ywisYesterday(pf::Date d);
bool ywisSameWeekAsDate(pf::Date d, pf::Date other);
bool ywisThisWeek(pf::Date d);
bool ywisNextWeek(pf::Date d);
bool ywisLastWeek(pf::Date d);
bool ywisSameMonthAsDate(pf::Date d, pf::Date other);
bool ywisThisMonth(pf::Date d);
bool ywisNextMonth(pf::Date d);
bool ywisLastMonth(pf::Date d);
bool ywisSameYearAsDate(pf::Date d, pf::Date other);
bool ywisThisYear(pf::Date d);
bool ywisNextYear(pf::Date d);
bool ywisLastYear(pf::Date d);
bool ywisEarlierThanDate(pf::Date d, pf::Date other);
bool ywisLaterThanDate(pf::Date d, pf::Date other);
bool ywisInPast(pf::Date d);
bool ywisInFuture(pf::Date d);
bool ywisTypicallyWeekend(pf::Date d);
bool ywisTypicallyWorkday(pf::Date d);
// The receiver is not later than the date.
bool ywexpirationDate(pf::Date d, pf::Date other);
// The receiver lies at least the given seconds in the past.
bool ywexpirationDay(pf::Date d, double seconds);

// Shifts.
pf::Date ywdateByAddingYears(pf::Date d, std::int64_t n);
pf::Date ywdateByAddingMonths(pf::Date d, std::int64_t n);
pf::Date ywdateByAddingDays(pf::Date d, std::int64_t n);
pf::Date ywdateBySubtractingYears(pf::Date d, std::int64_t n);
pf::Date ywdateBySubtractingMonths(pf::Date d, std::int64_t n);
pf::Date ywdateBySubtractingDays(pf::Date d, std::int64_t n);
pf::Date ywdateByAddingHours(pf::Date d, std::int64_t n);
pf::Date ywdateByAddingMinutes(pf::Date d, std::int64_t n);
pf::Date ywdateBySubtractingHours(pf::Date d, std::int64_t n);
pf::Date ywdateBySubtractingMinutes(pf::Date d, std::int64_t n);
pf::Date ywdateAfterDay(pf::Date d, std::int64_t n);
pf::Date ywdateafterMonth(pf::Date d, std::int64_t n);
pf::Date ywaddDays(pf::Date d, std::int64_t n);
pf::Date ywaddTimeIntervalOfDay(pf::Date d, std::int64_t n);
pf::Date ywaddTimeIntervalOfHour(pf::Date d, std::int64_t n);
pf::Date ywaddTimeIntervalOfMinute(pf::Date d, std::int64_t n);
pf::Date ywaddTimeIntervalOfSecondes(pf::Date d, double seconds);
pf::Date ywaddTimeIntervalOfYear(pf::Date d, std::int64_t n);
// Rebuilt with the month moved; a day beyond the new month carries over.
pf::Date ywaddTimeIntervalOfMonth(pf::Date d, std::int64_t n);
pf::Date ywaddYears(pf::Date d, std::int64_t n);
pf::Date ywaddMonths(pf::Date d, std::int64_t n);
pf::Date ywbeforeOfDay(pf::Date d);
pf::Date ywdaySetOffAt(pf::Date d, std::int64_t n);
pf::Date YWdateWithDaysFromNow(std::int64_t n);
pf::Date YWdateWithDaysBeforeNow(std::int64_t n);
pf::Date YWdateTomorrow();
pf::Date YWdateYesterday();
pf::Date YWdateWithHoursFromNow(std::int64_t n);
pf::Date YWdateWithHoursBeforeNow(std::int64_t n);
pf::Date YWdateWithMinutesFromNow(std::int64_t n);
pf::Date YWdateWithMinutesBeforeNow(std::int64_t n);

// Starts and ends.
pf::Date ywbeginningOfDay(pf::Date d);
pf::Date ywdateAtStartOfDay(pf::Date d);
pf::Date ywdateAtEndOfDay(pf::Date d);
pf::Date ywmidnight(pf::Date d);
// The start of today; the receiver is not used.
pf::Date ywdateAtMidnight(pf::Date d);
pf::Date YWdateWithToday();
pf::Date ywbeginningOfWeek(pf::Date d);
pf::Date ywendOfWeek(pf::Date d);
pf::Date ywbeginningOfMonth(pf::Date d);
pf::Date ywendOfMonth(pf::Date d);

// Day numbers and ranges.
pf::Date YWdateFromNumber(std::uint64_t dayNumber);
_YWDayRange YWgetYearRangeWithDate(pf::Date d);
_YWDayRange YWgetYearRange();
_YWDayRange YWgetMonthRangeWithDate(pf::Date d);
_YWDayRange YWgetMonthRange();
_YWDayRange YWgetWeekRangeWithDate(pf::Date d);
_YWDayRange YWgetWeekRange();
std::string YWgetWeekRangeStringWithDate(pf::Date d);
std::string YWgetWeekRangeString();
std::string YWgetDayStringWithNumber(std::uint64_t dayNumber);
std::string ywdayString(pf::Date d);
std::string ywmonthString(pf::Date d);
std::string YWgetYearStringWithDate(pf::Date d);
std::string YWgetYearString();
std::string YWgetMonthStringWithDate(pf::Date d);
std::string YWgetMonthString();
bool YWisLeapYear(std::int64_t year);
std::int64_t YWgetDayCountOfaMonth(std::int64_t month, std::int64_t year);
// Month, day, minute and second are set only when not 0.
std::optional<pf::Date> YWDateFromYear(std::uint64_t year, std::uint64_t month, std::uint64_t day,
                                       std::uint64_t minute, std::uint64_t second);
std::optional<pf::Date> YWDateFromYear(std::uint64_t year, std::uint64_t month, std::uint64_t day);
// A day in one calendar → the same day in another. Unknown identifiers give
// nullopt and write 0 to the outputs that are present.
std::optional<pf::Date> YWDateFromCalendarIdentifier(const std::string& fromIdentifier, std::int64_t year,
                                                     std::int64_t month, std::int64_t day,
                                                     const std::string& toIdentifier, std::int64_t* outYear,
                                                     std::int64_t* outMonth, std::int64_t* outDay);

}  // namespace yw
