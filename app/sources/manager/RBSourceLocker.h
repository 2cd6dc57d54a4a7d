#pragma once
// The manager's lockers and the folders' member locks. The manager's two
// lockers are not re-entrant and never held together; a folder lock may be
// taken under a manager locker, never the reverse. Every build checks both
// on every acquisition (a few thread-local counts) and reports a breach to
// the violation handler; without one it is logged, and debug builds abort.
#include <functional>
#include <string>

#include "YWKit/QXUtils/QXLocker.h"

namespace lunvex {

class RBSourceLocker {
public:
    enum class Level { Manager = 1, Folder = 2 };

    explicit RBSourceLocker(Level level, std::string name) : level_(level), name_(std::move(name)) {}
    RBSourceLocker(const RBSourceLocker&) = delete;
    RBSourceLocker& operator=(const RBSourceLocker&) = delete;

    // Runs block while held (a null block does nothing).
    void lock(const std::function<void()>& block);

    const std::string& name() const { return name_; }

    using ViolationHandler = std::function<void(const std::string& message)>;
    // Answers the previous handler.
    static ViolationHandler setViolationHandler(ViolationHandler handler);

private:
    void checkOrder() const;

    Level level_;
    std::string name_;
    yw::QXLocker locker_;
};

}  // namespace lunvex
