#include "YWKit/Category/NS_Category/NSString+HTML.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>

#include "YWKit/Category/NS_Category/HTMLEntityTables.h"
#include "YWKit/Category/NS_Category/NSMutableString+QXEscape.h"
#include "foundation/text/Regex.h"
#include "foundation/text/Utf16.h"

namespace yw {

using html_entities::HTMLEscapeMap;

namespace {

using U16 = std::u16string;

bool isStop(char16_t c) {
    return c == u'<' || c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x85 || c == 0x0C || c == 0x2028 ||
           c == 0x2029;
}
bool isWhite(char16_t c) { return c != u'<' && isStop(c); }
bool isTagLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isLineBreak(char16_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// A left-to-right reader over UTF-16 text that skips nothing.
struct Scanner {
    const U16& s;
    std::size_t pos = 0;
    bool atEnd() const { return pos >= s.size(); }
    template <class Pred>
    U16 readWhile(Pred p) {
        std::size_t b = pos;
        while (pos < s.size() && p(s[pos])) ++pos;
        return s.substr(b, pos - b);
    }
    bool consume(std::u16string_view lit) {
        if (s.compare(pos, lit.size(), lit) == 0) {
            pos += lit.size();
            return true;
        }
        return false;
    }
    void skipPast(std::u16string_view lit) {
        auto f = s.find(lit, pos);
        pos = f == U16::npos ? s.size() : f + lit.size();
    }
    void skipTo(char16_t c) {
        auto f = s.find(c, pos);
        pos = f == U16::npos ? s.size() : f;
    }
};

bool isInlineTag(const U16& lowerName) {
    static const char16_t* inl[] = {u"a",    u"b",      u"i",    u"q",    u"span",    u"em",
                                    u"strong", u"cite", u"abbr", u"acronym", u"label"};
    for (auto t : inl)
        if (lowerName == t) return true;
    return false;
}

U16 lowerAscii(U16 s) {
    for (auto& c : s)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return s;
}

std::string u8(const U16& s) { return pf::text::toUtf8(s); }
U16 u16(std::string_view s) { return pf::text::toUtf16(s); }

// A reference to a surrogate is kept as its unit: two references that form a
// pair (as older encoders wrote characters outside the basic plane) become one
// character, a lone one becomes U+FFFD when the text goes back to UTF-8.
void appendCodePoint(U16& out, std::uint32_t v) {
    if (v == 0 || v > 0x10FFFF) v = 0xFFFD;
    if (v < 0x10000) {
        out += static_cast<char16_t>(v);
    } else {
        v -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (v >> 10));
        out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    }
}

}  // namespace

const std::vector<std::u16string>& GSCharters() {
    static const std::vector<std::u16string> sets = [] {
        U16 stop = u"< \t\n\r";
        stop += char16_t(0x85);
        stop += char16_t(0x0C);
        stop += char16_t(0x2028);
        stop += char16_t(0x2029);
        U16 letters;
        for (char16_t c = u'a'; c <= u'z'; ++c) letters += c;
        for (char16_t c = u'A'; c <= u'Z'; ++c) letters += c;
        return std::vector<U16>{stop, stop.substr(1), letters};
    }();
    return sets;
}

bool isWhitespace(std::string_view s) {
    for (char16_t c : u16(s))
        if (c != u'\t' && u_charType(c) != U_SPACE_SEPARATOR) return false;
    return true;
}

bool isNewlines(std::string_view s) {
    for (char16_t c : u16(s))
        if (isLineBreak(c)) return true;
    return false;
}

std::string removeWrap(std::string_view s) {
    for (char c : {'\n', '\t', '\r'}) {
        if (s.find(c) == std::string_view::npos) continue;
        std::string out;
        for (char x : s)
            if (x != c) out += x;
        return out;
    }
    return std::string(s);
}

std::string htmlTagToPlainTextValue(std::string_view s, bool keepLines) {
    static const char* inl[] = {"a", "b", "i", "q", "span", "em", "strong", "cite", "abbr", "acronym", "label"};
    static const char* block[] = {"h", "p", "div", "br", "dl", "dd", "dt", "blockquote", "li"};
    for (auto t : inl)
        if (s == t) return " ";
    for (auto t : block)
        if (s == t) return keepLines ? "\n" : " ";
    if (isWhitespace(s)) return std::string(s);
    if (isNewlines(s)) return keepLines ? "\n" : " ";
    return "";
}

// ---- converters -----------------------------------------------------------------

std::string stringByConvertingHTMLToPlainText(std::string_view in) {
    U16 s = u16(in);
    U16 out;
    out.reserve(s.size());
    Scanner sc{s};
    while (!sc.atEnd()) {
        U16 run = sc.readWhile([](char16_t c) { return !isStop(c); });
        out += run;
        if (sc.atEnd()) break;
        if (s[sc.pos] == u'<') {
            ++sc.pos;
            if (sc.consume(u"!--")) {
                sc.skipPast(u"-->");
            } else if (sc.consume(u"script")) {
                sc.skipPast(u"</script>");
            } else if (sc.consume(u"style")) {
                sc.skipPast(u"</style>");
            } else if (sc.consume(u"/")) {
                U16 name = lowerAscii(sc.readWhile(isTagLetter));
                if (!isInlineTag(name) && !out.empty() && !sc.atEnd()) out += u' ';
                sc.skipPast(u">");
            } else {
                sc.skipPast(u">");
            }
        } else {
            sc.readWhile(isWhite);
            if (!out.empty() && !sc.atEnd()) out += u' ';
        }
    }
    return qxegtm_stringByUnescapingFromHTML(u8(out));
}

std::string private_stringByConvertingHTMLNodeToString(std::string_view in, const HTMLNodeConvertBlock& node,
                                                       const HTMLFilterTagBlock& filter) {
    U16 s = u16(in);
    std::string out;
    out.reserve(in.size());
    Scanner sc{s};
    while (!sc.atEnd()) {
        {
            U16 run = sc.readWhile([](char16_t c) { return !isStop(c); });
            if (!run.empty()) {
                std::string r = u8(run);
                std::optional<std::string> piece = node ? node(std::nullopt, false, r, r, sc.atEnd()) : r;
                if (piece) out += *piece;
            }
        }
        if (sc.atEnd()) break;
        if (s[sc.pos] == u'<') {
            ++sc.pos;
            if (sc.consume(u"!--")) {
                sc.skipPast(u"-->");
            } else if (sc.consume(u"/")) {
                std::string name = u8(sc.readWhile(isTagLetter));
                if (node) {
                    auto piece = node(name, !name.empty(), std::nullopt, std::string(), sc.atEnd());
                    if (piece) out += *piece;
                }
                sc.skipPast(u">");
            } else {
                U16 name16 = sc.readWhile(isTagLetter);
                std::string name = u8(name16);
                sc.skipTo(u'>');
                if (name == "br") {
                    std::optional<std::string> piece =
                        node ? node(name, true, std::nullopt, std::string("\n"), sc.atEnd()) : std::string("\n");
                    if (piece) out += *piece;
                } else if (filter && !name.empty() && filter(name)) {
                    sc.consume(u">");
                    sc.skipPast(u"</" + name16 + u">");
                    continue;
                }
                sc.consume(u">");
            }
        } else {
            U16 run = sc.readWhile(isWhite);
            if (!out.empty() && !sc.atEnd()) {
                std::string r = u8(run);
                std::optional<std::string> piece = node ? node(r, false, std::nullopt, r, sc.atEnd()) : r;
                if (piece) out += *piece;
            }
        }
    }
    return out;
}

std::string private_stringByConvertingHTMLToPlainText(std::string_view s, const HTMLNodeConvertBlock& node,
                                                      const HTMLFilterTagBlock& filter) {
    std::string t = private_stringByConvertingHTMLNodeToString(s, node, filter);
    return t.empty() ? t : qxegtm_stringByUnescapingFromHTML(t);
}

std::string qxe_stringByConvertingHTMLToPlainText(std::string_view s, const HTMLNodeConvertBlock& node,
                                                  const HTMLFilterTagBlock& filter) {
    return private_stringByConvertingHTMLToPlainText(s, node, filter);
}

std::string qxe_stringByConvertingHTMLNodeToString(std::string_view s, const HTMLNodeConvertBlock& node,
                                                   const HTMLFilterTagBlock& filter) {
    return private_stringByConvertingHTMLNodeToString(s, node, filter);
}

namespace {

HTMLNodeConvertBlock standardNode(bool keepLines) {
    return [keepLines](const std::optional<std::string>& tagOrRun, bool, const std::optional<std::string>& text,
                       const std::optional<std::string>& def, bool) -> std::optional<std::string> {
        if (tagOrRun) return htmlTagToPlainTextValue(*tagOrRun, keepLines);
        if (text) return keepLines ? *text : removeWrap(*text);
        return def;
    };
}

HTMLFilterTagBlock standardFilter(const std::optional<std::vector<std::string>>& tags) {
    return [tags](const std::string& name) {
        if (!tags) return false;
        std::string l = name;
        for (auto& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return std::find(tags->begin(), tags->end(), l) != tags->end();
    };
}

const std::vector<std::string> kScriptAndStyle = {"script", "style"};

}  // namespace

std::string qxe_stringByConvertingHTMLToPlainText(std::string_view s, bool keepLines,
                                                  const std::optional<std::vector<std::string>>& filterTags) {
    return private_stringByConvertingHTMLToPlainText(s, standardNode(keepLines), standardFilter(filterTags));
}

std::string qxe_stringByConvertingHTMLToText(std::string_view s, bool keepLines,
                                             const std::optional<std::vector<std::string>>& filterTags) {
    return private_stringByConvertingHTMLNodeToString(s, standardNode(keepLines), standardFilter(filterTags));
}

std::string qxe_stringByConvertingHTMLToPlainText(std::string_view s, bool keepLines) {
    return qxe_stringByConvertingHTMLToPlainText(s, keepLines, kScriptAndStyle);
}

std::string qxe_stringByConvertingHTMLToText(std::string_view s, bool keepLines) {
    return qxe_stringByConvertingHTMLToText(s, keepLines, kScriptAndStyle);
}

// ---- entities -------------------------------------------------------------------

namespace {

// Reads the whole view as a number in the base; false when any character is not a digit.
bool readNumber(std::u16string_view d, int base, std::uint32_t& v) {
    if (d.empty()) return false;
    v = 0;
    for (char16_t c : d) {
        int x;
        if (c >= u'0' && c <= u'9') x = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f') x = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F') x = c - u'A' + 10;
        else return false;
        v = v * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(x);
    }
    return true;
}

}  // namespace

std::string qxegtm_stringByUnescapingFromHTML(std::string_view in) {
    if (in.find('&') == std::string_view::npos) return std::string(in);
    U16 s = u16(in);
    std::size_t limit = s.size();
    std::size_t amp = s.rfind(u'&');
    while (amp != U16::npos) {
        std::size_t semi = s.find(u';', amp);
        if (semi != U16::npos && semi < limit) {
            std::size_t len = semi - amp + 1;
            if (len >= 4 && len <= 10) {
                std::u16string_view cand(s.data() + amp, len);
                U16 rep;
                bool ok = false;
                if (cand[1] == u'#') {
                    std::uint32_t v = 0;
                    bool hex = cand[2] == u'x' || cand[2] == u'X';
                    bool read = hex ? readNumber(cand.substr(3, len - 4), 16, v) : readNumber(cand.substr(2, len - 3), 10, v);
                    if (read && v > 0 && (v <= 0xFFFE || (v >= 0x10000 && v <= 0x10FFFF))) {
                        appendCodePoint(rep, v);
                        ok = true;
                    }
                } else {
                    std::string c8 = u8(U16(cand));
                    for (std::size_t i = 0; i < html_entities::kAsciiTableSize; ++i)
                        if (c8 == html_entities::kAsciiTable[i].escapeSequence) {
                            rep = U16(1, html_entities::kAsciiTable[i].uchar);
                            ok = true;
                            break;
                        }
                }
                if (ok) s.replace(amp, len, rep);
            }
        }
        limit = amp;
        if (amp == 0) break;
        amp = s.rfind(u'&', amp - 1);
    }
    return u8(s);
}

namespace {

std::string escapeUsingTable(std::string_view in, const HTMLEscapeMap* table, std::size_t size, bool escapingUnicode) {
    if (in.empty()) return std::string(in);
    U16 s = u16(in);
    std::string out;
    out.reserve(in.size());
    std::size_t runStart = 0;
    auto flush = [&](std::size_t end) {
        if (end > runStart) out += u8(s.substr(runStart, end - runStart));
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        const HTMLEscapeMap* hit = std::lower_bound(table, table + size, c,
                                                    [](const HTMLEscapeMap& m, char16_t u) { return m.uchar < u; });
        if (hit != table + size && hit->uchar == c) {
            flush(i);
            out += hit->escapeSequence;
            runStart = i + 1;
        } else if (escapingUnicode && c > 127) {
            flush(i);
            std::uint32_t v = c;
            // A surrogate pair is one character and gets one reference.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
                v = 0x10000 + ((static_cast<std::uint32_t>(c) - 0xD800) << 10) + (s[++i] - 0xDC00);
            out += "&#" + std::to_string(v) + ";";
            runStart = i + 1;
        }
    }
    flush(s.size());
    return out;
}

}  // namespace

std::string qxegtm_stringByEscapingForHTML(std::string_view s) {
    return escapeUsingTable(s, html_entities::kUnicodeTable, html_entities::kUnicodeTableSize, false);
}

std::string qxegtm_stringByEscapingForAsciiHTML(std::string_view s) {
    return escapeUsingTable(s, html_entities::kAsciiTable, html_entities::kAsciiTableSize, true);
}

std::string stringByDecodingHTMLEntities(std::string_view s) { return qxegtm_stringByUnescapingFromHTML(s); }
std::string stringByEncodingHTMLEntities(std::string_view s) { return qxegtm_stringByEscapingForAsciiHTML(s); }
std::string stringByEncodingHTMLEntities(std::string_view s, bool isUnicode) {
    return isUnicode ? qxegtm_stringByEscapingForHTML(s) : qxegtm_stringByEscapingForAsciiHTML(s);
}

namespace {
void replaceAll(U16& s, std::u16string_view from, std::u16string_view to) {
    std::size_t p = 0;
    while ((p = s.find(from, p)) != U16::npos) {
        s.replace(p, from.size(), to);
        p += to.size();
    }
}
}  // namespace

std::string qx_decodeHTMLCharacterEntities(std::string_view in) {
    if (in.find('&') == std::string_view::npos) return std::string(in);
    U16 orig = u16(in);
    U16 s = orig;
    for (int i = 0; i < 96; ++i) {
        U16 name = u16(html_entities::kLatin1Names[i]);
        if (orig.find(name) != U16::npos) replaceAll(s, name, U16(1, static_cast<char16_t>(0xA0 + i)));
    }
    const std::pair<const char16_t*, const char16_t*> basics[] = {
        {u"&amp;", u"&"}, {u"&lt;", u"<"}, {u"&gt;", u">"}, {u"&apos;", u"'"}, {u"&quot;", u"\""}};
    for (auto [from, to] : basics)
        if (orig.find(from) != U16::npos) replaceAll(s, from, to);
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t amp = s.find(u"&#", pos);
        std::size_t semi = s.find(u';', pos);
        if (amp == U16::npos || semi == U16::npos) break;
        if (amp < semi) {
            std::u16string_view body(s.data() + amp + 2, semi - amp - 2);
            std::uint32_t v = 0;
            if (!body.empty() && body[0] == u'x') {
                for (std::size_t i = 1; i < body.size(); ++i) {
                    std::uint32_t d;
                    if (!readNumber(body.substr(i, 1), 16, d)) break;
                    v = (v << 4) | d;
                }
            } else {
                bool neg = !body.empty() && body[0] == u'-';
                for (std::size_t i = neg ? 1 : 0; i < body.size() && body[i] >= u'0' && body[i] <= u'9'; ++i)
                    v = v * 10 + static_cast<std::uint32_t>(body[i] - u'0');
                if (neg) v = static_cast<std::uint32_t>(-static_cast<std::int64_t>(v));
            }
            U16 rep;
            appendCodePoint(rep, v);
            s.replace(amp, semi - amp + 1, rep);
            pos = amp + rep.size();
        } else {
            ++pos;
        }
    }
    return u8(s);
}

std::string qx_encodeHTMLCharacterEntities(std::string_view in) {
    U16 s = u16(in);
    if (s.find(u'&') != U16::npos) replaceAll(s, u"&", u"&amp;");
    if (s.find(u'<') != U16::npos) replaceAll(s, u"<", u"&lt;");
    if (s.find(u'>') != U16::npos) replaceAll(s, u">", u"&gt;");
    return u8(s);
}

// ---- XML ------------------------------------------------------------------------

std::string xmlSimpleEscapeString(std::string_view s) {
    std::string c(s);
    return xmlSimpleEscape(c);
}

std::string xmlSimpleUnescapeString(std::string_view s) {
    std::string c(s);
    return xmlSimpleUnescape(c);
}

std::string AutoreleasedCloneForXML(std::string_view in, bool escaping) {
    if (in.empty()) return std::string(in);
    U16 s = u16(in);
    U16 out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // A valid pair is a legal XML character outside the basic plane.
            out += c;
            out += s[++i];
            continue;
        }
        bool keep = c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
        if (!keep) continue;
        if (escaping) {
            switch (c) {
                case u'"': out += u"&quot;"; continue;
                case u'&': out += u"&amp;"; continue;
                case u'\'': out += u"&apos;"; continue;
                case u'<': out += u"&lt;"; continue;
                case u'>': out += u"&gt;"; continue;
                default: break;
            }
        }
        out += c;
    }
    return u8(out);
}

std::string gtm_stringBySanitizingAndEscapingForXML(std::string_view s) { return AutoreleasedCloneForXML(s, true); }
std::string gtm_stringBySanitizingToXMLSpec(std::string_view s) { return AutoreleasedCloneForXML(s, false); }

// ---- others ---------------------------------------------------------------------

std::string stringWithNewLinesAsBRs(std::string_view in) {
    U16 s = u16(in);
    U16 out;
    out.reserve(s.size());
    auto brk = [](char16_t c) { return c == 0x0A || c == 0x0D || c == 0x85 || c == 0x0C || c == 0x2028 || c == 0x2029; };
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!brk(s[i])) {
            out += s[i];
            continue;
        }
        if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
        out += u"<br />";
    }
    return u8(out);
}

std::string stringByRemovingNewLinesAndWhitespace(std::string_view in) {
    U16 s = u16(in);
    U16 out;
    out.reserve(s.size());
    bool pending = false;
    for (char16_t c : s) {
        if (isWhite(c)) {
            pending = !out.empty();
            continue;
        }
        if (pending) out += u' ';
        pending = false;
        out += c;
    }
    return u8(out);
}

std::string stringByLinkifyingURLs(std::string_view s) {
    static const pf::RegexPtr re = pf::Regex::compile(
        "(?<!=\")\\b((http|https):\\/\\/[\\w\\-_]+(\\.[\\w\\-_]+)+([\\w\\-\\.,@?^=%&amp;:/~\\+#]*[\\w\\-\\@?^=%&amp;/~\\+#])?)");
    if (!re) return std::string(s);
    return re->replace(s, "<a href=\"$1\" class=\"linkified\">$1</a>");
}

}  // namespace yw
