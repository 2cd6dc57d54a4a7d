#include "YWKit/QXUtils/QXCharsetPatterns.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "foundation/text/Regex.h"
#include "foundation/text/StringOps.h"
#include "foundation/text/Utf16.h"

namespace yw::charset_detail {

namespace {

template <typename Pred>
std::string trimBy(std::string_view s, Pred drop) {
    // Scan code points from both ends.
    int32_t start = 0, len = static_cast<int32_t>(s.size());
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    while (start < len) {
        int32_t i = start;
        UChar32 c;
        U8_NEXT(p, i, len, c);
        if (c < 0 || !drop(c)) break;
        start = i;
    }
    int32_t end = len;
    while (end > start) {
        int32_t i = end;
        UChar32 c;
        U8_PREV(p, start, i, c);
        if (c < 0 || !drop(c)) break;
        end = i;
    }
    return std::string(s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

}  // namespace

std::optional<std::string> firstCapture(std::string_view text, std::string_view pattern, std::size_t group,
                                        bool caseInsensitive) {
    auto rx = pf::Regex::compile(pattern, caseInsensitive ? std::uint32_t{pf::kRegexCaseInsensitive} : 0u);
    if (!rx) return std::nullopt;
    auto m = rx->find(text);
    if (!m) return std::nullopt;
    pf::Range r = m->range(group);
    if (!r.found()) return std::string();
    return pf::text::substring(text, r.location, r.length);
}

std::optional<std::string> replaceAll(std::string_view text, std::string_view pattern, std::string_view templ,
                                      bool caseInsensitive) {
    auto rx = pf::Regex::compile(pattern, caseInsensitive ? std::uint32_t{pf::kRegexCaseInsensitive} : 0u);
    if (!rx) return std::nullopt;
    return rx->replace(text, templ);
}

std::string escapeTemplate(std::string_view literal) {
    std::string out;
    for (char c : literal) {
        if (c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string trimWhitespace(std::string_view s) {
    return trimBy(s, [](UChar32 c) { return u_isUWhiteSpace(c) || c == 0x85 || (c >= 0x0A && c <= 0x0D); });
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string lowercase(std::string_view s) { return pf::text::asciiLower(s); }

}  // namespace yw::charset_detail
