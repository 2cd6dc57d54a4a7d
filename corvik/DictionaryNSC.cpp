#include "corvik/DictionaryNSC.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

namespace corvik {

namespace {

std::string lowerAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The leading decimal number of the text, as the platform's string reads it
// (blanks skipped, trailing text ignored, 0 when there is none). Independent
// of the C locale, unlike strtod.
double leadingDouble(const std::string& s) {
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end && isBlank(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // Only plain decimal notation: no "inf", "nan" or hexadecimal forms.
    if (p >= end || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.')) return 0.0;
    double d = 0.0;
    auto r = std::from_chars(p, end, d, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) d = std::numeric_limits<double>::infinity();
    else if (r.ec != std::errc()) return 0.0;
    return negative ? -d : d;
}

// The leading integer of the text, saturated at the 64-bit limits.
std::int64_t leadingInteger(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::uint64_t magnitude = 0;
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        std::uint64_t digit = static_cast<std::uint64_t>(s[i] - '0');
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative) return magnitude == (std::uint64_t{1} << 63) ? std::numeric_limits<std::int64_t>::min()
                                                                 : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(magnitude);
}

}  // namespace

bool _kvqx_containsObjectForKey(const pf::Dictionary& dict, const std::string& key) { return dict.contains(key); }

pf::Value _kvqx_numberValueForKey(const pf::Dictionary& dict, const std::string& key, const pf::Value& defaultValue) {
    const pf::Value* v = dict.find(key);
    if (!v || v->isNull()) return defaultValue;
    if (v->isNumber()) return *v;
    if (!v->isString()) return defaultValue;
    const std::string& text = v->asString();
    std::string word = lowerAscii(text);
    if (word == "true" || word == "yes") return pf::Value(true);
    if (word == "false" || word == "no") return pf::Value(false);
    if (word == "nil" || word == "null") return pf::Value();
    if (text.find('.') != std::string::npos) return pf::Value(leadingDouble(text));
    return pf::Value(static_cast<long long>(leadingInteger(text)));
}

std::optional<std::string> _kvqx_stringValueForKey(const pf::Dictionary& dict, const std::string& key,
                                                   const std::optional<std::string>& defaultValue) {
    const pf::Value* v = dict.find(key);
    if (!v || v->isNull()) return defaultValue;
    if (v->isString()) return v->asString();
    if (v->isNumber()) return v->description();
    return defaultValue;
}

}  // namespace corvik
