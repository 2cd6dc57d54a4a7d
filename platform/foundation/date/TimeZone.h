#pragma once
// pf::TimeZone: a time zone named by its identifier ("UTC", "Asia/Shanghai")
// or a fixed offset from GMT. The system zone is ICU's default zone at the
// moment of the call, so tests that change TZ and reset ICU see the change.
#include <optional>
#include <string>

#include "foundation/value/Date.h"

namespace pf {

class TimeZone {
public:
    TimeZone() = default;  // GMT
    static TimeZone system();
    static TimeZone gmt() { return forOffset(0); }
    // nullopt when the identifier names no zone.
    static std::optional<TimeZone> named(const std::string& identifier);
    static TimeZone forOffset(int secondsFromGMT);

    // The Olson identifier, or "GMT+0800" for a fixed zone.
    const std::string& identifier() const { return id_; }
    bool isFixedOffset() const { return fixed_; }
    int fixedOffset() const { return offset_; }
    // Seconds east of GMT in effect at the date.
    int secondsFromGMT(Date at) const;
    int secondsFromGMT() const { return secondsFromGMT(Date::now()); }

    bool operator==(const TimeZone&) const = default;

    // Re-reads TZ: libc's zone (tzset) and ICU's default zone follow the
    // process environment again. For tests and after the device zone changed.
    static void resetSystemZone();

private:
    std::string id_ = "GMT";
    bool fixed_ = true;
    int offset_ = 0;
};

}  // namespace pf
