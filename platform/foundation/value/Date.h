#pragma once
// pf::Date: an instant, in seconds since 1970-01-01 00:00:00 UTC.
#include <compare>

namespace pf {

// Seconds between 1970-01-01 and the platform's reference date 2001-01-01.
inline constexpr double kTimeIntervalSince1970 = 978307200.0;

struct Date {
    double secondsSince1970 = 0;

    static Date now();
    static Date fromReferenceInterval(double sinceReference) { return Date{sinceReference + kTimeIntervalSince1970}; }
    double timeIntervalSinceReferenceDate() const { return secondsSince1970 - kTimeIntervalSince1970; }
    double timeIntervalSinceNow() const;
    Date addingSeconds(double s) const { return Date{secondsSince1970 + s}; }

    auto operator<=>(const Date&) const = default;
};

}  // namespace pf
