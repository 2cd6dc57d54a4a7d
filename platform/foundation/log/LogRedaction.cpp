#include "foundation/log/LogRedaction.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace pf::log {

namespace log_redaction_detail {

bool containsNoCase(std::string_view text, std::string_view word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// key=value&key2=value2 → key=&key2=
std::string emptyValues(const std::string& query) {
    std::string out;
    bool inValue = false;
    for (char c : query) {
        if (c == '&' || c == ';') {
            inValue = false;
            out += c;
        } else if (c == '=' && !inValue) {
            inValue = true;
            out += c;
        } else if (!inValue) {
            out += c;
        }
    }
    return out;
}

std::string redactURLs(const std::string& line) {
    static const std::regex url(R"(([A-Za-z][A-Za-z0-9+.\-]*://)([^\s/?#@"'<>]*@)?([^\s/?#"'<>]*)([^\s?#"'<>]*)(\?[^\s#"'<>]*)?(#[^\s"'<>]*)?)");
    std::string out;
    auto begin = std::sregex_iterator(line.begin(), line.end(), url);
    std::size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        out.append(line, last, std::size_t(m.position(0)) - last);
        out += m[1].str() + m[3].str() + m[4].str();
        if (m[5].matched) out += "?" + emptyValues(m[5].str().substr(1));
        last = std::size_t(m.position(0) + m.length(0));
    }
    out.append(line, last, std::string::npos);
    return out;
}

std::string redactHeaders(const std::string& line) {
    static const std::regex header(
        R"((["']?)(set-cookie|cookie|proxy-authorization|authorization)\1(\s*[:=]\s*)("[^"]*"|'[^']*'|[^\r\n]*))",
        std::regex::icase);
    return std::regex_replace(line, header, "$1$2$1$3<redacted>");
}

}  // namespace log_redaction_detail

std::string redact(std::string_view line) {
    using namespace log_redaction_detail;
    std::string out(line);
    if (out.find("://") != std::string::npos) out = redactURLs(out);
    if (containsNoCase(out, "cookie") || containsNoCase(out, "authorization")) out = redactHeaders(out);
    return out;
}

}  // namespace pf::log
