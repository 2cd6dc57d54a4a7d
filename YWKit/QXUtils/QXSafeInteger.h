#pragma once
// QXSafeInteger: a 64-bit integer whose writes are guarded and reported.
// A write of the value already held reports nothing; a change is reported to
// the change block on the writer's thread, after the guard is released.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/dispatch/DispatchSemaphore.h"

namespace yw {

class QXSafeInteger;
using QXSafeIntegerPtr = std::shared_ptr<QXSafeInteger>;

class QXSafeInteger {
public:
    // The value that means undefined; an ordinary value to every operation.
    static constexpr std::int64_t kUndefine = -9999999;
    using ChangedBlock = std::function<void(QXSafeInteger& object, std::int64_t value)>;

    QXSafeInteger() = default;
    explicit QXSafeInteger(std::int64_t initial) : lkvalue_(initial) {}
    QXSafeInteger(const QXSafeInteger&) = delete;
    QXSafeInteger& operator=(const QXSafeInteger&) = delete;
    // A new integer holding kUndefine.
    static QXSafeIntegerPtr initWithUndefine();

    std::int64_t value();
    void setValue(std::int64_t value);

    ChangedBlock valueChangedBlock() const;
    void setValueChangedBlock(ChangedBlock block);

    // The field itself: no guard, no report. For set-up and single-threaded use.
    std::int64_t lkvalue() const { return lkvalue_.load(std::memory_order_relaxed); }
    void setLkvalue(std::int64_t value) { lkvalue_.store(value, std::memory_order_relaxed); }

private:
    pf::DispatchSemaphore inLock_{1};
    mutable std::mutex blockMutex_;
    ChangedBlock valueChangedBlock_;
    std::atomic<std::int64_t> lkvalue_{0};
};

}  // namespace yw
