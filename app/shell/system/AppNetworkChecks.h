#pragma once
// The delegate's network checks: the reachability monitor's status and the
// cellular permission go to the user defaults ("af_netstatus",
// "cell_netstatus", "af_net_checked"), each result is announced, and the
// derived application network state (0 none, 1 Wi-Fi, 2 cellular) is
// broadcast on change. The desktop has no cellular restriction: the
// permission check answers allowed (1); a metered link counts as cellular.
//
// Notification objects must be objects: the numbers the notifications carry
// are under "state" in their user information.
//
// Results arrive on the monitors' threads (the reachability monitor's is
// the main queue); the delayed derivation runs on the main queue.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace lunvex::shell {

inline constexpr const char* kNetStateChangedNotification = "_QX_NET_STATE_CHANGED_NOTIFICATION_";
inline constexpr const char* kNetCheckFinishedNotification = "_QX_NET_CHECK_FINISHED_NOTIFICATION_";
inline constexpr const char* kNetDevCheckFinishedNotification = "_QX_NET_DEV_CHECK_FINISHED_NOTIFICATION_";
inline constexpr const char* kReachabilityStatusDidChangeNotification = "QXNetworkReachabilityStatusDidChange";

class AppNetworkChecks : public std::enable_shared_from_this<AppNetworkChecks> {
public:
    // Hands each cellular permission result (1, 0, -1) to the block.
    using CellularCheck = std::function<void(std::function<void(int state)> result)>;

    static std::shared_ptr<AppNetworkChecks> create(CellularCheck cellular = {});
    virtual ~AppNetworkChecks() = default;

    // The initialiser's order: "af_net_checked" NO, the launch flags cleared,
    // then the cellular check and the reachability check.
    void startAtLaunch();
    // The background step clears the per-activation flags.
    void resetActiveFlags();

    void private_checkCellNetWork(bool countFirst);
    void private_checkNetState(bool unused);
    void private_new_changed_type(int unused);
    void _app_netstate_changed(std::int64_t state);
    virtual void netChanged(std::int64_t, bool, bool, bool) {}

    std::int64_t appNetStatus() const { return appNetStatus_; }
    // The state the defaults give now: 1 Wi-Fi, 2 cellular, 0 none.
    static std::int64_t derivedState();

protected:
    explicit AppNetworkChecks(CellularCheck cellular);

private:
    void reachabilityResult(std::int64_t status, bool appFirst);
    void cellularResult(int state, bool countFirst, bool appFirst);

    CellularCheck cellular_;
    std::atomic<std::int64_t> appNetStatus_{0};
    std::atomic<bool> launchNetCheckFinished_{false}, launchNetCellCheckFinished_{false};
    std::atomic<bool> activeNetCheckFinished_{false}, activeNetCellCheckFinished_{false};
};

}  // namespace lunvex::shell
