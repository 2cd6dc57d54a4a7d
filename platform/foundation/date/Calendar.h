#pragma once
// pf::Calendar: calendar arithmetic over ICU. Months and weekdays count from
// 1 (weekday 1 = Sunday), as the platform's calendar answers them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/date/TimeZone.h"
#include "foundation/value/Date.h"

namespace pf {

struct DateComponents {
    std::optional<std::int64_t> era, year, month, day, hour, minute, second;
    std::optional<std::int64_t> weekday, weekdayOrdinal, weekOfYear, weekOfMonth;
    std::optional<bool> leapMonth;
};

class Calendar {
public:
    enum Unit : unsigned {
        Era = 1u << 0, Year = 1u << 1, Month = 1u << 2, Day = 1u << 3, Hour = 1u << 4, Minute = 1u << 5,
        Second = 1u << 6, Weekday = 1u << 7, WeekdayOrdinal = 1u << 8, WeekOfYear = 1u << 9,
        WeekOfMonth = 1u << 10,
    };

    // The user's calendar: default locale and its calendar system, system zone.
    static Calendar current();
    static Calendar gregorian();
    // "gregorian", "chinese", "buddhist", "japanese", "islamic", "hebrew" ...;
    // nullopt for an identifier that names no calendar.
    static std::optional<Calendar> withIdentifier(const std::string& identifier);

    Calendar(const Calendar& o);
    Calendar& operator=(const Calendar& o);
    ~Calendar();

    std::string identifier() const;
    void setTimeZone(const TimeZone& zone);
    TimeZone timeZone() const { return zone_; }
    int firstWeekday() const;  // 1 = Sunday

    DateComponents components(unsigned units, Date date) const;
    std::int64_t component(Unit unit, Date date) const;
    // Fields left unset take their least values (month 1, day 1, 00:00:00).
    std::optional<Date> dateFromComponents(const DateComponents& c) const;
    // The calendar's own addition, larger units first (31 Jan + 1 month = end of Feb).
    Date dateByAdding(const DateComponents& c, Date date) const;
    Date dateByAddingUnit(Unit unit, std::int64_t value, Date date) const;
    // The difference from one date to another in the given units, larger first.
    DateComponents difference(unsigned units, Date from, Date to) const;
    Date startOfDay(Date date) const;
    // The start of the week containing the date, by the calendar's first weekday.
    std::optional<Date> startOfWeek(Date date) const;
    // Calendar days from the day of one date to the day of another.
    std::int64_t daysBetween(Date from, Date to) const;

private:
    Calendar(void* cal, TimeZone zone);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    TimeZone zone_;
};

}  // namespace pf
