#pragma once
// The rule language's regular expressions.
//
// Patterns are compiled once per pattern text and options and kept (an
// invalid pattern is remembered as such and matches nothing). Every search
// runs under the regex layer's time limit; a search that runs out of time, or
// an input above kRuleMaxInputBytes, is an error and never a partial match:
// the caller sees "not matched" and the error goes to the innermost
// RuleErrorScope of the thread, named with the site and rule path of the
// innermost RuleContextScope and the pattern.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/text/Regex.h"

namespace lunvex {

inline constexpr const char* kRuleErrorDomain = "QXERuleErrorDomain";
enum RuleErrorCode : std::int64_t {
    kRuleErrorRegexTimeout = 1,
    kRuleErrorInputTooLarge = 2,
    kRuleErrorTemplateLimit = 3,
    kRuleErrorDocument = 4,
    kRuleErrorImageTimeout = 5,
};
inline constexpr std::size_t kRuleMaxInputBytes = 4u * 1024u * 1024u;

// Collects the rule errors reported on this thread while it lives (scopes nest;
// the innermost one collects). Errors reported without a scope are only logged.
class RuleErrorScope {
public:
    RuleErrorScope();
    ~RuleErrorScope();
    RuleErrorScope(const RuleErrorScope&) = delete;
    RuleErrorScope& operator=(const RuleErrorScope&) = delete;
    const std::vector<pf::Error>& errors() const { return errors_; }
    bool empty() const { return errors_.empty(); }

    // Logs the error and hands it to the innermost scope; the current site and
    // rule path are added to its user information ("site", "path").
    static void report(pf::Error error);

private:
    std::vector<pf::Error> errors_;
    RuleErrorScope* outer_ = nullptr;
};

// Names the site and rule path that the searches of this thread serve.
class RuleContextScope {
public:
    RuleContextScope(std::string site, std::string path);
    ~RuleContextScope();
    RuleContextScope(const RuleContextScope&) = delete;
    RuleContextScope& operator=(const RuleContextScope&) = delete;
    static std::string currentSite();
    static std::string currentPath();

private:
    std::string site_, path_;
    RuleContextScope* outer_ = nullptr;
};

// The compiled pattern, nullptr when it does not compile (or is empty and allowEmpty is false).
pf::RegexPtr ruleRegex(std::string_view pattern, std::uint32_t options = 0);

// Every match (or only the first) of the pattern in the text, in order;
// nullopt when the search ran out of time or the text is too large (reported).
std::optional<std::vector<pf::RegexMatch>> ruleMatches(const pf::Regex& rx, std::u16string_view text, bool firstOnly);
std::optional<std::vector<pf::RegexMatch>> ruleMatches(std::string_view pattern, std::u16string_view text, bool firstOnly);

// Whether the text holds a match; false for an invalid or empty pattern, and on errors.
bool rx_isMatched(std::string_view text, std::string_view pattern);
// The first match, nullopt when none (or on errors).
std::optional<pf::RegexMatch> rx_firstMatch(std::u16string_view text, std::string_view pattern);
// The text of one range of a match.
std::string rx_rangeText(std::u16string_view text, const pf::RegexMatch& match, std::size_t index);
// Capture text the kit's way: whole match then its groups, match after match,
// until the entry at capture exists; nullopt when the matches run out or the entry is empty.
std::optional<std::string> rx_stringByMatching(std::string_view text, std::string_view pattern, std::int64_t capture);
// Every match replaced by the template ($0, $1 ...); nullopt for an invalid pattern or on errors.
std::optional<std::string> rx_replaceAll(std::string_view text, std::string_view pattern, std::string_view templ);
// Every match removed; the text unchanged for an invalid pattern; nullopt on errors.
std::optional<std::string> rx_removeAll(std::string_view text, std::string_view pattern);

}  // namespace lunvex
