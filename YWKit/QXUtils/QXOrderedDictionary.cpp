#include "YWKit/QXUtils/QXOrderedDictionary.h"

#include <algorithm>

#include "YWKit/QXUtils/QXArchiveFile.h"
#include "YWKit/QXUtils/QXSafeOrderedDictionary.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace yw {

namespace {
const pf::CodingRegistration kQXOrderedDictionaryRegistration("QXOrderedDictionary", &QXOrderedDictionary::initWithCoder);

std::string indentOf(std::size_t level) {
    std::string s;
    for (std::size_t i = 0; i < level; ++i) s += "    ";
    return s;
}

std::string textOf(const pf::Value& v, std::size_t level);

// A plain dictionary in the platform's indented form.
std::string plainDictionaryText(const pf::Dictionary& d, std::size_t level) {
    std::string out = "{\n";
    for (const auto& [k, v] : d) out += indentOf(level + 1) + k + " = " + textOf(v, level + 1) + ";\n";
    return out + indentOf(level) + "}";
}

std::string textOf(const pf::Value& v, std::size_t level) {
    if (v.isString()) return v.asString();
    if (v.isDictionary()) return plainDictionaryText(v.asDictionary(), level);
    if (auto o = v.asObjectOf<QXOrderedDictionary>()) return o->descriptionWithLocale(level);
    if (auto o = v.asObjectOf<QXSafeOrderedDictionary>()) return o->descriptionWithLocale(level);
    return v.description();
}
}  // namespace

std::optional<std::string> QXKeyEnumerator::nextObject() {
    if (done_ >= keys_->size()) return std::nullopt;
    std::size_t i = reverse_ ? keys_->size() - 1 - done_ : done_;
    ++done_;
    return (*keys_)[i];
}

std::string QXOrderedDescription(const std::vector<std::string>& keys, const pf::Dictionary& entries,
                                 std::size_t level) {
    std::string indent = indentOf(level);
    std::string out = indent + "{\n";
    for (const auto& k : keys) out += indent + "    " + k + " = " + textOf(entries.get(k), level) + ";\n";
    return out + indent + "}\n";
}

namespace detail {

pf::Array keysAsArray(const std::vector<std::string>& keys) {
    pf::Array out;
    out.reserve(keys.size());
    for (const auto& k : keys) out.emplace_back(k);
    return out;
}

void encodeOrdered(pf::Coder& coder, const std::vector<std::string>& keys, const pf::Dictionary& entries) {
    pf::Dictionary inOrder;
    for (const auto& k : keys) inOrder.set(k, entries.get(k));
    coder.encodeDictionaryEntries(inOrder);
    coder.encodeData(pf::KeyedArchiver::archivedData(pf::Value(keysAsArray(keys))), "array");
    coder.encodeData(pf::KeyedArchiver::archivedData(pf::Value(entries)), "dictionary");
}

void decodeOrdered(pf::Coder& coder, std::vector<std::string>& keys, pf::Dictionary& entries) {
    pf::ClassSet allowed = QXNestedArchiveClasses(coder);
    pf::Value keyList, dict;
    if (auto d = coder.decodeData("array")) keyList = pf::KeyedUnarchiver::unarchivedObject(allowed, *d);
    if (auto d = coder.decodeData("dictionary")) dict = pf::KeyedUnarchiver::unarchivedObject(allowed, *d);
    if (keyList.isArray()) {
        for (const auto& k : keyList.asArray())
            if (k.isString() && std::find(keys.begin(), keys.end(), k.asString()) == keys.end())
                keys.push_back(k.asString());
    }
    if (dict.isDictionary())
        for (const auto& [k, v] : dict.asDictionary()) entries.set(k, v);
    // Keys and entries must describe each other: keys without an entry are
    // dropped and entries missing from the order go to its end.
    std::erase_if(keys, [&](const std::string& k) { return !entries.contains(k); });
    for (const auto& [k, v] : entries)
        if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
}

}  // namespace detail

QXOrderedDictionary::QXOrderedDictionary(std::size_t capacity) { array_.reserve(capacity); }

void QXOrderedDictionary::setObject(const pf::Value& object, const std::string& key) {
    if (!dictionary_.contains(key)) array_.push_back(key);
    dictionary_.set(key, object);
}

void QXOrderedDictionary::removeObjectForKey(const std::string& key) {
    dictionary_.remove(key);
    std::erase(array_, key);
}

pf::Value QXOrderedDictionary::objectForKey(const std::string& key) const { return dictionary_.get(key); }

pf::Array QXOrderedDictionary::allValues() const {
    pf::Array out;
    for (const auto& k : array_)
        if (const pf::Value* v = dictionary_.find(k)) out.push_back(*v);
    return out;
}

void QXOrderedDictionary::insertObject(const pf::Value& object, const std::string& key, std::size_t index) {
    if (dictionary_.contains(key)) removeObjectForKey(key);
    array_.insert(array_.begin() + static_cast<std::ptrdiff_t>(std::min(index, array_.size())), key);
    dictionary_.set(key, object);
}

std::optional<std::string> QXOrderedDictionary::keyAtIndex(std::size_t index) const {
    if (index >= array_.size()) return std::nullopt;
    return array_[index];
}

pf::Value QXOrderedDictionary::objectAtIndex(std::size_t index) const {
    auto key = keyAtIndex(index);
    return key ? dictionary_.get(*key) : pf::Value();
}

std::string QXOrderedDictionary::descriptionWithLocale(std::size_t level) const {
    return QXOrderedDescription(array_, dictionary_, level);
}

pf::Dictionary QXOrderedDictionary::toDictionary() const {
    pf::Dictionary out;
    for (const auto& k : array_) out.set(k, dictionary_.get(k));
    return out;
}

pf::Data QXOrderedDictionary::archivedData() const {
    auto self = std::const_pointer_cast<pf::Object>(weak_from_this().lock());
    if (!self) self = copy();
    return pf::KeyedArchiver::archivedData(self);
}

QXOrderedDictionaryPtr QXOrderedDictionary::OrderedDictionaryForUnarchivedData(const pf::Data& data,
                                                                               const pf::ClassSet& allowed) {
    pf::ClassSet classes = QXArchiveClasses(allowed);
    classes.insert("QXOrderedDictionary");
    return pf::KeyedUnarchiver::unarchivedObject(classes, data).asObjectOf<QXOrderedDictionary>();
}

void QXOrderedDictionary::encodeWithCoder(pf::Coder& coder) const { detail::encodeOrdered(coder, array_, dictionary_); }

pf::ObjectPtr QXOrderedDictionary::initWithCoder(pf::Coder& coder) {
    auto out = init();
    detail::decodeOrdered(coder, out->array_, out->dictionary_);
    return out;
}

}  // namespace yw
