#pragma once
// Internal: ICU objects behind the pf date types. Only .cpp files of the
// layers that link ICU include this.
#include <memory>
#include <string>
#include <string_view>

#include <unicode/calendar.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "foundation/date/TimeZone.h"

namespace pf::icudate {

std::unique_ptr<icu::TimeZone> makeZone(const TimeZone& zone);
inline icu::UnicodeString u(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}
inline std::string utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}
inline UDate toUDate(Date d) { return d.secondsSince1970 * 1000.0; }
inline Date fromUDate(UDate d) { return Date{d / 1000.0}; }

}  // namespace pf::icudate
