#include "YWKit/Category/NS_Category/NSCoder+QXArchive.h"

#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace yw {

namespace {

// The root of the nested archive under key, or null.
pf::Value nestedRoot(pf::Coder& coder, const std::string& key) {
    if (key.empty() || !coder.containsValueForKey(key)) return pf::Value();
    // Anything but data is skipped without decoding it.
    auto stored = coder.decodeData(key);
    if (!stored || stored->empty()) return pf::Value();
    pf::ClassSet allowed = coder.allowedClasses();
    for (const auto& c : pf::propertyListClasses()) allowed.insert(c);
    return pf::KeyedUnarchiver::unarchivedObject(allowed, *stored);
}

}  // namespace

void encodeArray(pf::Coder& coder, const std::optional<pf::Array>& list, const std::string& key) {
    encodeMutableArray(coder, list, key);
}

bool encodeMutableArray(pf::Coder& coder, const std::optional<pf::Array>& list, const std::string& key) {
    if (!list || key.empty()) return false;
    pf::Data data = pf::KeyedArchiver::archivedData(pf::Value(*list));
    // A list holding something that cannot be archived records nothing.
    if (data.empty()) return false;
    coder.encodeData(data, key);
    return true;
}

void encodeDictionary(pf::Coder& coder, const std::optional<pf::Dictionary>& dictionary, const std::string& key) {
    if (key.empty()) return;
    if (!dictionary) {
        coder.encodeObject(pf::Value(), key);
        return;
    }
    pf::Data data = pf::KeyedArchiver::archivedData(pf::Value(*dictionary));
    if (data.empty()) {
        coder.encodeObject(pf::Value(), key);
        return;
    }
    coder.encodeData(data, key);
}

void encodeMutableDictionary(pf::Coder& coder, const std::optional<pf::Dictionary>& dictionary, const std::string& key) {
    encodeDictionary(coder, dictionary, key);
}

std::optional<pf::Array> decodeArrayForKey(pf::Coder& coder, const std::string& key) {
    pf::Value root = nestedRoot(coder, key);
    if (!root.isArray()) return std::nullopt;
    return root.asArray();
}

std::optional<pf::Array> decodeMutableArrayForKey(pf::Coder& coder, const std::string& key) {
    return decodeArrayForKey(coder, key);
}

std::optional<pf::Dictionary> decodeDictionaryForKey(pf::Coder& coder, const std::string& key) {
    pf::Value root = nestedRoot(coder, key);
    if (!root.isDictionary()) return std::nullopt;
    return root.asDictionary();
}

std::optional<pf::Dictionary> decodeMutableDictionaryForKey(pf::Coder& coder, const std::string& key) {
    return decodeDictionaryForKey(coder, key);
}

std::optional<pf::Value> safe_decodeNumberForKey(pf::Coder& coder, const std::string& key) {
    if (key.empty() || !coder.containsValueForKey(key)) return std::nullopt;
    auto t = coder.storedTypeForKey(key);
    if (t && *t != pf::Value::Type::Bool && *t != pf::Value::Type::Integer && *t != pf::Value::Type::Real)
        return std::nullopt;
    pf::Value v = coder.decodeObject(key);
    if (!v.isNumber()) return std::nullopt;
    return v;
}

std::optional<std::string> safe_decodeStringForKey(pf::Coder& coder, const std::string& key) {
    if (key.empty() || !coder.containsValueForKey(key)) return std::nullopt;
    return coder.decodeString(key);
}

}  // namespace yw
