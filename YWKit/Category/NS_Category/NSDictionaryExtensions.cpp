#include "YWKit/Category/NS_Category/NSDictionaryExtensions.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <locale.h>

#include "YWKit/Category/NS_Category/QXXMLDictionaryParser.h"
#include "YWKit/QXUtils/QXArchiveFile.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/files/Folders.h"
#include "foundation/text/Utf16.h"
#include "foundation/url/URLObject.h"
#include "foundation/value/JSON.h"
#include "foundation/value/PropertyList.h"

namespace yw {

namespace {

// A missing key and the null value both count as "nothing there".
const pf::Value* present(const pf::Dictionary& d, const std::string& key) {
    const pf::Value* v = d.find(key);
    return v && !v->isNull() ? v : nullptr;
}

template <class T>
T clampToRange(std::int64_t v) {
    if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

// The leading decimal number of a text (blanks skipped; sign, digits,
// fraction, exponent), as the platform's string reads a double.
double leadingDouble(const std::string& s) {
    std::size_t i = 0, n = s.size();
    while (i < n && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    std::size_t start = i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) {
            while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
            i = j;
        }
    }
    // strtod of the exact prefix in the C locale's decimal point.
    std::string prefix = s.substr(start, i - start);
    locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    locale_t old = c ? uselocale(c) : static_cast<locale_t>(0);
    double d = std::strtod(prefix.c_str(), nullptr);
    if (c) {
        uselocale(old);
        freelocale(c);
    }
    return d;
}

// The value's own conversion to a double (numbers and strings).
double ownDouble(const pf::Value& v) { return v.isString() ? leadingDouble(v.asString()) : v.doubleValue(); }

// The value's own conversion to a 64-bit integer (numbers and strings).
std::int64_t ownInteger(const pf::Value& v) { return v.integerValue(); }

std::string lowerCased(const std::string& s) {
    std::u16string in = pf::text::toUtf16(s);
    if (in.empty()) return s;
    std::u16string out(in.size() * 2 + 4, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = u_strToLower(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                             reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(in.size()), "", &status);
    if (U_FAILURE(status)) return s;
    out.resize(static_cast<std::size_t>(n));
    return pf::text::toUtf8(out);
}

// A number of the default family converted to T: direct for integers (C
// conversion), truncated for reals.
template <class T>
T convertNumber(const pf::Value& n) {
    if constexpr (std::is_same_v<T, bool>) {
        return n.boolValue();
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(n.doubleValue());
    } else {
        if (n.isReal()) {
            double d = n.doubleValue();
            if (std::isnan(d)) return 0;
            if (d >= 9.2233720368547758e18) return static_cast<T>(std::numeric_limits<std::int64_t>::max());
            if (d <= -9.2233720368547758e18) return static_cast<T>(std::numeric_limits<std::int64_t>::min());
            return static_cast<T>(static_cast<std::int64_t>(d));
        }
        return static_cast<T>(n.integerValue());
    }
}

template <class T>
T defaultFamily(const pf::Dictionary& d, const std::string& key, const T& def) {
    const pf::Value* v = present(d, key);
    if (!v) return def;
    if (v->isNumber()) return convertNumber<T>(*v);
    if (v->isString()) {
        auto n = QXNumberFromText(v->asString());
        return n ? convertNumber<T>(*n) : T{};
    }
    return def;
}

// Seconds since 1970 of a date text in one strptime form, in the POSIX locale.
std::optional<std::int64_t> parseDate(const std::string& text, const char* format) {
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (!c) return std::nullopt;
    locale_t old = uselocale(c);
    struct tm tm {};
    const char* end = strptime(text.c_str(), format, &tm);
    uselocale(old);
    freelocale(c);
    if (!end) return std::nullopt;
    long offset = tm.tm_gmtoff;
    return static_cast<std::int64_t>(timegm(&tm)) - offset;
}

std::optional<pf::Dictionary> asDictionary(const std::optional<pf::Value>& v) {
    if (v && v->isDictionary()) return v->asDictionary();
    return std::nullopt;
}

}  // namespace

// ---- defaultValue family ------------------------------------------------------------

bool boolValueForKey(const pf::Dictionary& d, const std::string& key, bool defaultValue) {
    const pf::Value* v = present(d, key);
    if (!v || !(v->isNumber() || v->isString())) return defaultValue;
    return v->boolValue();
}

std::int64_t integerValueForKey(const pf::Dictionary& d, const std::string& key, std::int64_t defaultValue) {
    const pf::Value* v = present(d, key);
    if (!v || !(v->isNumber() || v->isString())) return defaultValue;
    return ownInteger(*v);
}

std::int32_t intValueForKey(const pf::Dictionary& d, const std::string& key, std::int32_t defaultValue) {
    const pf::Value* v = present(d, key);
    if (!v || !(v->isNumber() || v->isString())) return defaultValue;
    return clampToRange<std::int32_t>(ownInteger(*v));
}

std::int64_t longLongValueForKey(const pf::Dictionary& d, const std::string& key, std::int64_t defaultValue) {
    return integerValueForKey(d, key, defaultValue);
}

double doubleValueForKey(const pf::Dictionary& d, const std::string& key, double defaultValue) {
    const pf::Value* v = present(d, key);
    if (!v || !(v->isNumber() || v->isString())) return defaultValue;
    return ownDouble(*v);
}

std::int64_t timeValueForKey(const pf::Dictionary& d, const std::string& key, std::int64_t defaultValue) {
    const pf::Value* v = present(d, key);
    if (!v) return defaultValue;
    // Integers are the platform's 64-bit numbers, which carry milliseconds.
    if (v->isInteger()) return v->integerValue() / 1000;
    if (v->isNumber()) return v->integerValue();
    if (!v->isString()) return defaultValue;
    const std::string& s = v->asString();
    std::int64_t length = pf::text::length(s);
    if (length == 13) return v->integerValue() / 1000;
    if (length == 10) return v->integerValue();
    if (auto t = parseDate(s, "%a %b %d %H:%M:%S %z %Y")) return *t;
    if (auto t = parseDate(s, "%a, %d %b %Y %H:%M:%S %z")) return *t;
    return defaultValue;
}

pf::Value stringValueForKey(const pf::Dictionary& d, const std::string& key, const pf::Value& defaultValue) {
    const pf::Value* v = present(d, key);
    if (!v) return defaultValue;
    if (v->isNumber()) return pf::Value(v->description());
    return *v;
}

pf::Value numberValueForKey(const pf::Dictionary& d, const std::string& key, const pf::Value& defaultValue) {
    const pf::Value* v = present(d, key);
    if (!v) return defaultValue;
    return v->isNumber() ? *v : pf::Value();
}

std::optional<pf::URL> urlValueForKey(const pf::Dictionary& d, const std::string& key,
                                      const std::optional<pf::URL>& defaultValue) {
    const pf::Value* v = present(d, key);
    if (v)
        if (auto u = v->asObjectOf<pf::URLObject>()) return u->url;
    return defaultValue;
}

std::optional<pf::Array> arrayObjectForKey(const pf::Dictionary& d, const std::string& key,
                                           const std::optional<pf::Array>& defaultValue) {
    const pf::Value* v = present(d, key);
    return v && v->isArray() ? std::optional<pf::Array>(v->asArray()) : defaultValue;
}

std::optional<pf::Dictionary> dictionaryObjectForKey(const pf::Dictionary& d, const std::string& key,
                                                     const std::optional<pf::Dictionary>& defaultValue) {
    const pf::Value* v = present(d, key);
    return v && v->isDictionary() ? std::optional<pf::Dictionary>(v->asDictionary()) : defaultValue;
}

std::optional<pf::Array> arrayValueForKey(const pf::Dictionary& d, const std::string& key) {
    return arrayObjectForKey(d, key, std::nullopt);
}

std::optional<pf::Dictionary> dictionaryValueForKey(const pf::Dictionary& d, const std::string& key) {
    return dictionaryObjectForKey(d, key, std::nullopt);
}

// ---- default family -----------------------------------------------------------------

std::optional<pf::Value> QXNumberFromText(const std::string& text) {
    std::string lower = lowerCased(text);
    if (lower == "true" || lower == "yes") return pf::Value(true);
    if (lower == "false" || lower == "no") return pf::Value(false);
    if (lower == "nil" || lower == "null") return std::nullopt;
    if (text.find('.') != std::string::npos) return pf::Value(leadingDouble(text));
    return pf::Value(pf::Value(text).integerValue());
}

bool boolValueForKey(const pf::Dictionary& d, const std::string& key, Default<bool> def) {
    return defaultFamily<bool>(d, key, def.value);
}
std::int8_t charValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::int8_t> def) {
    return defaultFamily<std::int8_t>(d, key, def.value);
}
std::uint8_t unsignedCharValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::uint8_t> def) {
    return defaultFamily<std::uint8_t>(d, key, def.value);
}
std::int16_t shortValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::int16_t> def) {
    return defaultFamily<std::int16_t>(d, key, def.value);
}
std::uint16_t unsignedShortValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::uint16_t> def) {
    return defaultFamily<std::uint16_t>(d, key, def.value);
}
std::int32_t intValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::int32_t> def) {
    return defaultFamily<std::int32_t>(d, key, def.value);
}
std::uint32_t unsignedIntValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::uint32_t> def) {
    return defaultFamily<std::uint32_t>(d, key, def.value);
}
std::int64_t longValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::int64_t> def) {
    return defaultFamily<std::int64_t>(d, key, def.value);
}
std::uint64_t unsignedLongValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::uint64_t> def) {
    return defaultFamily<std::uint64_t>(d, key, def.value);
}
std::int64_t longLongValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::int64_t> def) {
    return defaultFamily<std::int64_t>(d, key, def.value);
}
std::uint64_t unsignedLongLongValueForKey(const pf::Dictionary& d, const std::string& key,
                                          Default<std::uint64_t> def) {
    return defaultFamily<std::uint64_t>(d, key, def.value);
}
std::int64_t integerValueForKey(const pf::Dictionary& d, const std::string& key, Default<std::int64_t> def) {
    return defaultFamily<std::int64_t>(d, key, def.value);
}
std::uint64_t unsignedIntegerValueForKey(const pf::Dictionary& d, const std::string& key,
                                         Default<std::uint64_t> def) {
    return defaultFamily<std::uint64_t>(d, key, def.value);
}
float floatValueForKey(const pf::Dictionary& d, const std::string& key, Default<float> def) {
    return defaultFamily<float>(d, key, def.value);
}
double doubleValueForKey(const pf::Dictionary& d, const std::string& key, Default<double> def) {
    return defaultFamily<double>(d, key, def.value);
}

pf::Value numberValueForKey(const pf::Dictionary& d, const std::string& key, Default<pf::Value> def) {
    const pf::Value* v = present(d, key);
    if (!v) return def.value;
    if (v->isNumber()) return *v;
    if (v->isString()) return QXNumberFromText(v->asString()).value_or(pf::Value());
    return def.value;
}

pf::Value stringValueForKey(const pf::Dictionary& d, const std::string& key, Default<pf::Value> def) {
    const pf::Value* v = present(d, key);
    if (!v) return def.value;
    if (v->isString()) return *v;
    if (v->isNumber()) return pf::Value(v->description());
    return def.value;
}

std::optional<pf::Data> dataValueForKey(const pf::Dictionary& d, const std::string& key,
                                        Default<std::optional<pf::Data>> def) {
    const pf::Value* v = present(d, key);
    return v && v->isData() ? std::optional<pf::Data>(v->asData()) : def.value;
}

// ---- lookups --------------------------------------------------------------------------

bool isContainOfKey(const pf::Dictionary& d, const std::string& key) { return d.contains(key); }

bool containsObjectForKey(const pf::Dictionary& d, const std::string& key) { return d.contains(key); }

std::optional<pf::Value> safe_objectForKey(const pf::Dictionary& d, const std::string& key) {
    if (const pf::Value* v = d.find(key)) return *v;
    return std::nullopt;
}

pf::Value private_safe_objectForKey(const pf::Dictionary& d, const std::string& key) { return d.get(key); }

std::optional<std::string> safe_stringObjectForKey(const pf::Dictionary& d, const std::string& key) {
    const pf::Value* v = d.find(key);
    if (!v) return std::nullopt;
    if (v->isString()) return v->asString();
    if (v->isNull()) return std::string("<null>");
    return v->description();
}

std::optional<pf::Value> objectForNoCaseKey(const pf::Dictionary& d, const std::string& key) {
    std::string wanted = lowerCased(key);
    for (const auto& [k, v] : d)
        if (lowerCased(k) == wanted) return v;
    return std::nullopt;
}

bool isContainOfNoCaseKey(const pf::Dictionary& d, const std::string& key) {
    return objectForNoCaseKey(d, key).has_value();
}

pf::Dictionary entriesForKeys(const pf::Dictionary& d, const std::vector<std::string>& keys) {
    pf::Dictionary out;
    for (const auto& k : keys)
        if (const pf::Value* v = d.find(k)) out.set(k, *v);
    return out;
}

std::vector<std::string> allKeysSorted(const pf::Dictionary& d) {
    std::vector<std::string> keys = d.keys();
    std::vector<std::pair<std::u16string, std::string>> folded;
    folded.reserve(keys.size());
    for (auto& k : keys) folded.emplace_back(pf::text::toUtf16(k), k);
    std::stable_sort(folded.begin(), folded.end(), [](const auto& a, const auto& b) {
        UErrorCode status = U_ZERO_ERROR;
        return u_strCaseCompare(reinterpret_cast<const UChar*>(a.first.data()), static_cast<int32_t>(a.first.size()),
                                reinterpret_cast<const UChar*>(b.first.data()), static_cast<int32_t>(b.first.size()),
                                U_FOLD_CASE_DEFAULT, &status) < 0;
    });
    std::vector<std::string> out;
    out.reserve(folded.size());
    for (auto& f : folded) out.push_back(std::move(f.second));
    return out;
}

pf::Array allValuesSortedByKeys(const pf::Dictionary& d) {
    pf::Array out;
    for (const auto& k : allKeysSorted(d)) out.push_back(d.get(k));
    return out;
}

std::string string(const pf::Dictionary& d) {
    std::string out;
    for (const auto& [k, v] : d) out += "{" + k + ":" + (v.isNull() ? std::string("<null>") : v.description()) + "}";
    return out;
}

// ---- conversions ----------------------------------------------------------------------

std::optional<std::string> jsonStringEncoded(const pf::Dictionary& d) {
    pf::Value v(d);
    if (!pf::jsonIsValidObject(v)) return std::nullopt;
    return pf::jsonSerialize(v);
}

std::optional<std::string> jsonPrettyStringEncoded(const pf::Dictionary& d) {
    pf::Value v(d);
    if (!pf::jsonIsValidObject(v)) return std::nullopt;
    return pf::jsonSerialize(v, pf::JSONWriteOptions{.pretty = true});
}

std::optional<pf::Data> plistData(const pf::Dictionary& d) {
    return pf::plistSerialize(pf::Value(d), pf::PropertyListFormat::Binary);
}

std::optional<std::string> plistString(const pf::Dictionary& d) {
    auto data = pf::plistSerialize(pf::Value(d), pf::PropertyListFormat::XML);
    if (!data) return std::nullopt;
    return data->toString();
}

std::optional<pf::Data> propertyListSerializationData(const pf::Dictionary& d) {
    return pf::plistSerialize(pf::Value(d), pf::PropertyListFormat::XML);
}

std::optional<pf::Dictionary> dictionaryWithPlistData(const std::optional<pf::Data>& data) {
    if (!data) return std::nullopt;
    return asDictionary(pf::plistParse(*data));
}

std::optional<pf::Dictionary> dictionaryWithPlistString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return dictionaryWithPlistData(pf::Data(*text));
}

std::optional<pf::Dictionary> dictionaryFromSerializationData(const std::optional<pf::Data>& data) {
    if (!data) return std::nullopt;
    std::optional<pf::Error> error;
    auto v = pf::plistParse(*data, &error);
    if (error) return std::nullopt;
    return asDictionary(v);
}

std::optional<pf::Dictionary> dictionaryWithContentsOfData(const std::optional<pf::Data>& data) {
    return dictionaryFromSerializationData(data);
}

pf::Data keyedArchiverData(const pf::Dictionary& d) { return pf::KeyedArchiver::archivedData(pf::Value(d)); }

std::optional<pf::Dictionary> dictionaryFromKeyedArchiverData(const pf::Data& data, const pf::ClassSet& allowed) {
    if (data.empty()) return std::nullopt;
    pf::Value v = pf::KeyedUnarchiver::unarchivedObject(QXArchiveClasses(allowed), data);
    if (!v.isDictionary()) return std::nullopt;
    return v.asDictionary();
}

bool archiverToPath(const pf::Dictionary& d, const std::string& path) {
    return QXWriteFileAtomically(path, keyedArchiverData(d));
}

std::optional<pf::Dictionary> dictionaryWithFromArchiverPath(const std::string& path, const pf::ClassSet& allowed) {
    auto data = QXReadFile(path);
    if (!data) return std::nullopt;
    return dictionaryFromKeyedArchiverData(*data, allowed);
}

bool archiverToUserDocumentArchiverFileName(const pf::Dictionary& d, const std::string& fileName,
                                            const std::optional<std::string>& subDirectionary) {
    auto path = QXArchivePath(pf::folders::documentsDir(), fileName, subDirectionary);
    return path && archiverToPath(d, *path);
}

std::optional<pf::Dictionary> dictionaryWithFromUserDocumentArchiverFileName(
    const std::string& fileName, const std::optional<std::string>& subDirectionary, const pf::ClassSet& allowed) {
    auto path = QXArchivePath(pf::folders::documentsDir(), fileName, subDirectionary);
    if (!path) return std::nullopt;
    return dictionaryWithFromArchiverPath(*path, allowed);
}

bool archiverToAppCacheArchiverFileName(const pf::Dictionary& d, const std::string& fileName,
                                        const std::optional<std::string>& subDirectionary) {
    auto path = QXArchivePath(pf::folders::cachesDir(), fileName, subDirectionary);
    return path && archiverToPath(d, *path);
}

std::optional<pf::Dictionary> dictionaryWithFromAppCacheArchiverFileName(
    const std::string& fileName, const std::optional<std::string>& subDirectionary, const pf::ClassSet& allowed) {
    auto path = QXArchivePath(pf::folders::cachesDir(), fileName, subDirectionary);
    if (!path) return std::nullopt;
    return dictionaryWithFromArchiverPath(*path, allowed);
}

std::optional<pf::Dictionary> dictionaryWithXML(const pf::Value& xml) {
    if (xml.isString()) return QXXMLDictionaryParser(xml.asString()).result();
    if (xml.isData()) return QXXMLDictionaryParser(xml.asData()).result();
    return std::nullopt;
}

void setXMLWeatherValue(pf::Dictionary& d, const pf::Value& value, const std::string& key) {
    if (!d.contains(key)) {
        d.set(key, value);
        return;
    }
    // The next number after the highest one already used with this key.
    long next = 1;
    for (const auto& [k, v] : d) {
        if (k.size() <= key.size() || k.compare(0, key.size(), key) != 0) continue;
        std::string rest = k.substr(key.size());
        if (rest.size() > 9 || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        next = std::max(next, std::strtol(rest.c_str(), nullptr, 10) + 1);
    }
    d.set(key + std::to_string(next), value);
}

}  // namespace yw
