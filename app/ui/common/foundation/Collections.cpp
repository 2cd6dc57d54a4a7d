#include "app/ui/common/foundation/Collections.h"

#include <algorithm>

#include "corvik/ObjectSSV.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace collections_detail {

std::optional<std::size_t> indexOf(const pf::Array& array, const pf::Value& object) {
    for (std::size_t i = 0; i < array.size(); ++i)
        if (array[i] == object) return i;
    return std::nullopt;
}

pf::ClassSet withPlainValues(const pf::ClassSet& classes) {
    pf::ClassSet out = pf::propertyListClasses();
    out.insert(classes.begin(), classes.end());
    return out;
}

pf::Value decode(const pf::Data& data, const pf::ClassSet& classes, const char* receiver) {
    std::optional<pf::Error> error;
    pf::Value v = pf::KeyedUnarchiver::unarchivedObject(withPlainValues(classes), data, &error);
    if (error) pf::log::write(std::string("[") + receiver + "] load error:" + error->localizedDescription());
    return v;
}

}  // namespace collections_detail

std::optional<pf::Array> _safe_subarrayWithRange(const pf::Array& array, pf::Range range) {
    if (!range.found() || range.length <= 0 || range.location < 0 ||
        range.location >= static_cast<std::int64_t>(array.size()))
        return std::nullopt;
    std::size_t from = static_cast<std::size_t>(range.location);
    std::size_t to = std::min<std::size_t>(array.size(), from + static_cast<std::size_t>(range.length));
    return pf::Array(array.begin() + static_cast<std::ptrdiff_t>(from), array.begin() + static_cast<std::ptrdiff_t>(to));
}

std::optional<pf::Array> subFSize(const pf::Array& array, std::int64_t n) {
    if (n < static_cast<std::int64_t>(array.size())) return _safe_subarrayWithRange(array, {0, n});
    return array;
}

std::optional<pf::Array> subObject_preSize(const pf::Array& array, const pf::Value& object, std::int64_t n) {
    auto at = collections_detail::indexOf(array, object);
    if (!at || *at == 0 || n <= 0) return std::nullopt;
    std::size_t from = *at > static_cast<std::size_t>(n) ? *at - static_cast<std::size_t>(n) : 0;
    return pf::Array(array.begin() + static_cast<std::ptrdiff_t>(from), array.begin() + static_cast<std::ptrdiff_t>(*at));
}

std::optional<pf::Array> subObject_nextSize(const pf::Array& array, const pf::Value& object, std::int64_t n) {
    auto at = collections_detail::indexOf(array, object);
    if (!at || *at + 1 >= array.size()) return std::nullopt;
    pf::Array after(array.begin() + static_cast<std::ptrdiff_t>(*at + 1), array.end());
    return subFSize(after, n);
}

pf::Array ml_filter(const pf::Array& array, const std::function<bool(const pf::Value&)>& predicate) {
    pf::Array out;
    if (!predicate) return out;
    for (const auto& v : array)
        if (predicate(v)) out.push_back(v);
    return out;
}

std::function<pf::Array(const std::function<bool(const pf::Value&)>&)> ml_filter(const pf::Array& array) {
    return [array](const std::function<bool(const pf::Value&)>& predicate) { return ml_filter(array, predicate); };
}

std::int64_t qx_updateFromDictionary(pf::Dictionary& receiver, const std::optional<pf::Dictionary>& other) {
    if (!other || other->empty()) return 0;
    if (receiver.empty()) {
        receiver = *other;
        return static_cast<std::int64_t>(other->size());
    }
    std::int64_t changed = 0;
    for (const auto& key : other->keys()) {
        const pf::Value& v = other->get(key);
        const pf::Value* mine = receiver.find(key);
        if (!mine || !corvik::qxSafeEqual(*mine, v)) {
            receiver.set(key, v);
            ++changed;
        }
    }
    return changed;
}

bool isSafeEqualToNumber(const pf::Value& number, const pf::Value& other) {
    if (!number.isNumber() || !other.isNumber()) return false;
    return number.doubleValue() == other.doubleValue();
}

pf::Value qxeDeepCopy(const pf::Value& value) {
    // Values copy their containers and strings; object handles stay shared.
    if (value.isDictionary()) {
        pf::Dictionary out;
        for (const auto& key : value.asDictionary().keys()) out.set(key, qxeDeepCopy(value.asDictionary().get(key)));
        return pf::Value(out);
    }
    if (value.isArray()) {
        pf::Array out;
        for (const auto& v : value.asArray()) out.push_back(qxeDeepCopy(v));
        return pf::Value(out);
    }
    return value;
}

std::optional<pf::Data> unsafeCodeData(const pf::Value& container) {
    if (!container.isDictionary() && !container.isArray()) return std::nullopt;
    pf::Data d = pf::KeyedArchiver::archivedData(container);
    if (d.empty()) return std::nullopt;
    return d;
}

// One archive format serves both: decoding always checks classes.
std::optional<pf::Data> safeCodeData(const pf::Value& container) { return unsafeCodeData(container); }

std::optional<pf::Dictionary> dictionaryWithUnSafeCodeData(const std::optional<pf::Data>& data) {
    if (!data) return std::nullopt;
    pf::Value v = collections_detail::decode(*data, {}, "NSDictionary");
    if (!v.isDictionary()) return std::nullopt;
    return v.asDictionary();
}

std::optional<pf::Array> arrayWithUnSafeCodeData(const std::optional<pf::Data>& data) {
    if (!data) return std::nullopt;
    pf::Value v = collections_detail::decode(*data, {}, "NSArray");
    if (!v.isArray()) return std::nullopt;
    return v.asArray();
}

std::optional<pf::Dictionary> dictionaryWithSafeCodeData(const std::optional<pf::Data>& data,
                                                         const pf::ClassSet& classes) {
    if (!data) return std::nullopt;
    pf::Value v = collections_detail::decode(*data, classes, "NSDictionary");
    if (v.isNull()) v = collections_detail::decode(*data, {}, "NSDictionary");  // checked fallback
    if (!v.isDictionary()) return std::nullopt;
    return v.asDictionary();
}

std::optional<pf::Array> arrayWithSafeCodeData(const std::optional<pf::Data>& data, const pf::ClassSet& classes) {
    if (!data) return std::nullopt;
    pf::Value v = collections_detail::decode(*data, classes, "NSArray");
    if (v.isNull()) v = collections_detail::decode(*data, {}, "NSArray");
    if (!v.isArray()) return std::nullopt;
    return v.asArray();
}

std::optional<pf::Data> autoEncodeData(const pf::Value& container, pf::Coder&) { return safeCodeData(container); }

void encodeWithCoder(const pf::Value& container, pf::Coder& coder, const std::string& key) {
    if (auto data = autoEncodeData(container, coder)) coder.encodeData(*data, key);
}

namespace collections_detail {

pf::Value decodeFromCoder(pf::Coder& coder, const std::string& key, const pf::ClassSet& classes,
                          const char* containerClass) {
    if (auto type = coder.storedTypeForKey(key); type && *type == pf::Value::Type::Data) {
        auto data = coder.decodeData(key);
        if (!data) return pf::Value();
        pf::Value v = decode(*data, classes, containerClass);
        if (v.isNull()) v = decode(*data, {}, containerClass);
        return v;
    }
    pf::ClassSet allowed = withPlainValues(classes);
    allowed.insert(containerClass);
    return coder.decodeObjectOfClasses(allowed, key);
}

}  // namespace collections_detail

std::optional<pf::Dictionary> dictionaryDecodeWithCoder(pf::Coder& coder, const std::string& key,
                                                        const pf::ClassSet& classes) {
    pf::Value v = collections_detail::decodeFromCoder(coder, key, classes, "NSDictionary");
    if (!v.isDictionary()) return std::nullopt;
    return v.asDictionary();
}

std::optional<pf::Array> arrayDecodeWithCoder(pf::Coder& coder, const std::string& key, const pf::ClassSet& classes) {
    pf::Value v = collections_detail::decodeFromCoder(coder, key, classes, "NSArray");
    if (!v.isArray()) return std::nullopt;
    return v.asArray();
}

void setItems(yw::QXSAFEList& list, const std::optional<pf::Array>& newItems) {
    list.inSyn([&](pf::Array& a) {
        a.clear();
        if (newItems) a.insert(a.end(), newItems->begin(), newItems->end());
    });
}

pf::Array items(yw::QXSAFEList& list) {
    pf::Array copy;
    list.inSyn([&](pf::Array& a) { copy = a; });
    return copy;
}

void addItem(yw::QXSAFEList& list, const pf::Value& item) {
    if (item.isNull()) return;
    list.inSyn([&](pf::Array& a) {
        if (std::find(a.begin(), a.end(), item) == a.end()) a.push_back(item);
    });
}

bool removeItem(yw::QXSAFEList& list, const pf::Value& item) {
    if (item.isNull()) return false;
    bool removed = false;
    list.inSyn([&](pf::Array& a) {
        auto end = std::remove(a.begin(), a.end(), item);
        removed = end != a.end();
        a.erase(end, a.end());
    });
    return removed;
}

bool containItem(yw::QXSAFEList& list, const pf::Value& item) {
    if (item.isNull()) return false;
    bool found = false;
    list.inSyn([&](pf::Array& a) { found = std::find(a.begin(), a.end(), item) != a.end(); });
    return found;
}

std::optional<std::string> makeKeyWithPrefixKeys(const std::optional<std::vector<std::string>>& keys) {
    if (!keys || keys->empty()) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < keys->size(); ++i) out += (i ? ":" : "") + (*keys)[i];
    return out;
}

std::optional<std::string> makeKeyWithPrefix(const std::string& prefix, const std::string& key) {
    if (prefix.empty() || key.empty()) return std::nullopt;
    return prefix + ":" + key;
}

std::optional<std::string> makeKeyWithPrefix(const std::string& prefix) {
    if (prefix.empty()) return std::nullopt;
    return prefix + ":";
}

void saveObject(pf::KeyValueCache& cache, const pf::Value& object, const std::string& prefix, const std::string& key) {
    if (auto k = makeKeyWithPrefix(prefix, key)) cache.setObject(object, *k);
}

pf::Value getObjectFromPrefix(pf::KeyValueCache& cache, const std::string& prefix, const std::string& key) {
    auto k = makeKeyWithPrefix(prefix, key);
    return k ? cache.objectForKey(*k) : pf::Value();
}

std::optional<std::vector<std::pair<std::string, pf::Value>>> getObjectsForPrefixKey(pf::KeyValueCache& cache,
                                                                                      const std::string& prefix) {
    auto k = makeKeyWithPrefix(prefix);
    if (!k) return std::nullopt;
    return cache.objectsForKeyPrefix(*k);
}

void removeAllPrefixKey(pf::KeyValueCache& cache, const std::string& prefix) {
    if (auto k = makeKeyWithPrefix(prefix)) cache.removeObjectsForKeyPrefix(*k);
}

}  // namespace lunvex
