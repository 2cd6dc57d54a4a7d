#pragma once
// QXOrderedDictionary: a dictionary that remembers the order in which keys
// were first set. Unguarded: one thread at a time.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/archive/Coder.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace yw {

// Walks a live key list, forwards or backwards. The dictionary must not
// change while an enumerator is in use.
class QXKeyEnumerator {
public:
    QXKeyEnumerator(const std::vector<std::string>& keys, bool reverse) : keys_(&keys), reverse_(reverse) {}
    // The next key, or nullopt at the end.
    std::optional<std::string> nextObject();

private:
    const std::vector<std::string>* keys_;
    bool reverse_;
    std::size_t done_ = 0;
};

// The textual form of an ordered dictionary at a level (shared by both types).
std::string QXOrderedDescription(const std::vector<std::string>& keys, const pf::Dictionary& entries,
                                 std::size_t level);

class QXOrderedDictionary;
using QXOrderedDictionaryPtr = std::shared_ptr<QXOrderedDictionary>;

class QXOrderedDictionary : public pf::Object, public pf::Coding {
public:
    QXOrderedDictionary() = default;
    explicit QXOrderedDictionary(std::size_t capacity);
    static QXOrderedDictionaryPtr init() { return std::make_shared<QXOrderedDictionary>(); }
    static QXOrderedDictionaryPtr initWithCapacity(std::size_t capacity) {
        return std::make_shared<QXOrderedDictionary>(capacity);
    }

    std::string className() const override { return "QXOrderedDictionary"; }

    void setObject(const pf::Value& object, const std::string& key);
    void removeObjectForKey(const std::string& key);
    std::size_t count() const { return dictionary_.size(); }
    pf::Value objectForKey(const std::string& key) const;  // null when absent
    QXKeyEnumerator keyEnumerator() const { return QXKeyEnumerator(array_, false); }
    QXKeyEnumerator reverseKeyEnumerator() const { return QXKeyEnumerator(array_, true); }
    std::vector<std::string> allKeys() const { return array_; }
    // The objects in key order.
    pf::Array allValues() const;
    // Moves (or adds) the key to the index, counted after removing the key; past the end it appends.
    void insertObject(const pf::Value& object, const std::string& key, std::size_t index);
    std::optional<std::string> keyAtIndex(std::size_t index) const;
    pf::Value objectAtIndex(std::size_t index) const;
    std::string descriptionWithLocale(std::size_t level = 0) const;
    // The entries as a plain dictionary, in key order.
    pf::Dictionary toDictionary() const;
    // A copy keeping the key order.
    QXOrderedDictionaryPtr copy() const { return std::make_shared<QXOrderedDictionary>(*this); }
    QXOrderedDictionaryPtr mutableCopy() const { return copy(); }

    // The inner containers (the key list and the key-to-object dictionary).
    const pf::Dictionary& dictionary() const { return dictionary_; }
    const std::vector<std::string>& array() const { return array_; }

    // A keyed archive whose root is this dictionary.
    pf::Data archivedData() const;
    // The root of the archive when it is a QXOrderedDictionary (or derived); nullptr otherwise.
    static QXOrderedDictionaryPtr OrderedDictionaryForUnarchivedData(const pf::Data& data,
                                                                     const pf::ClassSet& allowed = {});

    void encodeWithCoder(pf::Coder& coder) const override;
    std::vector<std::string> archiveSuperclasses() const override { return {"NSMutableDictionary", "NSDictionary"}; }
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);

private:
    pf::Dictionary dictionary_;
    std::vector<std::string> array_;
};

// Helpers shared by both ordered types' archives.
namespace detail {
pf::Array keysAsArray(const std::vector<std::string>& keys);
void encodeOrdered(pf::Coder& coder, const std::vector<std::string>& keys, const pf::Dictionary& entries);
// Reads "array" and "dictionary": the keys in order (each once) and their entries.
void decodeOrdered(pf::Coder& coder, std::vector<std::string>& keys, pf::Dictionary& entries);
}  // namespace detail

}  // namespace yw
