#include "YWKit/QXUtils/QXRegularExpressionManager.h"

#include "foundation/text/Regex.h"
#include "foundation/value/Value.h"

namespace yw {

namespace {

constexpr const char* kMobilePattern = R"((\(86\))?(13[0-9]|15[0-35-9]|18[0125-9])\d{8})";
constexpr const char* kWebLinkPattern =
    R"(((http[s]{0,1}|ftp)://[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>]*)?)|(www.[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>]*)?))";
constexpr std::uint32_t kLinkOptions = pf::kRegexCaseInsensitive | pf::kRegexDotMatchesLineSeparators;

std::vector<pf::Dictionary> linksMatching(const char* pattern, std::string_view text) {
    std::vector<pf::Dictionary> out;
    pf::RegexPtr rx = pf::Regex::compile(pattern, kLinkOptions);
    if (!rx) return out;
    std::u16string u = pf::text::toUtf16(text);
    rx->enumerate(u, 0, [&](const pf::RegexMatch& m, bool&) {
        pf::Range r = m.range(0);
        pf::Dictionary entry;
        entry.set(QXRegularExpressionManager::rangeText(r), pf::Value(pf::text::toUtf8(std::u16string_view(u).substr(r.location, r.length))));
        out.push_back(std::move(entry));
    });
    return out;
}

}  // namespace

std::optional<std::vector<pf::Range>> QXRegularExpressionManager::itemIndexesWithPattern(std::string_view pattern,
                                                                                          std::string_view string) {
    pf::RegexPtr rx = pf::Regex::compile(pattern, pf::kRegexCaseInsensitive);
    if (!rx) return std::nullopt;
    std::vector<pf::Range> out;
    std::u16string u = pf::text::toUtf16(string);
    rx->enumerate(u, pf::kMatchingReportCompletion, [&](const pf::RegexMatch& m, bool&) { out.push_back(m.range(0)); });
    return out;
}

std::vector<pf::Dictionary> QXRegularExpressionManager::matchMobileLink(std::string_view text) {
    return linksMatching(kMobilePattern, text);
}

std::vector<pf::Dictionary> QXRegularExpressionManager::matchWebLink(std::string_view text) {
    return linksMatching(kWebLinkPattern, text);
}

std::string QXRegularExpressionManager::rangeText(pf::Range range) {
    return "{" + std::to_string(range.location) + ", " + std::to_string(range.length) + "}";
}

}  // namespace yw
