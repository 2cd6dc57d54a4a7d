#pragma once
// yw::NetworkReachabilityManager: the HTTP client's reachability monitor.
// It reads GIO's network monitor: no network is "not reachable", a metered
// network counts as the cellular (wide-area) link and any other as Wi-Fi.
// The status is "unknown" until the first reading after startMonitoring.
//
// The status-change block runs on the main queue with every change (and once
// with the first reading). The monitor's source can be replaced, so tests
// can simulate changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace yw {

enum class NetworkReachabilityStatus : std::int64_t {
    Unknown = -1,
    NotReachable = 0,
    ReachableViaWWAN = 1,
    ReachableViaWiFi = 2,
};

// Where readings come from. start() hands a callback that the source calls
// (on any thread) whenever its reading may have changed.
class NetworkReachabilitySource {
public:
    virtual ~NetworkReachabilitySource() = default;
    virtual NetworkReachabilityStatus currentStatus() = 0;
    virtual void start(std::function<void()> changed) = 0;
    virtual void stop() = 0;
};

// A source that reports what a test sets.
class ManualReachabilitySource : public NetworkReachabilitySource {
public:
    explicit ManualReachabilitySource(NetworkReachabilityStatus initial = NetworkReachabilityStatus::ReachableViaWiFi)
        : status_(initial) {}
    NetworkReachabilityStatus currentStatus() override;
    void start(std::function<void()> changed) override;
    void stop() override;
    void setStatus(NetworkReachabilityStatus status);

private:
    std::mutex mutex_;
    NetworkReachabilityStatus status_;
    std::function<void()> changed_;
};

class NetworkReachabilityManager : public std::enable_shared_from_this<NetworkReachabilityManager> {
public:
    using StatusBlock = std::function<void(NetworkReachabilityStatus)>;

    // The process-wide monitor over GIO's network monitor.
    static std::shared_ptr<NetworkReachabilityManager> sharedManager();
    // A monitor over another source (tests).
    static std::shared_ptr<NetworkReachabilityManager> managerWithSource(std::shared_ptr<NetworkReachabilitySource> source);
    ~NetworkReachabilityManager();

    void startMonitoring();
    void stopMonitoring();

    NetworkReachabilityStatus networkReachabilityStatus() const;
    bool isReachable() const;
    bool isReachableViaWWAN() const;
    bool isReachableViaWiFi() const;

    void setReachabilityStatusChangeBlock(StatusBlock block);

    // The GIO reading: (available, metered) to a status.
    static NetworkReachabilityStatus statusFor(bool available, bool metered);

private:
    explicit NetworkReachabilityManager(std::shared_ptr<NetworkReachabilitySource> source);
    void sourceChanged();

    std::shared_ptr<NetworkReachabilitySource> source_;
    mutable std::mutex mutex_;
    NetworkReachabilityStatus status_ = NetworkReachabilityStatus::Unknown;
    StatusBlock block_;
    bool monitoring_ = false;
    std::uint64_t generation_ = 0;
};
using NetworkReachabilityManagerPtr = std::shared_ptr<NetworkReachabilityManager>;

}  // namespace yw
