#pragma once
// LockedValue: a field read and written whole under its own mutex, for the
// model fields (handler blocks, parents) that any thread may touch.
#include <mutex>
#include <utility>

namespace lunvex::ui {

template <class T>
class LockedValue {
public:
    LockedValue() = default;
    explicit LockedValue(T value) : value_(std::move(value)) {}
    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace lunvex::ui
