#pragma once
// Operations of a compiled expression on a string, and the whole-text
// predicate. Every search uses the expression's default matching options.
// Positions and ranges count UTF-16 code units.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "YWKit/QXUtils/QXRxMatch.h"
#include "foundation/error/Error.h"
#include "foundation/text/Regex.h"
#include "foundation/text/Utf16.h"

namespace yw {

using StringList = std::vector<std::string>;
using RangeList = std::vector<pf::Range>;

// What matcheInfo answers: one entry per match in each list; a range is
// nullopt where the capture index is out of range or the group did not take part.
struct QXRxMatchInfo {
    StringList strings;
    std::vector<std::optional<pf::Range>> ranges;
};

// Block of the per-match replacement: (n, the n captured texts, their ranges,
// stop flag) → replacement.
using QXRxMatchBlock = std::function<std::string(std::size_t n, const StringList& texts, const RangeList& ranges, bool& stop)>;
// Block of the per-capture replacement: (total, match index, n, range index,
// is whole match, can replace, texts so far, ranges so far, stop flag) → replacement.
using QXRxCaptureBlock =
    std::function<std::string(std::size_t total, std::size_t matchIndex, std::size_t n, std::size_t rangeIndex,
                              bool isWholeMatch, bool canReplace, const StringList& texts, const RangeList& ranges, bool& stop)>;
using QXRxCompletion = std::function<void(std::size_t count)>;
using QXRxTextBlock = std::function<std::string(const std::string& matchText)>;
using QXRxDetailsBlock = std::function<std::string(const QXRxMatch& match)>;

// --- Building an expression ----------------------------------------------
// Compiles with the options; on success the matching options become the
// expression's default.
pf::RegexPtr regularExpressionWithPattern(std::string_view pattern, std::uint32_t options, pf::ErrorOut error,
                                          std::uint32_t enumerationOptions);
pf::RegexPtr initWithPattern(std::string_view pattern);  // options 0
pf::RegexPtr rx(std::string_view pattern);
pf::RegexPtr rx(std::string_view pattern, bool ignoreCase);
pf::RegexPtr rx(std::string_view pattern, std::uint32_t options);

void setDefaultMatchingOptions(pf::Regex& rx, std::uint32_t options);
std::uint32_t defaultMatchingOptions(const pf::Regex& rx);
std::uint32_t defaultNSMatchingOptions(const pf::Regex& rx);
// YES when the expression has at least one capture group.
bool isValidRegex(const pf::Regex& rx);

// --- Searching -------------------------------------------------------------
// The first match counts only when it is not empty.
bool isMatch(const pf::Regex& rx, std::string_view s);
bool isMatch(const pf::Regex& rx, std::string_view s, pf::Range range);
// nullopt when nothing matches (never an empty list).
std::optional<StringList> matches(const pf::Regex& rx, std::string_view s);
std::optional<StringList> matches(const pf::Regex& rx, std::string_view s, std::int64_t capture);
QXRxMatchInfo matcheInfo(const pf::Regex& rx, std::string_view s, std::int64_t capture);
// Entry `capture` of the list built match after match from the whole-match
// text and the group texts; nullopt when that entry is empty or missing.
std::optional<std::string> matche(const pf::Regex& rx, std::string_view s, std::int64_t capture);
std::optional<std::string> firstMatch(const pf::Regex& rx, std::string_view s);
// Location of the first match; -1 when none.
std::int32_t indexOf(const pf::Regex& rx, std::string_view s);
StringList split(const pf::Regex& rx, std::string_view s);
// Template replacement: "$0", "$1"…, a backslash makes the next character literal.
// The range forms require the range to lie within s.
std::string replace(const pf::Regex& rx, std::string_view s, std::string_view templ);
std::string replace(const pf::Regex& rx, std::string_view s, std::string_view templ, pf::Range range);
std::size_t replaceInMutableString(const pf::Regex& rx, std::string& s, std::string_view templ);
std::size_t replaceInMutableString(const pf::Regex& rx, std::string& s, std::string_view templ, pf::Range range);
// Every match, last to first, replaced by the block's answer; an empty block gives s.
std::string replace(const pf::Regex& rx, std::string_view s, const QXRxTextBlock& block);
std::string replace(const pf::Regex& rx, std::string_view s, const QXRxDetailsBlock& block);
// Per-match block replacement (all of s, or within the range).
std::string replace(const pf::Regex& rx, std::string_view s, const QXRxMatchBlock& block);
std::string replace(const pf::Regex& rx, std::string_view s, pf::Range range, const QXRxMatchBlock& block);
std::string replace(const pf::Regex& rx, std::string_view s, pf::Range range, const QXRxMatchBlock& block,
                    const QXRxCompletion& completion);
// Per-capture block replacement; the completion is not called when nothing matches.
std::string replaceAll(const pf::Regex& rx, std::string_view s, const QXRxCaptureBlock& block);
std::string replaceAll(const pf::Regex& rx, std::string_view s, pf::Range range, const QXRxCaptureBlock& block);
std::string replaceAll(const pf::Regex& rx, std::string_view s, pf::Range range, const QXRxCaptureBlock& block,
                       const QXRxCompletion& completion);
QXRxMatch resultToMatch(const pf::Regex& rx, const pf::RegexMatch& result, std::string_view original);
// Sum over all matches of their number of ranges (whole match plus groups).
std::size_t matchCount(const pf::Regex& rx, std::string_view s);
std::vector<QXRxMatch> matchesWithDetails(const pf::Regex& rx, std::string_view s);
std::optional<QXRxMatch> firstMatchWithDetails(const pf::Regex& rx, std::string_view s);
std::optional<StringList> captureComponentsMatchesInString(const pf::Regex& rx, std::string_view s);
std::optional<std::vector<StringList>> arrayOfCaptureComponentsMatchesInString(const pf::Regex& rx, std::string_view s);
// The range must lie within s.
pf::Range rangeOfFirstMatchInString(const pf::Regex& rx, std::string_view s, pf::Range range);
pf::Range firstRange(const pf::Regex& rx, std::string_view s);
pf::Range firstRange(const pf::Regex& rx, std::string_view s, pf::Range range);
pf::Range rangeOfString(const pf::Regex& rx, std::string_view s, std::int64_t capture);
pf::Range rangeOfString(const pf::Regex& rx, std::string_view s, pf::Range range, std::int64_t capture);
// Compiled case-insensitively; every match over the whole string. nullopt
// when the pattern does not compile.
std::optional<std::vector<pf::RegexMatch>> getCommonResult(std::string_view s, std::string_view pattern);

// --- Whole-text predicate ------------------------------------------------
class RegexPredicate {
public:
    explicit RegexPredicate(std::string pattern);
    // Holds when the pattern matches the whole string; never for a pattern
    // that does not compile.
    bool isValidFor(std::string_view s) const;
    const std::string& pattern() const { return pattern_; }

private:
    std::string pattern_;
    pf::RegexPtr rx_;
};

RegexPredicate predicateRX(std::string_view pattern);

}  // namespace yw
