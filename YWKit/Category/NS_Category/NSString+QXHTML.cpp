#include "YWKit/Category/NS_Category/NSString+QXHTML.h"

#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "foundation/text/Regex.h"

namespace yw {

namespace {

// A tag name as a literal piece of pattern: every character that is not a
// letter or digit gets a backslash.
std::string escapeForPattern(std::string_view name) {
    std::string out;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        bool plain = u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!plain) out += '\\';
        out += c;
    }
    return out;
}

const pf::Regex& doubleBRPattern() {
    static const pf::RegexPtr rx = pf::Regex::compile(R"(<br[^>]*>\s*<br[^>]*>)", pf::kRegexCaseInsensitive);
    return *rx;
}

const pf::Regex& tableWidthPattern() {
    static const pf::RegexPtr rx = pf::Regex::compile(R"RX(<table.*width(.?)['|"].*>)RX", pf::kRegexCaseInsensitive);
    return *rx;
}

std::string charsetReplacing(std::string_view html, const char* pattern, std::string_view charset) {
    std::string templ = "$1" + std::string(charset.empty() ? std::string_view("utf-8") : charset) + "$3";
    return qx_stringByReplacingOccurrencesOfRegex(html, pattern, templ).value_or(std::string(html));
}

}  // namespace

namespace qx_html_detail {

std::string escapedHTML(std::string_view s, const char* apostrophe) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '"': out += "&quot;"; break;
            case '&': out += "&amp;"; break;
            case '\'': out += apostrophe; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace qx_html_detail

std::string _escapingHTMLString(std::string_view s) { return qx_html_detail::escapedHTML(s, "&apos;"); }

std::string HTMLTextEscaped(std::string_view s) { return qx_html_detail::escapedHTML(s, "&#39;"); }

std::string StringFlattenHTML(std::string_view html) {
    // The scan walks the original text; the replacements go to the copy.
    std::string out(html);
    std::size_t pos = 0;
    while (pos < html.size()) {
        std::size_t open = html.find('<', pos);
        if (open == std::string_view::npos) break;
        std::size_t close = html.find('>', open);
        if (close == std::string_view::npos) break;
        out = replace(out, std::string(html.substr(open, close - open)) + ">", " ");
        pos = close;
    }
    return out;
}

std::string RemoveHTMLTag(std::string_view tag, std::string_view html) {
    if (tag.empty() || html.empty()) return std::string(html);
    std::string pattern = "</?\\s*" + escapeForPattern(tag) + "(?![\\w.:\\-])[^>]*>";
    pf::RegexPtr rx = pf::Regex::compile(pattern, pf::kRegexCaseInsensitive);
    if (!rx) return std::string(html);
    return rx->replace(html, "");
}

std::string removeHTMLTag(std::string_view s, std::string_view tag) { return RemoveHTMLTag(tag, s); }

std::string RemoveDoubleBRTagInHtml(std::string_view html) { return doubleBRPattern().replace(html, "<br>"); }
std::string RemoveDoubleBRTag(std::string_view s) { return RemoveDoubleBRTagInHtml(s); }

std::string RemoveExtraLineBreaksInHtml(std::string_view html) {
    std::string t = replace(replace(html, "\n", " "), "\t", " ");
    t = replace(t, ">\u00A0<", "><");
    t = replace(t, "  ", " ");
    return RemoveDoubleBRTagInHtml(t);
}

std::string removeExtraLineBreaks(std::string_view s) { return RemoveExtraLineBreaksInHtml(s); }

std::string SimplifyTablesInHtml(std::string_view html) {
    std::u16string text = pf::text::toUtf16(html);
    const auto matches = tableWidthPattern().allMatches(text, 0, {0, static_cast<std::int64_t>(text.size())});
    std::int64_t removed = 0;
    for (const pf::RegexMatch& m : matches) {
        pf::Range g = m.range(1);
        if (!g.found() || g.length == 0) continue;
        std::int64_t at = g.location - 5 - removed;
        if (at < 0) continue;
        text.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(g.length));
        removed += g.length;
    }
    return pf::text::toUtf8(text);
}

std::string SimplifyTables(std::string_view s) { return SimplifyTablesInHtml(s); }

std::string UTF8HtmlAllCharsetReplacing(std::string_view html, std::string_view charset) {
    return charsetReplacing(
        html, R"RX((\s+charset\s*=\s*['"]*)([a-z|A-Z|0-9]*[\-]*[a-z|A-Z|0-9]*[\-]*[0-9]*[\-]*[0-9]*)(['"]*\S+))RX", charset);
}

std::string UTF8HtmlMetaCharsetReplacing(std::string_view html, std::string_view charset) {
    return charsetReplacing(html, R"RX((<meta[^>]*?charset=)([a-z|A-Z|0-9]*[\-]*[a-z|A-Z|0-9]*[\-]*[0-9]*[\-]*[0-9]*)([\s|\S]*))RX",
                            charset);
}

}  // namespace yw
