#pragma once
// The feed reader's date reading: strictly formed RFC 822 and RFC 3339 texts
// (what nearly every feed writes) are read directly; everything else goes to
// the tolerant reader eg_commonDate. Both give the same instant for a
// strictly formed text, the direct path just skips building formatters.
#include <optional>
#include <string_view>

#include "foundation/value/Date.h"

namespace lunvex {

// "Sat, 02 Jan 2021 10:00:00 GMT", "2 Jan 2021 10:00 +0100", "Thu, 01 Jan 04
// 10:00 EST" (two-digit years 00-49 are 20xx, 50-99 19xx; RFC 822 zones,
// common abbreviations and military letters), "2021-01-02T10:00:00Z",
// "2021-01-02T10:00:00.5+08:00", "2003", "2003-12", "2003-12-31" (midnight
// UTC); nullopt for any other form. Years before 1582 count in the proleptic
// Gregorian calendar.
std::optional<pf::Date> strictInternetDate(std::string_view text);
// strictInternetDate, else eg_commonDate, of the text without surrounding white space.
std::optional<pf::Date> feedDate(std::string_view text);

}  // namespace lunvex
