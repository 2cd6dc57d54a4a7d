#pragma once
// Shared pieces of the URL session tests: a delegate that records what it is told.
#include <atomic>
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

}  // namespace httptest
