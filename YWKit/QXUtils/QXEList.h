#pragma once
// QXEList: an array reached only through blocks run on a private serial
// queue, synchronously (inSyn) or later (inASyn, in submission order).
// A block may call inASyn (its block runs after the current one), but must
// not call inSyn or count of the same list.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "YWKit/QXUtils/QXSynQueueLocker.h"
#include "foundation/value/Value.h"

namespace yw {

class QXEList {
public:
    QXEList();
    QXEList(const QXEList&) = delete;
    QXEList& operator=(const QXEList&) = delete;

    void inSyn(const std::function<void(pf::Array& array)>& block);
    // The block is skipped when the list is gone by the time it would run.
    void inASyn(std::function<void(pf::Array& array)> block);
    std::size_t count();

    // Unguarded: for set-up, or when no other thread can reach the list.
    pf::Array& array() { return *array_; }
    void setArray(pf::Array array) { *array_ = std::move(array); }
    // Made on first use.
    QXSynQueueLockerPtr listLocker();
    void setListLocker(QXSynQueueLockerPtr locker);

private:
    // Shared so that late blocks can hold it weakly.
    std::shared_ptr<pf::Array> array_;
    std::mutex lockerMutex_;  // guards the pointer only
    QXSynQueueLockerPtr listLocker_;
};

using QXEListPtr = std::shared_ptr<QXEList>;

}  // namespace yw
