#pragma once
// pf::URLSessionTask: the handle of one transfer of a pf::URLSession.
// Safe to use from any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "foundation/http/URLSessionDelegate.h"

namespace pf {

// Per-task callbacks. A decision callback that is set answers instead of the
// delegate; data, progress and completion callbacks run before the delegate's.
struct URLSessionTaskCallbacks {
    std::function<void(URLSessionTask&, const HTTPURLResponse&, URLRequest, RedirectDecision)> willPerformHTTPRedirection;
    std::function<void(URLSessionTask&, const URLAuthenticationChallenge&, ChallengeDecision)> didReceiveChallenge;
    std::function<void(URLSessionTask&, const HTTPURLResponse&, ResponseDecision)> didReceiveResponse;
    std::function<void(URLSessionTask&, const Data&)> didReceiveData;
    std::function<bool(URLSessionTask&, const HTTPURLResponse&)> willCacheResponse;
    std::function<void(URLSessionTask&, std::int64_t totalSent, std::int64_t expected)> uploadProgress;
    std::function<void(URLSessionTask&, std::int64_t totalReceived, std::int64_t expected)> downloadProgress;
    // Download tasks: where the finished file goes (moved there, replacing
    // what is there); std::nullopt leaves it to the delegate.
    std::function<std::optional<std::string>(URLSessionTask&, const HTTPURLResponse&, const std::string& tempPath)> destination;
    // Data tasks get the whole body; download tasks get it empty.
    std::function<void(URLSessionTask&, const std::optional<HTTPURLResponse>&, const Data&, const std::optional<Error>&)> completion;
};

class URLSessionTask : public std::enable_shared_from_this<URLSessionTask> {
public:
    enum class Kind { Data, Upload, Download };
    enum class State : int { Running = 0, Suspended = 1, Canceling = 2, Completed = 3 };

    std::uint64_t taskIdentifier() const { return id_; }
    Kind kind() const;
    State state() const { return state_.load(); }

    // Starts a new (suspended) task, or lets a suspended one go on reading.
    void resume();
    // Stops reading the body until resume().
    void suspend();
    // The task completes with -999, unless it completed already.
    void cancel();

    std::int64_t countOfBytesReceived() const { return received_.load(); }
    std::int64_t countOfBytesExpectedToReceive() const { return expectedReceive_.load(); }
    std::int64_t countOfBytesSent() const { return sent_.load(); }
    std::int64_t countOfBytesExpectedToSend() const { return expectedSend_.load(); }

    URLRequest originalRequest() const;
    URLRequest currentRequest() const;
    std::optional<HTTPURLResponse> response() const;
    std::optional<Error> error() const;
    // Where a download was placed by a destination callback ("" when none).
    std::string destinationPath() const;

private:
    friend class URLSession;
    URLSessionTask() = default;

    std::uint64_t id_ = 0;
    std::atomic<Kind> kind_{Kind::Data};
    std::atomic<State> state_{State::Suspended};
    std::atomic<bool> started_{false};
    std::atomic<std::int64_t> received_{0}, expectedReceive_{-1}, sent_{0}, expectedSend_{0};
    mutable std::mutex mutex_;
    URLRequest original_, current_;
    std::optional<HTTPURLResponse> response_;
    std::optional<Error> error_;
    std::string destinationPath_;
    URLSessionTaskCallbacks callbacks_;
    std::weak_ptr<URLSession> session_;
};

}  // namespace pf
