#pragma once
// The core string vocabulary: trimming, emptiness, filters, containment,
// comparison, index searches, substrings, character-class tests, validators,
// pattern operations with options and JSON. Pure functions of the receiver
// (first argument); indexes and lengths count UTF-16 code units.
//
// The chainable accessors (`split`, `subString`, `expanding`, `appending`,
// `appendingComponent`, `UUID`, `data`, `jsonDecode`, `match`,
// `matchWithOptions`, `splitWithRegex`, `matchWithRegex`) are plain functions
// taking the receiver and the accessor's arguments.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/CharacterSet.h"
#include "foundation/text/Utf16.h"
#include "foundation/value/Data.h"
#include "foundation/value/Value.h"

namespace yw {

using StringList = std::vector<std::string>;

// --- Trimming, emptiness and filters -------------------------------------
// Without white space and line breaks at both ends.
std::string trim(std::string_view s);
std::string _trimString(std::string_view s);
bool isBlank(std::string_view s);
// Not blank and not the literal "(null)".
bool isValid(std::string_view s);
bool isNotBlank(std::string_view s);
bool _isNotBlank(std::string_view s);
// YES for the empty string.
bool isWhitespaceAndNewlines(std::string_view s);
std::string filterStringToNull(std::string_view s, std::string_view part);
// "\r", "\t", "\n" removed; control characters, then white space, trimmed.
std::string filterControlString(std::string_view s);
// "\r", "\t", "\n" removed; white space, white space and line breaks, then
// control characters trimmed.
std::string filterAllWarningString(std::string_view s);

// --- Containment, comparison and search -----------------------------------
// An empty argument never occurs.
bool containString(std::string_view s, std::string_view part);
bool _containsString(std::string_view s, std::string_view part);
bool containsStr(std::string_view s, std::string_view part);
bool isContainOfString(std::string_view s, std::string_view part);
bool containsCharacterSet(std::string_view s, const pf::CharacterSet& set);
// An empty prefix or suffix answers NO.
bool isBeginsWith(std::string_view s, std::string_view prefix);
bool isEndssWith(std::string_view s, std::string_view suffix);
bool isEqualToNOCASEString(std::string_view s, std::string_view other);
bool isSame(std::string_view s, std::string_view other);
bool stringInArr(std::string_view s, const StringList& list);
bool isInThisarray(std::string_view s, const StringList& list);
// -1 when absent.
std::int64_t firstIndexOfChar(std::string_view s, char16_t ch);
// The n-th occurrence, n counted from 1.
std::int64_t firstIndexOfChar(std::string_view s, char16_t ch, std::int64_t appearCount);
std::int64_t lastIndexOfChar(std::string_view s, char16_t ch);

// --- Substrings, splits and counts ----------------------------------------
// Between the first start marker and the first end marker, with the markers
// when include is set; nullopt when either is missing or the end marker does
// not begin after the start marker.
std::optional<std::string> subStringFrom(std::string_view s, std::string_view startMarker, std::string_view endMarker,
                                         bool include);
// The b − a units from a (clipped to the text).
std::string getSubstringFrom(std::string_view s, std::int64_t a, std::int64_t b);
std::string addString(std::string_view s, std::string_view tail);
// Without the first occurrence.
std::string removeSubString(std::string_view s, std::string_view part);
std::string replace(std::string_view s, std::string_view target, std::string_view replacement);
std::string replaceCharcter(std::string_view s, std::string_view target, std::string_view replacement);
// The pieces between occurrences; no occurrence gives one piece.
StringList split(std::string_view s, std::string_view separator);
StringList _split(std::string_view s, std::string_view separator);
StringList getArray(std::string_view s);
std::string getStringFromArray(const StringList& list);
std::string firstUpper(std::string_view s);
// Pieces between "\n" plus one: "a" gives 2.
std::int64_t numberOfLines(std::string_view s);
std::int64_t countNumberOfWords(std::string_view s);
// Display width in full-width characters (3-byte units count 1, others 0.5), rounded up.
std::int64_t calculateTextCharCount(std::string_view s);
pf::Range rangeOfAll(std::string_view s);
std::string emptyString();
// Writes every UTF-16 unit as one log line.
void print(std::string_view s);

// --- Character classes and validators --------------------------------------
bool isOnlyNumber(std::string_view s);
bool isOnlySignedNumber(std::string_view s);
bool containsOnlyNumbers(std::string_view s);
bool containsOnlyLetters(std::string_view s);
bool containsOnlyNumbersAndLetters(std::string_view s);
// These three test the argument, not the receiver.
bool isPureInt(std::string_view s, std::string_view text);
bool isPureFloat(std::string_view s, std::string_view text);
bool isContainChinese(std::string_view s, std::string_view text);
bool hasUnicode(std::string_view s);
bool hasChinese(std::string_view s);
bool isRegxChinese(std::string_view s);
// The whole receiver matches the pattern.
bool match(std::string_view s, std::string_view pattern);
bool isValidEmail(std::string_view s);
bool isVAlidPhoneNumber(std::string_view s);
bool isValidUrl(std::string_view s);
// A run of U+E102 framed by non-word characters.
bool invalidCharString(std::string_view s);

// --- Pattern operations with options (compiled on every call) ----------------
// The first match is found and not empty.
bool qx_matchesRegex(std::string_view s, std::string_view pattern, std::uint32_t options);
bool _matchesRegex(std::string_view s, std::string_view pattern, std::uint32_t options);
using QXRegexMatchVisitor = std::function<void(const std::string& match, pf::Range range, bool& stop)>;
void qx_enumerateRegexMatches(std::string_view s, std::string_view pattern, std::uint32_t options,
                              const QXRegexMatchVisitor& block);
// The receiver itself when the pattern does not compile.
std::string qx_stringByReplacingRegex(std::string_view s, std::string_view pattern, std::uint32_t options,
                                      std::string_view templ);

// --- Identifiers and JSON ----------------------------------------------------
std::string _uuidString();
// Arrays and objects only; nullopt after logging "jsonValueDecoded error:…".
std::optional<pf::Value> jsonValueDecoded(std::string_view s);
std::optional<pf::Value> _jsonValueDecoded(std::string_view s);

// --- Chainable accessors as plain functions -------------------------------------
// From start to end, both included; a negative start counts as 0, an end at
// or past the last index (or negative) as the last index.
std::string subString(std::string_view s, std::int64_t start, std::int64_t end);
std::string expanding(std::string_view s);
std::string appending(std::string_view s, std::string_view tail);
std::string appendingComponent(std::string_view s, std::string_view component);
std::string UUID();
pf::Data data(std::string_view s);
std::optional<pf::Value> jsonDecode(std::string_view s);
// The `match` accessor: found anywhere, case-insensitive (the name `match`
// is taken by the whole-text test above).
bool matchIgnoringCase(std::string_view s, std::string_view pattern);
bool matchWithOptions(std::string_view s, std::string_view pattern, std::uint32_t options);
std::optional<StringList> splitWithRegex(std::string_view s, std::string_view pattern);
std::optional<StringList> matchWithRegex(std::string_view s, std::string_view pattern);

}  // namespace yw
