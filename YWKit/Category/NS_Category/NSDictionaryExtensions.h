#pragma once
// Reading loosely typed dictionaries: typed getters that never fail on a
// missing key, on null or on a number stored as text; lookups; property
// list, JSON, archive and XML conversions.
//
// Two getter families:
//   integerValueForKey(d, key, 7)              the value's own conversion
//   integerValueForKey(d, key, yw::Default{7}) numbers and strings only,
//                                              strings read through the word table
//                                              ("true"/"yes" 1, "false"/"no" 0,
//                                              "nil"/"null" no number)
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/archive/Coder.h"
#include "foundation/url/URL.h"
#include "foundation/value/Value.h"

namespace yw {

// Marks the default of the `default:` getter family.
template <class T>
struct Default {
    Default(T v) : value(std::move(v)) {}
    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U, T>)
    Default(const Default<U>& other) : value(static_cast<T>(other.value)) {}
    T value;
};
template <class T>
Default(T) -> Default<T>;
Default(const char*) -> Default<pf::Value>;

// ---- typed getters, defaultValue family (missing or null gives the default) ----
bool boolValueForKey(const pf::Dictionary& d, const std::string& key, bool defaultValue = false);
std::int64_t integerValueForKey(const pf::Dictionary& d, const std::string& key, std::int64_t defaultValue);
std::int32_t intValueForKey(const pf::Dictionary& d, const std::string& key, std::int32_t defaultValue = 0);
std::int64_t longLongValueForKey(const pf::Dictionary& d, const std::string& key, std::int64_t defaultValue = 0);
double doubleValueForKey(const pf::Dictionary& d, const std::string& key, double defaultValue = 0.0);
// Seconds since 1970: integers are milliseconds, reals seconds; strings of 13
// characters milliseconds, of 10 seconds, others dates in the two feed forms.
std::int64_t timeValueForKey(const pf::Dictionary& d, const std::string& key, std::int64_t defaultValue = 0);
// A number's decimal text; any other value unchanged (not checked to be a string).
pf::Value stringValueForKey(const pf::Dictionary& d, const std::string& key, const pf::Value& defaultValue = {});
// A number unchanged; another kind gives null (not the default).
pf::Value numberValueForKey(const pf::Dictionary& d, const std::string& key, const pf::Value& defaultValue);
// A URL object (pf::URLObject) unchanged; any other kind, a URL string too, gives the default.
std::optional<pf::URL> urlValueForKey(const pf::Dictionary& d, const std::string& key,
                                      const std::optional<pf::URL>& defaultValue = std::nullopt);
std::optional<pf::Array> arrayObjectForKey(const pf::Dictionary& d, const std::string& key,
                                           const std::optional<pf::Array>& defaultValue = std::nullopt);
std::optional<pf::Dictionary> dictionaryObjectForKey(const pf::Dictionary& d, const std::string& key,
                                                     const std::optional<pf::Dictionary>& defaultValue = std::nullopt);
std::optional<pf::Array> arrayValueForKey(const pf::Dictionary& d, const std::string& key);
std::optional<pf::Dictionary> dictionaryValueForKey(const pf::Dictionary& d, const std::string& key);

// ---- typed getters, default family ----------------------------------------------
// Missing, null or another kind gives the default; a number converts; a
// string is read as a number first (text without one gives zero).
bool boolValueForKey(const pf::Dictionary& d, const std::string& key, Default<bool> def);
std::int8_t charValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::int8_t> def);
std::uint8_t unsignedCharValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::uint8_t> def);
std::int16_t shortValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::int16_t> def);
std::uint16_t unsignedShortValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::uint16_t> def);
std::int32_t intValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::int32_t> def);
std::uint32_t unsignedIntValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::uint32_t> def);
std::int64_t longValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::int64_t> def);
std::uint64_t unsignedLongValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::uint64_t> def);
std::int64_t longLongValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::int64_t> def);
std::uint64_t unsignedLongLongValueForKey(const pf::Dictionary& d, const std::string& key,
                                          Default<std::uint64_t> def);
std::int64_t integerValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::int64_t> def);
std::uint64_t unsignedIntegerValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::uint64_t> def);
float floatValueForKey(const pf::Dictionary& d, const std::string& key, Default<float> def);
double doubleValueForKey(const pf::Dictionary& d, const std::string& key, Default<double> def);
// A number unchanged; a string read as a number (null for "nil" and "null"); another kind: the default.
pf::Value numberValueForKey(const pf::Dictionary& d, const std::string& key, Default<pf::Value> def);
// A string unchanged; a number's decimal text; another kind: the default.
pf::Value stringValueForKey(const pf::Dictionary& d, const std::string& key, Default<pf::Value> def);
std::optional<pf::Data> dataValueForKey(const pf::Dictionary& d, const std::string& key,
                                        Default<std::optional<pf::Data>> def);
// The number a text stands for under the word table and the leading-number rule.
std::optional<pf::Value> QXNumberFromText(const std::string& text);

// ---- lookups ----------------------------------------------------------------------
bool isContainOfKey(const pf::Dictionary& d, const std::string& key);
bool containsObjectForKey(const pf::Dictionary& d, const std::string& key);
std::optional<pf::Value> safe_objectForKey(const pf::Dictionary& d, const std::string& key);
// The value, or the null value when missing.
pf::Value private_safe_objectForKey(const pf::Dictionary& d, const std::string& key);
// A string as it is, any other value as its description text.
std::optional<std::string> safe_stringObjectForKey(const pf::Dictionary& d, const std::string& key);
std::optional<pf::Value> objectForNoCaseKey(const pf::Dictionary& d, const std::string& key);
bool isContainOfNoCaseKey(const pf::Dictionary& d, const std::string& key);
pf::Dictionary entriesForKeys(const pf::Dictionary& d, const std::vector<std::string>& keys);
std::vector<std::string> allKeysSorted(const pf::Dictionary& d);
pf::Array allValuesSortedByKeys(const pf::Dictionary& d);
// "{key:value}" for every entry, in order.
std::string string(const pf::Dictionary& d);

// ---- conversions ----------------------------------------------------------------------
std::optional<std::string> jsonStringEncoded(const pf::Dictionary& d);
std::optional<std::string> jsonPrettyStringEncoded(const pf::Dictionary& d);
std::optional<pf::Data> plistData(const pf::Dictionary& d);      // binary
std::optional<std::string> plistString(const pf::Dictionary& d);  // XML text
std::optional<pf::Data> propertyListSerializationData(const pf::Dictionary& d);  // XML data
std::optional<pf::Dictionary> dictionaryWithPlistData(const std::optional<pf::Data>& data);
std::optional<pf::Dictionary> dictionaryWithPlistString(const std::optional<std::string>& text);
std::optional<pf::Dictionary> dictionaryFromSerializationData(const std::optional<pf::Data>& data);
std::optional<pf::Dictionary> dictionaryWithContentsOfData(const std::optional<pf::Data>& data);

// Archives (the kit's keyed-archive format). Reading admits plain values
// and the archivable classes named in allowed.
pf::Data keyedArchiverData(const pf::Dictionary& d);
std::optional<pf::Dictionary> dictionaryFromKeyedArchiverData(const pf::Data& data, const pf::ClassSet& allowed = {});
bool archiverToPath(const pf::Dictionary& d, const std::string& path);
std::optional<pf::Dictionary> dictionaryWithFromArchiverPath(const std::string& path, const pf::ClassSet& allowed = {});
bool archiverToUserDocumentArchiverFileName(const pf::Dictionary& d, const std::string& fileName,
                                            const std::optional<std::string>& subDirectionary = std::nullopt);
std::optional<pf::Dictionary> dictionaryWithFromUserDocumentArchiverFileName(
    const std::string& fileName, const std::optional<std::string>& subDirectionary = std::nullopt,
    const pf::ClassSet& allowed = {});
bool archiverToAppCacheArchiverFileName(const pf::Dictionary& d, const std::string& fileName,
                                        const std::optional<std::string>& subDirectionary = std::nullopt);
std::optional<pf::Dictionary> dictionaryWithFromAppCacheArchiverFileName(
    const std::string& fileName, const std::optional<std::string>& subDirectionary = std::nullopt,
    const pf::ClassSet& allowed = {});

// An XML document (a string's UTF-8 bytes or data) as nested dictionaries;
// any other value gives nullopt.
std::optional<pf::Dictionary> dictionaryWithXML(const pf::Value& xml);

// Stores the value under the key, or under the key with the next free number
// appended when the key is taken.
void setXMLWeatherValue(pf::Dictionary& d, const pf::Value& value, const std::string& key);

}  // namespace yw
