#pragma once
// Gregorian dates to the Chinese lunisolar calendar (1901-02-19 to 2099-12-31),
// written in Chinese with the zodiac animal of the lunar year.
#include <cstdint>
#include <string>

namespace yw {

// One entry per Gregorian year 1901…2099: the lunar year that begins in it.
// Bits 0-4 day and 5-6 month (1 January, else February) of its new year;
// bits 19 down to 7 the month lengths in order (set = 30 days);
// bits 20-23 the month followed by the leap month (0: none).
extern const std::uint32_t LunarCalendarTable[199];
// Days before each month of a common year.
extern const int MonthAdd[12];

// Converts a Gregorian date. ORs the lunar day (bits 0-5) and month (bits 6-9)
// into *packed, stores the lunar year, and answers 1 when the month number is
// the year's leap-month number. Dates the table does not cover answer -1 and
// leave the outputs untouched.
int LunarCalendar(int year, int month, int day, std::uint32_t* packed, int* lunarYear);
// As LunarCalendar, and tells whether the date lies in the leap month itself.
int LunarCalendar(int year, int month, int day, std::uint32_t* packed, int* lunarYear, bool* inLeapMonth);

// Zodiac index of a lunar year, 0 being the rat.
unsigned qxZodiacFromNLYear(unsigned lunarYear);
// The animal of an index as UTF-8; nullptr above 11.
const char* qxZodiacStringAtIndex(std::uint8_t index);

class QXNCalendar {
public:
    QXNCalendar() = default;
    // Dates outside the table leave the lunar fields at 0 and the texts empty.
    QXNCalendar(std::int32_t year, std::uint8_t month, std::uint8_t day);

    std::int64_t mYLYear = 0, mYLMonth = 0, mYLDay = 0;
    std::int64_t mNLYear = 0, mNLMonth = 0, mNLDay = 0;
    std::string mNLYearStr, mNLMonthStr, mNLDayStr;

    bool isValid() const { return valid_; }
    bool isLeapMonth() const { return isAddLeapStr; }
    // The three texts joined, e.g. 兔年闰二月初一日; empty for a date outside the table.
    std::string fullNLString() const;

    static std::string FullLeapForYear(std::int32_t year, std::uint8_t month, std::uint8_t day);
    // Month and day only (正月初一, 闰二月初一); empty outside the table.
    static std::string nongForYear(std::int32_t year, std::uint8_t month, std::uint8_t day);
    // Whether the same day number one Gregorian month earlier lies in a month
    // numbered like the year's leap month.
    static bool isYueAtPreMonth(std::int32_t year, std::uint8_t month, std::uint8_t day);

private:
    bool isAddLeapStr = false;
    bool valid_ = false;
};

}  // namespace yw
