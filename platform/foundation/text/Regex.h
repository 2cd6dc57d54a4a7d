#pragma once
// pf::Regex: a compiled ICU regular expression. Searching works on UTF-16
// text (the UTF-8 forms convert once per call); every position is in UTF-16
// code units. A compiled expression is immutable apart from its default
// matching options and may be searched from several threads at once.
//
// Every search runs under a time limit (wall-clock milliseconds for the
// whole search), so a pattern with catastrophic backtracking ends the search
// instead of hanging the thread. A search that runs out of time reports the
// matches found so far, logs a warning and leaves the time-out error in
// lastSearchError() of the searching thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/text/Utf16.h"

namespace pf {

namespace detail {
struct CompiledPattern;
}

// Compile options (the bit values travel through unchanged).
enum RegexOptions : std::uint32_t {
    kRegexCaseInsensitive = 1,
    kRegexAllowCommentsAndWhitespace = 2,
    kRegexIgnoreMetacharacters = 4,
    kRegexDotMatchesLineSeparators = 8,
    kRegexAnchorsMatchLines = 16,
    kRegexUseUnixLineSeparators = 32,
    kRegexUseUnicodeWordBoundaries = 64,
};

// Matching options. Within a searched range the bounds are anchoring and
// opaque unless these bits say otherwise.
enum MatchingOptions : std::uint32_t {
    kMatchingReportProgress = 1,
    kMatchingReportCompletion = 2,
    kMatchingAnchored = 4,
    kMatchingWithTransparentBounds = 8,
    kMatchingWithoutAnchoringBounds = 16,
};

// The error domain and code of a pattern that does not compile.
inline constexpr const char* kRegexErrorDomain = "NSCocoaErrorDomain";
inline constexpr std::int64_t kRegexErrorCode = 2048;

// One match: range 0 is the whole match, 1..n-1 the capture groups; a group
// that did not take part has the not-found range.
struct RegexMatch {
    std::vector<Range> ranges;

    Range range(std::size_t index = 0) const { return index < ranges.size() ? ranges[index] : Range::notFound(); }
    std::size_t numberOfRanges() const { return ranges.size(); }
};

class Regex;
using RegexPtr = std::shared_ptr<Regex>;

class Regex {
public:
    // Milliseconds one search (all its matches) may take; legitimate searches
    // stay far below it.
    static constexpr std::int32_t kDefaultTimeLimit = 1000;
    // The code of the time-out error (in kRegexErrorDomain).
    static constexpr std::int64_t kTimeOutErrorCode = 2049;

    // nullptr when the pattern does not compile; the error, when asked for,
    // names the pattern under "NSInvalidValue".
    static RegexPtr compile(std::string_view pattern, std::uint32_t options = 0, ErrorOut error = nullptr);

    const std::string& pattern() const { return pattern_; }
    std::uint32_t options() const { return options_; }
    std::size_t numberOfCaptureGroups() const { return groups_; }

    // Matching options used when a caller passes none of its own.
    std::uint32_t defaultMatchingOptions() const { return defaultMatching_.load(std::memory_order_relaxed); }
    void setDefaultMatchingOptions(std::uint32_t options) { defaultMatching_.store(options, std::memory_order_relaxed); }

    // Time limit of every search, in milliseconds; 0 means none.
    std::int32_t timeLimit() const { return timeLimit_.load(std::memory_order_relaxed); }
    void setTimeLimit(std::int32_t milliseconds) { timeLimit_.store(milliseconds, std::memory_order_relaxed); }
    // The time-out error of the calling thread's last search, nullopt when it
    // ended normally. Every search on the thread resets it.
    static const std::optional<Error>& lastSearchError();
    static void clearLastSearchError();

    // --- UTF-16 core -------------------------------------------------------
    // Calls the visitor for every match within the range (intersected with
    // the text) in order; setting stop ends the walk. Answers false when the
    // search ran out of time.
    using Visitor = std::function<void(const RegexMatch&, bool& stop)>;
    bool enumerate(std::u16string_view text, std::uint32_t matchingOptions, Range range, const Visitor& visitor) const;
    bool enumerate(std::u16string_view text, std::uint32_t matchingOptions, const Visitor& visitor) const;
    std::vector<RegexMatch> allMatches(std::u16string_view text, std::uint32_t matchingOptions, Range range) const;
    std::optional<RegexMatch> firstMatch(std::u16string_view text, std::uint32_t matchingOptions, Range range) const;
    // Whether the pattern matches the whole text.
    bool matchesEntirely(std::u16string_view text) const;
    // The template expanded for one match: "$0" the whole match, "$1" and up
    // the groups (digits are taken while they name a group), a backslash makes
    // the next character literal. A group that did not take part gives nothing.
    std::u16string expandTemplate(std::u16string_view text, const RegexMatch& match, std::u16string_view templ) const;
    // Every match within the range replaced by the template; text outside the
    // range is kept. `count`, when given, receives the number of replacements.
    std::u16string replace(std::u16string_view text, std::u16string_view templ, std::uint32_t matchingOptions, Range range,
                           std::size_t* count = nullptr) const;

    // --- UTF-8 conveniences (default matching options) ---------------------
    std::optional<RegexMatch> find(std::string_view text) const;
    std::vector<RegexMatch> findAll(std::string_view text) const;
    std::vector<Range> ranges(std::string_view text) const;
    // The texts of all ranges of the first match ("" for absent groups).
    std::vector<std::string> captures(std::string_view text) const;
    bool matches(std::string_view text) const;  // whole text
    std::string replace(std::string_view text, std::string_view templ) const;
    // The pieces between matches (a separator at either end gives an empty piece).
    std::vector<std::string> split(std::string_view text) const;

    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

private:
    Regex(std::string pattern, std::uint32_t options, std::shared_ptr<const detail::CompiledPattern> compiled);

    std::string pattern_;
    std::uint32_t options_ = 0;
    std::size_t groups_ = 0;
    std::shared_ptr<const detail::CompiledPattern> compiled_;
    std::atomic<std::uint32_t> defaultMatching_{0};
    std::atomic<std::int32_t> timeLimit_{kDefaultTimeLimit};
};

}  // namespace pf
