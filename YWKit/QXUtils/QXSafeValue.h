#pragma once
// QXSafeValue: the shared body of QXSafeInteger and QXSafeBool — a value whose
// writes are guarded and reported. A write of the value already held reports
// nothing; a change is reported to the change block on the writer's thread,
// after the guard is released.
#include <atomic>
#include <functional>
#include <mutex>

#include "foundation/dispatch/DispatchSemaphore.h"

namespace yw {

template <class Derived, class T>
class QXSafeValue {
public:
    using ChangedBlock = std::function<void(Derived& object, T value)>;

    QXSafeValue() = default;
    explicit QXSafeValue(T initial) : lkvalue_(initial) {}
    QXSafeValue(const QXSafeValue&) = delete;
    QXSafeValue& operator=(const QXSafeValue&) = delete;

    T value() {
        inLock_.wait();
        T v = lkvalue();
        inLock_.signal();
        return v;
    }

    void setValue(T value) {
        inLock_.wait();
        if (lkvalue() == value) {
            inLock_.signal();
            return;
        }
        setLkvalue(value);
        inLock_.signal();
        if (ChangedBlock block = valueChangedBlock()) block(static_cast<Derived&>(*this), value);
    }

    ChangedBlock valueChangedBlock() const {
        std::lock_guard lk(blockMutex_);
        return valueChangedBlock_;
    }
    void setValueChangedBlock(ChangedBlock block) {
        std::lock_guard lk(blockMutex_);
        valueChangedBlock_ = std::move(block);
    }

    // The field itself: no guard, no report. For set-up and single-threaded use.
    T lkvalue() const { return lkvalue_.load(std::memory_order_relaxed); }
    void setLkvalue(T value) { lkvalue_.store(value, std::memory_order_relaxed); }

private:
    pf::DispatchSemaphore inLock_{1};
    mutable std::mutex blockMutex_;
    ChangedBlock valueChangedBlock_;
    std::atomic<T> lkvalue_{T{}};
};

}  // namespace yw
