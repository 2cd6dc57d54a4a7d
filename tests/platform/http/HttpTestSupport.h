#pragma once
// Shared pieces of the URL session tests: a delegate that records what it is told.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "foundation/http/URLSession.h"

namespace httptest {

struct RecordingDelegate : pf::URLSessionDelegate {
    std::mutex mutex;
    std::vector<pf::Error> errors;
    std::atomic<int> completions{0};
    std::atomic<int> dataChunks{0};
    std::atomic<long long> dataBytes{0};
    std::atomic<bool> offQueue{false};
    pf::DispatchQueue* expectedQueue = nullptr;

    void check() {
        if (expectedQueue && pf::DispatchQueue::current() != expectedQueue) offQueue = true;
    }
    void didReceiveData(pf::URLSession&, pf::URLSessionTask&, const pf::Data& d) override {
        check();
        ++dataChunks;
        dataBytes += static_cast<long long>(d.size());
    }
    void didCompleteWithError(pf::URLSession&, pf::URLSessionTask&, const std::optional<pf::Error>& e) override {
        check();
        std::lock_guard lk(mutex);
        if (e) errors.push_back(*e);
        ++completions;
    }
};

inline pf::URLRequest request(const std::string& url) { return *pf::URLRequest::withString(url); }

// Every session of the process shares one cookie store: a test that counts
// cookies starts from an empty one.
inline void clearCookies(pf::URLSession& session) {
    for (const auto& c : session.allCookies()) session.deleteCookie(c);
}

// What one task's completion callback was handed, and how often it ran.
struct Result {
    std::atomic<bool> done{false};
    std::atomic<int> calls{0};
    std::optional<pf::HTTPURLResponse> response;
    pf::Data body;
    std::optional<pf::Error> error;
};

// `cb` with a completion callback that fills `r`.
inline pf::URLSessionTaskCallbacks collect(const std::shared_ptr<Result>& r, pf::URLSessionTaskCallbacks cb = {}) {
    cb.completion = [r](pf::URLSessionTask&, const std::optional<pf::HTTPURLResponse>& resp, const pf::Data& body,
                        const std::optional<pf::Error>& e) {
        r->response = resp;
        r->body = body;
        r->error = e;
        ++r->calls;
        r->done = true;
    };
    return cb;
}

}  // namespace httptest
