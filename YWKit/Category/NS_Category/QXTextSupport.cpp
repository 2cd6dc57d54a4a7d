#include "YWKit/Category/NS_Category/QXTextSupport.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <utility>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "foundation/text/StringOps.h"

namespace yw::textsupport {

std::string filterControl(std::string_view s) { return yw::filterControlString(s); }

std::string trim(std::string_view s) { return yw::trim(s); }

bool contains(std::string_view s, std::string_view part) { return !part.empty() && yw::containString(s, part); }

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    return pf::text::replaceAllLiteral(std::move(s), from, to);
}

std::vector<std::string> characters(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + n > s.size()) n = s.size() - i;
        out.emplace_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::int64_t integerValue(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    std::int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        int d = s[i] - '0';
        if (v > (std::numeric_limits<std::int64_t>::max() - d) / 10) {
            return neg ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
        }
        v = v * 10 + d;
    }
    return neg ? -v : v;
}

double doubleValue(std::string_view s) {
    std::string t(s);
    return std::strtod(t.c_str(), nullptr);
}

std::string toUpper(std::string_view s) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    u.toUpper(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

bool matches(std::string_view s, std::string_view pattern) { return yw::qx_isMatchedByRegex(s, pattern); }

std::optional<std::string> capture(std::string_view s, std::string_view pattern, std::int64_t k) {
    if (k < 0 || k > yw::qx_captureCount(pattern) || !yw::qx_isMatchedByRegex(s, pattern)) return std::nullopt;
    // A group that took no part (or matched nothing) reads as "".
    return yw::qx_stringByMatching(s, pattern, k).value_or(std::string());
}

std::int64_t captureCount(std::string_view pattern) { return yw::qx_captureCount(pattern); }

}  // namespace yw::textsupport
