#include "YWKit/Category/NS_Category/NSString+YWHTML.h"

#include <unicode/uchar.h>

#include <limits>

#include "YWKit/QXUtils/QXCharsetPatterns.h"
#include "foundation/text/Regex.h"
#include "foundation/text/StringOps.h"
#include "foundation/text/Utf16.h"

namespace yw {

namespace {

using pf::text::replaceAllLiteral;

const pf::Regex& regex(const char* pattern, std::uint32_t options) {
    // Patterns are fixed; a failure to compile is a programming error caught by the tests.
    thread_local std::vector<std::pair<std::string, pf::RegexPtr>> cache;
    for (auto& [p, r] : cache)
        if (p == pattern) return *r;
    auto r = pf::Regex::compile(pattern, options);
    cache.emplace_back(pattern, r);
    return *r;
}

constexpr std::uint32_t kInsensitive = 1;  // UREGEX_CASE_INSENSITIVE

// Escapes every character that is special in an ICU pattern.
std::string quoteForPattern(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (std::string_view("\\^$.|?*+()[]{}-/#&~ ").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// Removes the UTF-16 ranges (in order, not overlapping) from the text.
std::string removeRanges(std::string_view text, const std::vector<pf::Range>& ranges) {
    std::u16string u = pf::text::toUtf16(text);
    std::u16string out;
    out.reserve(u.size());
    std::size_t pos = 0;
    for (const auto& r : ranges) {
        auto loc = static_cast<std::size_t>(r.location);
        if (loc < pos) continue;
        out.append(u, pos, loc - pos);
        pos = loc + static_cast<std::size_t>(r.length);
    }
    if (pos < u.size()) out.append(u, pos, std::u16string::npos);
    return pf::text::toUtf8(out);
}

bool isWhiteOrNewline(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) || c == 0x85; }

template <class Pred>
std::string trimBy(std::string_view s, Pred pred) {
    std::u16string w = pf::text::toUtf16(s);
    std::size_t b = 0, e = w.size();
    auto cpAt = [&](std::size_t i, std::size_t& len) -> char32_t {
        char16_t c = w[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < w.size()) {
            len = 2;
            return 0x10000 + ((c - 0xD800) << 10) + (w[i + 1] - 0xDC00);
        }
        len = 1;
        return c;
    };
    while (b < e) {
        std::size_t l;
        char32_t c = cpAt(b, l);
        if (!pred(c)) break;
        b += l;
    }
    while (e > b) {
        std::size_t i = e - 1;
        if (w[i] >= 0xDC00 && w[i] <= 0xDFFF && i > b) --i;
        std::size_t l;
        char32_t c = cpAt(i, l);
        if (!pred(c)) break;
        e = i;
    }
    return pf::text::toUtf8(std::u16string_view(w).substr(b, e - b));
}

}  // namespace

std::string yw_stringByTrimming(std::string_view s) { return trimBy(s, isWhiteOrNewline); }

bool ywShouldAddWrap(std::string_view tagName) {
    static const char* tags[] = {"br", "h1", "h2", "h3", "h4", "h5", "h6", "p", "ul", "ol", "li", "div", "wbr"};
    std::string l = charset_detail::lowercase(tagName);
    for (const char* t : tags)
        if (l == t) return true;
    return false;
}

std::string ywStringFilterAb(std::string_view s) { return replaceAllLiteral(std::string(s), "&#13;", ""); }

bool p_isEqualToNOCASEString(std::string_view s, const std::optional<std::string>& other) {
    if (!other) return false;
    return charset_detail::lowercase(s) == charset_detail::lowercase(*other);
}

namespace {
std::string removeCrTabLf(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '\r' && c != '\t' && c != '\n') out += c;
    return out;
}
bool isControlChar(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR || u_iscntrl(static_cast<UChar32>(c)); }
bool isBlankChar(char32_t c) { return c == '\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR; }
}  // namespace

std::string p_filterAllWarningString(std::string_view s) {
    std::string t = removeCrTabLf(s);
    t = trimBy(t, isBlankChar);
    t = trimBy(t, isWhiteOrNewline);
    return trimBy(t, isControlChar);
}

std::string p_filterControlString(std::string_view s) {
    std::string t = removeCrTabLf(s);
    t = trimBy(t, isControlChar);
    return trimBy(t, isBlankChar);
}

bool p_isOnlyNumber(std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; }
bool p_isOnlySignedNumber(std::string_view s) { return s.find_first_not_of("-0123456789") == std::string_view::npos; }

bool p_scanToUint64(std::string_view s, std::int64_t* value) {
    std::string t = p_filterControlString(s);
    std::size_t b = t.find_first_of("0123456789");
    if (b == std::string::npos) return false;
    std::uint64_t v = 0;
    bool overflow = false;
    for (std::size_t i = b; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        auto d = static_cast<std::uint64_t>(t[i] - '0');
        if (v > (static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) - d) / 10) overflow = true;
        else v = v * 10 + d;
    }
    if (value) *value = overflow ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(v);
    return true;
}

// ---- reader clean-up ------------------------------------------------------------

std::string removeTag(std::string_view tag, std::string_view html) {
    if (tag.empty()) return std::string(html);
    // The name is matched literally and as a whole name, so "p" leaves "<pre>".
    std::string pattern = "</?\\s*" + quoteForPattern(tag) + "(?![A-Za-z0-9_:-])[^>]*>";
    auto re = pf::Regex::compile(pattern, kInsensitive);
    if (!re) return std::string(html);
    std::vector<pf::Range> cut;
    for (const auto& m : re->findAll(html)) cut.push_back(m.range(0));
    return removeRanges(html, cut);
}

std::string simplifyTablesInHtml(std::string_view html) {
    const auto& re = regex("<table\\b[^>]*?\\bwidth(.?)['|\"][^>]*>", kInsensitive);
    std::vector<pf::Range> cut;
    for (const auto& m : re.findAll(html)) {
        pf::Range g = m.range(1);
        if (g.location != pf::Range::kNotFound && g.length == 1) cut.push_back(pf::Range{g.location - 5, 1});
    }
    return removeRanges(html, cut);
}

std::string removeExtraLineBreaksInHtml(std::string_view html) {
    std::string s = replaceAllLiteral(std::string(html), "\n", " ");
    s = replaceAllLiteral(s, "\t", " ");
    s = replaceAllLiteral(s, ">\u00A0<", "><");
    s = replaceAllLiteral(s, "  ", " ");
    return regex("<br\\b[^>]*>\\s*<br\\b[^>]*>", kInsensitive).replace(s, "<br>");
}

YWVideoHosts& ywVideoHosts() {
    static YWVideoHosts hosts;
    return hosts;
}

bool shoudAllowURL(std::string_view src) {
    const auto& h = ywVideoHosts();
    if (src == "about:blank" || src == "file") return true;
    if (!h.firstService.empty() && src.find(h.firstService) != std::string_view::npos) return true;
    // Nothing else passes: no local file and no other address of the player's host.
    return !h.secondServicePlayer.empty() && src == h.secondServicePlayer;
}

std::string disableIFrameForNonSupportedSrcInHtml(std::string_view html) {
    // One frame element at a time: up to its own end tag, or the start tag alone.
    const auto& re = regex("<iframe\\b[^>]*\\bsrc=[\"|'](.*?)[\"|'][^>]*>(?:.*?<\\s*/\\s*iframe\\s*>)?", kInsensitive);
    std::vector<pf::Range> cut;
    std::u16string u = pf::text::toUtf16(html);
    for (const auto& m : re.findAll(html)) {
        pf::Range g = m.range(1);
        std::string src = g.location == pf::Range::kNotFound
                              ? std::string()
                              : pf::text::toUtf8(std::u16string_view(u).substr(static_cast<std::size_t>(g.location),
                                                                                static_cast<std::size_t>(g.length)));
        if (!shoudAllowURL(src)) cut.push_back(m.range(0));
    }
    return removeRanges(html, cut);
}

std::string extendYouTubeSupportInHtml(std::string_view html) {
    const auto& re = regex("<object\\b.*?src.*?/v/(.*?)['|\"].*?<\\s*/\\s*object\\s*>", kInsensitive);
    std::u16string u = pf::text::toUtf16(html);
    std::u16string out;
    std::size_t pos = 0;
    for (const auto& m : re.findAll(html)) {
        pf::Range r = m.range(0), g = m.range(1);
        auto loc = static_cast<std::size_t>(r.location);
        out.append(u, pos, loc - pos);
        std::u16string id = g.location == pf::Range::kNotFound ? u"" : u.substr(static_cast<std::size_t>(g.location),
                                                                         static_cast<std::size_t>(g.length));
        out += pf::text::toUtf16("<iframe src=\"http://" + ywVideoHosts().firstService + "/embed/") + id +
               u"\" frameborder=\"0\" allowfullscreen></iframe>";
        pos = loc + static_cast<std::size_t>(r.length);
    }
    if (pos < u.size()) out.append(u, pos, std::u16string::npos);
    return pf::text::toUtf8(out);
}

std::string p_prepareHTMLAndRemoveTags(std::string_view html, const std::vector<std::string>& tags) {
    std::string s(html);
    for (const auto& t : tags) s = removeTag(t, s);
    s = simplifyTablesInHtml(s);
    s = removeExtraLineBreaksInHtml(s);
    return disableIFrameForNonSupportedSrcInHtml(s);
}

std::string p_prepareHTML(std::string_view html) { return p_prepareHTMLAndRemoveTags(html, {}); }

}  // namespace yw
