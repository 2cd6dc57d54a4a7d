#pragma once
// The string side of the regular-expression kit. The receiver comes first.
//
// With a compiled expression (may be null: the answer is then false,
// nullopt, 0, -1 or the not-found range), and with a pattern text, compiled
// on every call with options 0 (case-sensitive, "." stops at line ends, "^"
// and "$" at the ends of the searched text). A pattern that does not compile
// answers false, nullopt, 0, -1 or the not-found range; only the forms with
// an error slot report why.
//
// "inRange" forms of the pattern family first cut the receiver to the range
// with qx_safeSubstringWithRange and work on that substring.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "YWKit/QXUtils/NSRegularExpression+QXRegex.h"

namespace yw {

// --- With a compiled expression -----------------------------------------
bool qx_isMatchRegular(std::string_view s, const pf::RegexPtr& rx);
bool qx_isMatchRegular(std::string_view s, const pf::RegexPtr& rx, pf::Range range);
std::int32_t qx_indexOfRegular(std::string_view s, const pf::RegexPtr& rx);
std::optional<StringList> qx_splitRegular(std::string_view s, const pf::RegexPtr& rx);
std::optional<std::string> qx_replaceRegular(std::string_view s, const pf::RegexPtr& rx, std::string_view templ);
std::optional<std::string> qx_replaceRegular(std::string_view s, const pf::RegexPtr& rx, const QXRxTextBlock& block);
std::optional<std::string> qx_replaceRegular(std::string_view s, const pf::RegexPtr& rx, const QXRxDetailsBlock& block);
std::optional<StringList> qx_matchesRegular(std::string_view s, const pf::RegexPtr& rx);
std::optional<StringList> qx_matchesRegular(std::string_view s, const pf::RegexPtr& rx, std::int64_t capture);
std::optional<std::string> qx_matcheRegular(std::string_view s, const pf::RegexPtr& rx, std::int64_t capture);
std::optional<std::string> qx_firstMatchRegular(std::string_view s, const pf::RegexPtr& rx);
std::vector<QXRxMatch> qx_matchesWithDetails(std::string_view s, const pf::RegexPtr& rx);
std::optional<QXRxMatch> qx_firstMatchWithDetails(std::string_view s, const pf::RegexPtr& rx);

// The full range (0, length).
pf::Range qx_range(std::string_view s);
// The text of the range intersected with the string; nullopt when the
// location is not found or the intersection is empty. (2, 100) of "hello" is "llo".
std::optional<std::string> qx_safeSubstringWithRange(std::string_view s, pf::Range range);
pf::RegexPtr toRx(std::string_view s);
pf::RegexPtr toRxIgnoreCase(std::string_view s, bool ignoreCase);
pf::RegexPtr toRxWithOptions(std::string_view s, std::uint32_t options);

// --- With a pattern text ---------------------------------------------------
// A search that runs out of time (pf::Regex's limit, a second by default) is
// logged and leaves its error in qx_lastRegexError() of the calling thread;
// the forms with an error argument hand it to the caller, so a time-out is
// never mistaken for "no match".
const std::optional<pf::Error>& qx_lastRegexError();
bool qx_isMatchedByRegex(std::string_view s, std::string_view pattern, pf::ErrorOut error);
std::optional<std::string> qx_stringByMatching(std::string_view s, std::string_view pattern, std::int64_t capture,
                                               pf::ErrorOut error);
bool qx_isMatchedByRegex(std::string_view s, std::string_view pattern);
bool qx_isMatchedByRegex(std::string_view s, std::string_view pattern, pf::Range range);
// YES at the first pattern that matches; NO for an empty list.
bool qx_matchByRegexs(std::string_view s, const StringList& patterns);
std::optional<StringList> qx_splitRegex(std::string_view s, std::string_view pattern);
std::optional<StringList> qx_componentsSeparatedByRegex(std::string_view s, std::string_view pattern);
std::optional<StringList> qx_componentsSeparatedByRegex(std::string_view s, std::string_view pattern, pf::Range range);
// The receiver is the pattern: YES when it compiles and has a capture group.
bool qx_isRegexValid(std::string_view pattern);
bool qx_isRegexValidWithOptions(std::string_view pattern, std::uint32_t options, pf::ErrorOut error);
// The receiver is the pattern: its number of capture groups, -1 when it does not compile.
std::int64_t qx_captureCount(std::string_view pattern);
std::int64_t qx_captureCountWithOptions(std::string_view pattern, std::uint32_t options, pf::ErrorOut error);
std::optional<std::string> qx_stringByMatching(std::string_view s, std::string_view pattern);
std::optional<std::string> qx_stringByMatching(std::string_view s, std::string_view pattern, std::int64_t capture);
std::optional<std::string> qx_stringByMatching(std::string_view s, std::string_view pattern, pf::Range range);
std::optional<std::string> qx_stringByMatching(std::string_view s, std::string_view pattern, pf::Range range,
                                               std::int64_t capture);
// The first non-null qx_stringByMatching over the patterns, in order.
std::optional<std::string> qx_stringByMatchingRegexs(std::string_view s, const StringList& patterns, std::int64_t capture);
std::optional<StringList> qx_componentsMatchedByRegex(std::string_view s, std::string_view pattern);
std::optional<StringList> qx_componentsMatchedByRegex(std::string_view s, std::string_view pattern, pf::Range range);
std::optional<StringList> qx_componentsMatchedByRegex(std::string_view s, std::string_view pattern, std::int64_t capture);
std::optional<QXRxMatchInfo> qx_componentsAndRangsMatchedByRegex(std::string_view s, std::string_view pattern,
                                                                 std::int64_t capture);
std::optional<StringList> qx_captureComponentsMatchedByRegex(std::string_view s, std::string_view pattern);
std::optional<StringList> qx_captureComponentsMatchedByRegex(std::string_view s, std::string_view pattern, pf::Range range);
std::optional<std::vector<StringList>> qx_arrayOfCaptureComponentsMatchedByRegex(std::string_view s, std::string_view pattern);
std::optional<std::vector<StringList>> qx_arrayOfCaptureComponentsMatchedByRegex(std::string_view s, std::string_view pattern,
                                                                                 pf::Range range);
// The range must lie within the receiver (it is not clipped).
pf::Range qx_rangeOfFirstMatchRegex(std::string_view s, std::string_view pattern, pf::Range range);
pf::Range qx_rangeOfRegex(std::string_view s, std::string_view pattern);
pf::Range qx_rangeOfRegex(std::string_view s, std::string_view pattern, pf::Range range);
pf::Range qx_rangeOfRegex(std::string_view s, std::string_view pattern, std::int64_t capture);
pf::Range qx_rangeOfRegex(std::string_view s, std::string_view pattern, pf::Range range, std::int64_t capture);
std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                  std::string_view templ);
std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                  std::string_view templ, pf::Range range);
std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                  std::string_view templ, std::uint32_t options,
                                                                  pf::Range range, pf::ErrorOut error);
std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                  const QXRxMatchBlock& block);
std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                  pf::Range range, const QXRxMatchBlock& block);
std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                  std::uint32_t options, pf::Range range,
                                                                  pf::ErrorOut error, std::uint32_t enumerationOptions,
                                                                  const QXRxMatchBlock& block);
std::optional<std::string> qx_stringByReplacingAllOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                     const QXRxCaptureBlock& block);
std::optional<std::string> qx_stringByReplacingAllOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                     pf::Range range, const QXRxCaptureBlock& block);

// --- Mutable string: replace in place, answer the number of replacements ---
std::size_t qx_replaceOccurrencesOfRegex(std::string& s, std::string_view pattern, std::string_view templ);
std::size_t qx_replaceOccurrencesOfRegex(std::string& s, std::string_view pattern, std::string_view templ, pf::Range range);
std::size_t qx_replaceOccurrencesOfRegex(std::string& s, std::string_view pattern, std::string_view templ,
                                         std::uint32_t options, pf::Range range, pf::ErrorOut error);
std::size_t qx_replaceOccurrencesOfRegex(std::string& s, std::string_view pattern, const QXRxMatchBlock& block);
std::size_t qx_replaceOccurrencesOfRegex(std::string& s, std::string_view pattern, std::uint32_t options, pf::Range range,
                                         pf::ErrorOut error, std::uint32_t enumerationOptions, const QXRxMatchBlock& block);

// --- Whole-text predicate over several patterns -----------------------------
// YES when any pattern matches the whole receiver (stops at the first).
bool validUsePredicateForRegexs(std::string_view s, const StringList& patterns);

}  // namespace yw
