#pragma once
// Feed and HTTP dates: RFC 822 (RSS), RFC 3339 (Atom), RFC 1123/850/asctime
// (HTTP), the canonical stored form, the kit's database form, timestamps of
// any precision and China-time helpers. Texts that carry their zone, or that
// are defined as UTC, read the same instant whatever the process's zone.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/date/DateFormatter.h"
#include "foundation/date/TimeZone.h"
#include "foundation/value/Date.h"
#include "foundation/value/Value.h"

namespace yw {

// The shared formatter (locale "en_US_POSIX", zone GMT). Its pattern changes
// with every use: hold internetDateTimeFormatterLock() from setting the
// pattern until the result is in hand.
pf::DateFormatter& internetDateTimeFormatter();
std::recursive_mutex& internetDateTimeFormatterLock();

std::optional<pf::Date> YWdateFromRFC822String(std::string_view text);
std::optional<pf::Date> YWdateFromRFC3339String(std::string_view text);
// Hint 2 tries RFC 3339 first, any other hint RFC 822 first.
std::optional<pf::Date> YWdateFromInternetDateTimeString(std::string_view text, std::int64_t formatHint);
// Cookie style "Wed,09-Jun-2021 10:18:14 GMT".
std::optional<pf::Date> YWdateFromRFC822EString(std::string_view text);
std::string outRFC822(pf::Date date);

// HTTP dates: RFC 1123, RFC 850, asctime (the last read as local time).
std::optional<pf::Date> dateFromRFC1123(std::string_view text);
std::optional<std::string> rfc1123String(pf::Date date);
std::optional<pf::Date> YWdateFromRFC1123String(std::string_view text);

// "yyyy-MM-dd HH:mm:ss Z" in UTC.
std::optional<pf::Date> YWdateFromRFC8821String(std::string_view text);
std::string ywRFC8821String(pf::Date date);

// An RFC 3339 text ("…T…Z") as the device's short date and time; the receiver is not used.
std::optional<std::string> ywuserVisibleDateTimeStringForRFC3339DateTimeString(pf::Date receiver, std::string_view text);
std::optional<std::string> ywuserVisibleDateTimeStringCatchForRFC3339DateTimeString(pf::Date receiver,
                                                                                   std::string_view text);

// A count of seconds, milliseconds, microseconds or finer; nullopt at or
// below 10^9 seconds.
std::optional<pf::Date> YWDateTimeFromMilliSeconds(std::int64_t count);
std::int64_t YWDateTimeTOMilliSeconds(pf::Date date);
std::int64_t ywmilliSeconds(pf::Date date);
pf::Value ywnumberMilliSeconds(pf::Date date);
pf::Value YWCurrentNumberMilliSeconds();
pf::Value YWCurrentNumber();
std::uint64_t YWcurrentTimestampFormat();     // microseconds
std::uint64_t YWcurrentTimestampAllFormat();  // milliseconds

// "yyyy-MM-dd HH:mm:ss.SSS Z" in UTC; created once, read-only afterwards.
const pf::DateFormatter& YWUTCDBDateFormat();
std::string ywutcDBDateString(pf::Date date);
std::string YWUTCDBDateString();
std::optional<pf::Date> YWUTCDateFromDBDateString(std::string_view text);

// The shared default formatter; hold YWDFFormatLock() while using it.
pf::DateFormatter& YWDFFormat();
std::recursive_mutex& YWDFFormatLock();
// Zone (the system zone when none), pattern and text → date.
std::optional<pf::Date> YWDefaultDate(const std::optional<pf::TimeZone>& zone, std::string_view format,
                                      std::string_view text);
// Offsets outside -24…24 hours select the system zone.
std::optional<pf::Date> YWDefaultDateFromString(std::string_view text, std::int64_t zoneOffset);
std::optional<pf::Date> YWDefaultDateFromString(std::string_view text);

// Wall-clock shifts: the shifted instant, read in the device zone, shows the
// other zone's clock.
pf::Date YWGMTNow();
pf::Date YWlocalDateFromGMTDate(pf::Date date);
pf::Date YWlocalDateToGMTDate(pf::Date date);
pf::Date YWlocalToChinaDate();
std::string YWlocalStringToChinaDate();
std::string YWlocalFullStringToChinaDate(std::int64_t hours);

}  // namespace yw
