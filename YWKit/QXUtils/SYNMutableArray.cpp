#include "YWKit/QXUtils/SYNMutableArray.h"

#include <algorithm>

#include "YWKit/QXUtils/QXArchiveFile.h"
#include "YWKit/QXUtils/QXQueueLabel.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace yw {

namespace {
const pf::CodingRegistration kSYNMutableArrayRegistration("SYNMutableArray", &SYNMutableArray::initWithCoder);

// A range clipped to the list, as [begin, end) indexes.
std::pair<std::size_t, std::size_t> clip(const pf::Array& a, SYNMutableArray::IndexRange r) {
    std::size_t b = std::min(r.location, a.size());
    std::size_t e = r.length > a.size() - b ? a.size() : b + r.length;
    return {b, e};
}
}  // namespace

bool QXIsIdentical(const pf::Value& a, const pf::Value& b) {
    if (a.isObject() || b.isObject()) return a.isObject() && b.isObject() && a.asObject() == b.asObject();
    return a.type() == b.type() && a == b;
}

SYNMutableArray::SYNMutableArray() : synQueue_(pf::DispatchQueue::create(QXQueueLabelWithUUID("com.qx_syn_array_ct_"))) {}

SYNMutableArray::~SYNMutableArray() = default;

SYNMutableArrayPtr SYNMutableArray::initWithArray(const pf::Array& array) {
    auto out = init();
    out->syn([&] { out->mArray_.insert(out->mArray_.end(), array.begin(), array.end()); });
    return out;
}

SYNMutableArrayPtr SYNMutableArray::initWithSynMutableArray(const SYNMutableArray& other) {
    return initWithArray(other.list());
}

void SYNMutableArray::syn(const pf::Block& block) const { synQueue_->sync(block); }

bool SYNMutableArray::containsLocked(const pf::Value& object) const {
    return std::find(mArray_.begin(), mArray_.end(), object) != mArray_.end();
}

void SYNMutableArray::removeEqualLocked(const pf::Value& object) { std::erase(mArray_, object); }

void SYNMutableArray::inSyn(const ArrayBlock& block) {
    if (!block) return;
    syn([&] { block(mArray_); });
}

std::size_t SYNMutableArray::count() const {
    std::size_t n = 0;
    syn([&] { n = mArray_.size(); });
    return n;
}

// ---- reads ------------------------------------------------------------------

pf::Array SYNMutableArray::list() const {
    pf::Array out;
    syn([&] { out = mArray_; });
    return out;
}

pf::Value SYNMutableArray::objectAtIndex(std::size_t index) {
    pf::Value out;
    syn([&] {
        if (index < mArray_.size()) out = mArray_[index];
    });
    return out;
}

std::uint64_t SYNMutableArray::indexOfObject(const pf::Value& object) {
    std::uint64_t out = kQXNotFound;
    syn([&] {
        auto it = std::find(mArray_.begin(), mArray_.end(), object);
        if (it != mArray_.end()) out = static_cast<std::uint64_t>(it - mArray_.begin());
    });
    return out;
}

bool SYNMutableArray::containsObject(const pf::Value& object) {
    bool out = false;
    syn([&] { out = containsLocked(object); });
    return out;
}

pf::Value SYNMutableArray::firstObject() {
    pf::Value out;
    syn([&] {
        if (!mArray_.empty()) out = mArray_.front();
    });
    return out;
}

pf::Value SYNMutableArray::lastObject() {
    pf::Value out;
    syn([&] {
        if (!mArray_.empty()) out = mArray_.back();
    });
    return out;
}

pf::Array SYNMutableArray::getFrontList(std::size_t n) {
    pf::Array out;
    syn([&] { out.assign(mArray_.begin(), mArray_.begin() + std::min(n, mArray_.size())); });
    return out;
}

pf::Array SYNMutableArray::prearePop(std::size_t n, const Predicate& callBack) {
    pf::Array out;
    if (!callBack) return out;
    syn([&] {
        std::size_t end = std::min(n, mArray_.size());
        for (std::size_t i = 0; i < end; ++i)
            if (callBack(mArray_[i])) out.push_back(mArray_[i]);
    });
    return out;
}

// ---- writes -----------------------------------------------------------------

void SYNMutableArray::addObject(const pf::Value& object) {
    if (object.isNull()) return;
    syn([&] {
        if (!containsLocked(object)) mArray_.push_back(object);
    });
}

bool SYNMutableArray::push(const pf::Value& object) {
    if (object.isNull()) return false;
    addObject(object);
    return true;
}

bool SYNMutableArray::pushArray(const pf::Array& array) {
    if (array.empty()) return false;
    syn([&] {
        for (const auto& e : array)
            if (!containsLocked(e)) mArray_.push_back(e);
    });
    return true;
}

void SYNMutableArray::insertObject(const pf::Value& object, std::size_t index) {
    syn([&] {
        if (mArray_.empty())
            mArray_.push_back(object);
        else if (index < mArray_.size())
            mArray_.insert(mArray_.begin() + static_cast<std::ptrdiff_t>(index), object);
    });
}

bool SYNMutableArray::pushToFront(const pf::Value& object) {
    if (object.isNull()) return false;
    syn([&] {
        removeEqualLocked(object);
        mArray_.insert(mArray_.begin(), object);
    });
    return true;
}

std::size_t SYNMutableArray::pushArrayToFront(const pf::Array& array, const SortBlock& sort) {
    if (array.empty()) return 0;
    std::size_t added = 0;
    syn([&] {
        for (auto it = array.rbegin(); it != array.rend(); ++it) {
            if (containsLocked(*it))
                removeEqualLocked(*it);
            else
                ++added;
            mArray_.insert(mArray_.begin(), *it);
        }
        if (sort) {
            pf::Array copy = mArray_;
            mArray_.clear();
            pf::Array sorted = sort(copy);
            mArray_.insert(mArray_.end(), sorted.begin(), sorted.end());
        }
    });
    return added;
}

pf::Value SYNMutableArray::pop() {
    pf::Value out;
    syn([&] {
        if (mArray_.empty()) return;
        out = std::move(mArray_.front());
        mArray_.erase(mArray_.begin());
    });
    return out;
}

std::optional<pf::Array> SYNMutableArray::pop(std::size_t n) {
    if (n == 0) return std::nullopt;
    pf::Array out;
    syn([&] {
        auto end = mArray_.begin() + static_cast<std::ptrdiff_t>(std::min(n, mArray_.size()));
        out.assign(mArray_.begin(), end);
        mArray_.erase(mArray_.begin(), end);
    });
    return out;
}

std::optional<pf::Array> SYNMutableArray::popFromEnd(std::size_t n) {
    if (n == 0) return std::nullopt;
    pf::Array out;
    syn([&] {
        std::size_t start = n < mArray_.size() ? mArray_.size() - n : 0;
        auto begin = mArray_.begin() + static_cast<std::ptrdiff_t>(start);
        out.assign(begin, mArray_.end());
        mArray_.erase(begin, mArray_.end());
    });
    return out;
}

std::optional<pf::Array> SYNMutableArray::popFromIndex(std::size_t index) {
    std::size_t n = count();
    if (index < n) return popFromEnd(n - index);
    return std::nullopt;
}

void SYNMutableArray::popList(const pf::Array& array) {
    syn([&] {
        std::erase_if(mArray_, [&](const pf::Value& e) { return std::find(array.begin(), array.end(), e) != array.end(); });
    });
}

void SYNMutableArray::removeAllObjects(const Predicate& predicate) {
    if (!predicate) return;
    syn([&] {
        pf::Array snapshot = mArray_;
        for (const auto& e : snapshot)
            if (predicate(e)) removeEqualLocked(e);
    });
}

void SYNMutableArray::removeObject(const pf::Value& object) {
    syn([&] { removeEqualLocked(object); });
}

void SYNMutableArray::removeObjectAtIndex(std::size_t index) {
    syn([&] {
        if (index < mArray_.size()) mArray_.erase(mArray_.begin() + static_cast<std::ptrdiff_t>(index));
    });
}

void SYNMutableArray::replaceObjectAtIndex(std::size_t index, const pf::Value& object) {
    syn([&] {
        if (index < mArray_.size()) mArray_[index] = object;
    });
}

void SYNMutableArray::removeLastObject() {
    syn([&] {
        if (!mArray_.empty()) mArray_.pop_back();
    });
}

void SYNMutableArray::removeAllObjects() {
    syn([&] { mArray_.clear(); });
}

void SYNMutableArray::addObjectsFromArray(const pf::Array& array) {
    syn([&] { mArray_.insert(mArray_.end(), array.begin(), array.end()); });
}

void SYNMutableArray::exchangeObjectAtIndex(std::size_t a, std::size_t b) {
    syn([&] {
        if (a < mArray_.size() && b < mArray_.size()) std::swap(mArray_[a], mArray_[b]);
    });
}

void SYNMutableArray::removeObject(const pf::Value& object, IndexRange inRange) {
    syn([&] {
        auto [b, e] = clip(mArray_, inRange);
        auto first = mArray_.begin() + static_cast<std::ptrdiff_t>(b);
        auto last = mArray_.begin() + static_cast<std::ptrdiff_t>(e);
        mArray_.erase(std::remove(first, last, object), last);
    });
}

void SYNMutableArray::removeObjectIdenticalTo(const pf::Value& object) {
    syn([&] { std::erase_if(mArray_, [&](const pf::Value& e) { return QXIsIdentical(e, object); }); });
}

void SYNMutableArray::removeObjectIdenticalTo(const pf::Value& object, IndexRange inRange) {
    syn([&] {
        auto [b, e] = clip(mArray_, inRange);
        auto first = mArray_.begin() + static_cast<std::ptrdiff_t>(b);
        auto last = mArray_.begin() + static_cast<std::ptrdiff_t>(e);
        mArray_.erase(std::remove_if(first, last, [&](const pf::Value& v) { return QXIsIdentical(v, object); }), last);
    });
}

void SYNMutableArray::removeObjectsInArray(const pf::Array& array) { popList(array); }

void SYNMutableArray::removeObjectsInRange(IndexRange range) {
    syn([&] {
        auto [b, e] = clip(mArray_, range);
        mArray_.erase(mArray_.begin() + static_cast<std::ptrdiff_t>(b), mArray_.begin() + static_cast<std::ptrdiff_t>(e));
    });
}

void SYNMutableArray::replaceObjectsInRange(IndexRange range, const pf::Array& with) {
    syn([&] {
        auto [b, e] = clip(mArray_, range);
        auto at = mArray_.erase(mArray_.begin() + static_cast<std::ptrdiff_t>(b),
                                mArray_.begin() + static_cast<std::ptrdiff_t>(e));
        mArray_.insert(at, with.begin(), with.end());
    });
}

void SYNMutableArray::replaceObjectsInRange(IndexRange range, const pf::Array& with, IndexRange otherRange) {
    auto [b, e] = clip(with, otherRange);
    replaceObjectsInRange(range, pf::Array(with.begin() + static_cast<std::ptrdiff_t>(b),
                                           with.begin() + static_cast<std::ptrdiff_t>(e)));
}

void SYNMutableArray::setArray(const pf::Array& array) {
    syn([&] { mArray_ = array; });
}

void SYNMutableArray::sortUsingFunction(const Comparator& compare) {
    if (!compare) return;
    syn([&] { std::stable_sort(mArray_.begin(), mArray_.end(), [&](const pf::Value& a, const pf::Value& b) {
                  return compare(a, b) < 0;
              }); });
}

void SYNMutableArray::insertObjects(const pf::Array& objects, const IndexSet& atIndexes) {
    syn([&] {
        // As the platform: the indexes name places in the resulting list, lowest first.
        auto obj = objects.begin();
        for (std::size_t index : atIndexes) {
            if (obj == objects.end()) break;
            std::size_t at = std::min(index, mArray_.size());
            mArray_.insert(mArray_.begin() + static_cast<std::ptrdiff_t>(at), *obj++);
        }
    });
}

void SYNMutableArray::removeObjectsAtIndexes(const IndexSet& indexes) {
    syn([&] {
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
            if (*it < mArray_.size()) mArray_.erase(mArray_.begin() + static_cast<std::ptrdiff_t>(*it));
    });
}

void SYNMutableArray::replaceObjectsAtIndexes(const IndexSet& indexes, const pf::Array& withObjects) {
    syn([&] {
        auto obj = withObjects.begin();
        for (std::size_t index : indexes) {
            if (obj == withObjects.end()) break;
            if (index < mArray_.size()) mArray_[index] = *obj;
            ++obj;
        }
    });
}

// ---- unguarded group --------------------------------------------------------

void SYNMutableArray::nosafe_addObject(const pf::Value& object) {
    mArray_.push_back(object);
    updateObject(object, true);
}

void SYNMutableArray::nosafe_insertObject(const pf::Value& object, std::size_t index) {
    if (mArray_.empty())
        mArray_.push_back(object);
    else
        mArray_.insert(mArray_.begin() + static_cast<std::ptrdiff_t>(std::min(index, mArray_.size())), object);
    updateObject(object, true);
}

void SYNMutableArray::nosafe_addObjectsFromArray(const pf::Array& array) {
    if (!array.empty()) mArray_.insert(mArray_.end(), array.begin(), array.end());
}

void SYNMutableArray::nosafe_removeObject(const pf::Value& object) {
    removeEqualLocked(object);
    updateObject(object, false);
}

void SYNMutableArray::nosafe_removeObjectAtIndex(std::size_t index) {
    if (index >= mArray_.size()) return;
    pf::Value removed = std::move(mArray_[index]);
    mArray_.erase(mArray_.begin() + static_cast<std::ptrdiff_t>(index));
    updateObject(removed, false);
}

void SYNMutableArray::nosafe_removeAllObjects() {
    pf::Array old;
    old.swap(mArray_);
    for (const auto& e : old) updateObject(e, false);
}

bool SYNMutableArray::noSafe_containsObject(const pf::Value& object) const {
    for (const auto& e : mArray_)
        if (QXIsIdentical(e, object) || e == object) return true;
    return false;
}

void SYNMutableArray::updateObject(const pf::Value&, bool) {}

// ---- archiving --------------------------------------------------------------

void SYNMutableArray::encodeWithCoder(pf::Coder& coder) const {
    pf::Data nested;
    syn([&] { nested = pf::KeyedArchiver::archivedData(pf::Value(mArray_)); });
    coder.encodeData(nested, "mArray");
}

pf::ObjectPtr SYNMutableArray::initWithCoder(pf::Coder& coder) {
    auto out = init();
    if (auto nested = coder.decodeData("mArray")) {
        pf::Value list = pf::KeyedUnarchiver::unarchivedObject(QXNestedArchiveClasses(coder), *nested);
        if (list.isArray() && !list.asArray().empty())
            out->syn([&] { out->mArray_.insert(out->mArray_.end(), list.asArray().begin(), list.asArray().end()); });
    }
    return out;
}

pf::Data SYNMutableArray::keyedArchiverData() {
    pf::Data out;
    syn([&] { out = pf::KeyedArchiver::archivedData(pf::Value(mArray_)); });
    return out;
}

bool SYNMutableArray::keyedArchiverToFile(const std::string& path) {
    return QXWriteFileAtomically(path, keyedArchiverData());
}

void SYNMutableArray::loadKeyedArchiverData(const pf::Data& data, const pf::ClassSet& allowed) {
    if (data.empty()) return;
    pf::Value list = pf::KeyedUnarchiver::unarchivedObject(QXArchiveClasses(allowed), data);
    if (!list.isArray()) return;
    // One pass on the queue: no other caller sees the list half replaced.
    syn([&] {
        pf::Array old;
        old.swap(mArray_);
        for (const auto& e : old) updateObject(e, false);
        for (const auto& e : list.asArray())
            if (!containsLocked(e)) mArray_.push_back(e);
    });
}

void SYNMutableArray::loadKeyedArchiverFile(const std::string& path, const pf::ClassSet& allowed) {
    if (auto data = QXReadFile(path)) loadKeyedArchiverData(*data, allowed);
}

std::optional<pf::Array> SYNMutableArray::LoadKeyedArchiverContentFile(const std::string& path,
                                                                       const pf::ClassSet& allowed) {
    auto data = QXReadFile(path);
    if (!data) return std::nullopt;
    pf::Value list = pf::KeyedUnarchiver::unarchivedObject(QXArchiveClasses(allowed), *data);
    if (!list.isArray()) return std::nullopt;
    return list.asArray();
}

}  // namespace yw
