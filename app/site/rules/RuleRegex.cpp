#include "app/site/rules/RuleRegex.h"

#include <map>
#include <mutex>

#include "foundation/log/Log.h"
#include "foundation/text/Utf16.h"

namespace lunvex {

namespace {
namespace rule_regex_detail {
thread_local RuleErrorScope* tlsErrorScope = nullptr;
thread_local RuleContextScope* tlsContextScope = nullptr;

struct PatternCache {
    std::mutex mutex;
    std::map<std::pair<std::uint32_t, std::string>, pf::RegexPtr> entries;
};
PatternCache& patternCache() {
    static PatternCache* cache = new PatternCache();
    return *cache;
}
constexpr std::size_t kPatternCacheLimit = 2048;

void reportSearchFailure(const pf::Regex& rx, bool tooLarge) {
    pf::Error e = pf::Error::make(kRuleErrorDomain, tooLarge ? kRuleErrorInputTooLarge : kRuleErrorRegexTimeout,
                                  tooLarge ? "regex input above the 4 MB limit refused, pattern: " + rx.pattern()
                                           : "regex search ran out of time, pattern: " + rx.pattern());
    e.userInfo.set("pattern", pf::Value(rx.pattern()));
    RuleErrorScope::report(std::move(e));
}
}  // namespace rule_regex_detail
}  // namespace

RuleErrorScope::RuleErrorScope() : outer_(rule_regex_detail::tlsErrorScope) { rule_regex_detail::tlsErrorScope = this; }
RuleErrorScope::~RuleErrorScope() { rule_regex_detail::tlsErrorScope = outer_; }

void RuleErrorScope::report(pf::Error error) {
    std::string site = RuleContextScope::currentSite();
    std::string path = RuleContextScope::currentPath();
    if (!error.userInfo.contains("site")) error.userInfo.set("site", pf::Value(site));
    if (!error.userInfo.contains("path")) error.userInfo.set("path", pf::Value(path));
    std::string text = error.localizedDescription() + " [site " + site + ", path " + path + "]";
    error.userInfo.set(pf::kLocalizedDescriptionKey, pf::Value(text));
    pf::log::write("rule error: " + text);
    if (rule_regex_detail::tlsErrorScope) rule_regex_detail::tlsErrorScope->errors_.push_back(std::move(error));
}

RuleContextScope::RuleContextScope(std::string site, std::string path)
    : site_(std::move(site)), path_(std::move(path)), outer_(rule_regex_detail::tlsContextScope) {
    rule_regex_detail::tlsContextScope = this;
}
RuleContextScope::~RuleContextScope() { rule_regex_detail::tlsContextScope = outer_; }
std::string RuleContextScope::currentSite() {
    for (auto* s = rule_regex_detail::tlsContextScope; s; s = s->outer_)
        if (!s->site_.empty()) return s->site_;
    return "";
}
std::string RuleContextScope::currentPath() {
    for (auto* s = rule_regex_detail::tlsContextScope; s; s = s->outer_)
        if (!s->path_.empty()) return s->path_;
    return "";
}

pf::RegexPtr ruleRegex(std::string_view pattern, std::uint32_t options) {
    if (pattern.empty()) return nullptr;
    auto& cache = rule_regex_detail::patternCache();
    auto key = std::make_pair(options, std::string(pattern));
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        auto it = cache.entries.find(key);
        if (it != cache.entries.end()) return it->second;
    }
    pf::RegexPtr rx = pf::Regex::compile(pattern, options);
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (cache.entries.size() >= rule_regex_detail::kPatternCacheLimit) cache.entries.clear();
    cache.entries.emplace(std::move(key), rx);
    return rx;
}

std::optional<std::vector<pf::RegexMatch>> ruleMatches(const pf::Regex& rx, std::u16string_view text, bool firstOnly) {
    if (text.size() * 2 > kRuleMaxInputBytes) {
        rule_regex_detail::reportSearchFailure(rx, true);
        return std::nullopt;
    }
    std::vector<pf::RegexMatch> out;
    bool finished = rx.enumerate(text, 0, [&](const pf::RegexMatch& m, bool& stop) {
        out.push_back(m);
        if (firstOnly) stop = true;
    });
    if (!finished) {
        rule_regex_detail::reportSearchFailure(rx, false);
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<pf::RegexMatch>> ruleMatches(std::string_view pattern, std::u16string_view text, bool firstOnly) {
    auto rx = ruleRegex(pattern);
    if (!rx) return std::vector<pf::RegexMatch>{};
    return ruleMatches(*rx, text, firstOnly);
}

bool rx_isMatched(std::string_view text, std::string_view pattern) {
    auto rx = ruleRegex(pattern);
    if (!rx) return false;
    if (text.size() > kRuleMaxInputBytes) {
        rule_regex_detail::reportSearchFailure(*rx, true);
        return false;
    }
    auto m = ruleMatches(*rx, pf::text::toUtf16(text), true);
    return m && !m->empty();
}

std::optional<pf::RegexMatch> rx_firstMatch(std::u16string_view text, std::string_view pattern) {
    auto m = ruleMatches(pattern, text, true);
    if (!m || m->empty()) return std::nullopt;
    return m->front();
}

std::string rx_rangeText(std::u16string_view text, const pf::RegexMatch& match, std::size_t index) {
    pf::Range r = match.range(index);
    if (!r.found() || r.location < 0 || r.end() > static_cast<std::int64_t>(text.size())) return "";
    return pf::text::toUtf8(text.substr(static_cast<std::size_t>(r.location), static_cast<std::size_t>(r.length)));
}

std::optional<std::string> rx_stringByMatching(std::string_view text, std::string_view pattern, std::int64_t capture) {
    if (capture < 0) return std::nullopt;
    auto rx = ruleRegex(pattern);
    if (!rx) return std::nullopt;
    if (text.size() > kRuleMaxInputBytes) {
        rule_regex_detail::reportSearchFailure(*rx, true);
        return std::nullopt;
    }
    std::u16string u = pf::text::toUtf16(text);
    // Only as many matches as the index can reach are needed.
    auto all = ruleMatches(*rx, u, capture < static_cast<std::int64_t>(rx->numberOfCaptureGroups()) + 1);
    if (!all) return std::nullopt;
    std::int64_t n = 0;
    for (const auto& m : *all) {
        for (std::size_t i = 0; i < m.numberOfRanges(); ++i, ++n) {
            if (n == capture) {
                std::string s = rx_rangeText(u, m, i);
                if (s.empty()) return std::nullopt;
                return s;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> rx_replaceAll(std::string_view text, std::string_view pattern, std::string_view templ) {
    auto rx = ruleRegex(pattern);
    if (!rx) return std::nullopt;
    std::u16string u = pf::text::toUtf16(text);
    auto all = ruleMatches(*rx, u, false);
    if (!all) return std::nullopt;
    std::u16string t = pf::text::toUtf16(templ);
    std::u16string out;
    std::int64_t last = 0;
    for (const auto& m : *all) {
        pf::Range r = m.range(0);
        out.append(u, static_cast<std::size_t>(last), static_cast<std::size_t>(r.location - last));
        out += rx->expandTemplate(u, m, t);
        last = r.end();
    }
    out.append(u, static_cast<std::size_t>(last), std::u16string::npos);
    return pf::text::toUtf8(out);
}

std::optional<std::string> rx_removeAll(std::string_view text, std::string_view pattern) {
    if (!ruleRegex(pattern)) return std::string(text);
    return rx_replaceAll(text, pattern, "");
}

}  // namespace lunvex
