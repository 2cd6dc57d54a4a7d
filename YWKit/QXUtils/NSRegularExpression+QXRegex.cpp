#include "YWKit/QXUtils/NSRegularExpression+QXRegex.h"

#include <algorithm>

namespace yw {

namespace {

// The searched string in the engine's form, converted once per call.
struct Subject {
    std::u16string text;
    explicit Subject(std::string_view s) : text(pf::text::toUtf16(s)) {}
    std::int64_t length() const { return static_cast<std::int64_t>(text.size()); }
    pf::Range all() const { return {0, length()}; }
    std::string at(pf::Range r) const {
        if (!r.found() || r.length <= 0) return {};
        return pf::text::toUtf8(std::u16string_view(text).substr(r.location, r.length));
    }
    std::u16string_view view(pf::Range r) const { return std::u16string_view(text).substr(r.location, r.length); }
    // The range intersected with the string; nullopt when that is empty.
    std::optional<pf::Range> intersect(pf::Range r) const {
        if (!r.found() || r.location < 0 || r.length <= 0 || r.location >= length()) return std::nullopt;
        std::int64_t end = r.length > length() - r.location ? length() : r.location + r.length;
        return pf::Range{r.location, end - r.location};
    }
};

bool inGroups(std::int64_t capture, std::size_t n) { return capture >= 0 && static_cast<std::size_t>(capture) < n; }

struct Record {
    std::u16string replacement;
    pf::Range range;
};

// Applies the records from the last recorded to the first; answers the count.
std::size_t applyRecords(std::u16string& text, const std::vector<Record>& records) {
    std::size_t applied = 0;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (!it->range.found()) continue;
        auto loc = static_cast<std::size_t>(std::min<std::int64_t>(it->range.location, static_cast<std::int64_t>(text.size())));
        auto len = static_cast<std::size_t>(std::min<std::int64_t>(it->range.length, static_cast<std::int64_t>(text.size() - loc)));
        if (len > 0)
            text.replace(loc, len, it->replacement);
        else
            text.insert(loc, it->replacement);
        ++applied;
    }
    return applied;
}

std::string replaceEachFromEnd(const pf::Regex& rx, std::string_view s,
                               const std::function<std::string(const pf::RegexMatch&, const Subject&)>& answer) {
    Subject subject(s);
    auto all = rx.allMatches(subject.text, rx.defaultMatchingOptions(), subject.all());
    std::u16string out = subject.text;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        pf::Range r = it->range(0);
        out.replace(static_cast<std::size_t>(r.location), static_cast<std::size_t>(r.length),
                    pf::text::toUtf16(answer(*it, subject)));
    }
    return pf::text::toUtf8(out);
}

QXRxMatch makeMatch(const pf::RegexMatch& result, const Subject& subject, std::string_view original) {
    QXRxMatch m;
    m.original = std::string(original);
    m.range = result.range(0);
    if (m.range.length > 0) m.value = subject.at(m.range);
    for (const pf::Range& r : result.ranges) {
        QXRxMatchGroup g;
        g.range = r;
        if (r.found() && r.length > 0) g.value = subject.at(r);
        m.groups.push_back(std::move(g));
    }
    return m;
}

StringList groupTexts(const pf::RegexMatch& m, const Subject& subject) {
    StringList out;
    for (const pf::Range& r : m.ranges) out.push_back(subject.at(r));
    return out;
}

}  // namespace

// --- Building -----------------------------------------------------------

pf::RegexPtr regularExpressionWithPattern(std::string_view pattern, std::uint32_t options, pf::ErrorOut error,
                                          std::uint32_t enumerationOptions) {
    pf::RegexPtr r = pf::Regex::compile(pattern, options, error);
    if (r) r->setDefaultMatchingOptions(enumerationOptions);
    return r;
}

pf::RegexPtr initWithPattern(std::string_view pattern) { return pf::Regex::compile(pattern, 0); }
pf::RegexPtr rx(std::string_view pattern) { return initWithPattern(pattern); }
pf::RegexPtr rx(std::string_view pattern, bool ignoreCase) {
    return pf::Regex::compile(pattern, ignoreCase ? std::uint32_t{pf::kRegexCaseInsensitive} : 0u);
}
pf::RegexPtr rx(std::string_view pattern, std::uint32_t options) { return pf::Regex::compile(pattern, options); }

void setDefaultMatchingOptions(pf::Regex& rx, std::uint32_t options) { rx.setDefaultMatchingOptions(options); }
std::uint32_t defaultMatchingOptions(const pf::Regex& rx) { return rx.defaultMatchingOptions(); }
std::uint32_t defaultNSMatchingOptions(const pf::Regex& rx) { return rx.defaultMatchingOptions(); }
bool isValidRegex(const pf::Regex& rx) { return rx.numberOfCaptureGroups() > 0; }

// --- Searching ------------------------------------------------------------

bool isMatch(const pf::Regex& rx, std::string_view s) {
    Subject subject(s);
    auto m = rx.firstMatch(subject.text, rx.defaultMatchingOptions(), subject.all());
    return m && m->range(0).length > 0;
}

bool isMatch(const pf::Regex& rx, std::string_view s, pf::Range range) {
    Subject subject(s);
    auto within = subject.intersect(range);
    if (!within) return false;
    auto m = rx.firstMatch(subject.text, rx.defaultMatchingOptions(), *within);
    return m && m->range(0).length > 0;
}

std::optional<StringList> matches(const pf::Regex& rx, std::string_view s) {
    Subject subject(s);
    StringList out;
    rx.enumerate(subject.text, rx.defaultMatchingOptions(), [&](const pf::RegexMatch& m, bool&) { out.push_back(subject.at(m.range(0))); });
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<StringList> matches(const pf::Regex& rx, std::string_view s, std::int64_t capture) {
    QXRxMatchInfo info = matcheInfo(rx, s, capture);
    if (info.strings.empty()) return std::nullopt;
    return std::move(info.strings);
}

QXRxMatchInfo matcheInfo(const pf::Regex& rx, std::string_view s, std::int64_t capture) {
    Subject subject(s);
    QXRxMatchInfo info;
    rx.enumerate(subject.text, rx.defaultMatchingOptions(), [&](const pf::RegexMatch& m, bool&) {
        if (inGroups(capture, m.numberOfRanges())) {
            pf::Range r = m.range(static_cast<std::size_t>(capture));
            info.strings.push_back(subject.at(r));
            info.ranges.push_back(r.found() ? std::optional<pf::Range>(r) : std::nullopt);
        } else {
            info.strings.emplace_back();
            info.ranges.emplace_back(std::nullopt);
        }
    });
    return info;
}

std::optional<std::string> matche(const pf::Regex& rx, std::string_view s, std::int64_t capture) {
    if (capture < 0) return std::nullopt;
    Subject subject(s);
    StringList list;
    std::optional<std::string> result;
    rx.enumerate(subject.text, rx.defaultMatchingOptions(), [&](const pf::RegexMatch& m, bool& stop) {
        for (const pf::Range& r : m.ranges) list.push_back(subject.at(r));
        if (list.size() >= static_cast<std::size_t>(capture) + 1) {
            result = list[static_cast<std::size_t>(capture)];
            stop = true;
        }
    });
    if (result && result->empty()) return std::nullopt;
    return result;
}

std::optional<std::string> firstMatch(const pf::Regex& rx, std::string_view s) {
    Subject subject(s);
    auto m = rx.firstMatch(subject.text, rx.defaultMatchingOptions(), subject.all());
    if (!m) return std::nullopt;
    return subject.at(m->range(0));
}

std::int32_t indexOf(const pf::Regex& rx, std::string_view s) {
    Subject subject(s);
    auto m = rx.firstMatch(subject.text, rx.defaultMatchingOptions(), subject.all());
    if (!m) return -1;
    return static_cast<std::int32_t>(m->range(0).location);
}

StringList split(const pf::Regex& rx, std::string_view s) {
    Subject subject(s);
    StringList out;
    std::int64_t from = 0;
    rx.enumerate(subject.text, rx.defaultMatchingOptions(), [&](const pf::RegexMatch& m, bool&) {
        pf::Range r = m.range(0);
        out.push_back(subject.at({from, r.location - from}));
        from = r.end();
    });
    out.push_back(subject.at({from, subject.length() - from}));
    return out;
}

std::string replace(const pf::Regex& rx, std::string_view s, std::string_view templ) {
    Subject subject(s);
    return pf::text::toUtf8(rx.replace(subject.text, pf::text::toUtf16(templ), rx.defaultMatchingOptions(), subject.all()));
}

std::string replace(const pf::Regex& rx, std::string_view s, std::string_view templ, pf::Range range) {
    Subject subject(s);
    return pf::text::toUtf8(rx.replace(subject.text, pf::text::toUtf16(templ), rx.defaultMatchingOptions(), range));
}

std::size_t replaceInMutableString(const pf::Regex& rx, std::string& s, std::string_view templ) {
    Subject subject(s);
    return replaceInMutableString(rx, s, templ, subject.all());
}

std::size_t replaceInMutableString(const pf::Regex& rx, std::string& s, std::string_view templ, pf::Range range) {
    Subject subject(s);
    std::size_t count = 0;
    std::u16string out = rx.replace(subject.text, pf::text::toUtf16(templ), rx.defaultMatchingOptions(), range, &count);
    if (count > 0) s = pf::text::toUtf8(out);
    return count;
}

std::string replace(const pf::Regex& rx, std::string_view s, const QXRxTextBlock& block) {
    if (!block) return std::string(s);
    return replaceEachFromEnd(rx, s, [&](const pf::RegexMatch& m, const Subject& subject) { return block(subject.at(m.range(0))); });
}

std::string replace(const pf::Regex& rx, std::string_view s, const QXRxDetailsBlock& block) {
    if (!block) return std::string(s);
    return replaceEachFromEnd(rx, s, [&](const pf::RegexMatch& m, const Subject& subject) { return block(makeMatch(m, subject, s)); });
}

std::string replace(const pf::Regex& rx, std::string_view s, const QXRxMatchBlock& block) {
    return replace(rx, s, pf::Range{0, pf::text::length(s)}, block, nullptr);
}

std::string replace(const pf::Regex& rx, std::string_view s, pf::Range range, const QXRxMatchBlock& block) {
    return replace(rx, s, range, block, nullptr);
}

std::string replace(const pf::Regex& rx, std::string_view s, pf::Range range, const QXRxMatchBlock& block,
                    const QXRxCompletion& completion) {
    if (!block) return std::string(s);
    Subject subject(s);
    std::vector<Record> records;
    auto within = subject.intersect(range);
    if (within) {
        rx.enumerate(subject.text, rx.defaultMatchingOptions(), *within, [&](const pf::RegexMatch& m, bool& stop) {
            StringList texts = groupTexts(m, subject);
            std::string answer = block(m.numberOfRanges(), texts, m.ranges, stop);
            if (answer != texts[0]) records.push_back({pf::text::toUtf16(answer), m.range(0)});
        });
    }
    std::u16string out = subject.text;
    std::size_t count = applyRecords(out, records);
    if (completion) completion(count);
    return pf::text::toUtf8(out);
}

std::string replaceAll(const pf::Regex& rx, std::string_view s, const QXRxCaptureBlock& block) {
    return replaceAll(rx, s, pf::Range{0, pf::text::length(s)}, block, nullptr);
}

std::string replaceAll(const pf::Regex& rx, std::string_view s, pf::Range range, const QXRxCaptureBlock& block) {
    return replaceAll(rx, s, range, block, nullptr);
}

std::string replaceAll(const pf::Regex& rx, std::string_view s, pf::Range range, const QXRxCaptureBlock& block,
                       const QXRxCompletion& completion) {
    if (!block) return std::string(s);
    const std::size_t total = matchCount(rx, s);
    if (total == 0) return std::string(s);
    Subject subject(s);
    std::vector<Record> records;
    std::size_t matchIndex = 0;
    auto within = subject.intersect(range);
    pf::Range searched = within ? *within : pf::Range{subject.length(), 0};
    rx.enumerate(subject.text, rx.defaultMatchingOptions(), searched, [&](const pf::RegexMatch& m, bool& stop) {
        const std::size_t n = m.numberOfRanges();
        bool replaceable = true;
        StringList texts;
        RangeList ranges;
        for (std::size_t i = 0; i < n && !stop; ++i) {
            pf::Range r = m.range(i);
            bool absent = !r.found() || r.length == 0;
            std::string text = subject.at(r);
            texts.push_back(text);
            ranges.push_back(r);
            std::string answer = block(total, matchIndex, n, i, i == 0, replaceable && !absent, texts, ranges, stop);
            if (replaceable && !absent && answer != text) {
                records.push_back({pf::text::toUtf16(answer), r});
                if (i == 0) replaceable = false;
            }
        }
        ++matchIndex;
    });
    std::u16string out = subject.text;
    std::size_t count = applyRecords(out, records);
    if (completion) completion(count);
    return pf::text::toUtf8(out);
}

QXRxMatch resultToMatch(const pf::Regex&, const pf::RegexMatch& result, std::string_view original) {
    Subject subject(original);
    return makeMatch(result, subject, original);
}

std::size_t matchCount(const pf::Regex& rx, std::string_view s) {
    Subject subject(s);
    std::size_t total = 0;
    rx.enumerate(subject.text, rx.defaultMatchingOptions(), [&](const pf::RegexMatch& m, bool&) { total += m.numberOfRanges(); });
    return total;
}

std::vector<QXRxMatch> matchesWithDetails(const pf::Regex& rx, std::string_view s) {
    Subject subject(s);
    std::vector<QXRxMatch> out;
    rx.enumerate(subject.text, rx.defaultMatchingOptions(), [&](const pf::RegexMatch& m, bool&) { out.push_back(makeMatch(m, subject, s)); });
    return out;
}

std::optional<QXRxMatch> firstMatchWithDetails(const pf::Regex& rx, std::string_view s) {
    Subject subject(s);
    auto m = rx.firstMatch(subject.text, rx.defaultMatchingOptions(), subject.all());
    if (!m) return std::nullopt;
    return makeMatch(*m, subject, s);
}

std::optional<StringList> captureComponentsMatchesInString(const pf::Regex& rx, std::string_view s) {
    Subject subject(s);
    auto m = rx.firstMatch(subject.text, rx.defaultMatchingOptions(), subject.all());
    if (!m) return std::nullopt;
    return groupTexts(*m, subject);
}

std::optional<std::vector<StringList>> arrayOfCaptureComponentsMatchesInString(const pf::Regex& rx, std::string_view s) {
    Subject subject(s);
    std::vector<StringList> out;
    rx.enumerate(subject.text, rx.defaultMatchingOptions(), [&](const pf::RegexMatch& m, bool&) { out.push_back(groupTexts(m, subject)); });
    if (out.empty()) return std::nullopt;
    return out;
}

pf::Range rangeOfFirstMatchInString(const pf::Regex& rx, std::string_view s, pf::Range range) {
    Subject subject(s);
    auto m = rx.firstMatch(subject.text, rx.defaultMatchingOptions(), range);
    return m ? m->range(0) : pf::Range::notFound();
}

pf::Range firstRange(const pf::Regex& rx, std::string_view s) {
    Subject subject(s);
    auto m = rx.firstMatch(subject.text, rx.defaultMatchingOptions(), subject.all());
    return m ? m->range(0) : pf::Range::notFound();
}

pf::Range firstRange(const pf::Regex& rx, std::string_view s, pf::Range range) {
    Subject subject(s);
    auto within = subject.intersect(range);
    if (!within) return pf::Range::notFound();
    auto m = rx.firstMatch(subject.text, rx.defaultMatchingOptions(), *within);
    return m ? m->range(0) : pf::Range::notFound();
}

pf::Range rangeOfString(const pf::Regex& rx, std::string_view s, std::int64_t capture) {
    return rangeOfString(rx, s, pf::Range{0, pf::text::length(s)}, capture);
}

pf::Range rangeOfString(const pf::Regex& rx, std::string_view s, pf::Range range, std::int64_t capture) {
    if (capture < 0) return pf::Range::notFound();
    Subject subject(s);
    auto within = subject.intersect(range);
    if (!within) return pf::Range::notFound();
    pf::Range result = pf::Range::notFound();
    std::size_t seen = 0;
    const auto c = static_cast<std::size_t>(capture);
    rx.enumerate(subject.text, rx.defaultMatchingOptions(), *within, [&](const pf::RegexMatch& m, bool& stop) {
        const std::size_t n = m.numberOfRanges();
        if (c < seen + n) {
            result = m.range(c - seen);
            stop = true;
        } else {
            seen += n;
        }
    });
    return result.found() ? result : pf::Range::notFound();
}

std::optional<std::vector<pf::RegexMatch>> getCommonResult(std::string_view s, std::string_view pattern) {
    pf::RegexPtr r = pf::Regex::compile(pattern, pf::kRegexCaseInsensitive);
    if (!r) return std::nullopt;
    Subject subject(s);
    return r->allMatches(subject.text, pf::kMatchingReportCompletion, subject.all());
}

// --- Predicate -------------------------------------------------------------

RegexPredicate::RegexPredicate(std::string pattern) : pattern_(std::move(pattern)), rx_(pf::Regex::compile(pattern_, 0)) {}

bool RegexPredicate::isValidFor(std::string_view s) const { return rx_ && rx_->matches(s); }

RegexPredicate predicateRX(std::string_view pattern) { return RegexPredicate(std::string(pattern)); }

}  // namespace yw
