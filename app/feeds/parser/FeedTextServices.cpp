#include "app/feeds/parser/FeedTextServices.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "YWKit/Category/NS_Category/NSString+HTML.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/feeds/model/QXEValueUpdate.h"
#include "foundation/text/Utf16.h"
#include "foundation/url/URL.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace {

std::mutex g_filterLock;
QXEThumbnailFilter g_filter;

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lowerAscii(s[i]) != lowerAscii(prefix[i])) return false;
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "\uXXXX" escapes (with surrogate pairs) as characters.
std::string decodeUnicodeEscapes(std::string_view s) {
    if (s.find("\\u") == std::string_view::npos) return std::string(s);
    std::u16string units;
    std::string out;
    auto flush = [&] {
        if (!units.empty()) out += pf::text::toUtf8(units);
        units.clear();
    };
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '\\' && i + 6 <= s.size() && s[i + 1] == 'u') {
            int v = 0;
            bool ok = true;
            for (std::size_t k = 2; k < 6; ++k) {
                int h = hexValue(s[i + k]);
                if (h < 0) {
                    ok = false;
                    break;
                }
                v = v * 16 + h;
            }
            if (ok) {
                units.push_back(static_cast<char16_t>(v));
                i += 6;
                continue;
            }
        }
        flush();
        out += s[i++];
    }
    flush();
    return pf::text::repairUtf8(out);
}

// Attribute value of name inside one tag's text (the part after the tag name).
std::optional<std::string> tagAttribute(std::string_view tagText, std::string_view name) {
    std::size_t i = 0;
    while (i < tagText.size()) {
        while (i < tagText.size() && (isSpace(tagText[i]) || tagText[i] == '/')) ++i;
        std::size_t ns = i;
        while (i < tagText.size() && !isSpace(tagText[i]) && tagText[i] != '=' && tagText[i] != '>' &&
               tagText[i] != '/')
            ++i;
        std::string_view attr = tagText.substr(ns, i - ns);
        while (i < tagText.size() && isSpace(tagText[i])) ++i;
        std::string value;
        if (i < tagText.size() && tagText[i] == '=') {
            ++i;
            while (i < tagText.size() && isSpace(tagText[i])) ++i;
            if (i < tagText.size() && (tagText[i] == '"' || tagText[i] == '\'')) {
                char q = tagText[i++];
                std::size_t vs = i;
                while (i < tagText.size() && tagText[i] != q) ++i;
                value = std::string(tagText.substr(vs, i - vs));
                if (i < tagText.size()) ++i;
            } else {
                std::size_t vs = i;
                while (i < tagText.size() && !isSpace(tagText[i]) && tagText[i] != '>') ++i;
                value = std::string(tagText.substr(vs, i - vs));
            }
        }
        if (attr.empty()) {
            if (i < tagText.size()) ++i;
            continue;
        }
        if (attr.size() == name.size() && startsWithNoCase(attr, name)) return value;
    }
    return std::nullopt;
}

// Each run of white space between words as one space; none at the ends.
std::string foldSpaces(std::string_view s) {
    std::string folded;
    folded.reserve(s.size());
    bool space = false;
    for (char c : s) {
        if (isSpace(c)) {
            space = true;
            continue;
        }
        if (space && !folded.empty()) folded += ' ';
        space = false;
        folded += c;
    }
    return folded;
}

bool hasImageExtension(std::string_view path) {
    std::string p = text::lower(std::string(path.substr(0, path.find_first_of("?#"))));
    for (const char* ext : {".jpg", ".jpeg", ".png", ".gif", ".webp", ".bmp", ".svg", ".avif"}) {
        std::string_view e(ext);
        if (p.size() >= e.size() && p.compare(p.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

bool smallSide(const std::optional<std::string>& v) {
    if (!v || v->empty()) return false;
    std::size_t i = 0;
    long n = 0;
    bool any = false;
    while (i < v->size() && (*v)[i] >= '0' && (*v)[i] <= '9') {
        n = n * 10 + ((*v)[i] - '0');
        if (n > 100000) n = 100000;
        any = true;
        ++i;
    }
    return any && n < 80;
}

}  // namespace

QXEFeedParserConfig& QXEFeedParserConfig::shared() {
    static QXEFeedParserConfig config;
    return config;
}

void setQXEThumbnailFilter(QXEThumbnailFilter filter) {
    std::lock_guard<std::mutex> g(g_filterLock);
    g_filter = std::move(filter);
}

bool qxeThumbnailFilterAccepts(const std::string& url) {
    QXEThumbnailFilter f;
    {
        std::lock_guard<std::mutex> g(g_filterLock);
        f = g_filter;
    }
    return !f || f(url);
}

bool v_isHaveHTML(std::string_view s) {
    for (std::size_t i = s.find('<'); i != std::string_view::npos; i = s.find('<', i + 1)) {
        if (i + 1 >= s.size()) return false;
        char c = s[i + 1];
        bool opener = isAsciiLetter(c) || (c == '/' && i + 2 < s.size() && isAsciiLetter(s[i + 2])) || c == '!';
        if (opener && s.find('>', i + 1) != std::string_view::npos) return true;
    }
    return false;
}

bool v_isJson(std::string_view s) {
    if (s.find(':') == std::string_view::npos) return false;
    bool braces = s.find('{') != std::string_view::npos && s.find('}') != std::string_view::npos;
    bool brackets = s.find('[') != std::string_view::npos && s.find(']') != std::string_view::npos;
    if (!braces && !brackets) return false;
    return pf::jsonParse(feedTrim(s)).has_value();
}

bool v_isHTMLNode(std::string_view s) {
    std::string l = text::lower(std::string(s));
    for (const char* n :
         {"a", "br", "p", "div", "span", "script", "style", "table", "ul", "li", "iframe", "header", "footer", "body"})
        if (l == n) return true;
    return false;
}

namespace feed_text_services_detail {

// Where the element "<name" starting at or after from begins, case-insensitively; npos when none.
std::size_t findOpenTag(std::string_view s, std::string_view name, std::size_t from) {
    for (std::size_t at = s.find('<', from); at != std::string_view::npos; at = s.find('<', at + 1)) {
        if (at + 1 + name.size() > s.size()) return std::string_view::npos;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(s[at + 1 + i])) == name[i];
        if (!same) continue;
        std::size_t after = at + 1 + name.size();
        if (after == s.size() || s[after] == '>' || s[after] == '/' || isSpace(s[after])) return at;
    }
    return std::string_view::npos;
}

std::size_t findCloseTag(std::string_view s, std::string_view name, std::size_t from) {
    std::string close = "</" + std::string(name);
    for (std::size_t at = s.find("</", from); at != std::string_view::npos; at = s.find("</", at + 2)) {
        if (at + close.size() > s.size()) return std::string_view::npos;
        if (!startsWithNoCase(s.substr(at), close)) continue;
        std::size_t gt = s.find('>', at);
        return gt == std::string_view::npos ? s.size() : gt + 1;
    }
    return std::string_view::npos;
}

}  // namespace feed_text_services_detail

std::string stripScriptAndStyle(std::string_view s) {
    using namespace feed_text_services_detail;
    if (s.find('<') == std::string_view::npos) return std::string(s);
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t a = findOpenTag(s, "script", pos);
        std::size_t b = findOpenTag(s, "style", pos);
        std::size_t at = std::min(a, b);
        if (at == std::string_view::npos) break;
        out.append(s.substr(pos, at - pos));
        std::size_t end = findCloseTag(s, at == a ? "script" : "style", at);
        if (end == std::string_view::npos) return out;
        out += ' ';
        pos = end;
    }
    out.append(s.substr(pos));
    return out;
}

std::string titleFromPlainText(std::string_view s, std::int64_t maxUnits) {
    std::string folded = feedTrim(foldSpaces(s));
    if (utf16Length(folded) <= maxUnits) return folded;
    std::string cut = pf::text::repairUtf8(pf::text::substring(folded, 0, maxUnits));
    // A cut through a surrogate pair leaves a replacement character: drop it.
    if (cut.size() >= 3 && cut.compare(cut.size() - 3, 3, "\xEF\xBF\xBD") == 0) cut.erase(cut.size() - 3);
    std::size_t space = cut.find_last_of(' ');
    if (space != std::string::npos && space > 0) cut.erase(space);
    return feedTrim(cut);
}

std::string qxe_convertToPlainText(std::string_view s, bool keepLines) {
    std::string t = decodeUnicodeEscapes(s);
    if (t.find('<') != std::string::npos) t = stripScriptAndStyle(t);
    if (t.find('<') != std::string::npos || t.find('&') != std::string::npos)
        t = yw::qxe_stringByConvertingHTMLToPlainText(t, keepLines);
    if (keepLines) return feedTrim(t);
    return feedTrim(foldSpaces(t));
}

std::string qx_cellValidDesc(std::string_view s) {
    std::string folded = feedTrim(foldSpaces(s));
    constexpr std::int64_t kMax = 60;
    if (utf16Length(folded) <= kMax) return folded;
    std::string cut = pf::text::substring(folded, 0, kMax);
    return pf::text::repairUtf8(cut);
}

bool isWebAddress(std::string_view s) { return startsWithNoCase(s, "http:") || startsWithNoCase(s, "https:"); }

std::optional<std::string> baseSiteURL(std::string_view address) {
    auto u = yw::URLWithCommonString(address);
    if (!u || !u->scheme() || !u->host() || u->host()->empty()) return std::nullopt;
    std::string out = *u->scheme() + "://" + *u->host();
    if (u->port()) out += ":" + std::to_string(*u->port());
    return out + "/";
}

void extractImages(std::string_view html, const std::function<std::optional<std::string>(const std::string&)>& resolve,
                   const std::function<bool(const std::string&)>& skip,
                   const std::function<void(const std::string&)>& rejected,
                   const std::function<bool(const std::string&)>& accepted) {
    std::size_t pos = 0;
    while (true) {
        std::size_t lt = html.find('<', pos);
        if (lt == std::string_view::npos) return;
        pos = lt + 1;
        if (!startsWithNoCase(html.substr(pos), "img") || pos + 3 >= html.size() ||
            !(isSpace(html[pos + 3]) || html[pos + 3] == '/'))
            continue;
        std::size_t gt = html.find('>', pos);
        if (gt == std::string_view::npos) return;
        std::string_view tagText = html.substr(pos + 3, gt - pos - 3);
        pos = gt + 1;
        auto src = tagAttribute(tagText, "src");
        if (!src) continue;
        std::string candidate = feedTrim(yw::stringByDecodingHTMLEntities(*src));
        if (candidate.empty()) continue;
        if (smallSide(tagAttribute(tagText, "width")) || smallSide(tagAttribute(tagText, "height"))) continue;
        bool absolute = isWebAddress(candidate);
        if (!absolute && !(candidate[0] == '/' && hasImageExtension(candidate))) continue;
        if (!absolute) {
            auto r = resolve ? resolve(candidate) : std::nullopt;
            if (!r) continue;
            candidate = *r;
        }
        if (skip && skip(candidate)) continue;
        if (qxeThumbnailFilterAccepts(candidate)) {
            if (accepted && accepted(candidate)) return;
        } else if (rejected) {
            rejected(candidate);
        }
    }
}

}  // namespace lunvex

namespace lunvex {

std::string feedTrim(std::string_view s) {
    auto ws = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    std::size_t b = 0, e = s.size();
    while (b < e && ws(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && ws(static_cast<unsigned char>(s[e - 1]))) --e;
    // Other white space (no-break space, ideographic space, ...) is not ASCII.
    if (b < e && (static_cast<unsigned char>(s[b]) >= 0x80 || static_cast<unsigned char>(s[e - 1]) >= 0x80))
        return yw::trim(s.substr(b, e - b));
    return std::string(s.substr(b, e - b));
}

std::string feedFilterControlString(std::string_view s) {
    std::string t;
    t.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\t' && c != '\n') t += c;
    // Control characters first, then white space, as the kit trims them.
    auto control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    std::size_t b = 0, e = t.size();
    auto nonAscii = [&](std::size_t i) { return static_cast<unsigned char>(t[i]) >= 0x80; };
    while (b < e && control(static_cast<unsigned char>(t[b]))) ++b;
    while (e > b && control(static_cast<unsigned char>(t[e - 1]))) --e;
    if (b < e && (nonAscii(b) || nonAscii(e - 1))) return yw::filterControlString(s);
    while (b < e && t[b] == ' ') ++b;
    while (e > b && t[e - 1] == ' ') --e;
    if (b < e && (nonAscii(b) || nonAscii(e - 1))) return yw::filterControlString(s);
    return t.substr(b, e - b);
}

bool feedIsValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t n = s.size(), i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time.
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            if ((w & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::int64_t utf16Length(std::string_view s) {
    std::int64_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
        if (c >= 0xF0) ++n;
    }
    return n;
}

}  // namespace lunvex
