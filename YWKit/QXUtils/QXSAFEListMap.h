#pragma once
// QXSAFEListMap: a dictionary and an array reached together only through
// blocks run on a private serial queue; blocks get the dictionary first.
// A block may call inASyn, but must not call inSyn of the same object.
#include <functional>
#include <memory>

#include "YWKit/QXUtils/QXSynQueueLocker.h"
#include "foundation/value/Value.h"

namespace yw {

class QXSAFEListMap {
public:
    using Block = std::function<void(pf::Dictionary& map, pf::Array& array)>;

    QXSAFEListMap();
    QXSAFEListMap(const QXSAFEListMap&) = delete;
    QXSAFEListMap& operator=(const QXSAFEListMap&) = delete;

    void inSyn(const Block& block);
    // The block is skipped when the object is gone by the time it would run.
    void inASyn(Block block);

    // Unguarded: for set-up, or when no other thread can reach the object.
    pf::Array& array() { return state_->array; }
    void setArray(pf::Array array) { state_->array = std::move(array); }
    pf::Dictionary& map() { return state_->map; }
    void setMap(pf::Dictionary map) { state_->map = std::move(map); }
    const QXSynQueueLockerPtr& listLocker() const { return listLocker_; }
    void setListLocker(QXSynQueueLockerPtr locker) { listLocker_ = std::move(locker); }

private:
    struct State {
        pf::Dictionary map;
        pf::Array array;
    };
    QXSynQueueLockerPtr listLocker_;
    // Shared so that late blocks can hold it weakly.
    std::shared_ptr<State> state_;
};

using QXSAFEListMapPtr = std::shared_ptr<QXSAFEListMap>;

}  // namespace yw
