#pragma once
// QXHostGate: how many feed requests may be open at once against one host
// (across every run and the offline downloads that share it), and the pause
// a host asks for with 429 or 503. A host is its authority (host and port),
// lower-cased. Thread-safe; start blocks run on the releasing thread.
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <deque>

namespace lunvex {

class QXHostGate {
public:
    // Answers whether the host was paused instead of given a slot.
    using Start = std::function<void(bool paused)>;

    static QXHostGate& shared();
    static std::string hostKey(const std::string& url);

    // Default 4.
    void setLimit(std::size_t perHost);
    std::size_t limit() const;
    // Starts at once when a slot is free, else when one is released; a host
    // that is paused by then answers paused without taking a slot.
    void acquire(const std::string& host, Start start);
    void release(const std::string& host);

    // Seconds since 1970 until which the host is paused; none when it is not.
    std::optional<double> pausedUntil(const std::string& host) const;
    // Whether the host of the address is paused. The address is parsed only
    // while some host is paused: the refresh asks this of every feed.
    bool pausedForURL(const std::string& url) const;
    void pause(const std::string& host, double until);
    // The pause a response asks for, from now: Retry-After in seconds or as
    // an HTTP date, at most 24 h, 60 s without one.
    static double retryAfterSeconds(const std::optional<std::string>& retryAfter, double now);

    // Test helpers.
    std::size_t peakInFlight(const std::string& host) const;
    void reset();

private:
    struct HostState {
        std::size_t open = 0;
        std::size_t peak = 0;
        std::optional<double> pausedUntil;
        std::deque<Start> waiting;
    };
    bool pausedLocked(HostState& state) const;

    mutable std::mutex lock_;
    std::size_t limit_ = 4;
    std::map<std::string, HostState> hosts_;
    // The hosts whose pausedUntil is set.
    mutable std::size_t pausedHosts_ = 0;
};

}  // namespace lunvex
