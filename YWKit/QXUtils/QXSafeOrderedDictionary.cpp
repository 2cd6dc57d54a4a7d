#include "YWKit/QXUtils/QXSafeOrderedDictionary.h"

#include <algorithm>

#include "YWKit/QXUtils/QXArchiveFile.h"
#include "YWKit/QXUtils/QXQueueLabel.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace yw {

namespace {
const pf::CodingRegistration kQXSafeOrderedDictionaryRegistration("QXSafeOrderedDictionary", &QXSafeOrderedDictionary::initWithCoder);
}

QXSafeOrderedDictionary::QXSafeOrderedDictionary()
    : synQueue_(pf::DispatchQueue::create(QXQueueLabelWithUUID("com.qx_syn_QXSafeOrderedDictionary_"))) {}

QXSafeOrderedDictionary::QXSafeOrderedDictionary(std::size_t) : QXSafeOrderedDictionary() {}

QXSafeOrderedDictionary::~QXSafeOrderedDictionary() = default;

void QXSafeOrderedDictionary::inSyn(const Block& block) {
    if (!block) return;
    syn([&] { block(*this); });
}

void QXSafeOrderedDictionary::setObject(const pf::Value& object, const std::string& key) {
    if (object.isNull()) return;
    syn([&] {
        if (!dictionary_.contains(key)) array_.push_back(key);
        dictionary_.set(key, object);
    });
}

void QXSafeOrderedDictionary::removeObjectForKey(const std::string& key) {
    syn([&] {
        dictionary_.remove(key);
        std::erase(array_, key);
    });
}

void QXSafeOrderedDictionary::removeAllObjects() {
    syn([&] {
        dictionary_.clear();
        array_.clear();
    });
}

std::size_t QXSafeOrderedDictionary::count() {
    std::size_t n = 0;
    syn([&] { n = dictionary_.size(); });
    return n;
}

pf::Value QXSafeOrderedDictionary::objectForKey(const std::string& key) {
    pf::Value out;
    syn([&] { out = dictionary_.get(key); });
    return out;
}

bool QXSafeOrderedDictionary::isContainOfKey(const std::string& key) {
    bool out = false;
    syn([&] { out = std::find(array_.begin(), array_.end(), key) != array_.end(); });
    return out;
}

std::vector<std::string> QXSafeOrderedDictionary::allKeys() {
    std::vector<std::string> out;
    syn([&] { out = array_; });
    return out;
}

std::optional<pf::Array> QXSafeOrderedDictionary::allValues() {
    std::optional<pf::Array> out;
    syn([&] {
        if (dictionary_.empty()) return;
        out.emplace();
        for (const auto& k : array_)
            if (const pf::Value* v = dictionary_.find(k)) out->push_back(*v);
    });
    return out;
}

void QXSafeOrderedDictionary::insertObject(const pf::Value& object, const std::string& key, std::size_t index) {
    if (object.isNull()) return;
    syn([&] {
        if (dictionary_.contains(key)) {
            dictionary_.remove(key);
            std::erase(array_, key);
        }
        if (index < array_.size())
            array_.insert(array_.begin() + static_cast<std::ptrdiff_t>(index), key);
        else
            array_.push_back(key);
        dictionary_.set(key, object);
    });
}

std::optional<std::string> QXSafeOrderedDictionary::keyAtIndex(std::size_t index) {
    std::optional<std::string> out;
    syn([&] {
        if (index < array_.size()) out = array_[index];
    });
    return out;
}

pf::Value QXSafeOrderedDictionary::objectAtIndex(std::size_t index) {
    pf::Value out;
    syn([&] {
        if (index < array_.size()) out = dictionary_.get(array_[index]);
    });
    return out;
}

void QXSafeOrderedDictionary::snapshot(std::vector<std::string>& keys, pf::Dictionary& entries) const {
    syn([&] {
        keys = array_;
        entries = dictionary_;
    });
}

bool QXSafeOrderedDictionary::isEqualToDictionary(const pf::ObjectPtr& other) {
    auto safe = std::dynamic_pointer_cast<QXSafeOrderedDictionary>(other);
    return safe && isEqualToDictionary(*safe);
}

bool QXSafeOrderedDictionary::isEqualToDictionary(const QXSafeOrderedDictionary& other) {
    if (&other == this) return true;
    // The other's state is taken on its own queue first, so two objects
    // comparing each other from two threads cannot wait on each other.
    std::vector<std::string> keys;
    pf::Dictionary entries;
    other.snapshot(keys, entries);
    bool equal = false;
    syn([&] { equal = array_ == keys && dictionary_ == entries; });
    return equal;
}

QXSafeOrderedDictionaryPtr QXSafeOrderedDictionary::copy() {
    auto out = init();
    snapshot(out->array_, out->dictionary_);
    return out;
}

std::string QXSafeOrderedDictionary::descriptionWithLocale(std::size_t level) {
    std::vector<std::string> keys;
    pf::Dictionary entries;
    snapshot(keys, entries);
    return QXOrderedDescription(keys, entries, level);
}

pf::Dictionary QXSafeOrderedDictionary::toDictionary() {
    pf::Dictionary out;
    syn([&] {
        for (const auto& k : array_) out.set(k, dictionary_.get(k));
    });
    return out;
}

pf::Data QXSafeOrderedDictionary::archivedData() {
    pf::ObjectPtr self = weak_from_this().lock();
    if (!self) self = copy();
    return pf::KeyedArchiver::archivedData(self);
}

QXSafeOrderedDictionaryPtr QXSafeOrderedDictionary::OrderedDictionaryForUnarchivedData(const pf::Data& data,
                                                                                       const pf::ClassSet& allowed) {
    pf::ClassSet classes = QXArchiveClasses(allowed);
    classes.insert("QXSafeOrderedDictionary");
    return pf::KeyedUnarchiver::unarchivedObject(classes, data).asObjectOf<QXSafeOrderedDictionary>();
}

void QXSafeOrderedDictionary::encodeWithCoder(pf::Coder& coder) const {
    std::vector<std::string> keys;
    pf::Dictionary entries;
    snapshot(keys, entries);
    detail::encodeOrdered(coder, keys, entries);
}

pf::ObjectPtr QXSafeOrderedDictionary::initWithCoder(pf::Coder& coder) {
    auto out = init();
    std::vector<std::string> keys;
    pf::Dictionary entries;
    detail::decodeOrdered(coder, keys, entries);
    out->syn([&] {
        out->array_ = std::move(keys);
        out->dictionary_ = std::move(entries);
    });
    return out;
}

}  // namespace yw
