#include "YWKit/Category/NS_Category/NSString+QXCore.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>

#include "YWKit/Category/NS_Category/DataExtensions.h"
#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "foundation/files/Path.h"
#include "foundation/log/Log.h"
#include "foundation/text/Regex.h"
#include "foundation/text/StringOps.h"
#include "foundation/value/JSON.h"
#include "foundation/value/UUID.h"

namespace yw {

namespace {

const pf::CharacterSet& ws() { return pf::CharacterSet::whitespace(); }
const pf::CharacterSet& wsnl() { return pf::CharacterSet::whitespaceAndNewline(); }

bool allOf(std::string_view s, const std::function<bool(char32_t)>& test) {
    return pf::text::forEachCodePoint(s, [&](char32_t c, std::size_t, std::size_t) { return test(c); });
}

bool anyOf(std::string_view s, const std::function<bool(char32_t)>& test) {
    return !allOf(s, [&](char32_t c) { return !test(c); });
}

std::string removeAll(std::string_view s, std::string_view part) { return replace(s, part, ""); }

icu::UnicodeString toIcu(std::string_view s) { return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size()))); }

std::string fromIcu(const icu::UnicodeString& u) {
    std::string out;
    u.toUTF8String(out);
    return out;
}

bool wholeMatch(std::string_view s, std::string_view pattern) { return predicateRX(pattern).isValidFor(s); }

// Scanner rules: leading white space and line breaks skipped, and only
// skippable characters may follow the number.
std::size_t skipSpace(std::string_view t, std::size_t i) {
    while (i < t.size() && (t[i] == ' ' || (t[i] >= '\t' && t[i] <= '\r'))) ++i;
    return i;
}

std::size_t digits(std::string_view t, std::size_t i) {
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i;
}

}  // namespace

// --- Trimming, emptiness and filters ---------------------------------------

std::string trim(std::string_view s) { return wsnl().trim(s); }
std::string _trimString(std::string_view s) { return trim(s); }
bool isBlank(std::string_view s) { return trim(s).empty(); }
bool isValid(std::string_view s) { return !trim(s).empty() && s != "(null)"; }
bool isNotBlank(std::string_view s) { return anyOf(s, [](char32_t c) { return !wsnl().contains(c); }); }
bool _isNotBlank(std::string_view s) { return isNotBlank(s); }
bool isWhitespaceAndNewlines(std::string_view s) { return allOf(s, [](char32_t c) { return wsnl().contains(c); }); }
std::string filterStringToNull(std::string_view s, std::string_view part) { return removeAll(s, part); }

std::string filterControlString(std::string_view s) {
    std::string t = removeAll(removeAll(removeAll(s, "\r"), "\t"), "\n");
    return ws().trim(pf::CharacterSet::controlCharacters().trim(t));
}

std::string filterAllWarningString(std::string_view s) {
    std::string t = removeAll(removeAll(removeAll(s, "\r"), "\t"), "\n");
    return pf::CharacterSet::controlCharacters().trim(wsnl().trim(ws().trim(t)));
}

// --- Containment, comparison and search ------------------------------------

bool containString(std::string_view s, std::string_view part) { return !part.empty() && s.find(part) != std::string_view::npos; }
bool _containsString(std::string_view s, std::string_view part) { return containString(s, part); }
bool containsStr(std::string_view s, std::string_view part) { return containString(s, part); }
bool isContainOfString(std::string_view s, std::string_view part) { return containString(s, part); }
bool containsCharacterSet(std::string_view s, const pf::CharacterSet& set) { return anyOf(s, [&](char32_t c) { return set.contains(c); }); }
bool isBeginsWith(std::string_view s, std::string_view prefix) { return !prefix.empty() && s.substr(0, prefix.size()) == prefix; }
bool isEndssWith(std::string_view s, std::string_view suffix) {
    return !suffix.empty() && s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool isEqualToNOCASEString(std::string_view s, std::string_view other) {
    return toIcu(s).toLower(icu::Locale::getRoot()) == toIcu(other).toLower(icu::Locale::getRoot());
}

bool isSame(std::string_view s, std::string_view other) { return toIcu(s).caseCompare(toIcu(other), U_FOLD_CASE_DEFAULT) == 0; }

bool stringInArr(std::string_view s, const StringList& list) {
    for (const std::string& e : list) {
        if (e == s) return true;
    }
    return false;
}
bool isInThisarray(std::string_view s, const StringList& list) { return stringInArr(s, list); }

std::int64_t firstIndexOfChar(std::string_view s, char16_t ch) { return firstIndexOfChar(s, ch, 1); }

std::int64_t firstIndexOfChar(std::string_view s, char16_t ch, std::int64_t appearCount) {
    if (appearCount <= 0) return -1;
    std::u16string u = pf::text::toUtf16(s);
    std::int64_t seen = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        if (u[i] == ch && ++seen == appearCount) return static_cast<std::int64_t>(i);
    }
    return -1;
}

std::int64_t lastIndexOfChar(std::string_view s, char16_t ch) {
    std::u16string u = pf::text::toUtf16(s);
    auto at = u.rfind(ch);
    return at == std::u16string::npos ? -1 : static_cast<std::int64_t>(at);
}

// --- Substrings, splits and counts -----------------------------------------

std::optional<std::string> subStringFrom(std::string_view s, std::string_view startMarker, std::string_view endMarker,
                                         bool include) {
    if (startMarker.empty() || endMarker.empty()) return std::nullopt;
    std::u16string u = pf::text::toUtf16(s), a = pf::text::toUtf16(startMarker), b = pf::text::toUtf16(endMarker);
    auto st = u.find(a), e = u.find(b);
    if (st == std::u16string::npos || e == std::u16string::npos || st >= e) return std::nullopt;
    if (include) return pf::text::toUtf8(std::u16string_view(u).substr(st, e + b.size() - st));
    if (e < st + a.size()) return std::nullopt;  // overlapping markers
    return pf::text::toUtf8(std::u16string_view(u).substr(st + a.size(), e - st - a.size()));
}

std::string getSubstringFrom(std::string_view s, std::int64_t a, std::int64_t b) {
    if (a < 0 || b <= a) return {};
    return pf::text::substring(s, a, b - a);
}

std::string addString(std::string_view s, std::string_view tail) { return std::string(s).append(tail); }

std::string removeSubString(std::string_view s, std::string_view part) {
    if (part.empty()) return std::string(s);
    auto at = s.find(part);
    if (at == std::string_view::npos) return std::string(s);
    return std::string(s.substr(0, at)).append(s.substr(at + part.size()));
}

std::string replace(std::string_view s, std::string_view target, std::string_view replacement) {
    return pf::text::replaceAllLiteral(std::string(s), target, replacement);
}

std::string replaceCharcter(std::string_view s, std::string_view target, std::string_view replacement) {
    return replace(s, target, replacement);
}

StringList split(std::string_view s, std::string_view separator) {
    if (separator.empty()) return {std::string(s)};
    StringList out;
    std::size_t from = 0;
    for (auto at = s.find(separator); at != std::string_view::npos; at = s.find(separator, from)) {
        out.emplace_back(s.substr(from, at - from));
        from = at + separator.size();
    }
    out.emplace_back(s.substr(from));
    return out;
}

StringList _split(std::string_view s, std::string_view separator) { return split(s, separator); }
StringList getArray(std::string_view s) { return split(s, " "); }

std::string getStringFromArray(const StringList& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ' ';
        out += list[i];
    }
    return out;
}

std::string firstUpper(std::string_view s) {
    icu::UnicodeString u = toIcu(s);
    if (u.isEmpty()) return {};
    // Half of a surrogate pair has no case: the text stays as it is.
    if (U16_IS_SURROGATE(u.charAt(0))) return std::string(s);
    icu::UnicodeString first(u, 0, 1);
    first.toUpper(icu::Locale::getRoot());
    return fromIcu(first) + fromIcu(icu::UnicodeString(u, 1));
}

std::int64_t numberOfLines(std::string_view s) { return static_cast<std::int64_t>(split(s, "\n").size()) + 1; }

std::int64_t countNumberOfWords(std::string_view s) {
    std::int64_t count = 0;
    bool inWord = false;
    pf::text::forEachCodePoint(s, [&](char32_t c, std::size_t, std::size_t) {
        bool space = wsnl().contains(c);
        if (!space && !inWord) ++count;
        inWord = !space;
        return true;
    });
    return count;
}

std::int64_t calculateTextCharCount(std::string_view s) {
    float sum = 0;
    for (char16_t unit : pf::text::toUtf16(s)) {
        bool threeBytes = unit >= 0x800 && !(unit >= 0xD800 && unit <= 0xDFFF);
        sum += threeBytes ? 1.0f : 0.5f;
    }
    return static_cast<std::int64_t>(std::ceil(sum));
}

pf::Range rangeOfAll(std::string_view s) { return {0, pf::text::length(s)}; }
std::string emptyString() { return {}; }

void print(std::string_view s) {
    for (char16_t unit : pf::text::toUtf16(s)) pf::log::write(pf::text::toUtf8(std::u16string(1, unit)));
}

// --- Character classes and validators ---------------------------------------

bool isOnlyNumber(std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; }
bool isOnlySignedNumber(std::string_view s) { return s.find_first_not_of("-0123456789") == std::string_view::npos; }
bool containsOnlyNumbers(std::string_view s) { return isOnlyNumber(s); }
bool containsOnlyLetters(std::string_view s) { return allOf(s, [](char32_t c) { return pf::CharacterSet::letters().contains(c); }); }
bool containsOnlyNumbersAndLetters(std::string_view s) {
    return allOf(s, [](char32_t c) { return pf::CharacterSet::alphanumerics().contains(c); });
}

bool isPureInt(std::string_view, std::string_view t) {
    std::size_t i = skipSpace(t, 0);
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t end = digits(t, i);
    return end > i && skipSpace(t, end) == t.size();
}

bool isPureFloat(std::string_view, std::string_view t) {
    std::size_t i = skipSpace(t, 0);
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t intEnd = digits(t, i);
    std::size_t end = intEnd;
    std::size_t fracDigits = 0;
    if (end < t.size() && t[end] == '.') {
        std::size_t f = digits(t, end + 1);
        fracDigits = f - end - 1;
        end = f;
    }
    if (intEnd == i && fracDigits == 0) return false;
    if (end < t.size() && (t[end] == 'e' || t[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < t.size() && (t[e] == '+' || t[e] == '-')) ++e;
        std::size_t expEnd = digits(t, e);
        if (expEnd > e) end = expEnd;
    }
    return skipSpace(t, end) == t.size();
}

bool isContainChinese(std::string_view, std::string_view t) {
    for (char16_t unit : pf::text::toUtf16(t)) {
        if (unit > 0x4E00 && unit < 0x9FFF) return true;
    }
    return false;
}

bool hasUnicode(std::string_view s) {
    for (char16_t unit : pf::text::toUtf16(s)) {
        if (unit >= 0x800 && !(unit >= 0xD800 && unit <= 0xDFFF)) return true;
    }
    return false;
}

bool hasChinese(std::string_view s) { return hasUnicode(s); }
bool isRegxChinese(std::string_view s) { return wholeMatch(s, "(^[一-龥]+$)"); }
bool match(std::string_view s, std::string_view pattern) { return wholeMatch(s, pattern); }
bool isValidEmail(std::string_view s) { return wholeMatch(s, "[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}"); }
bool isVAlidPhoneNumber(std::string_view s) { return wholeMatch(s, "[235689][0-9]{6}([0-9]{3})?"); }
bool isValidUrl(std::string_view s) {
    return wholeMatch(s, "(http|https)://((\\w)*|([0-9]*)|([-|_])*)+([\\.|/]((\\w)*|([0-9]*)|([-|_])*))+");
}

bool invalidCharString(std::string_view s) {
    static const StringList patterns = {"\\W+\xEE\x84\x82+\\W+", "\\W*\xEE\x84\x82+\\W+", "\\W+\xEE\x84\x82+\\W*"};
    return qx_matchByRegexs(s, patterns);
}

// --- Pattern operations with options -------------------------------------------

bool qx_matchesRegex(std::string_view s, std::string_view pattern, std::uint32_t options) {
    pf::RegexPtr r = pf::Regex::compile(pattern, options);
    if (!r) return false;
    auto m = r->find(s);
    return m && m->range(0).found() && m->range(0).length > 0;
}

bool _matchesRegex(std::string_view s, std::string_view pattern, std::uint32_t options) {
    return qx_matchesRegex(s, pattern, options);
}

void qx_enumerateRegexMatches(std::string_view s, std::string_view pattern, std::uint32_t options,
                              const QXRegexMatchVisitor& block) {
    if (!block || pattern.empty()) return;
    pf::RegexPtr r = pf::Regex::compile(pattern, options);
    if (!r) return;
    std::u16string u = pf::text::toUtf16(s);
    r->enumerate(u, 0, [&](const pf::RegexMatch& m, bool& stop) {
        pf::Range range = m.range(0);
        block(pf::text::toUtf8(std::u16string_view(u).substr(range.location, range.length)), range, stop);
    });
}

std::string qx_stringByReplacingRegex(std::string_view s, std::string_view pattern, std::uint32_t options,
                                      std::string_view templ) {
    pf::RegexPtr r = pf::Regex::compile(pattern, options);
    if (!r) return std::string(s);
    return r->replace(s, templ);
}

// --- Identifiers and JSON ---------------------------------------------------------

std::string _uuidString() { return pf::uuidString(); }

std::optional<pf::Value> jsonValueDecoded(std::string_view s) {
    std::optional<pf::Error> error;
    auto value = pf::jsonParse(s, &error);
    if (value && !value->isArray() && !value->isDictionary()) {
        error = pf::Error::make("NSCocoaErrorDomain", pf::kJSONReadCorruptError, "JSON text did not start with array or object");
        value.reset();
    }
    if (!value) pf::log::write("jsonValueDecoded error:" + (error ? error->localizedDescription() : std::string("(null)")));
    return value;
}

std::optional<pf::Value> _jsonValueDecoded(std::string_view s) { return yw::_jsonValueDecoded(pf::Data(s)); }

// --- Chainable accessors ---------------------------------------------------------------

std::string subString(std::string_view s, std::int64_t start, std::int64_t end) {
    const std::int64_t length = pf::text::length(s);
    if (length == 0) return {};
    if (start < 0) start = 0;
    if (end < 0 || end >= length - 1) end = length - 1;
    if (end < start) return {};
    return pf::text::substring(s, start, end - start + 1);
}

std::string expanding(std::string_view s) { return pf::path::expandTilde(s); }
std::string appending(std::string_view s, std::string_view tail) { return addString(s, tail); }
std::string appendingComponent(std::string_view s, std::string_view component) { return pf::path::appendComponent(s, component); }
std::string UUID() { return _uuidString(); }
pf::Data data(std::string_view s) { return pf::Data(s); }
std::optional<pf::Value> jsonDecode(std::string_view s) { return _jsonValueDecoded(s); }
bool matchIgnoringCase(std::string_view s, std::string_view pattern) { return _matchesRegex(s, pattern, pf::kRegexCaseInsensitive); }
bool matchWithOptions(std::string_view s, std::string_view pattern, std::uint32_t options) {
    return _matchesRegex(s, pattern, options);
}
std::optional<StringList> splitWithRegex(std::string_view s, std::string_view pattern) {
    return qx_componentsSeparatedByRegex(s, pattern);
}
std::optional<StringList> matchWithRegex(std::string_view s, std::string_view pattern) {
    return qx_componentsMatchedByRegex(s, pattern);
}

}  // namespace yw
