#pragma once
// The tolerant feed date reader: RFC 822 and RFC 3339 texts with or without
// weekday and comma, month-first American forms, Chinese forms, numeric forms
// with dashes or slashes (with or without the year) and relative forms
// ("3 hours ago", "5分钟前"). Stateless: every call builds its formatters.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/value/Date.h"

namespace lunvex::feeddate {

// _eg_rfc8821Date, then eg_toDate, then _eg_rfc822, then _eg_rfc1123.
std::optional<pf::Date> eg_commonDate(std::string_view s);
// The kit's internet-date readers, then seven fixed en_US_POSIX patterns.
std::optional<pf::Date> _eg_rfc8821Date(std::string_view s);
// "2020/10/01 下午 12:30:30" in the device's locale.
std::optional<pf::Date> eg_date_ymdaahms(std::string_view s);
// Numeric, Chinese and relative forms, in the device's locale and zone.
std::optional<pf::Date> eg_toDate(std::string_view s);
std::optional<pf::Date> _eg_rfc822(std::string_view s);
std::optional<pf::Date> _eg_rfc1123(std::string_view s);
// The date of eg_toDate / _eg_rfc8821Date as "yyyy-MM-dd HH:mm:ss Z" in UTC.
std::optional<std::string> eg_dateFormat(std::string_view s);
std::optional<std::string> eg_rfc8821String(std::string_view s);
// Now, in the same form; the receiver is not used.
std::string eg_date(std::string_view s);

// Makes the feed records read their dates with eg_commonDate.
void installFeedDateReader();

}  // namespace lunvex::feeddate
