#pragma once
// QXSAFECount: a counter whose operations run under a QXLocker.
// Not re-entrant: a block given to inSyn must not call back into the counter.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "YWKit/QXUtils/QXLocker.h"

namespace yw {

class QXSAFECount {
public:
    QXSAFECount();
    QXSAFECount(const QXSAFECount&) = delete;
    QXSAFECount& operator=(const QXSAFECount&) = delete;

    // Runs the block with the current total while holding the locker.
    void inSyn(const std::function<void(std::int64_t total)>& block);
    std::int64_t value();
    void reset();
    void add();
    void del();
    // Whether the total is 0.
    bool origin();

    // The field itself, without the locker: for set-up and single-threaded use.
    std::int64_t total() const { return total_.load(std::memory_order_relaxed); }
    void setTotal(std::int64_t total) { total_.store(total, std::memory_order_relaxed); }
    QXLockerPtr listLocker() const;
    void setListLocker(QXLockerPtr locker);

private:
    void locked(const pf::Block& block);

    std::atomic<std::int64_t> total_{0};
    mutable std::mutex lockerMutex_;  // guards the pointer only
    QXLockerPtr listLocker_;
};

using QXSAFECountPtr = std::shared_ptr<QXSAFECount>;

}  // namespace yw
