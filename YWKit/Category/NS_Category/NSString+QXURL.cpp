#include "YWKit/Category/NS_Category/NSString+QXURL.h"

#include "foundation/text/StringOps.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/QXUtils/QXCharsetPatterns.h"
#include "foundation/charset/Converter.h"
#include "foundation/text/Utf16.h"
#include "foundation/url/PercentEncoding.h"
#include "foundation/url/Punycode.h"

namespace yw {

namespace cs = pf::charset;
using pf::url::AllowedSet;

namespace {

constexpr std::string_view kReservedR1 = "!*'();:@&=+$,%#[]";
constexpr std::string_view kReservedR2 = "!*'();:@&=+$,/?%#[]";
constexpr std::string_view kEscapeSetE = "?!@#$^&%*+,:;='\"`<>()[]{}/\\| ";

const AllowedSet& queryComponentSet() {
    static const AllowedSet set = AllowedSet::queryAllowed().remove(":#[]@").remove("!$&'()*+,;=");
    return set;
}

std::string escapeQueryComponent(std::string_view s) {
    return pf::url::addingPercentEncoding(s, queryComponentSet()).value_or(std::string(s));
}

bool hasPart(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

std::vector<std::string> splitAtAny(std::string_view s, std::string_view separators) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || separators.find(s[i]) != std::string_view::npos) {
            out.emplace_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

using pf::text::replaceAllLiteral;

std::string nfkc(std::string_view s) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFKCInstance(status);
    if (U_FAILURE(status)) return std::string(s);
    icu::UnicodeString in = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    icu::UnicodeString out = n->normalize(in, status);
    if (U_FAILURE(status)) return std::string(s);
    std::string r;
    out.toUTF8String(r);
    return r;
}

// Legacy removal in the CF form of a string encoding.
std::optional<std::string> legacyRemove(std::string_view s, pf::StringEncoding encoding) {
    return pf::url::replacingPercentEscapes(s, cs::cfEncodingFromStringEncoding(encoding));
}

// Splits at the label separators; the separators are kept as their own pieces.
template <typename Convert>
std::string convertLabels(std::string_view s, Convert convert) {
    std::string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '.' || s[i] == '@') {
            out += convert(s.substr(start, i - start));
            if (i < s.size()) out += s[i];
            start = i + 1;
        }
    }
    return out;
}

// A scanner over UTF-8 text that reads up to characters of a set.
struct URLScanner {
    std::string_view text;
    std::size_t pos = 0;
    bool atEnd() const { return pos >= text.size(); }
    char peek() const { return text[pos]; }
    std::string upTo(std::string_view stops) {
        std::size_t start = pos;
        while (pos < text.size() && stops.find(text[pos]) == std::string_view::npos) ++pos;
        return std::string(text.substr(start, pos - start));
    }
    std::string runOf(std::string_view chars) {
        std::size_t start = pos;
        while (pos < text.size() && chars.find(text[pos]) != std::string_view::npos) ++pos;
        return std::string(text.substr(start, pos - start));
    }
};

std::string str(const pf::Dictionary& d, const char* key) { return d.get(key).asString(); }

}  // namespace

// --- Percent encoding (NS encodings) -----------------------------------------

std::string qx_stringByAddingPercentEscapesUsingEncoding(std::string_view s, pf::StringEncoding encoding) {
    std::string text(s);
    if (encoding != pf::kUTF8StringEncoding) {
        if (auto bytes = cs::encodeWithStringEncoding(text, encoding))
            if (auto back = cs::decodeWithStringEncoding(*bytes, encoding)) text = *back;
    }
    static const AllowedSet allowed = AllowedSet::queryAllowed().remove(kReservedR1);
    return pf::url::addingPercentEncoding(text, allowed).value_or(text);
}

std::string qx_stringByAddingPercentEscapesUsingEncoding(std::string_view s) {
    std::string text = qx_stringByReplacingPercentEscapesUsingEncoding(s).value_or(std::string(s));
    return pf::url::addingPercentEncoding(text, AllowedSet::queryAllowed()).value_or(text);
}

std::optional<std::string> qx_stringByReplacingPercentEscapesUsingEncoding(std::string_view s, pf::StringEncoding) {
    return pf::url::removingPercentEncoding(s);
}

std::optional<std::string> qx_stringByReplacingPercentEscapesUsingEncoding(std::string_view s) {
    return pf::url::removingPercentEncoding(s);
}

std::string urlEncoded(std::string_view s) { return pf::text::percentEscapeBytes(s, kEscapeSetE); }

std::optional<std::string> stringByDecodingURLFormat(std::string_view s) {
    return qx_stringByReplacingPercentEscapesUsingEncoding(replaceAllLiteral(std::string(s), "+", " "),
                                                           pf::kUTF8StringEncoding);
}

std::string stringByEncodingURLFormat(std::string_view s) {
    std::string out;
    auto pieces = splitAtAny(s, " ");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += '+';
        out += qx_stringByAddingPercentEscapesUsingEncoding(pieces[i], pf::kUTF8StringEncoding);
    }
    return out;
}

// Escaping works byte by byte on whole characters, so doing it in one pass
// gives what the chunked form gives.
std::string _urlEncodeString(std::string_view s) { return escapeQueryComponent(s); }

std::optional<std::string> _urlDecodeString(std::string_view s) { return pf::url::removingPercentEncoding(s); }

std::optional<pf::URL> _urlEncode(std::string_view s) {
    std::string escaped = _urlEncodeString(s);
    if (!escaped.empty() && escaped[0] == '/') return pf::URL::fileURLWithPath(escaped);
    return pf::URL::parse(escaped);
}

std::function<std::string()> URLEncode(std::string s) {
    return [s = std::move(s)] { return _urlEncodeString(s); };
}

std::function<std::optional<std::string>()> URLDecode(std::string s) {
    return [s = std::move(s)] { return _urlDecodeString(s); };
}

// --- Percent encoding in a CF encoding -----------------------------------------

std::string URLAddingPercentEscapesString(std::string_view s, pf::CFStringEncoding encoding) {
    if (auto out = pf::url::addingPercentEscapes(s, encoding, kReservedR2)) return *out;
    return urlEncoded(s);
}

std::optional<std::string> URLReplacingPercentEscapesString(std::string_view s, pf::CFStringEncoding encoding) {
    return pf::url::replacingPercentEscapes(s, encoding);
}

std::string URLAutoAddingPercentEscapesString(std::string_view s, pf::CFStringEncoding encoding) {
    std::string t = URLReplacingPercentEscapesString(s, encoding).value_or(std::string(s));
    if (hasPart(t, "%")) t = URLReplacingPercentEscapesString(t, encoding).value_or(t);
    return URLAddingPercentEscapesString(t, encoding);
}

std::optional<std::string> URLAutoReplacingPercentEscapesString(std::string_view s, pf::CFStringEncoding encoding) {
    std::string t = URLReplacingPercentEscapesString(s, encoding).value_or(std::string(s));
    if (hasPart(t, "%")) t = URLReplacingPercentEscapesString(t, encoding).value_or(t);
    return URLReplacingPercentEscapesString(t, encoding);
}

std::string URLAutoEncodeString(std::string_view s, pf::CFStringEncoding encoding) {
    pf::StringEncoding ns = cs::stringEncodingFromCF(encoding);
    std::string t = URLReplacingPercentEscapesString(s, encoding).value_or(std::string(s));
    if (hasPart(t, "%")) {
        t = URLReplacingPercentEscapesString(t, encoding).value_or(t);
        if (auto again = legacyRemove(t, ns)) t = *again;
    }
    auto out = innerIDNADecodedURLString(t, ns);
    return out && !out->empty() ? *out : t;
}

std::string URLAutoDecodeString(std::string_view s, pf::CFStringEncoding encoding, bool IDNAHandle) {
    pf::StringEncoding ns = cs::stringEncodingFromCF(encoding);
    std::string t = URLReplacingPercentEscapesString(s, encoding).value_or(std::string(s));
    if (hasPart(t, "%")) {
        t = URLReplacingPercentEscapesDecodeString(t, ns).value_or(t);
        t = legacyRemove(t, ns).value_or(t);
    }
    if (IDNAHandle) {
        std::string decoded = IDNADecodedURLString(t);
        if (!decoded.empty()) t = decoded;
    }
    return legacyRemove(t, ns).value_or(t);
}

std::string URLAutoDecodeString(std::string_view s, pf::CFStringEncoding encoding) {
    return URLAutoDecodeString(s, encoding, true);
}

std::string URLAddingPercentEscapesEncodeString(std::string_view s, pf::StringEncoding encoding) {
    return URLAddingPercentEscapesString(s, cs::cfEncodingFromStringEncoding(encoding));
}
std::optional<std::string> URLReplacingPercentEscapesDecodeString(std::string_view s, pf::StringEncoding encoding) {
    return URLReplacingPercentEscapesString(s, cs::cfEncodingFromStringEncoding(encoding));
}
std::string URLAutoAddingPercentEscapesEncodeString(std::string_view s, pf::StringEncoding encoding) {
    return URLAutoAddingPercentEscapesString(s, cs::cfEncodingFromStringEncoding(encoding));
}
std::optional<std::string> URLAutoReplacingPercentEscapesDecodeString(std::string_view s, pf::StringEncoding encoding) {
    return URLAutoReplacingPercentEscapesString(s, cs::cfEncodingFromStringEncoding(encoding));
}
std::string URLAddingPercentEscapesString(std::string_view s) {
    return URLAddingPercentEscapesString(s, pf::kCFStringEncodingUTF8);
}
std::optional<std::string> URLReplacingPercentEscapesString(std::string_view s) {
    return URLReplacingPercentEscapesString(s, pf::kCFStringEncodingUTF8);
}
std::string URLAutoAddingPercentEscapesString(std::string_view s) {
    return URLAutoAddingPercentEscapesString(s, pf::kCFStringEncodingUTF8);
}
std::optional<std::string> URLAutoReplacingPercentEscapesString(std::string_view s) {
    return URLAutoReplacingPercentEscapesString(s, pf::kCFStringEncodingUTF8);
}

// --- Query strings ---------------------------------------------------------------

pf::Dictionary dictionaryFromQueryComponents(std::string_view s) {
    pf::Dictionary out;
    for (const auto& piece : splitAtAny(s, "&")) {
        auto parts = splitAtAny(piece, "=");
        if (parts.size() < 2) continue;
        // Malformed escapes keep the text as it is.
        std::string key = stringByDecodingURLFormat(parts[0]).value_or(parts[0]);
        std::string value = stringByDecodingURLFormat(parts[1]).value_or(parts[1]);
        out[key].mutableArray().push_back(pf::Value(value));
    }
    return out;
}

pf::Dictionary queryContentsUsingEncoding(std::string_view s, pf::StringEncoding encoding) {
    pf::Dictionary out;
    for (const auto& pair : splitAtAny(s, "&;")) {
        auto parts = splitAtAny(pair, "=");
        if (parts.size() > 2) continue;
        std::string key = legacyRemove(parts[0], encoding).value_or(parts[0]);
        pf::Value value;
        if (parts.size() == 2) value = pf::Value(legacyRemove(parts[1], encoding).value_or(parts[1]));
        out[key].mutableArray().push_back(value);
    }
    return out;
}

pf::Dictionary uriParams(std::string_view s) {
    std::string_view query = s;
    if (auto q = s.find('?'); q != std::string_view::npos) {
        query = s.substr(q + 1);
        if (auto q2 = query.find('?'); q2 != std::string_view::npos) query = query.substr(0, q2);
    }
    pf::Dictionary out;
    for (const auto& piece : splitAtAny(query, "&")) {
        auto parts = splitAtAny(piece, "=");
        if (parts[0].empty()) continue;
        std::string value;
        if (parts.size() > 1 && !parts[1].empty())
            value = pf::url::removingPercentEncoding(parts[1]).value_or(parts[1]);
        out.set(parts[0], pf::Value(value));
    }
    return out;
}

std::string stringByAddingQueryDictionary(std::string_view s, const pf::Dictionary& query) {
    std::string pairs;
    for (const auto& [key, value] : query) {
        std::string v = value.isString() ? value.asString() : value.description();
        v = replaceAllLiteral(replaceAllLiteral(v, "?", "%3F"), "=", "%3D");
        if (!pairs.empty()) pairs += '&';
        pairs += key + "=" + v;
    }
    return std::string(s) + (hasPart(s, "?") ? "&" : "?") + pairs;
}

std::string stringByAddingURLEncodedQueryDictionary(std::string_view s, const pf::Dictionary& query) {
    pf::Dictionary encoded;
    for (const auto& [key, value] : query)
        encoded.set(urlEncoded(key), pf::Value(urlEncoded(value.isString() ? value.asString() : value.description())));
    return stringByAddingQueryDictionary(s, encoded);
}

// --- URL parts ---------------------------------------------------------------------

pf::Dictionary URLParts(std::string_view s) {
    std::string n = nfkc(s);
    URLScanner sc{n};
    std::string part = sc.upTo(":/");
    std::string scheme, delim;
    if (!part.empty() && !sc.atEnd() && sc.peek() == ':') {
        delim = sc.runOf(":/");
        scheme = part;
        if (!sc.atEnd()) {
            // User information may hold a ":" of its own: the host then
            // starts after the last "@" before the first "/".
            std::size_t slash = n.find('/', sc.pos);
            std::size_t at = n.rfind('@', slash == std::string::npos ? std::string::npos : slash);
            if (at != std::string::npos && at >= sc.pos && (slash == std::string::npos || at < slash)) {
                std::size_t end = n.find_first_of(":/", at);
                if (end == std::string::npos) end = n.size();
                part = n.substr(sc.pos, end - sc.pos);
                sc.pos = end;
            } else {
                part = sc.upTo(":/");
            }
        }
    }
    std::string host = part, path;
    std::optional<std::string> fragment, username, password;
    if (!sc.atEnd()) {
        path = sc.upTo("#");
        if (!sc.atEnd()) {
            ++sc.pos;
            std::string f = sc.upTo("\n\r");
            if (!f.empty()) fragment = f;
        }
    }
    URLScanner user{host};
    std::string u = user.upTo(":@");
    if (!u.empty() && !user.atEnd()) {
        if (user.peek() == ':') {
            user.runOf(":@");
            if (!user.atEnd()) password = user.upTo(":@");
        }
        user.runOf(":@");
        std::string newHost = host;
        if (!user.atEnd()) newHost = user.upTo(":@");
        host = newHost;
        username = u;
    }
    pf::Dictionary d;
    d.set("scheme", pf::Value(scheme));
    d.set("delim", pf::Value(delim));
    d.set("host", pf::Value(host));
    d.set("path", pf::Value(path));
    if (username) d.set("username", pf::Value(*username));
    if (password) d.set("password", pf::Value(*password));
    if (fragment) d.set("fragment", pf::Value(*fragment));
    return d;
}

std::optional<std::string> locationHref(std::string_view s) {
    if (!hasPart(s, "location.href") || !hasPart(s, "=")) return std::nullopt;
    std::string cleaned = filterAllWarningString(s);
    auto href = charset_detail::firstCapture(cleaned, "href\\s*=\\s*'(.*)'\\s*;", 1);
    if (!href || href->empty()) return std::nullopt;
    return href;
}

namespace {
constexpr const char* kAddressPattern =
    "^((http[s]?|ftp):\\/)?\\/?([^:\\/\\s]+)((\\/\\w+)*\\/)([\\w\\-\\.]+[^#?\\s]+)(.*)?(#[\\w\\-]+)?$";
constexpr const char* kSchemeHostPattern = "(http://|https://)?([^/]*)";

std::optional<std::string> nonEmpty(std::optional<std::string> s) {
    if (s && s->empty()) return std::nullopt;
    return s;
}
}  // namespace

std::optional<std::string> urlHost(std::string_view s) {
    if (auto h = nonEmpty(charset_detail::firstCapture(s, kAddressPattern, 3))) return h;
    return nonEmpty(charset_detail::firstCapture(s, kSchemeHostPattern, 2));
}

std::optional<std::string> urlProtocol(std::string_view s) {
    if (auto p = nonEmpty(charset_detail::firstCapture(s, kAddressPattern, 2))) return p;
    auto p = nonEmpty(charset_detail::firstCapture(s, kSchemeHostPattern, 1));
    if (!p) return std::nullopt;
    return nonEmpty(replaceAllLiteral(*p, "://", ""));
}

std::optional<std::string> urlPath(std::string_view s) {
    auto path = nonEmpty(charset_detail::firstCapture(s, kAddressPattern, 4));
    if (!path) return std::nullopt;
    std::string out = *path;
    for (std::size_t g = 5; g <= 8; ++g) {
        auto piece = nonEmpty(charset_detail::firstCapture(s, kAddressPattern, g));
        if (!piece) continue;
        // Appending a path component: one "/" between the two.
        std::string p = *piece;
        while (!p.empty() && p.front() == '/') p.erase(0, 1);
        if (p.empty()) continue;
        if (!out.empty() && out.back() != '/') out += '/';
        out += p;
    }
    return out;
}

// --- Punycode and IDNA -----------------------------------------------------------

std::u32string longCharactersWithCount(std::string_view s) {
    std::u16string u = pf::text::toUtf16(s);
    std::u32string out;
    for (std::size_t i = 0; i < u.size(); ++i) {
        char32_t c = u[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            ++i;
        }
        out += c;
    }
    return out;
}

std::optional<std::string> punycodeEncodedString(std::string_view s) {
    return pf::punycode::encode(longCharactersWithCount(s));
}

std::optional<std::string> punycodeDecodedString(std::string_view s) {
    auto cps = pf::punycode::decode(s);
    if (!cps) return std::nullopt;
    std::u16string u;
    for (char32_t c : *cps) {
        if (c >= 0x10000) {
            c -= 0x10000;
            u += static_cast<char16_t>(0xD800 + (c >> 10));
            u += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            u += static_cast<char16_t>(c);
        }
    }
    return pf::text::toUtf8(u);
}

std::string IDNAEncodedString(std::string_view s) {
    return convertLabels(nfkc(s), [](std::string_view label) -> std::string {
        bool ascii = true;
        for (unsigned char c : label)
            if (c == 0 || c >= 0x80) ascii = false;
        if (ascii) return std::string(label);
        auto p = punycodeEncodedString(label);
        return p ? "xn--" + *p : std::string(label);
    });
}

std::string IDNADecodedString(std::string_view s) {
    return convertLabels(s, [](std::string_view label) -> std::string {
        if (charset_detail::lowercase(label).rfind("xn--", 0) != 0) return std::string(label);
        return punycodeDecodedString(label.substr(4)).value_or(std::string());
    });
}

std::string IDNAEncodedURLString(std::string_view s) {
    pf::Dictionary parts = URLParts(s);
    std::string out = str(parts, "scheme") + str(parts, "delim");
    if (parts.contains("username")) {
        out += str(parts, "username");
        if (parts.contains("password")) out += ":" + str(parts, "password");
        out += "@";
    }
    out += IDNAEncodedString(str(parts, "host")) + str(parts, "path");
    if (parts.contains("fragment")) out += "#" + str(parts, "fragment");
    return out;
}

std::string IDNADecodedURLString(std::string_view s) {
    pf::Dictionary parts = URLParts(s);
    std::string out = str(parts, "scheme") + str(parts, "delim") + IDNADecodedString(str(parts, "host")) + str(parts, "path");
    if (parts.contains("fragment")) out += "#" + str(parts, "fragment");
    return out;
}

std::optional<std::string> innerIDNADecodedURLString(std::string_view s, pf::StringEncoding encoding) {
    pf::Dictionary parts = URLParts(s);
    pf::CFStringEncoding cf = cs::cfEncodingFromStringEncoding(encoding);
    std::string joined = str(parts, "scheme") + str(parts, "delim") + IDNADecodedString(str(parts, "host")) + str(parts, "path");
    auto out = pf::url::addingPercentEscapes(joined, cf);
    if (!out) return std::nullopt;
    if (parts.contains("fragment")) {
        auto fragment = pf::url::addingPercentEscapes(str(parts, "fragment"), cf);
        if (!fragment) return std::nullopt;
        *out += "#" + *fragment;
    }
    return out;
}

}  // namespace yw
