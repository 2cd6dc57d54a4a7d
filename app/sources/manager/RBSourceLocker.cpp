#include "app/sources/manager/RBSourceLocker.h"

#include <cstdlib>
#include <mutex>

#include "foundation/log/Log.h"

namespace lunvex {

namespace {

// Per thread: the manager lockers and folder locks held now.
thread_local int tManagerHeld = 0;
thread_local int tFolderHeld = 0;

std::mutex& violationMutex() {
    static std::mutex m;
    return m;
}

RBSourceLocker::ViolationHandler& violationHandler() {
    static RBSourceLocker::ViolationHandler handler;
    return handler;
}

void reportViolation(const std::string& message) {
    RBSourceLocker::ViolationHandler handler;
    {
        std::lock_guard lock(violationMutex());
        handler = violationHandler();
    }
    if (handler) return handler(message);
    pf::log::write("lock order: " + message);
#ifndef NDEBUG
    std::abort();
#endif
}

}  // namespace

RBSourceLocker::ViolationHandler RBSourceLocker::setViolationHandler(ViolationHandler handler) {
    std::lock_guard lock(violationMutex());
    auto previous = std::move(violationHandler());
    violationHandler() = std::move(handler);
    return previous;
}

void RBSourceLocker::checkOrder() const {
    if (level_ == Level::Manager) {
        if (tFolderHeld > 0) reportViolation(name_ + " taken while a folder lock is held");
        if (tManagerHeld > 0) reportViolation(name_ + " taken while a manager locker is held");
    } else if (tFolderHeld > 0) {
        reportViolation(name_ + " taken while another folder lock is held");
    }
}

void RBSourceLocker::lock(const std::function<void()>& block) {
    if (!block) return;
    checkOrder();
    int& held = level_ == Level::Manager ? tManagerHeld : tFolderHeld;
    locker_.lock([&] {
        ++held;
        struct Leave {
            int& n;
            ~Leave() { --n; }
        } leave{held};
        block();
    });
}

}  // namespace lunvex
