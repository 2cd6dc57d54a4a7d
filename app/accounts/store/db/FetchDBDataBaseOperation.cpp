#include "app/accounts/store/db/FetchDBDataBaseOperation.h"

#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

FetchDBDataBaseOperation::~FetchDBDataBaseOperation() {
    if (token_) pf::NotificationCenter::defaultCenter().removeObserver(token_);
}

void FetchDBDataBaseOperation::setName(const std::string& newName) {
    std::lock_guard lk(mutex_);
    if (newName == listenedName_ && token_) return;
    if (token_) pf::NotificationCenter::defaultCenter().removeObserver(token_);
    token_ = 0;
    listenedName_ = newName;
    name = newName;
    if (newName.empty()) return;
    // The notification may arrive on another thread while the last owner lets
    // the operation go: the observer keeps it alive for the call, or skips it.
    std::weak_ptr<pf::Object> weak = weak_from_this();
    token_ = pf::NotificationCenter::defaultCenter().addObserver(newName, nullptr, nullptr, [weak](const pf::Notification&) {
        if (auto self = std::static_pointer_cast<FetchDBDataBaseOperation>(weak.lock())) self->cancel();
    });
}

std::string FetchDBDataBaseOperation::operationName() const {
    std::lock_guard lk(mutex_);
    return listenedName_;
}

void FetchDBDataBaseOperation::cancel() {
    pf::Operation::cancel();
    Report block;
    {
        std::lock_guard lk(mutex_);
        block = cancelOperation_;
    }
    callOnMain(block);
}

void FetchDBDataBaseOperation::informOperationDelegateOfCompletion() {
    if (isCancelled()) return;
    Report block;
    {
        std::lock_guard lk(mutex_);
        block = operationDidComplete_;
    }
    callOnMain(block);
}

void FetchDBDataBaseOperation::CancelOperationName(const std::string& name) {
    if (name.empty()) return;
    pf::NotificationCenter::defaultCenter().post(name);
}

void FetchDBDataBaseOperation::setOperationDidComplete(Report block) {
    std::lock_guard lk(mutex_);
    operationDidComplete_ = std::move(block);
}

void FetchDBDataBaseOperation::setCancelOperation(Report block) {
    std::lock_guard lk(mutex_);
    cancelOperation_ = std::move(block);
}

void FetchDBDataBaseOperation::callOnMain(const Report& block) {
    if (!block) return;
    auto owner = weak_from_this().lock();
    if (!owner) return;  // going away: nobody is left to tell
    auto self = std::static_pointer_cast<FetchDBDataBaseOperation>(owner);
    auto run = [self, block] { block(*self); };
    auto main = pf::DispatchQueue::main();
    if (main->isCurrent()) {
        run();
    } else {
        main->async(run);
    }
}

}  // namespace lunvex
