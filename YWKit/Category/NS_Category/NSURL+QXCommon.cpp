#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"

#include "foundation/text/StringOps.h"

#include <algorithm>
#include <vector>

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXURL.h"
#include "YWKit/Category/NS_Category/NSString+QXUnicode.h"
#include "YWKit/QXUtils/QXCharsetPatterns.h"
#include "foundation/charset/Converter.h"
#include "foundation/url/PercentEncoding.h"

namespace yw {

namespace cs = pf::charset;
using pf::URL;
using pf::url::AllowedSet;

namespace {

bool beginsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool containsPart(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }

using pf::text::replaceAllLiteral;

std::string dictString(const pf::Dictionary& d, const char* key) { return d.get(key).asString(); }

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Text escaped for the rebuild: what may not stand in a URL becomes %XX of
// its UTF-8 bytes; the delimiters of path and query (a port left at the head
// of the path among them) and escapes already present stay as they are.
std::string escapeForRebuild(const std::string& text) {
    static const AllowedSet allowed = AllowedSet::queryAllowed();
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        bool escape = c == '%' ? !(i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2])) : !allowed.contains(c);
        if (!escape) {
            out += static_cast<char>(c);
            continue;
        }
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 0xF];
    }
    return out;
}

// "." and ".." resolved, repeated "/" collapsed, a trailing "/" removed.
std::string standardizePath(std::string_view path) {
    bool absolute = beginsWith(path, "/");
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string seg(path.substr(start, i - start));
            start = i + 1;
            if (seg.empty() || seg == ".") continue;
            if (seg == "..") {
                if (!parts.empty() && parts.back() != "..")
                    parts.pop_back();
                else if (!absolute)
                    parts.push_back(seg);
                continue;
            }
            parts.push_back(seg);
        }
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '/';
        out += parts[i];
    }
    return out;
}

std::string joinPath(std::string_view dir, std::string_view rel) {
    if (dir.empty()) return std::string(rel);
    std::string out(dir);
    if (out.back() != '/') out += '/';
    out += rel;
    return out;
}

std::string deletingLastComponent(const std::string& p) {
    auto slash = p.rfind('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

// The absolute string up to the start of the path (scheme, "//" and authority).
std::string prefixBeforePath(const URL& url) {
    const std::string& s = url.absoluteString();
    std::size_t i = 0;
    if (url.hasScheme()) i = s.find(':') + 1;
    if (s.compare(i, 2, "//") == 0) {
        i += 2;
        i = s.find_first_of("/?#", i);
        if (i == std::string::npos) i = s.size();
    }
    return s.substr(0, i);
}

// The absolute string without its query and fragment.
std::string withoutQueryAndFragment(const URL& url) {
    const std::string& s = url.absoluteString();
    std::size_t hash = s.find('#');
    std::string head = s.substr(0, hash);
    return head.substr(0, head.find('?'));
}

// Percent escapes removed in an encoding: UTF-8 by the standard decoding,
// others by the legacy unescaping.
std::optional<std::string> removeEscapes(std::string_view s, pf::CFStringEncoding cf) {
    if (cf == pf::kCFStringEncodingUTF8) return pf::url::removingPercentEncoding(s);
    return pf::url::replacingPercentEscapes(s, cf);
}

constexpr const char* kHostPattern =
    "^(([a-zA-Z]{1})|([a-zA-Z]{1}[a-zA-Z]{1})|([a-zA-Z]{1}[0-9]{1})|([0-9]{1}[a-zA-Z]{1})|([a-zA-Z0-9][-_\\.a-zA-Z0-9]{1,61}"
    "[a-zA-Z0-9]))\\.([a-zA-Z]{2,13}|[a-zA-Z0-9-]{2,30}\\.[a-zA-Z]{2,3})$";

const std::vector<pf::CFStringEncoding>& linkFallbackEncodings() {
    static const std::vector<pf::CFStringEncoding> list = {
        pf::kCFStringEncodingUTF8,   pf::kCFStringEncodingDOSChineseSimplif, pf::kCFStringEncodingGB_18030_2000,
        pf::kCFStringEncodingGB_2312_80, pf::kCFStringEncodingGBK_95,       pf::kCFStringEncodingEUC_CN,
        pf::kCFStringEncodingBig5_HKSCS_1999, pf::kCFStringEncodingBig5_E,  pf::kCFStringEncodingBig5,
    };
    return list;
}

}  // namespace

// --- Making URLs from text ------------------------------------------------------

std::optional<URL> URLWithCommonString(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    std::string s = replaceAllLiteral(std::string(*text), "%23", "#");
    if (beginsWith(s, "file://") || beginsWith(s, "/")) {
        auto readFile = [](const std::string& t) -> std::optional<URL> {
            if (beginsWith(t, "/")) return URL::fileURLWithPath(t);
            auto u = URL::parse(t);
            if (u && u->isFileURL()) return u;
            return std::nullopt;
        };
        if (auto u = readFile(s)) return u;
        auto escaped = pf::url::addingPercentEncoding(s, AllowedSet::pathAllowed());
        if (!escaped) return std::nullopt;
        return readFile(*escaped);
    }
    if (!containsPart(s, "#"))
        if (auto u = URL::parse(s)) return u;
    pf::Dictionary parts = URLParts(s);
    std::string rebuilt =
        dictString(parts, "scheme") + dictString(parts, "delim") + IDNADecodedString(dictString(parts, "host")) + escapeForRebuild(dictString(parts, "path"));
    if (parts.contains("fragment"))
        rebuilt += "#" + escapeForRebuild(dictString(parts, "fragment"));
    if (auto u = URL::parse(rebuilt)) return u;
    if (auto escaped = pf::url::addingPercentEncoding(s, AllowedSet::queryAllowed()))
        if (auto u = URL::parse(*escaped)) return u;
    return URL::parse(_urlEncodeString(s));
}

std::optional<URL> URLWithString(std::optional<std::string_view> text, pf::StringEncoding commonEncoding) {
    if (!text) return std::nullopt;
    return URLWithCommonString(URLAutoEncodeString(*text, cs::cfEncodingFromStringEncoding(commonEncoding)));
}

std::optional<URL> UTF8URLWithString(std::optional<std::string_view> text) {
    return URLWithString(text, pf::kUTF8StringEncoding);
}

std::optional<URL> UTF8NotFileURLWithString(std::optional<std::string_view> text, pf::StringEncoding commonEncoding) {
    if (!text) return std::nullopt;
    return URL::parse(URLAutoEncodeString(*text, cs::cfEncodingFromStringEncoding(commonEncoding)));
}

std::optional<URL> UTF8NotFileURLWithString(std::optional<std::string_view> text) {
    return UTF8NotFileURLWithString(text, pf::kUTF8StringEncoding);
}

std::optional<URL> UTF8CommonURLWithString(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    if (auto u = URL::parse(*text)) return u;
    auto escaped = pf::url::addingPercentEncoding(*text, AllowedSet::queryAllowed());
    if (!escaped) return std::nullopt;
    return URL::parse(*escaped);
}

std::optional<URL> guessURLWithString(std::string_view text) {
    if (charset_detail::firstCapture(text, "^https?://", 0, true)) return URL::parse(text);
    if (auto scheme = charset_detail::firstCapture(text, "^(h[htp]{1,3}s?[:/]/*)", 0, true)) {
        std::string rest(text.substr(scheme->size()));
        return URL::parse("http://" + rest);
    }
    return URL::parse("http://" + std::string(text));
}

std::optional<URL> _urlAutoEncode(std::string_view text) {
    if (auto u = URLWithCommonString(text)) return u;
    return _urlEncode(text);
}

std::function<std::optional<URL>()> URLComonEncode(std::string text) {
    return [text = std::move(text)] { return _urlAutoEncode(text); };
}

// --- Reading URLs ----------------------------------------------------------------

std::string decodedCommonURLString(const URL& url, pf::StringEncoding commonEncoding) {
    return URLAutoDecodeString(url.absoluteString(), cs::cfEncodingFromStringEncoding(commonEncoding));
}

std::string decodedCommonURLNOIDNEncodeString(const URL& url, pf::StringEncoding commonEncoding) {
    return URLAutoDecodeString(url.absoluteString(), cs::cfEncodingFromStringEncoding(commonEncoding), false);
}

pf::Dictionary queryDictionary(const URL& url) {
    pf::Dictionary out;
    auto query = url.query();
    if (!query) return out;
    std::size_t start = 0;
    const std::string& q = *query;
    for (std::size_t i = 0; i <= q.size(); ++i) {
        if (i < q.size() && q[i] != '&') continue;
        std::string piece = q.substr(start, i - start);
        start = i + 1;
        auto eq = piece.find('=');
        if (eq == std::string::npos) continue;
        std::string value = piece.substr(eq + 1);
        value = value.substr(0, value.find('='));
        out.set(piece.substr(0, eq), pf::Value(value));
    }
    return out;
}

// --- Building URLs ---------------------------------------------------------------

std::optional<URL> URLByReplacingPathWithPath(const URL& url, std::string_view path, bool withAbsolute,
                                              pf::StringEncoding commonEncoding) {
    std::string text = prefixBeforePath(url) + std::string(path);
    if (withAbsolute && url.query()) text += "?" + *url.query();
    if (withAbsolute && url.fragment()) text += "#" + *url.fragment();
    return URLWithString(text, commonEncoding);
}

std::optional<URL> URLByReplacingPathWithPath(const URL& url, std::string_view path) {
    return URLByReplacingPathWithPath(url, path, true, pf::kUTF8StringEncoding);
}

std::optional<URL> URLByAppendingPath(const URL& url, std::optional<std::string_view> path, bool withAbsolute,
                                      pf::StringEncoding commonEncoding) {
    if (!path) return std::nullopt;
    std::string r(*path);
    if (auto absolute = UTF8NotFileURLWithString(r, commonEncoding); absolute && absolute->hasScheme()) return absolute;
    std::string n;
    if (beginsWith(r, "/")) {
        n = r;
    } else {
        std::string p = url.path();
        const std::string& a = url.absoluteString();
        std::string encodedPath = url.encodedPath();
        while (encodedPath.size() > 1 && encodedPath.back() == '/') encodedPath.pop_back();
        std::string last = encodedPath.substr(encodedPath.rfind('/') + 1);
        std::string dir;
        bool done = false;
        if (p.empty() || p == "/" || last.empty()) {
            dir = p;
        } else {
            auto at = a.rfind(last);
            std::size_t after = at == std::string::npos ? a.size() : at + last.size();
            char next = after < a.size() ? a[after] : '\0';
            if (next == '\0' || next == '?' || next == '#') {
                // A query or fragment reference stays on the same document.
                if (beginsWith(r, "?") || beginsWith(r, "#")) {
                    n = standardizePath(p + r);
                    done = true;
                } else {
                    dir = deletingLastComponent(p);
                }
            } else if (next == '/') {
                dir = p;
            } else {
                dir = deletingLastComponent(p);
            }
        }
        if (!done) n = standardizePath(joinPath(dir, r));
        // A path under an authority always starts at the root.
        if (url.host() && !beginsWith(n, "/")) n = "/" + n;
    }
    if (r.size() >= 2 && r.back() == '/' && (n.empty() || n.back() != '/')) n += '/';
    return URLByReplacingPathWithPath(url, n, withAbsolute, commonEncoding);
}

std::optional<URL> URLByAppendingPath(const URL& url, std::optional<std::string_view> path) {
    return URLByAppendingPath(url, path, false, pf::kUTF8StringEncoding);
}
std::optional<URL> URLByAppendingPath(const URL& url, std::optional<std::string_view> path,
                                      pf::StringEncoding commonEncoding) {
    return URLByAppendingPath(url, path, false, commonEncoding);
}
std::optional<URL> URLByAppendingPath(const URL& url, std::optional<std::string_view> path, bool withAbsolute) {
    return URLByAppendingPath(url, path, withAbsolute, pf::kUTF8StringEncoding);
}

std::optional<URL> URLByAppendingPathWithRelativePath(const URL& url, std::string_view path) {
    std::string n = standardizePath(joinPath(url.path(), path));
    if (url.host() && !beginsWith(n, "/")) n = "/" + n;
    if (path.size() >= 2 && path.back() == '/' && (n.empty() || n.back() != '/')) n += '/';
    return URLByReplacingPathWithPath(url, n);
}

std::optional<URL> URLByAppendingParameters(const URL& url, const pf::Dictionary& parameters,
                                            pf::StringEncoding commonEncoding) {
    std::string q = url.query().value_or("");
    std::vector<std::string> keys = parameters.keys();
    std::sort(keys.begin(), keys.end());
    for (const auto& key : keys) {
        const pf::Value& v = parameters.get(key);
        std::string value = v.isString() ? v.asString() : v.description();
        std::string pair = URLAddingPercentEscapesEncodeString(key, commonEncoding) + "=" +
                           URLAddingPercentEscapesEncodeString(value, commonEncoding);
        q += q.empty() ? pair : "&" + pair;
    }
    std::string text = withoutQueryAndFragment(url) + "?" + q;
    if (url.fragment()) text += "#" + *url.fragment();
    return URLWithString(text, commonEncoding);
}

std::optional<URL> URLByAppendingParameters(const URL& url, const pf::Dictionary& parameters) {
    return URLByAppendingParameters(url, parameters, pf::kUTF8StringEncoding);
}

std::optional<URL> URLByAppendingParameterName(const URL& url, std::string_view name, const pf::Value& value,
                                               pf::StringEncoding commonEncoding) {
    pf::Dictionary d;
    d.set(std::string(name), value);
    return URLByAppendingParameters(url, d, commonEncoding);
}

std::optional<URL> URLByAppendingParameterName(const URL& url, std::string_view name, const pf::Value& value) {
    return URLByAppendingParameterName(url, name, value, pf::kUTF8StringEncoding);
}

// --- Link resolution -------------------------------------------------------------

std::optional<std::string> addURLStr(std::optional<std::string_view> base, bool htmlBase, pf::StringEncoding encoding,
                                     std::optional<std::string_view> link) {
    if (!link || link->empty()) return std::nullopt;
    if (!base) return std::string(*link);
    std::string l = unescapeUnicode(filterControlString(*link));
    if (l.empty()) return std::nullopt;

    // Decode the link; its encoding becomes the working one.
    pf::CFStringEncoding cf = cs::cfEncodingFromStringEncoding(encoding);
    std::optional<std::string> d = removeEscapes(l, cf);
    if (!d || d->empty()) {
        d.reset();
        for (pf::CFStringEncoding candidate : linkFallbackEncodings()) {
            auto t = pf::url::replacingPercentEscapes(l, candidate);
            if (t && !t->empty()) {
                d = t;
                cf = candidate;
                break;
            }
        }
        if (!d) return std::nullopt;
    }

    // The base, decoded and re-escaped in the working encoding.
    std::optional<std::string> b2;
    if (auto decodedBase = removeEscapes(*base, cf)) b2 = pf::url::addingPercentEscapes(*decodedBase, cf);
    std::optional<URL> u = URLWithCommonString(replaceAllLiteral(b2 ? *b2 : std::string(*base), "%23", "#"));

    // Classify the link.
    std::optional<std::string> t;
    bool absolute = false;
    auto found = [&](const char* pattern) { return charset_detail::firstCapture(*d, pattern, 1); };
    if (containsPart(*d, "http://")) {
        t = found("(http://.*)");
        absolute = true;
    } else if (containsPart(*d, "https://")) {
        t = found("(https://.*)");
        absolute = true;
    } else {
        t = d;
    }
    if (containsPart(*d, "HTTP://")) {
        t = found("(HTTP://.*)");
        absolute = true;
    } else if (containsPart(*d, "HTTPS://")) {
        t = found("(HTTPS://.*)");
        absolute = true;
    } else if (!absolute && beginsWith(*d, "//")) {
        std::string rest = d->substr(2);
        std::size_t slash = rest.find('/');
        if (slash != std::string::npos) {
            std::string first = rest.substr(0, slash);
            bool isHost = u && u->host() && first == *u->host();
            if (isHost || (containsPart(first, ".") && charset_detail::firstCapture(first, kHostPattern, 0))) {
                std::string scheme = u && u->scheme() ? *u->scheme() : "http";
                t = scheme + ":" + *d;
                absolute = true;
            }
        }
    }
    if (!t) return std::nullopt;

    if (u) {
        std::optional<URL> r;
        if (htmlBase) r = URL::parse(*t, *u);
        if (!r) r = URLByAppendingPath(*u, *t, cs::stringEncodingFromCF(cf));
        if (!r) return std::nullopt;
        std::string s = r->standardized().absoluteString();
        return removeEscapes(s, cf).value_or(s);
    }
    if (absolute) return t;
    return b2;
}

}  // namespace yw
