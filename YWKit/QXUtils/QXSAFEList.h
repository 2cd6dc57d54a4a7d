#pragma once
// QXSAFEList: an array reached only through a block run under a QXLocker.
// Not re-entrant: a block given to inSyn must not call inSyn or count again.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "YWKit/QXUtils/QXLocker.h"
#include "foundation/value/Value.h"

namespace yw {

class QXSAFEList {
public:
    QXSAFEList();
    QXSAFEList(const QXSAFEList&) = delete;
    QXSAFEList& operator=(const QXSAFEList&) = delete;

    // Runs the block with the array on the calling thread, under the locker.
    void inSyn(const std::function<void(pf::Array& array)>& block);
    std::size_t count();

    // Unguarded: for set-up, or when no other thread can reach the list.
    pf::Array& array() { return array_; }
    void setArray(pf::Array array) { array_ = std::move(array); }
    QXLockerPtr listLocker() const;
    void setListLocker(QXLockerPtr locker);

private:
    pf::Array array_;
    mutable std::mutex lockerMutex_;  // guards the pointer only
    QXLockerPtr listLocker_;
};

using QXSAFEListPtr = std::shared_ptr<QXSAFEList>;

}  // namespace yw
