#include "YWKit/Category/NS_Category/NSString+QXUnicode.h"

#include <cstdio>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "YWKit/Category/NS_Category/NSString+QXURL.h"
#include "foundation/text/Utf16.h"
#include "foundation/url/PercentEncoding.h"

namespace yw {

namespace {

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

bool isSpace16(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// One quoted string of the old-style property-list text format, alone in
// the input (white space around it allowed). nullopt when it does not parse.
std::optional<std::u16string> parseQuotedPlistString(std::u16string_view in) {
    std::size_t i = 0;
    while (i < in.size() && isSpace16(in[i])) ++i;
    if (i >= in.size() || in[i] != u'"') return std::nullopt;
    ++i;
    std::u16string out;
    bool closed = false;
    while (i < in.size()) {
        char16_t c = in[i++];
        if (c == u'"') {
            closed = true;
            break;
        }
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (i >= in.size()) return std::nullopt;
        char16_t e = in[i++];
        switch (e) {
            case u'a': out += u'\a'; break;
            case u'b': out += u'\b'; break;
            case u'f': out += u'\f'; break;
            case u'n': out += u'\n'; break;
            case u'r': out += u'\r'; break;
            case u't': out += u'\t'; break;
            case u'v': out += u'\v'; break;
            case u'U': {
                unsigned value = 0;
                for (int k = 0; k < 4 && i < in.size() && hexValue(in[i]) >= 0; ++k) value = value * 16 + hexValue(in[i++]);
                out += static_cast<char16_t>(value);
                break;
            }
            default:
                if (e >= u'0' && e <= u'7') {
                    unsigned value = e - u'0';
                    for (int k = 0; k < 2 && i < in.size() && in[i] >= u'0' && in[i] <= u'7'; ++k) value = value * 8 + (in[i++] - u'0');
                    out += static_cast<char16_t>(value & 0xFF);
                } else {
                    out += e;  // any other escaped character stands for itself
                }
        }
    }
    if (!closed) return std::nullopt;
    while (i < in.size() && isSpace16(in[i])) ++i;
    if (i != in.size()) return std::nullopt;  // junk after the string
    return out;
}

}  // namespace

std::string StringWithReplaceUnicode(std::string_view text) {
    std::string t = replace(text, "%", "\\");
    t = replace(t, "\\u", "\\U");
    t = replace(t, "\"", "\\\"");
    auto parsed = parseQuotedPlistString(pf::text::toUtf16("\"" + t + "\""));
    if (!parsed) return std::string(text);
    return pf::text::toUtf8(*parsed);
}

std::string decodeUnicode(std::string_view s) { return StringWithReplaceUnicode(s); }

std::string filterUnicodeString(std::string_view s) {
    std::string out = StringWithReplaceUnicode(std::string(s));
    return out.empty() ? std::string(s) : out;
}

std::string decodeNOUUnicode(std::string_view s) {
    std::string t = replace(replace(s, "\\U", "\\"), "\\u", "\\");
    return decodeUnicode(replace(t, "\\", "\\U"));
}

std::string unescapeUnicode(std::string_view s) {
    static const char* kPattern = "(%[u|U])\\w{4}";
    if (!qx_isMatchedByRegex(s, kPattern)) return std::string(s);
    auto out = qx_stringByReplacingOccurrencesOfRegex(
        s, kPattern, QXRxMatchBlock([](std::size_t, const StringList& texts, const RangeList& ranges, bool&) {
            std::string upper = texts[0];
            for (char& c : upper) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            }
            if (ranges.size() < 2 || !ranges[1].found()) return upper;
            return decodeUnicode(replace(replace(upper, "%", "\\"), "\\U", "\\u"));
        }));
    return out.value_or(std::string(s));
}

std::optional<std::string> StringWithUnicodeString(std::string_view text, bool withPercentEscapes) {
    if (text.empty()) return std::nullopt;
    std::string out;
    for (char16_t unit : pf::text::toUtf16(text)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%4x", static_cast<unsigned>(unit));
        for (char* p = buf; *p; ++p) {
            if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 'a' + 'A');
        }
        out += withPercentEscapes ? "%u" : "\\u";
        out += buf;
    }
    return out;
}

std::optional<std::string> encodeUnicode(std::string_view s) { return StringWithUnicodeString(s, false); }

std::string ac_EncodeUtf8UnicodeString(std::string_view s) {
    std::string out;
    for (char16_t unit : pf::text::toUtf16(s)) {
        if (unit == u'\\') {
            out += "\\\\";
        } else if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(unit));
            out += buf;
        }
    }
    return out;
}

std::optional<std::string> ac_DecodeUtf8UnicodeString(std::string_view s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) return std::nullopt;
        if (c != '\\') {
            out += static_cast<char16_t>(c);
            continue;
        }
        if (i + 1 >= s.size()) return std::nullopt;
        char e = s[++i];
        if (e == '\\') {
            out += u'\\';
        } else if (e == 'u' || e == 'U') {
            if (i + 4 >= s.size()) return std::nullopt;
            unsigned value = 0;
            for (int k = 1; k <= 4; ++k) {
                int d = hexValue(static_cast<char16_t>(s[i + k]));
                if (d < 0) return std::nullopt;
                value = value * 16 + static_cast<unsigned>(d);
            }
            i += 4;
            out += static_cast<char16_t>(value);
        } else if (e >= '0' && e <= '7') {
            if (i + 2 >= s.size()) return std::nullopt;
            unsigned value = 0;
            for (int k = 0; k < 3; ++k) {
                char d = s[i + k];
                if (d < '0' || d > '7') return std::nullopt;
                value = value * 8 + static_cast<unsigned>(d - '0');
            }
            i += 2;
            out += static_cast<char16_t>(value & 0xFF);
        } else {
            return std::nullopt;
        }
    }
    return pf::text::toUtf8(out);
}

std::string decodedCookieValue(std::string_view s) {
    std::string text = pf::url::removingPercentEncoding(s).value_or(std::string(s));
    return replace(text, "+", " ");
}

std::string encodedCookieValue(std::string_view s) { return qx_stringByAddingPercentEscapesUsingEncoding(s, pf::kUTF8StringEncoding); }

}  // namespace yw
