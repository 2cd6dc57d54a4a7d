#pragma once
// SYNMutableArray: a list guarded by its own serial queue. Every public
// operation runs synchronously on that queue and hands out copies. The
// adding operations keep elements unique; push/pop give it the shape of a
// work list. A null value passed as an element stands for "no object".
//
// Blocks given to inSyn, prearePop, removeAllObjects and pushArrayToFront run
// on the queue and must not call queued operations of the same container.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "foundation/archive/Coder.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/object/Object.h"
#include "foundation/value/Value.h"

namespace yw {

class SYNMutableArray;
using SYNMutableArrayPtr = std::shared_ptr<SYNMutableArray>;

// The index the platform answers for "not found" (the largest signed 64-bit value).
inline constexpr std::uint64_t kQXNotFound = 0x7fffffffffffffffULL;

class SYNMutableArray : public pf::Object, public pf::Coding {
public:
    using ArrayBlock = std::function<void(pf::Array& inner)>;
    using Predicate = std::function<bool(const pf::Value& element)>;
    // Gets a mutable copy of the whole list and answers its new contents.
    using SortBlock = std::function<pf::Array(pf::Array& list)>;
    using Comparator = std::function<int(const pf::Value& a, const pf::Value& b)>;  // <0, 0, >0
    struct IndexRange {
        std::size_t location = 0;
        std::size_t length = 0;
    };
    using IndexSet = std::set<std::size_t>;

    SYNMutableArray();
    ~SYNMutableArray() override;

    static SYNMutableArrayPtr init() { return std::make_shared<SYNMutableArray>(); }
    static SYNMutableArrayPtr initWithArray(const pf::Array& array);
    static SYNMutableArrayPtr initWithSynMutableArray(const SYNMutableArray& other);

    std::string className() const override { return "SYNMutableArray"; }

    // The unguarded inner list and the queue (for derived types and inSyn blocks).
    pf::Array& mArray() { return mArray_; }
    void setMArray(pf::Array array) { mArray_ = std::move(array); }
    pf::DispatchQueuePtr synQueue() const { return synQueue_; }
    void setSynQueue(pf::DispatchQueuePtr queue) { synQueue_ = std::move(queue); }

    void inSyn(const ArrayBlock& block);
    std::size_t count() const;

    // ---- reads --------------------------------------------------------------
    pf::Array list() const;
    pf::Array nosafe_list() const { return mArray_; }
    pf::Value objectAtIndex(std::size_t index);  // null past the end
    std::uint64_t indexOfObject(const pf::Value& object);  // kQXNotFound when absent
    bool containsObject(const pf::Value& object);
    pf::Value firstObject();
    pf::Value lastObject();
    pf::Array getFrontList(std::size_t n);
    pf::Array prearePop(std::size_t n, const Predicate& callBack);

    // ---- writes -------------------------------------------------------------
    void addObject(const pf::Value& object);
    virtual bool push(const pf::Value& object);
    virtual bool pushArray(const pf::Array& array);
    void insertObject(const pf::Value& object, std::size_t index);
    bool pushToFront(const pf::Value& object);
    std::size_t pushArrayToFront(const pf::Array& array, const SortBlock& sort = nullptr);
    virtual pf::Value pop();
    // n of 0 answers nullopt without touching the queue.
    std::optional<pf::Array> pop(std::size_t n);
    std::optional<pf::Array> popFromEnd(std::size_t n);
    std::optional<pf::Array> popFromIndex(std::size_t index);
    void popList(const pf::Array& array);
    void removeAllObjects(const Predicate& predicate);
    void removeObject(const pf::Value& object);
    void removeObjectAtIndex(std::size_t index);
    void replaceObjectAtIndex(std::size_t index, const pf::Value& object);

    // The mutable-array operations, run on the queue. Out-of-range indexes
    // and ranges are clipped or ignored rather than trusted.
    void removeLastObject();
    void removeAllObjects();
    void addObjectsFromArray(const pf::Array& array);
    void exchangeObjectAtIndex(std::size_t a, std::size_t b);
    void removeObject(const pf::Value& object, IndexRange inRange);
    // Objects by identity; plain values (which have none) by equality.
    void removeObjectIdenticalTo(const pf::Value& object);
    void removeObjectIdenticalTo(const pf::Value& object, IndexRange inRange);
    void removeObjectsInArray(const pf::Array& array);
    void removeObjectsInRange(IndexRange range);
    void replaceObjectsInRange(IndexRange range, const pf::Array& withObjectsFromArray);
    void replaceObjectsInRange(IndexRange range, const pf::Array& withObjectsFromArray, IndexRange otherRange);
    void setArray(const pf::Array& array);
    void sortUsingFunction(const Comparator& compare);
    void insertObjects(const pf::Array& objects, const IndexSet& atIndexes);
    void removeObjectsAtIndexes(const IndexSet& indexes);
    void replaceObjectsAtIndexes(const IndexSet& indexes, const pf::Array& withObjects);

    // ---- unguarded group ------------------------------------------------------
    void nosafe_addObject(const pf::Value& object);
    void nosafe_insertObject(const pf::Value& object, std::size_t index);
    void nosafe_addObjectsFromArray(const pf::Array& array);
    void nosafe_removeObject(const pf::Value& object);
    void nosafe_removeObjectAtIndex(std::size_t index);
    void nosafe_removeAllObjects();
    bool noSafe_containsObject(const pf::Value& object) const;
    // The change hook, for derived types.
    virtual void updateObject(const pf::Value& object, bool withAdd);

    // ---- archiving ----------------------------------------------------------
    void encodeWithCoder(pf::Coder& coder) const override;
    static pf::ObjectPtr initWithCoder(pf::Coder& coder);
    pf::Data keyedArchiverData();
    bool keyedArchiverToFile(const std::string& path);
    // Reading an archive admits plain values and the archivable classes named in allowed.
    void loadKeyedArchiverData(const pf::Data& data, const pf::ClassSet& allowed = {});
    void loadKeyedArchiverFile(const std::string& path, const pf::ClassSet& allowed = {});
    // The list archived in the file, or nullopt.
    static std::optional<pf::Array> LoadKeyedArchiverContentFile(const std::string& path,
                                                                 const pf::ClassSet& allowed = {});

private:
    void syn(const pf::Block& block) const;
    bool containsLocked(const pf::Value& object) const;
    void removeEqualLocked(const pf::Value& object);

    pf::Array mArray_;
    pf::DispatchQueuePtr synQueue_;
};

// Whether two values are the same object (objects) or equal plain values.
bool QXIsIdentical(const pf::Value& a, const pf::Value& b);

}  // namespace yw
