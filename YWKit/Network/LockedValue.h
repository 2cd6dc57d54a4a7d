#pragma once
// LockedValue: one field read and replaced under its own lock. Reads hand out
// a copy, so a block taken out may run while another thread replaces it.
#include <mutex>
#include <utility>

namespace yw {

template <class T>
class LockedValue {
public:
    LockedValue() = default;
    LockedValue(const LockedValue&) = delete;
    LockedValue& operator=(const LockedValue&) = delete;

    T get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return value_;
    }
    void set(T value) {
        std::lock_guard<std::mutex> lock(mutex_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace yw
