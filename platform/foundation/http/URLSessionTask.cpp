#include "foundation/http/URLSessionTask.h"

#include "foundation/http/URLSession.h"

namespace pf {

URLSessionTask::Kind URLSessionTask::kind() const { return kind_.load(); }

void URLSessionTask::resume() {
    if (auto s = session_.lock()) s->resumeTask(shared_from_this());
}

void URLSessionTask::suspend() {
    if (auto s = session_.lock()) s->suspendTask(shared_from_this());
}

void URLSessionTask::cancel() {
    State st = state_.load();
    if (st == State::Completed || st == State::Canceling) return;
    if (auto s = session_.lock()) s->cancelTask(shared_from_this());
}

URLRequest URLSessionTask::originalRequest() const {
    std::lock_guard lk(mutex_);
    return original_;
}

URLRequest URLSessionTask::currentRequest() const {
    std::lock_guard lk(mutex_);
    return current_;
}

std::optional<HTTPURLResponse> URLSessionTask::response() const {
    std::lock_guard lk(mutex_);
    return response_;
}

std::optional<Error> URLSessionTask::error() const {
    std::lock_guard lk(mutex_);
    return error_;
}

std::string URLSessionTask::destinationPath() const {
    std::lock_guard lk(mutex_);
    return destinationPath_;
}

}  // namespace pf
