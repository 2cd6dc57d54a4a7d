#pragma once
// QXSAFEMap: a dictionary reached only through a block run under a QXLocker.
// Not re-entrant: a block given to inSyn must not call inSyn or count again.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

#include "YWKit/QXUtils/QXLocker.h"
#include "foundation/value/Value.h"

namespace yw {

class QXSAFEMap {
public:
    QXSAFEMap();
    QXSAFEMap(const QXSAFEMap&) = delete;
    QXSAFEMap& operator=(const QXSAFEMap&) = delete;
    virtual ~QXSAFEMap() = default;

    // Runs the block with the dictionary on the calling thread, under the locker.
    void inSyn(const std::function<void(pf::Dictionary& map)>& block);
    std::size_t count();

    // Unguarded: for set-up, or when no other thread can reach the map.
    pf::Dictionary& map() { return map_; }
    void setMap(pf::Dictionary map) { map_ = std::move(map); }
    QXLockerPtr maplocker() const;
    void setMaplocker(QXLockerPtr locker);

protected:
    // Runs the block under the locker; nothing when there is no locker.
    void locked(const pf::Block& block);

private:
    pf::Dictionary map_;
    mutable std::mutex lockerMutex_;  // guards the pointer only
    QXLockerPtr maplocker_;
};

using QXSAFEMapPtr = std::shared_ptr<QXSAFEMap>;

}  // namespace yw
