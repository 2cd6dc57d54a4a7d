#include "foundation/text/Regex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <chrono>
#include <optional>

#include "foundation/log/Log.h"
#include "foundation/text/RegexCache.h"

namespace pf {

namespace {

std::uint32_t icuFlags(std::uint32_t options) {
    std::uint32_t f = 0;
    if (options & kRegexCaseInsensitive) f |= UREGEX_CASE_INSENSITIVE;
    if (options & kRegexAllowCommentsAndWhitespace) f |= UREGEX_COMMENTS;
    if (options & kRegexIgnoreMetacharacters) f |= UREGEX_LITERAL;
    if (options & kRegexDotMatchesLineSeparators) f |= UREGEX_DOTALL;
    if (options & kRegexAnchorsMatchLines) f |= UREGEX_MULTILINE;
    if (options & kRegexUseUnixLineSeparators) f |= UREGEX_UNIX_LINES;
    if (options & kRegexUseUnicodeWordBoundaries) f |= UREGEX_UWORD;
    return f;
}

Range clip(Range r, std::int64_t length) {
    if (!r.found() || r.location < 0 || r.length < 0) return {length, 0};
    std::int64_t start = std::min(r.location, length);
    std::int64_t end = r.length > length - start ? length : start + r.length;
    return {start, end - start};
}

}  // namespace

RegexPtr Regex::compile(std::string_view pattern, std::uint32_t options, ErrorOut error) {
    std::string text(pattern);
    auto cached = detail::RegexCache::shared().get(text, options);
    if (cached) return RegexPtr(new Regex(std::move(text), options, std::move(cached)));

    std::u16string u16 = text::toUtf16(pattern);
    icu::UnicodeString source(false, u16.data(), static_cast<int32_t>(u16.size()));
    UParseError parseError{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(source, icuFlags(options), parseError, status));
    if (U_FAILURE(status) || !compiled) {
        if (error) {
            std::string description = "The value \xE2\x80\x9C" + text + "\xE2\x80\x9D is invalid.";
            Dictionary info{{kLocalizedDescriptionKey, Value(description)}, {"NSInvalidValue", Value(text)}};
            *error = Error(kRegexErrorDomain, kRegexErrorCode, std::move(info));
        }
        return nullptr;
    }
    auto shared = std::make_shared<const detail::CompiledPattern>(detail::CompiledPattern{std::move(compiled)});
    detail::RegexCache::shared().put(text, options, shared);
    return RegexPtr(new Regex(std::move(text), options, std::move(shared)));
}

Regex::Regex(std::string pattern, std::uint32_t options, std::shared_ptr<const detail::CompiledPattern> compiled)
    : pattern_(std::move(pattern)), options_(options), compiled_(std::move(compiled)) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(compiled_->pattern->matcher(status));
    if (m && U_SUCCESS(status)) groups_ = static_cast<std::size_t>(m->groupCount());
}

Regex::~Regex() = default;

namespace regex_deadline_detail {

thread_local std::optional<Error> t_lastError;

// Stops the engine once the search has used up its time.
struct Deadline {
    std::chrono::steady_clock::time_point until;
    bool expired = false;
};

UBool checkDeadline(const void* context, int32_t) {
    auto* d = static_cast<Deadline*>(const_cast<void*>(context));
    if (std::chrono::steady_clock::now() < d->until) return true;
    d->expired = true;
    return false;
}

// Arms the matcher; with a time limit of 0 it does nothing.
void arm(icu::RegexMatcher& m, Deadline& d, std::int32_t limitMs, UErrorCode& status) {
    t_lastError.reset();
    if (limitMs <= 0) return;
    d.until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // The engine calls back every few thousand operations.
    m.setMatchCallback(&checkDeadline, &d, status);
}

bool timedOut(const Deadline& d, UErrorCode status, const std::string& pattern, std::int32_t limitMs) {
    if (!d.expired && status != U_REGEX_STOPPED_BY_CALLER && status != U_REGEX_TIME_OUT) return false;
    log::write("regex search ran out of time (" + std::to_string(limitMs) + " ms): " + pattern);
    t_lastError = Error(kRegexErrorDomain, Regex::kTimeOutErrorCode,
                        Dictionary{{kLocalizedDescriptionKey, Value("The regular expression search ran out of time.")},
                                   {"NSInvalidValue", Value(pattern)}});
    return true;
}

}  // namespace regex_deadline_detail

const std::optional<Error>& Regex::lastSearchError() { return regex_deadline_detail::t_lastError; }
void Regex::clearLastSearchError() { regex_deadline_detail::t_lastError.reset(); }

bool Regex::enumerate(std::u16string_view text, std::uint32_t matchingOptions, Range range, const Visitor& visitor) const {
    const auto length = static_cast<std::int64_t>(text.size());
    Range r = clip(range, length);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(compiled_->pattern->matcher(status));
    if (!m || U_FAILURE(status)) return true;
    icu::UnicodeString input(false, text.data(), static_cast<int32_t>(text.size()));
    m->reset(input);
    m->region(r.location, r.end(), status);
    m->useTransparentBounds((matchingOptions & kMatchingWithTransparentBounds) != 0);
    m->useAnchoringBounds((matchingOptions & kMatchingWithoutAnchoringBounds) == 0);
    regex_deadline_detail::Deadline deadline;
    const std::int32_t limit = timeLimit();
    regex_deadline_detail::arm(*m, deadline, limit, status);
    if (U_FAILURE(status)) return true;

    const bool anchored = (matchingOptions & kMatchingAnchored) != 0;
    std::int64_t expected = r.location;
    const auto n = static_cast<int32_t>(groups_) + 1;
    RegexMatch match;
    bool stop = false;
    while (!stop) {
        if (!m->find(status)) break;
        if (U_FAILURE(status)) break;
        match.ranges.assign(n, Range::notFound());
        for (int32_t g = 0; g < n; ++g) {
            std::int64_t s = m->start64(g, status);
            std::int64_t e = m->end64(g, status);
            if (s >= 0) match.ranges[g] = {s, e - s};
        }
        if (anchored && match.ranges[0].location != expected) break;
        expected = match.ranges[0].end();
        visitor(match, stop);
    }
    return !regex_deadline_detail::timedOut(deadline, status, pattern_, limit);
}

bool Regex::enumerate(std::u16string_view text, std::uint32_t matchingOptions, const Visitor& visitor) const {
    return enumerate(text, matchingOptions, {0, static_cast<std::int64_t>(text.size())}, visitor);
}

std::vector<RegexMatch> Regex::allMatches(std::u16string_view text, std::uint32_t matchingOptions, Range range) const {
    std::vector<RegexMatch> out;
    enumerate(text, matchingOptions, range, [&](const RegexMatch& m, bool&) { out.push_back(m); });
    return out;
}

std::optional<RegexMatch> Regex::firstMatch(std::u16string_view text, std::uint32_t matchingOptions, Range range) const {
    std::optional<RegexMatch> out;
    enumerate(text, matchingOptions, range, [&](const RegexMatch& m, bool& stop) {
        out = m;
        stop = true;
    });
    return out;
}

bool Regex::matchesEntirely(std::u16string_view text) const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(compiled_->pattern->matcher(status));
    if (!m || U_FAILURE(status)) return false;
    icu::UnicodeString input(false, text.data(), static_cast<int32_t>(text.size()));
    m->reset(input);
    regex_deadline_detail::Deadline deadline;
    const std::int32_t limit = timeLimit();
    regex_deadline_detail::arm(*m, deadline, limit, status);
    bool ok = m->matches(status);
    regex_deadline_detail::timedOut(deadline, status, pattern_, limit);
    return ok && U_SUCCESS(status);
}

std::u16string Regex::expandTemplate(std::u16string_view text, const RegexMatch& match, std::u16string_view templ) const {
    std::u16string out;
    out.reserve(templ.size());
    const std::size_t n = match.numberOfRanges();
    for (std::size_t i = 0; i < templ.size(); ++i) {
        char16_t c = templ[i];
        if (c == u'\\' && i + 1 < templ.size()) {
            out += templ[++i];
            continue;
        }
        if (c == u'$' && i + 1 < templ.size() && templ[i + 1] >= u'0' && templ[i + 1] <= u'9') {
            std::size_t group = templ[i + 1] - u'0';
            std::size_t j = i + 2;
            while (j < templ.size() && templ[j] >= u'0' && templ[j] <= u'9') {
                std::size_t next = group * 10 + (templ[j] - u'0');
                if (next >= n) break;
                group = next;
                ++j;
            }
            Range r = match.range(group);
            if (r.found() && r.length > 0) out.append(text.substr(r.location, r.length));
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

std::u16string Regex::replace(std::u16string_view text, std::u16string_view templ, std::uint32_t matchingOptions, Range range,
                              std::size_t* count) const {
    std::u16string out;
    std::int64_t copied = 0;
    std::size_t replaced = 0;
    enumerate(text, matchingOptions, range, [&](const RegexMatch& m, bool&) {
        Range r = m.range(0);
        out.append(text.substr(copied, r.location - copied));
        out += expandTemplate(text, m, templ);
        copied = r.end();
        ++replaced;
    });
    out.append(text.substr(copied));
    if (count) *count = replaced;
    return out;
}

// --- UTF-8 conveniences -----------------------------------------------------

std::optional<RegexMatch> Regex::find(std::string_view text) const {
    std::u16string u = text::toUtf16(text);
    return firstMatch(u, defaultMatchingOptions(), {0, static_cast<std::int64_t>(u.size())});
}

std::vector<RegexMatch> Regex::findAll(std::string_view text) const {
    std::u16string u = text::toUtf16(text);
    return allMatches(u, defaultMatchingOptions(), {0, static_cast<std::int64_t>(u.size())});
}

std::vector<Range> Regex::ranges(std::string_view text) const {
    std::vector<Range> out;
    for (const RegexMatch& m : findAll(text)) out.push_back(m.range(0));
    return out;
}

std::vector<std::string> Regex::captures(std::string_view text) const {
    std::u16string u = text::toUtf16(text);
    std::vector<std::string> out;
    auto m = firstMatch(u, defaultMatchingOptions(), {0, static_cast<std::int64_t>(u.size())});
    if (!m) return out;
    for (const Range& r : m->ranges) {
        out.push_back(r.found() ? text::toUtf8(std::u16string_view(u).substr(r.location, r.length)) : std::string());
    }
    return out;
}

bool Regex::matches(std::string_view text) const { return matchesEntirely(text::toUtf16(text)); }

std::string Regex::replace(std::string_view text, std::string_view templ) const {
    std::u16string u = text::toUtf16(text);
    return text::toUtf8(replace(u, text::toUtf16(templ), defaultMatchingOptions(), {0, static_cast<std::int64_t>(u.size())}));
}

std::vector<std::string> Regex::split(std::string_view text) const {
    std::u16string u = text::toUtf16(text);
    std::u16string_view v(u);
    std::vector<std::string> out;
    std::int64_t from = 0;
    enumerate(u, defaultMatchingOptions(), [&](const RegexMatch& m, bool&) {
        Range r = m.range(0);
        out.push_back(text::toUtf8(v.substr(from, r.location - from)));
        from = r.end();
    });
    out.push_back(text::toUtf8(v.substr(from)));
    return out;
}

}  // namespace pf
