#pragma once
// Collection, coding and copy operations: bounded sub-arrays and neighbours,
// a counting dictionary update, containers archived inside keyed archives,
// deep copies, a predicate filter, editing of the lock-guarded list and
// prefixed keys on the memory and disk key-value cache.
//
// Decoding builds only the classes the caller allows (plain values always
// pass); the fallback of the "safe" calls is checked the same way, so no
// call decodes an unlisted class.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "YWKit/QXUtils/QXSAFEList.h"
#include "foundation/archive/Coder.h"
#include "foundation/cache/KeyValueCache.h"
#include "foundation/text/Utf16.h"
#include "foundation/value/Value.h"

namespace lunvex {

std::optional<pf::Array> _safe_subarrayWithRange(const pf::Array& array, pf::Range range);
std::optional<pf::Array> subFSize(const pf::Array& array, std::int64_t n);
std::optional<pf::Array> subObject_preSize(const pf::Array& array, const pf::Value& object, std::int64_t n);
std::optional<pf::Array> subObject_nextSize(const pf::Array& array, const pf::Value& object, std::int64_t n);
pf::Array ml_filter(const pf::Array& array, const std::function<bool(const pf::Value&)>& predicate);
std::function<pf::Array(const std::function<bool(const pf::Value&)>&)> ml_filter(const pf::Array& array);

std::int64_t qx_updateFromDictionary(pf::Dictionary& receiver, const std::optional<pf::Dictionary>& other);
bool isSafeEqualToNumber(const pf::Value& number, const pf::Value& other);
pf::Value qxeDeepCopy(const pf::Value& value);

// Containers as keyed archive data; nullopt on failure.
std::optional<pf::Data> unsafeCodeData(const pf::Value& container);
std::optional<pf::Data> safeCodeData(const pf::Value& container);
std::optional<pf::Dictionary> dictionaryWithUnSafeCodeData(const std::optional<pf::Data>& data);
std::optional<pf::Array> arrayWithUnSafeCodeData(const std::optional<pf::Data>& data);
std::optional<pf::Dictionary> dictionaryWithSafeCodeData(const std::optional<pf::Data>& data,
                                                         const pf::ClassSet& classes);
std::optional<pf::Array> arrayWithSafeCodeData(const std::optional<pf::Data>& data, const pf::ClassSet& classes);
std::optional<pf::Data> autoEncodeData(const pf::Value& container, pf::Coder& coder);
void encodeWithCoder(const pf::Value& container, pf::Coder& coder, const std::string& key);
std::optional<pf::Dictionary> dictionaryDecodeWithCoder(pf::Coder& coder, const std::string& key,
                                                        const pf::ClassSet& classes);
std::optional<pf::Array> arrayDecodeWithCoder(pf::Coder& coder, const std::string& key, const pf::ClassSet& classes);

// Editing of the lock-guarded list (each call holds the list's lock).
void setItems(yw::QXSAFEList& list, const std::optional<pf::Array>& items);
pf::Array items(yw::QXSAFEList& list);
void addItem(yw::QXSAFEList& list, const pf::Value& item);
bool removeItem(yw::QXSAFEList& list, const pf::Value& item);
bool containItem(yw::QXSAFEList& list, const pf::Value& item);

// Prefixed keys ("prefix:key").
std::optional<std::string> makeKeyWithPrefixKeys(const std::optional<std::vector<std::string>>& keys);
std::optional<std::string> makeKeyWithPrefix(const std::string& prefix, const std::string& key);
std::optional<std::string> makeKeyWithPrefix(const std::string& prefix);
void saveObject(pf::KeyValueCache& cache, const pf::Value& object, const std::string& prefix, const std::string& key);
pf::Value getObjectFromPrefix(pf::KeyValueCache& cache, const std::string& prefix, const std::string& key);
std::optional<std::vector<std::pair<std::string, pf::Value>>> getObjectsForPrefixKey(pf::KeyValueCache& cache,
                                                                                      const std::string& prefix);
void removeAllPrefixKey(pf::KeyValueCache& cache, const std::string& prefix);

}  // namespace lunvex
