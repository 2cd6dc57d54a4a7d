#pragma once
// Small value helpers the feed records share: nil-safe comparisons, the
// "should update" tests, the dictionary fill rules of stored records and
// number readings of loose dictionary values.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace lunvex {

namespace text {
// ASCII lower case.
std::string lower(std::string s);
// The extension of a URL's last path component (query and fragment cut), or "".
std::string pathExtension(const std::string& url);
}  // namespace text

using OptInt = std::optional<std::int64_t>;
using OptReal = std::optional<double>;
using OptText = std::optional<std::string>;
using OptData = std::optional<pf::Data>;

// A dictionary value read as a number: numbers as they are; texts "true"/"yes"
// give 1, "false"/"no" 0, "nil"/"null" none, a text with a full stop its real
// value, other text its integer value; anything else none.
std::optional<pf::Value> numberFromValue(const pf::Value& v);
OptInt integerFromValue(const pf::Value& v);
OptReal realFromValue(const pf::Value& v);
// A text value unchanged, a number as its decimal text, anything else none.
OptText textFromValue(const pf::Value& v);

// StringEqual:String: — both absent are equal; one absent is not.
bool StringEqual(const OptText& a, const OptText& b);
bool ShouldUpdateString(const OptText& oldValue, const OptText& newValue);
bool ShouldUpdateNumber(const OptInt& oldValue, const OptInt& newValue);

// afn/afs/afd: fill a field from a row dictionary when the field is absent or
// the override flag is on and the dictionary has the column; the setter runs
// (and true is answered) only when the value read differs from the current one.
bool afn(const OptInt& current, const std::string& key, bool override, const pf::Dictionary& dict,
         const std::function<void(OptInt)>& setter);
bool afnReal(const OptReal& current, const std::string& key, bool override, const pf::Dictionary& dict,
             const std::function<void(OptReal)>& setter);
bool afs(const OptText& current, const std::string& key, bool override, const pf::Dictionary& dict,
         const std::function<void(OptText)>& setter);
bool afd(const OptData& current, const std::string& key, bool override, const pf::Dictionary& dict,
         const std::function<void(OptData)>& setter);

// qx_updateFromDictionary: 0 for an empty source; an empty receiver takes the
// whole source; otherwise every key whose value is missing or differs is set.
// Answers the number of keys set.
std::int64_t qx_updateFromDictionary(pf::Dictionary& receiver, const pf::Dictionary& source);

// The JSON object text as a dictionary, or none.
std::optional<pf::Dictionary> jsonDictionaryFromText(const std::string& text);
// The compact JSON text of a value, or none.
OptText jsonTextOf(const pf::Value& value);

}  // namespace lunvex
