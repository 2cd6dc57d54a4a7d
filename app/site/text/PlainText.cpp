#include "app/site/text/PlainText.h"

#include <ctime>

#include "YWKit/Category/NS_Category/NSString+HTML.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXUnicode.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/RuleSupport.h"
#include "foundation/log/Log.h"
#include "foundation/text/StringOps.h"
#include "foundation/text/Utf16.h"
#include "foundation/value/JSON.h"

namespace lunvex::sitetext {

namespace {
namespace plain_text_detail {
std::string htmlPass(const std::string& s, bool keepLines) {
    if (haveHtmlTag(s)) {
        return shouldHtmlDecode(s) ? yw::qxe_stringByConvertingHTMLToPlainText(s, keepLines)
                                   : yw::qxe_stringByConvertingHTMLToText(s, keepLines);
    }
    if (shouldHtmlDecode(s)) return yw::stringByDecodingHTMLEntities(s);
    return s;
}

std::string removeLineBreaks(const std::string& s) {
    for (char c : {'\n', '\r', '\t'}) {
        if (s.find(c) == std::string::npos) continue;
        std::string out;
        for (char x : s)
            if (x != c) out += x;
        return out;
    }
    return s;
}

// "\u" and four hex digits as one character, or nullopt.
std::optional<std::string> decodeEscape(const std::string& hex4) {
    unsigned v = static_cast<unsigned>(std::stoul(hex4, nullptr, 16));
    if (v >= 0xD800 && v <= 0xDFFF) return std::nullopt;
    std::string out;
    pf::text::appendUtf8(out, static_cast<char32_t>(v));
    return out;
}

bool isWs(char16_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }
bool isWsNl(char16_t c) { return isWs(c) || c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029 || c == 0x85; }
bool isPunct(char16_t c) {
    if (c < 128) return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
    return (c >= 0x2010 && c <= 0x2027) || (c >= 0x3001 && c <= 0x3003) || (c >= 0x3008 && c <= 0x3011) ||
           (c >= 0xFF01 && c <= 0xFF0F) || c == 0xFF1A || c == 0xFF1B || c == 0xFF1F || c == 0xFF01 || c == 0x2026;
}
std::u16string trimU(std::u16string s, bool (*pred)(char16_t), bool start, bool end) {
    std::size_t b = 0, e = s.size();
    if (start)
        while (b < e && pred(s[b])) ++b;
    if (end)
        while (e > b && pred(s[e - 1])) --e;
    return s.substr(b, e - b);
}
}  // namespace plain_text_detail
}  // namespace

bool haveHtmlTag(std::string_view text) { return rx_isMatched(text, "<[^>]*>"); }
bool shouldHtmlDecode(std::string_view text) {
    return rx_isMatched(text, "&[a-zA-Z]{2,10};") || rx_isMatched(text, "&[#]{0,1}(\\w{2,9});");
}
bool qxe_isMatchBase64(std::string_view text) {
    auto rx = ruleRegex("^([A-Za-z0-9+/]{4})*([A-Za-z0-9+/]{4}|[A-Za-z0-9+/]{3}=|[A-Za-z0-9+/]{2}==)$");
    return rx && rx_isMatched(text, rx->pattern());
}
bool qxe_isBase64CharCheck(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '/' || c == '='))
            return false;
    return true;
}

std::string qxe_commonDecodeUnicode(std::string_view text, bool* decoded) {
    bool any = false;
    std::string s(text);
    if (rx_isMatched(s, "^([\\\\][0-9a-fA-F]{4})+$")) {
        std::u16string u = pf::text::toUtf16(s);
        auto all = ruleMatches("[\\\\]{1}([0-9a-fA-F]{4})", u, false);
        if (all) {
            std::string out;
            std::int64_t last = 0;
            for (const auto& m : *all) {
                out += pf::text::toUtf8(std::u16string_view(u).substr(last, m.range(0).location - last));
                std::string hex = rx_rangeText(u, m, 1);
                bool upper = hex.find_first_of("ABCDEF") != std::string::npos;
                bool lower = hex.find_first_of("abcdef") != std::string::npos;
                std::optional<std::string> ch;
                if (!(upper && lower)) ch = plain_text_detail::decodeEscape(hex);
                if (ch && upper && lower) ch.reset();
                if (ch) {
                    out += *ch;
                    any = true;
                } else if (upper && lower) {
                    out += rx_rangeText(u, m, 0);
                } else {
                    std::string up = hex;
                    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    out += "\\" + up;
                }
                last = m.range(0).end();
            }
            out += pf::text::toUtf8(std::u16string_view(u).substr(last));
            s = out;
        }
    }
    std::u16string u = pf::text::toUtf16(s);
    if (auto all = ruleMatches("[%|\\\\]{1}[u|U]{1}([0-9A-F]{4})", u, false); all && !all->empty()) {
        std::string out;
        std::int64_t last = 0;
        for (const auto& m : *all) {
            out += pf::text::toUtf8(std::u16string_view(u).substr(last, m.range(0).location - last));
            if (auto ch = plain_text_detail::decodeEscape(rx_rangeText(u, m, 1))) {
                out += *ch;
                any = true;
            } else {
                out += rx_rangeText(u, m, 0);
            }
            last = m.range(0).end();
        }
        out += pf::text::toUtf8(std::u16string_view(u).substr(last));
        s = out;
    }
    if (decoded) *decoded = any;
    return s;
}

std::string qxe_convertToPlainText(std::string_view text, bool keepLines) {
    using namespace plain_text_detail;
    std::string s = qxe_commonDecodeUnicode(text);
    s = htmlPass(s, keepLines);
    for (int guard = 0; guard < 16 && shouldHtmlDecode(s); ++guard) {
        std::string next = yw::stringByDecodingHTMLEntities(s);
        if (next == s) break;
        s = next;
    }
    s = htmlPass(s, keepLines);
    bool again = false;
    s = qxe_commonDecodeUnicode(s, &again);
    if (again) s = htmlPass(s, keepLines);
    if (!keepLines) s = removeLineBreaks(s);
    return s;
}

std::string appendSTextContentString(std::string_view text, std::string_view fragment) {
    using namespace plain_text_detail;
    if (fragment.empty()) return std::string(text);
    if (text.empty()) return std::string(fragment);
    std::u16string S = trimU(pf::text::toUtf16(text), isWsNl, false, true);
    if (S.empty()) return std::string(fragment);
    std::u16string F = trimU(pf::text::toUtf16(fragment), isWsNl, true, false);
    bool sEndsPunct = isPunct(S.back());
    bool fStartsPunct = !F.empty() && isPunct(F.front());
    if (sEndsPunct && isEndQXECharacter(pf::text::toUtf8(S))) return pf::text::toUtf8(S + u"\n" + F);
    if (sEndsPunct || fStartsPunct) {
        std::u16string S2 = trimU(pf::text::toUtf16(text), isWs, false, true);
        std::u16string F2 = trimU(pf::text::toUtf16(fragment), isWs, true, false);
        bool s2Ends = !S2.empty() && isWsNl(S2.back());
        bool f2Starts = !F2.empty() && isWsNl(F2.front());
        if (s2Ends || f2Starts) {
            if (!S2.empty() && (S2.back() == '\n' || S2.back() == '\r')) F2 = trimU(F2, isWsNl, true, false);
            return pf::text::toUtf8(S2 + F2);
        }
        return pf::text::toUtf8(S2 + u"\n" + F2);
    }
    return pf::text::toUtf8(S + F);
}

void appendMTextContentString(std::string& text, std::string_view fragment) { text = appendSTextContentString(text, fragment); }

std::string standPlainParagraphsText(std::string_view text, bool indent, const QXEParagraphBlock& block) {
    std::string out;
    std::u16string u = pf::text::toUtf16(text);
    std::u16string para;
    auto flush = [&] {
        std::string p = rules::trimmed(pf::text::toUtf8(para));
        para.clear();
        if (p.empty()) return;
        if (block) p = block(out, p);
        if (p.empty()) return;
        if (!out.empty() && out != "\n") out += "\n";
        if (indent) out += "        ";
        out += p;
    };
    for (std::size_t i = 0; i < u.size(); ++i) {
        char16_t c = u[i];
        if (c == '\n' || c == '\r' || c == 0x2029 || c == 0x2028 || c == 0x85) {
            if (c == '\r' && i + 1 < u.size() && u[i + 1] == '\n') ++i;
            flush();
        } else {
            para += c;
        }
    }
    flush();
    return out;
}

std::string standPlainParagraphsText(std::string_view text) { return standPlainParagraphsText(text, false, nullptr); }

std::string qx_subStringToSentenceEndMax(std::string_view text, std::int64_t M) {
    std::u16string u = pf::text::toUtf16(text);
    std::int64_t n = std::min<std::int64_t>(static_cast<std::int64_t>(u.size()), M);
    std::int64_t a = n < 2 ? 0 : n / 2 - 1;
    static const std::u16string ends = u"。？！；“…?!.\"";
    for (std::int64_t i = n - 1; i >= a && i >= 0; --i)
        if (ends.find(u[static_cast<std::size_t>(i)]) != std::u16string::npos) return pf::text::toUtf8(u.substr(0, i + 1));
    for (std::int64_t i = n - 1; i >= a && i >= 0; --i)
        if (plain_text_detail::isPunct(u[static_cast<std::size_t>(i)])) return pf::text::toUtf8(u.substr(0, i + 1));
    std::string clean = rules::trimmed(yw::filterControlString(std::string(text)));
    if (pf::text::length(clean) <= M) return clean;
    return pf::text::substring(clean, 0, std::max<std::int64_t>(n - 1, 0));
}

std::string qx_sortOutValidDesc(std::string_view text, std::int64_t maximum) {
    auto lines = rules::splitText(standPlainParagraphsText(text), "\n");
    if (lines.size() <= 1) return qx_subStringToSentenceEndMax(lines.empty() ? "" : lines[0], maximum);
    std::string candidate;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = rules::trimmed(lines[i]);
        if (i == 0 || pf::text::length(line) > pf::text::length(candidate)) candidate = line;
        std::int64_t len = pf::text::length(candidate);
        if (len >= maximum) return len == maximum ? candidate : qx_subStringToSentenceEndMax(candidate, maximum);
        if (i >= 6) break;
    }
    return candidate;
}

std::string uiString(std::string_view text, const std::vector<std::string>& words) {
    std::string s(text);
    for (const auto& w : words) {
        if (w.empty() || s.find(w) == std::string::npos) continue;
        s = pf::text::replaceAllLiteral(s, w, std::string(static_cast<std::size_t>(pf::text::length(w)), '*'));
    }
    return s;
}

bool isfadeWord(std::string_view text, const std::vector<std::string>& words) {
    if (text.empty()) return false;
    for (const auto& w : words)
        if (!w.empty() && (w.find(text) != std::string::npos || text.find(w) != std::string_view::npos)) return true;
    return false;
}

std::string handleExcludesTextWithArray(std::string_view text, const std::vector<std::string>& excludes) {
    std::string s(text);
    for (const auto& e : excludes) {
        if (e.empty()) continue;
        while (s.find(e) != std::string::npos) s = pf::text::replaceAllLiteral(s, e, "");
        if (ruleRegex(e) && rx_isMatched(s, e))
            if (auto r = rx_removeAll(s, e)) s = *r;
    }
    return s;
}

std::string qx_filterNoUTF8Char(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > text.size() || !pf::text::isValidUtf8(text.substr(i, len))) {
            ++i;  // an invalid byte goes
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD) ||
                       (cp >= 0x10000 && cp <= 0x10FFFF);
        if (allowed) out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

std::optional<std::string> convertToVideoTime(std::string_view text) {
    std::u16string u = pf::text::toUtf16(text);
    if (auto m = rx_firstMatch(u, "(\\d{1,2})\\s*:(\\d{1,2})\\s*:\\s*(\\d{1,2})"))
        return rx_rangeText(u, *m, 1) + ":" + rx_rangeText(u, *m, 2) + ":" + rx_rangeText(u, *m, 3);
    if (auto m = rx_firstMatch(u, "(\\d{1,2})\\s*:\\s*(\\d{1,2})")) return rx_rangeText(u, *m, 1) + ":" + rx_rangeText(u, *m, 2);
    auto m = rx_firstMatch(u, "(\\d{1,10})");
    if (!m) {
        pf::log::write("[" + std::string(text) + "]convertToVideoTime failed!");
        return std::nullopt;
    }
    std::string digits = rx_rangeText(u, *m, 1);
    long long s = std::stoll(digits);
    char buf[32];
    if (s < 1) return std::nullopt;
    if (s <= 59) return "00:" + digits;
    if (s <= 3599) {
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", s / 60, s % 60);
        return std::string(buf);
    }
    if (s <= 86399) {
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
        return std::string(buf);
    }
    return std::nullopt;
}

std::string showDateFromTimestamp(std::string_view text) {
    if (pf::text::length(text) < 10 || !rx_isMatched(text, "\\d{10,15}")) return std::string(text);
    std::time_t t = static_cast<std::time_t>(rules::ruleInteger(text));
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::string removePrefix(std::string_view text, std::string_view prefix) {
    std::string s(text);
    if (prefix.empty()) return s;
    while (!s.empty() && rules::hasPrefix(s, prefix)) s.erase(0, prefix.size());
    return s;
}
std::string removeSuffix(std::string_view text, std::string_view suffix) {
    std::string s(text);
    if (suffix.empty()) return s;
    while (!s.empty() && rules::hasSuffix(s, suffix)) s.erase(s.size() - suffix.size());
    return s;
}
std::string removeWhitespaceStartAndEnd(std::string_view text) { return rules::trimmed(text); }
bool isEndQXECharacter(std::string_view text) {
    for (const char* m : {"。", "！", "？", ".", "?", "!"})
        if (rules::hasPrefix(text, m)) return true;
    return false;
}
bool richTextWrap(std::string_view tag) {
    std::string t = rules::lowered(tag);
    for (const char* w : {"br", "h1", "h2", "h3", "h4", "h5", "h6", "p", "ul", "ol", "li", "div"})
        if (t == w) return true;
    return false;
}
bool v_isHTMLNode(std::string_view word) {
    std::string t = rules::lowered(word);
    for (const char* w : {"a", "br", "p", "div", "span", "script", "style", "table", "ul", "li", "iframe", "header", "footer", "body"})
        if (t == w) return true;
    return false;
}
bool v_isJson(std::string_view text) {
    if (text.find(':') == std::string_view::npos) return false;
    bool braces = text.find('{') != std::string_view::npos && text.find('}') != std::string_view::npos;
    bool brackets = text.find('[') != std::string_view::npos && text.find(']') != std::string_view::npos;
    return (braces || brackets) && pf::jsonParse(text).has_value();
}
std::string cvSqlString(std::string_view text) { return pf::text::replaceAllLiteral(std::string(text), "\"", "'"); }
std::int64_t imagelayoutType(std::string_view text) {
    if (text.empty()) return 0;
    std::int64_t v = rules::ruleInteger(text);
    return (v >= 1 && v <= 5) || v == 9 ? v : 0;
}
std::string reverseString(std::string_view text) {
    std::u16string u = pf::text::toUtf16(text);
    return pf::text::toUtf8(std::u16string(u.rbegin(), u.rend()));
}
bool stringContainsEmoji(std::string_view text) {
    std::u16string u = pf::text::toUtf16(text);
    for (std::size_t i = 0; i < u.size(); ++i) {
        char16_t c = u[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size()) {
            char32_t cp = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            if (cp >= 0x1D000 && cp <= 0x1F77F) return true;
            ++i;
            continue;
        }
        if ((c >= 0x2100 && c <= 0x27FF) || (c >= 0x2B05 && c <= 0x2B07) || (c >= 0x3297 && c <= 0x3299) || c == 0x2934 ||
            c == 0x2935 || c == 0xA9 || c == 0xAE || c == 0x2B1B || c == 0x2B1C || c == 0x2B50 || c == 0x2B55 || c == 0x303D ||
            c == 0x3030)
            return true;
        if (i + 1 < u.size() && u[i + 1] == 0x20E3) return true;
    }
    return false;
}

}  // namespace lunvex::sitetext
