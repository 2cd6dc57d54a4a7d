#include "YWKit/Category/NS_Category/NSString+NodeText.h"

#include "foundation/text/StringOps.h"

#include <vector>

#include "YWKit/QXUtils/QXCharsetPatterns.h"

namespace yw {

namespace {

using pf::text::replaceAllLiteral;

// Paragraphs as the platform enumerates them: split at "\n", "\r", "\r\n",
// U+2028 and U+2029 (and U+0085), separators not included.
std::vector<std::string> paragraphs(std::string_view s) {
    std::vector<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        std::size_t sepLen = 0;
        if (c == '\n') sepLen = 1;
        else if (c == '\r') sepLen = (i + 1 < s.size() && s[i + 1] == '\n') ? 2 : 1;
        else if (s.compare(i, 3, "\u2028") == 0 || s.compare(i, 3, "\u2029") == 0) sepLen = 3;
        else if (s.compare(i, 2, "\u0085") == 0) sepLen = 2;
        if (sepLen) {
            out.push_back(cur);
            cur.clear();
            i += sepLen - 1;
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace

bool p_isContainOfString(std::string_view s, std::string_view part) {
    return !part.empty() && s.find(part) != std::string_view::npos;
}

std::string p_stringByTrimming(std::string_view s) { return charset_detail::trimWhitespace(s); }

std::string p_StringFlattenHTML(std::string_view html) {
    // The scanner walks the original text; the replacements go into the copy.
    std::string text(html);
    std::size_t pos = 0;
    while (pos < html.size()) {
        std::size_t lt = html.find('<', pos);
        if (lt == std::string_view::npos) break;
        std::size_t gt = html.find('>', lt);
        std::string read(html.substr(lt, gt == std::string_view::npos ? std::string_view::npos : gt - lt));
        pos = gt == std::string_view::npos ? html.size() : gt + 1;
        text = replaceAllLiteral(text, read + ">", " ");
    }
    return text;
}

std::string p_filterStringToNull(std::string_view s, std::string_view part) {
    return replaceAllLiteral(std::string(s), part, "");
}

bool shouldAddWrap(std::string_view tagName) {
    static const char* tags[] = {"br", "h1", "h2", "h3", "h4", "h5", "h6", "p", "ul", "ol", "li", "div"};
    std::string l = charset_detail::lowercase(tagName);
    for (const char* t : tags)
        if (l == t) return true;
    return false;
}

std::string standPlainText(std::string_view s, bool indent, const StandPlainTextBlock& block) {
    std::string built;
    for (const auto& raw : paragraphs(s)) {
        std::string para = charset_detail::trimWhitespace(raw);
        if (para.empty()) continue;
        if (block) {
            para = block(built, para);
            if (para.empty()) continue;
        }
        if (!built.empty() && built != "\n") built += "\n";
        built += indent ? "        " + para : para;
    }
    return built;
}

}  // namespace yw
