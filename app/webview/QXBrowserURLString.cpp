#include "app/webview/QXBrowserURLString.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <vector>

namespace lunvex::browser {

namespace qx_browser_url_string_detail {

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && isSpace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string normalised(const std::string& text) { return trimmed(lowered(text)); }

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Width and height are capture 1 and 2; the dot before the extension stays
// unescaped as the services' addresses have always been matched. The text is
// lower-cased first, so "imageView" must match without regard to case.
const std::vector<std::regex>& imageServicePatterns() {
    static const std::vector<std::regex> patterns = [] {
        std::vector<std::regex> list;
        for (const char* ext : {"jpg", "jpeg", "png", "webp", "gif"})
            list.emplace_back(std::string("\\d+.") + ext + "\\?imageView\\d+/\\d+/w/(\\d+)/h/(\\d+)", std::regex::ECMAScript | std::regex::icase);
        return list;
    }();
    return patterns;
}

// A capture as a number; absurdly long digit runs count as too large.
long long captureValue(const std::ssub_match& capture) {
    std::string digits = capture.str();
    if (digits.size() > 12) return -1;
    return std::stoll(digits);
}

}  // namespace qx_browser_url_string_detail

namespace d = qx_browser_url_string_detail;

bool qx_browserURLString(const std::string& text) { return d::startsWith(d::normalised(text), kQXBrowserSchemePrefix); }

std::optional<std::string> qx_browserURLCommandString(const std::string& text) {
    std::string n = d::normalised(text);
    if (!d::startsWith(n, kQXBrowserSchemePrefix)) return std::nullopt;
    return n.substr(std::string(kQXBrowserSchemePrefix).size());
}

bool qx_browserImageURL(const std::string& text) { return d::startsWith(d::normalised(text), kQXBrowserImagePrefix); }

std::optional<std::string> qx_browserURLImageURLString(const std::string& text) {
    if (!qx_browserImageURL(text)) return std::nullopt;
    // Cut from the trimmed text, not the lower-cased one: lower-casing and
    // trimming ASCII keep every byte position.
    std::string t = d::trimmed(text);
    size_t prefix = std::string(kQXBrowserImagePrefix).size();
    if (t.size() <= prefix) return std::nullopt;
    return t.substr(prefix);
}

std::string filterWBDoc(const std::string& html) {
    static const std::string frames[] = {
        R"(<iframe src="https://__qxwvjb_queue_message__" style="display: none;"></iframe>)",
        R"(<iframe src="https://__qxbrg_loaded__" style="display: none;"></iframe>)",
    };
    std::string out = html;
    for (const auto& frame : frames) {
        for (size_t at = out.find(frame); at != std::string::npos; at = out.find(frame, at)) out.erase(at, frame.size());
    }
    return out;
}

std::string defaultSizeImageURL(const std::string& url) {
    std::string lower = d::lowered(url);
    for (const auto& pattern : d::imageServicePatterns()) {
        std::smatch match;
        if (!std::regex_search(lower, match, pattern)) continue;
        long long width = d::captureValue(match[1]);
        if (width < 0 || width > 299) continue;
        long long height = d::captureValue(match[2]);
        if (height < 0 || height > 299) continue;
        return lower.substr(0, lower.find('?'));
    }
    return url;
}

std::string reverse(const std::string& text) {
    if (text.find('.') == std::string::npos) return text;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot = text.find('.'); dot != std::string::npos; dot = text.find('.', start)) {
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(text.substr(start));
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (it != parts.rbegin()) out += '.';
        out += *it;
    }
    return out;
}

}  // namespace lunvex::browser
