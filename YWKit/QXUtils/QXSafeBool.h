#pragma once
// QXSafeBool: a boolean whose writes are guarded and reported, as QXSafeInteger.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/dispatch/DispatchSemaphore.h"

namespace yw {

class QXSafeBool {
public:
    using ChangedBlock = std::function<void(QXSafeBool& object, bool value)>;

    QXSafeBool() = default;
    explicit QXSafeBool(bool initial) : lkvalue_(initial) {}
    QXSafeBool(const QXSafeBool&) = delete;
    QXSafeBool& operator=(const QXSafeBool&) = delete;

    bool value();
    void setValue(bool value);

    ChangedBlock valueChangedBlock() const;
    void setValueChangedBlock(ChangedBlock block);

    // The field itself: no guard, no report. For set-up and single-threaded use.
    bool lkvalue() const { return lkvalue_.load(std::memory_order_relaxed); }
    void setLkvalue(bool value) { lkvalue_.store(value, std::memory_order_relaxed); }

private:
    pf::DispatchSemaphore inLock_{1};
    std::atomic<bool> lkvalue_{false};
    mutable std::mutex blockMutex_;
    ChangedBlock valueChangedBlock_;
};

using QXSafeBoolPtr = std::shared_ptr<QXSafeBool>;

}  // namespace yw
