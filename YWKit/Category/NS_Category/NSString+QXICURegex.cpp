#include "YWKit/Category/NS_Category/NSString+QXICURegex.h"

#include <cerrno>
#include <cstdlib>

#include "YWKit/QXUtils/NSArray+QXICURegexEX.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "foundation/text/Utf16.h"

namespace yw {

namespace {

int hexDigit16(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The scanner's hexadecimal reading of a short chunk: white space skipped,
// digits read up to the first other character, 0 when none.
std::uint8_t scanHexChunk(std::u16string_view chunk) {
    std::size_t i = 0;
    while (i < chunk.size() && (chunk[i] == u' ' || (chunk[i] >= u'\t' && chunk[i] <= u'\r'))) ++i;
    unsigned value = 0;
    for (; i < chunk.size(); ++i) {
        int d = hexDigit16(chunk[i]);
        if (d < 0) break;
        value = value * 16 + static_cast<unsigned>(d);
    }
    return static_cast<std::uint8_t>(value);
}

const char kHex[] = "0123456789abcdef";

}  // namespace

bool qx_isValidMail(std::string_view s) { return qx_matchByRegexs(s, QXICUEmail()); }
bool qx_isValidHttp(std::string_view s) { return qx_matchByRegexs(s, QXICUHttp()); }
bool validEmailUsePredicate(std::string_view s) { return validUsePredicateForRegexs(s, QXICUEmail()); }
bool validHttpUsePredicate(std::string_view s) { return validUsePredicateForRegexs(s, QXICUHttp()); }

std::optional<pf::Data> qx_hexToData(std::string_view s) {
    std::u16string u = pf::text::toUtf16(s);
    if (u.size() >= 2 && u[0] == u'0' && (u[1] == u'x' || u[1] == u'X')) u.erase(0, 2);
    std::string rest = pf::text::toUtf8(u);
    if (!qx_isMatchedByRegex(rest, "[0-9A-Za-z]+")) return std::nullopt;
    pf::Data out;
    std::size_t i = 0;
    if (u.size() % 2 == 1) {
        out.push_back(scanHexChunk(std::u16string_view(u).substr(0, 1)));
        i = 1;
    }
    for (; i < u.size(); i += 2) out.push_back(scanHexChunk(std::u16string_view(u).substr(i, 2)));
    return out;
}

std::optional<std::string> qx_hexToString(std::string_view s) {
    auto bytes = qx_hexToData(s);
    if (!bytes || bytes->empty()) return std::nullopt;
    std::string text = bytes->toString();
    if (!pf::text::isValidUtf8(text)) return std::nullopt;
    return text;
}

std::string qx_toHexString(std::string_view s, bool prefix) {
    std::string out = prefix ? "0x" : "";
    for (unsigned char c : s) {
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out;
}

std::string qx_toHexString(std::string_view s) { return qx_toHexString(s, true); }

std::string qx_HexStringFrom(const pf::Data& data) { return qx_toHexString(data.view(), false); }

std::int64_t qx_hexValue(std::string_view s) {
    bool oneByte = true;
    for (unsigned char c : s) {
        if (c >= 0x80) {
            oneByte = false;
            break;
        }
    }
    std::string text(oneByte ? s : s.substr(0, 60));
    errno = 0;
    long long v = std::strtoll(text.c_str(), nullptr, 16);  // clamps on overflow
    return static_cast<std::int64_t>(v);
}

StringList qx_everyLines(std::string_view s) {
    return qx_componentsSeparatedByRegex(s, QXICUNewLine().front()).value_or(StringList{std::string(s)});
}

std::vector<StringList> qx_csvStringSplitLines(std::string_view s) {
    std::vector<StringList> rows;
    const std::string separator = QXICUCSVLine().front();
    for (const std::string& line : qx_everyLines(s)) {
        if (isWhitespaceAndNewlines(line)) continue;
        rows.push_back(qx_componentsSeparatedByRegex(line, separator).value_or(StringList{line}));
    }
    return rows;
}

}  // namespace yw
