#pragma once
// Small string helpers shared by the numeral, chapter-title, conversion and
// date extensions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yw::textsupport {

// "\r", "\t" and "\n" removed, then control characters and white space
// trimmed at both ends.
std::string filterControl(std::string_view s);
// White space and line breaks trimmed at both ends.
std::string trim(std::string_view s);
bool contains(std::string_view s, std::string_view part);
bool startsWith(std::string_view s, std::string_view prefix);
std::string replaceAll(std::string s, std::string_view from, std::string_view to);
// The code points of a UTF-8 text as separate UTF-8 strings.
std::vector<std::string> characters(std::string_view s);
// Leading integer as the platform's integer reading does it (white space,
// sign, digits; saturating; 0 when there are none).
std::int64_t integerValue(std::string_view s);
double doubleValue(std::string_view s);
std::string toUpper(std::string_view s);

// Regex helpers over the kit's regular-expression extensions.
bool matches(std::string_view s, std::string_view pattern);
// Group k of the first match; nullopt without a match, for a pattern that does
// not compile or a group beyond its count; "" for a group that took no part.
std::optional<std::string> capture(std::string_view s, std::string_view pattern, std::int64_t k);
// Capture groups of the pattern, -1 when it does not compile.
std::int64_t captureCount(std::string_view pattern);

}  // namespace yw::textsupport
