#include "YWKit/Category/NS_Category/NSString+QXRegex.h"

namespace yw {

namespace {

pf::RegexPtr compile0(std::string_view pattern) { return pf::Regex::compile(pattern, 0); }

}  // namespace

// --- With a compiled expression -------------------------------------------

bool qx_isMatchRegular(std::string_view s, const pf::RegexPtr& rx) { return rx && isMatch(*rx, s); }
bool qx_isMatchRegular(std::string_view s, const pf::RegexPtr& rx, pf::Range range) { return rx && isMatch(*rx, s, range); }
std::int32_t qx_indexOfRegular(std::string_view s, const pf::RegexPtr& rx) { return rx ? indexOf(*rx, s) : -1; }

std::optional<StringList> qx_splitRegular(std::string_view s, const pf::RegexPtr& rx) {
    if (!rx) return std::nullopt;
    return split(*rx, s);
}

std::optional<std::string> qx_replaceRegular(std::string_view s, const pf::RegexPtr& rx, std::string_view templ) {
    if (!rx) return std::nullopt;
    return replace(*rx, s, templ);
}

std::optional<std::string> qx_replaceRegular(std::string_view s, const pf::RegexPtr& rx, const QXRxTextBlock& block) {
    if (!rx) return std::nullopt;
    return replace(*rx, s, block);
}

std::optional<std::string> qx_replaceRegular(std::string_view s, const pf::RegexPtr& rx, const QXRxDetailsBlock& block) {
    if (!rx) return std::nullopt;
    return replace(*rx, s, block);
}

std::optional<StringList> qx_matchesRegular(std::string_view s, const pf::RegexPtr& rx) {
    if (!rx) return std::nullopt;
    return matches(*rx, s);
}

std::optional<StringList> qx_matchesRegular(std::string_view s, const pf::RegexPtr& rx, std::int64_t capture) {
    if (!rx) return std::nullopt;
    return matches(*rx, s, capture);
}

std::optional<std::string> qx_matcheRegular(std::string_view s, const pf::RegexPtr& rx, std::int64_t capture) {
    if (!rx) return std::nullopt;
    return matche(*rx, s, capture);
}

std::optional<std::string> qx_firstMatchRegular(std::string_view s, const pf::RegexPtr& rx) {
    if (!rx) return std::nullopt;
    return firstMatch(*rx, s);
}

std::vector<QXRxMatch> qx_matchesWithDetails(std::string_view s, const pf::RegexPtr& rx) {
    if (!rx) return {};
    return matchesWithDetails(*rx, s);
}

std::optional<QXRxMatch> qx_firstMatchWithDetails(std::string_view s, const pf::RegexPtr& rx) {
    if (!rx) return std::nullopt;
    return firstMatchWithDetails(*rx, s);
}

pf::Range qx_range(std::string_view s) { return {0, pf::text::length(s)}; }

std::optional<std::string> qx_safeSubstringWithRange(std::string_view s, pf::Range range) {
    if (!range.found() || range.location < 0 || range.length <= 0) return std::nullopt;
    const std::int64_t length = pf::text::length(s);
    if (range.location >= length) return std::nullopt;
    std::int64_t end = range.length > length - range.location ? length : range.location + range.length;
    return pf::text::substring(s, range.location, end - range.location);
}

pf::RegexPtr toRx(std::string_view s) { return rx(s); }
pf::RegexPtr toRxIgnoreCase(std::string_view s, bool ignoreCase) { return rx(s, ignoreCase); }
pf::RegexPtr toRxWithOptions(std::string_view s, std::uint32_t options) { return rx(s, options); }

// --- With a pattern text ----------------------------------------------------

bool qx_isMatchedByRegex(std::string_view s, std::string_view pattern) { return qx_isMatchRegular(s, compile0(pattern)); }

const std::optional<pf::Error>& qx_lastRegexError() { return pf::Regex::lastSearchError(); }

bool qx_isMatchedByRegex(std::string_view s, std::string_view pattern, pf::ErrorOut error) {
    pf::Regex::clearLastSearchError();
    bool found = qx_isMatchedByRegex(s, pattern);
    if (error) *error = pf::Regex::lastSearchError();
    return found && !pf::Regex::lastSearchError();
}

std::optional<std::string> qx_stringByMatching(std::string_view s, std::string_view pattern, std::int64_t capture,
                                               pf::ErrorOut error) {
    pf::Regex::clearLastSearchError();
    auto found = qx_stringByMatching(s, pattern, capture);
    if (error) *error = pf::Regex::lastSearchError();
    return pf::Regex::lastSearchError() ? std::nullopt : found;
}

bool qx_isMatchedByRegex(std::string_view s, std::string_view pattern, pf::Range range) {
    auto sub = qx_safeSubstringWithRange(s, range);
    return sub && qx_isMatchedByRegex(*sub, pattern);
}

bool qx_matchByRegexs(std::string_view s, const StringList& patterns) {
    for (const std::string& p : patterns) {
        if (qx_isMatchedByRegex(s, p)) return true;
    }
    return false;
}

std::optional<StringList> qx_splitRegex(std::string_view s, std::string_view pattern) {
    return qx_splitRegular(s, compile0(pattern));
}

std::optional<StringList> qx_componentsSeparatedByRegex(std::string_view s, std::string_view pattern) {
    return qx_splitRegular(s, compile0(pattern));
}

std::optional<StringList> qx_componentsSeparatedByRegex(std::string_view s, std::string_view pattern, pf::Range range) {
    auto sub = qx_safeSubstringWithRange(s, range);
    if (!sub) return std::nullopt;
    return qx_componentsSeparatedByRegex(*sub, pattern);
}

bool qx_isRegexValid(std::string_view pattern) {
    pf::RegexPtr r = compile0(pattern);
    return r && isValidRegex(*r);
}

bool qx_isRegexValidWithOptions(std::string_view pattern, std::uint32_t options, pf::ErrorOut error) {
    pf::RegexPtr r = pf::Regex::compile(pattern, options, error);
    return r && isValidRegex(*r);
}

std::int64_t qx_captureCount(std::string_view pattern) {
    pf::RegexPtr r = compile0(pattern);
    return r ? static_cast<std::int64_t>(r->numberOfCaptureGroups()) : -1;
}

std::int64_t qx_captureCountWithOptions(std::string_view pattern, std::uint32_t options, pf::ErrorOut error) {
    pf::RegexPtr r = pf::Regex::compile(pattern, options, error);
    return r ? static_cast<std::int64_t>(r->numberOfCaptureGroups()) : -1;
}

std::optional<std::string> qx_stringByMatching(std::string_view s, std::string_view pattern) {
    return qx_matcheRegular(s, compile0(pattern), 0);
}

std::optional<std::string> qx_stringByMatching(std::string_view s, std::string_view pattern, std::int64_t capture) {
    return qx_matcheRegular(s, compile0(pattern), capture);
}

std::optional<std::string> qx_stringByMatching(std::string_view s, std::string_view pattern, pf::Range range) {
    return qx_stringByMatching(s, pattern, range, 0);
}

std::optional<std::string> qx_stringByMatching(std::string_view s, std::string_view pattern, pf::Range range,
                                               std::int64_t capture) {
    auto sub = qx_safeSubstringWithRange(s, range);
    if (!sub) return std::nullopt;
    return qx_stringByMatching(*sub, pattern, capture);
}

std::optional<std::string> qx_stringByMatchingRegexs(std::string_view s, const StringList& patterns, std::int64_t capture) {
    for (const std::string& p : patterns) {
        if (auto found = qx_stringByMatching(s, p, capture)) return found;
    }
    return std::nullopt;
}

std::optional<StringList> qx_componentsMatchedByRegex(std::string_view s, std::string_view pattern) {
    return qx_matchesRegular(s, compile0(pattern));
}

std::optional<StringList> qx_componentsMatchedByRegex(std::string_view s, std::string_view pattern, pf::Range range) {
    auto sub = qx_safeSubstringWithRange(s, range);
    if (!sub) return std::nullopt;
    return qx_componentsMatchedByRegex(*sub, pattern);
}

std::optional<StringList> qx_componentsMatchedByRegex(std::string_view s, std::string_view pattern, std::int64_t capture) {
    return qx_matchesRegular(s, compile0(pattern), capture);
}

std::optional<QXRxMatchInfo> qx_componentsAndRangsMatchedByRegex(std::string_view s, std::string_view pattern,
                                                                 std::int64_t capture) {
    pf::RegexPtr r = compile0(pattern);
    if (!r) return std::nullopt;
    return matcheInfo(*r, s, capture);
}

std::optional<StringList> qx_captureComponentsMatchedByRegex(std::string_view s, std::string_view pattern) {
    pf::RegexPtr r = compile0(pattern);
    if (!r) return std::nullopt;
    return captureComponentsMatchesInString(*r, s);
}

std::optional<StringList> qx_captureComponentsMatchedByRegex(std::string_view s, std::string_view pattern, pf::Range range) {
    auto sub = qx_safeSubstringWithRange(s, range);
    if (!sub) return std::nullopt;
    return qx_captureComponentsMatchedByRegex(*sub, pattern);
}

std::optional<std::vector<StringList>> qx_arrayOfCaptureComponentsMatchedByRegex(std::string_view s, std::string_view pattern) {
    pf::RegexPtr r = compile0(pattern);
    if (!r) return std::nullopt;
    return arrayOfCaptureComponentsMatchesInString(*r, s);
}

std::optional<std::vector<StringList>> qx_arrayOfCaptureComponentsMatchedByRegex(std::string_view s, std::string_view pattern,
                                                                                 pf::Range range) {
    auto sub = qx_safeSubstringWithRange(s, range);
    if (!sub) return std::nullopt;
    return qx_arrayOfCaptureComponentsMatchedByRegex(*sub, pattern);
}

pf::Range qx_rangeOfFirstMatchRegex(std::string_view s, std::string_view pattern, pf::Range range) {
    pf::RegexPtr r = compile0(pattern);
    return r ? rangeOfFirstMatchInString(*r, s, range) : pf::Range::notFound();
}

pf::Range qx_rangeOfRegex(std::string_view s, std::string_view pattern) {
    pf::RegexPtr r = compile0(pattern);
    return r ? firstRange(*r, s) : pf::Range::notFound();
}

pf::Range qx_rangeOfRegex(std::string_view s, std::string_view pattern, pf::Range range) {
    pf::RegexPtr r = compile0(pattern);
    return r ? firstRange(*r, s, range) : pf::Range::notFound();
}

pf::Range qx_rangeOfRegex(std::string_view s, std::string_view pattern, std::int64_t capture) {
    pf::RegexPtr r = compile0(pattern);
    return r ? rangeOfString(*r, s, capture) : pf::Range::notFound();
}

pf::Range qx_rangeOfRegex(std::string_view s, std::string_view pattern, pf::Range range, std::int64_t capture) {
    pf::RegexPtr r = compile0(pattern);
    return r ? rangeOfString(*r, s, range, capture) : pf::Range::notFound();
}

std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                  std::string_view templ) {
    return qx_replaceRegular(s, compile0(pattern), templ);
}

std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                  std::string_view templ, pf::Range range) {
    pf::RegexPtr r = compile0(pattern);
    if (!r) return std::nullopt;
    return replace(*r, s, templ, range);
}

std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                  std::string_view templ, std::uint32_t options,
                                                                  pf::Range range, pf::ErrorOut error) {
    pf::RegexPtr r = pf::Regex::compile(pattern, options, error);
    if (!r) return std::nullopt;
    return replace(*r, s, templ, range);
}

std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                  const QXRxMatchBlock& block) {
    pf::RegexPtr r = compile0(pattern);
    if (!r) return std::nullopt;
    return replace(*r, s, block);
}

std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                  pf::Range range, const QXRxMatchBlock& block) {
    pf::RegexPtr r = compile0(pattern);
    if (!r) return std::nullopt;
    return replace(*r, s, range, block);
}

std::optional<std::string> qx_stringByReplacingOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                  std::uint32_t options, pf::Range range,
                                                                  pf::ErrorOut error, std::uint32_t enumerationOptions,
                                                                  const QXRxMatchBlock& block) {
    pf::RegexPtr r = regularExpressionWithPattern(pattern, options, error, enumerationOptions);
    if (!r) return std::nullopt;
    return replace(*r, s, range, block);
}

std::optional<std::string> qx_stringByReplacingAllOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                     const QXRxCaptureBlock& block) {
    pf::RegexPtr r = compile0(pattern);
    if (!r) return std::nullopt;
    return replaceAll(*r, s, block);
}

std::optional<std::string> qx_stringByReplacingAllOccurrencesOfRegex(std::string_view s, std::string_view pattern,
                                                                     pf::Range range, const QXRxCaptureBlock& block) {
    pf::RegexPtr r = compile0(pattern);
    if (!r) return std::nullopt;
    return replaceAll(*r, s, range, block);
}

// --- Mutable string -----------------------------------------------------------

std::size_t qx_replaceOccurrencesOfRegex(std::string& s, std::string_view pattern, std::string_view templ) {
    pf::RegexPtr r = compile0(pattern);
    return r ? replaceInMutableString(*r, s, templ) : 0;
}

std::size_t qx_replaceOccurrencesOfRegex(std::string& s, std::string_view pattern, std::string_view templ, pf::Range range) {
    pf::RegexPtr r = compile0(pattern);
    return r ? replaceInMutableString(*r, s, templ, range) : 0;
}

std::size_t qx_replaceOccurrencesOfRegex(std::string& s, std::string_view pattern, std::string_view templ,
                                         std::uint32_t options, pf::Range range, pf::ErrorOut error) {
    pf::RegexPtr r = pf::Regex::compile(pattern, options, error);
    return r ? replaceInMutableString(*r, s, templ, range) : 0;
}

std::size_t qx_replaceOccurrencesOfRegex(std::string& s, std::string_view pattern, const QXRxMatchBlock& block) {
    pf::RegexPtr r = compile0(pattern);
    if (!r) return 0;
    std::size_t count = 0;
    std::string out = replace(*r, s, qx_range(s), block, [&](std::size_t c) { count = c; });
    s = std::move(out);
    return count;
}

std::size_t qx_replaceOccurrencesOfRegex(std::string& s, std::string_view pattern, std::uint32_t options, pf::Range range,
                                         pf::ErrorOut error, std::uint32_t enumerationOptions, const QXRxMatchBlock& block) {
    pf::RegexPtr r = regularExpressionWithPattern(pattern, options, error, enumerationOptions);
    if (!r) return 0;
    std::size_t count = 0;
    std::string out = replace(*r, s, range, block, [&](std::size_t c) { count = c; });
    s = std::move(out);
    return count;
}

// --- Whole-text predicate -----------------------------------------------------

bool validUsePredicateForRegexs(std::string_view s, const StringList& patterns) {
    for (const std::string& p : patterns) {
        if (predicateRX(p).isValidFor(s)) return true;
    }
    return false;
}

}  // namespace yw
