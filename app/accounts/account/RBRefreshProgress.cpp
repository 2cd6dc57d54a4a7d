#include "app/accounts/account/RBRefreshProgress.h"

#include <algorithm>

#include "app/accounts/account/RBAccountNotifications.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::accounts {

std::int64_t RBDownloadProgress::numberOfTasks() const {
    std::lock_guard lock(mutex_);
    return numberOfTasks_;
}
std::int64_t RBDownloadProgress::numberRemaining() const {
    std::lock_guard lock(mutex_);
    return numberRemaining_;
}
std::int64_t RBDownloadProgress::numberCompleted() const {
    std::lock_guard lock(mutex_);
    return std::clamp<std::int64_t>(numberOfTasks_ - numberRemaining_, 0, std::max<std::int64_t>(numberOfTasks_, 0));
}

void RBDownloadProgress::setNumberRemaining(std::int64_t n) {
    {
        std::lock_guard lock(mutex_);
        if (n == numberRemaining_) return;
        numberRemaining_ = n;
    }
    auto post = [weak = weak_from_this()] {
        auto self = weak.lock();
        pf::NotificationCenter::defaultCenter().post(RBAccountNotification::DownloadProgressDidChange, self);
    };
    if (pf::DispatchQueue::isMainThread()) post();
    else pf::DispatchQueue::main()->async(post);
}

void RBDownloadProgress::addToNumberOfTasksAndRemaining(std::int64_t n) {
    std::int64_t remaining;
    {
        std::lock_guard lock(mutex_);
        numberOfTasks_ += n;
        remaining = numberRemaining_;
    }
    setNumberRemaining(remaining + n);
}

void RBDownloadProgress::completeTask() {
    std::int64_t remaining = numberRemaining();
    if (remaining > 0) setNumberRemaining(remaining - 1);
}

void RBDownloadProgress::clear() {
    std::lock_guard lock(mutex_);
    numberOfTasks_ = 0;
}

RBBatchUpdate& RBBatchUpdate::shared() {
    static RBBatchUpdate instance;
    return instance;
}

void RBBatchUpdate::perform(const std::function<void()>& block) {
    start();
    block();
    end();
}

void RBBatchUpdate::start() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void RBBatchUpdate::end() {
    {
        std::lock_guard lock(mutex_);
        --count_;
        if (count_ >= 1) return;
        count_ = 0;
    }
    // Posted asynchronously: observers run after the batch's caller is done
    // (inline when already on the main thread).
    auto post = [] { pf::NotificationCenter::defaultCenter().post(RBAccountNotification::BatchUpdateDidPerform); };
    if (pf::DispatchQueue::isMainThread()) post();
    else pf::DispatchQueue::main()->async(post);
}

bool RBBatchUpdate::isPerforming() const {
    std::lock_guard lock(mutex_);
    return count_ > 0;
}

}  // namespace lunvex::accounts
