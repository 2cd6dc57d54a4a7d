#pragma once
// The strict reader of the two date forms feed services send: W3C-DTF
// ("2013-02-02T14:07:33.000Z") and RFC 822 ("Sun, 06 Nov 1994 08:49:37 GMT").
// Works on at most 150 UTF-8 bytes, allocates nothing until the date is
// built, and never reads outside the range it is given.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/value/Date.h"

namespace lunvex {

struct RBZoneAbbreviation {
    const char* name;
    int hours;
    int minutes;  // takes the sign of the hours
};
// 96 rows, searched in order, names compared case-sensitively.
extern const RBZoneAbbreviation RBZoneAbbreviations[96];

using RBField = std::optional<std::int64_t>;

// Absent text gives nothing.
std::optional<pf::Date> RBParseFeedDateString(std::optional<std::string_view> text);
// Fewer than 6 or more than 150 bytes give nothing.
std::optional<pf::Date> RBFeedDateFromUTF8(const char* bytes, std::size_t count);
std::optional<pf::Date> RBFeedDateFromW3CForm(const char* bytes, std::size_t count);
std::optional<pf::Date> RBFeedDateFromRFC822Form(const char* bytes, std::size_t count);
// The next run of at most maxDigits (up to 4) digits from start, non-digits
// before it skipped. outIndex ends on the last digit when the maximum was
// reached, on the non-digit after the run, or on the last byte; the next
// field starts at outIndex + 1. Start at or past the end leaves it unchanged.
RBField RBReadDigits(const char* bytes, std::size_t count, std::size_t start, int maxDigits, std::size_t& outIndex);
// Seconds east of UTC; 0 when no zone is recognised.
int RBZoneOffsetSeconds(const char* bytes, std::size_t count, std::size_t start);
// Absent year gives nothing; absent month and day count as 1, absent time
// fields as 0. offset is in seconds east of UTC.
std::optional<pf::Date> RBFeedDateFromParts(RBField year, RBField month, RBField day, RBField hour, RBField minute,
                                            RBField second, RBField milliseconds, int offset);

}  // namespace lunvex
