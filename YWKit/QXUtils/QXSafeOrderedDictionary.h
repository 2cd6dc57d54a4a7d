#pragma once
// QXSafeOrderedDictionary: the ordered dictionary with every operation run
// synchronously on its own serial queue. A null value stands for "no
// object" and is ignored where a platform nil would be.
//
// A block given to inSyn runs on the queue and works on array() and
// dictionary() directly; it must not call queued operations of the same object.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/QXUtils/QXOrderedDictionary.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace yw {

class QXSafeOrderedDictionary;
using QXSafeOrderedDictionaryPtr = std::shared_ptr<QXSafeOrderedDictionary>;

class QXSafeOrderedDictionary : public pf::Object, public pf::Coding {
public:
    using Block = std::function<void(QXSafeOrderedDictionary& self)>;

    QXSafeOrderedDictionary();
    explicit QXSafeOrderedDictionary(std::size_t capacity);  // the capacity is not used
    ~QXSafeOrderedDictionary() override;
    static QXSafeOrderedDictionaryPtr init() { return std::make_shared<QXSafeOrderedDictionary>(); }
    static QXSafeOrderedDictionaryPtr initWithCapacity(std::size_t capacity) {
        return std::make_shared<QXSafeOrderedDictionary>(capacity);
    }
    // The class operation `dictionary`: a new empty one.
    static QXSafeOrderedDictionaryPtr newDictionary() { return init(); }

    std::string className() const override { return "QXSafeOrderedDictionary"; }

    pf::DispatchQueuePtr synQueue() const { return synQueue_; }
    void setSynQueue(pf::DispatchQueuePtr queue) { synQueue_ = std::move(queue); }
    // The live inner containers, for inSyn blocks.
    std::vector<std::string>& array() { return array_; }
    pf::Dictionary& dictionary() { return dictionary_; }
    void setArray(std::vector<std::string> keys) { array_ = std::move(keys); }
    void setDictionary(pf::Dictionary d) { dictionary_ = std::move(d); }

    void inSyn(const Block& block);
    void setObject(const pf::Value& object, const std::string& key);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    std::size_t count();
    pf::Value objectForKey(const std::string& key);  // null when absent
    bool isContainOfKey(const std::string& key);
    bool containsObjectForKey(const std::string& key) { return isContainOfKey(key); }
    std::vector<std::string> allKeys();
    // The objects in key order; nullopt when the dictionary is empty.
    std::optional<pf::Array> allValues();
    QXKeyEnumerator keyEnumerator() const { return QXKeyEnumerator(array_, false); }
    QXKeyEnumerator reverseKeyEnumerator() const { return QXKeyEnumerator(array_, true); }
    // Moves (or adds) the key to the index; an index past the end appends.
    void insertObject(const pf::Value& object, const std::string& key, std::size_t index);
    std::optional<std::string> keyAtIndex(std::size_t index);
    pf::Value objectAtIndex(std::size_t index);
    // Equal only to another safe ordered dictionary with the same keys in the same order and equal entries.
    bool isEqualToDictionary(const pf::ObjectPtr& other);
    bool isEqualToDictionary(const QXSafeOrderedDictionary& other);
    QXSafeOrderedDictionaryPtr copy();
    QXSafeOrderedDictionaryPtr mutableCopy() { return copy(); }
    std::string descriptionWithLocale(std::size_t level = 0);
    // The entries as a plain dictionary, in key order.
    pf::Dictionary toDictionary();

    pf::Data archivedData();
    static QXSafeOrderedDictionaryPtr OrderedDictionaryForUnarchivedData(const pf::Data& data,
                                                                         const pf::ClassSet& allowed = {});

    void encodeWithCoder(pf::Coder& coder) const override;
    std::vector<std::string> archiveSuperclasses() const override { return {"NSMutableDictionary", "NSDictionary"}; }
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

private:
    void syn(const pf::Block& block) const { synQueue_->sync(block); }
    void snapshot(std::vector<std::string>& keys, pf::Dictionary& entries) const;

    pf::DispatchQueuePtr synQueue_;
    pf::Dictionary dictionary_;
    std::vector<std::string> array_;
};

}  // namespace yw
