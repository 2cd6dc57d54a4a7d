#pragma once
// QXSystemNetworkSpeed: total download and upload speed over every active
// non-loopback interface, measured once a second from the interfaces' byte
// counters and announced as texts such as "3.0KB/s".
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/QXUtils/QXTimer.h"
#include "foundation/object/Object.h"

namespace yw {

inline constexpr const char* kQXDownloadNetworkSpeedNotification = "QXDownloadNetworkSpeedNotificationKey";
inline constexpr const char* kQXUploadNetworkSpeedNotification = "QXUploadNetworkSpeedNotificationKey";

class QXSystemNetworkSpeed : public pf::Object {
public:
    // One link-level entry of the interface list.
    struct InterfaceSample {
        std::string name;
        unsigned flags = 0;
        bool hasStatistics = true;
        std::uint32_t receivedBytes = 0;
        std::uint32_t sentBytes = 0;
    };

    static std::shared_ptr<QXSystemNetworkSpeed> init();
    ~QXSystemNetworkSpeed() override;
    std::string className() const override { return "QXSystemNetworkSpeed"; }

    void start();
    void stop();
    bool isRunning() const;
    // One measurement over the system's interfaces.
    void checkNetworkSpeed();
    // One measurement over given link-level entries at a given time.
    void checkNetworkSpeed(const std::vector<InterfaceSample>& samples, double now);

    std::optional<std::string> downloadNetworkSpeed() const;
    std::optional<std::string> uploadNetworkSpeed() const;
    double lastAllTime() const;
    double lastWifiTime() const;
    double last3GTime() const;

    // The link-level entries of the system's interface list; nullopt when it cannot be read.
    static std::optional<std::vector<InterfaceSample>> readInterfaces();

private:
    mutable std::mutex mutex_;
    std::uint32_t iBytes_ = 0;
    std::uint32_t oBytes_ = 0;
    double lastAllTime_ = 0;
    double lastWifiTime_ = 0;
    double last3GTime_ = 0;
    std::optional<std::string> downloadNetworkSpeed_;
    std::optional<std::string> uploadNetworkSpeed_;
    QXTimerPtr timer_;
};

}  // namespace yw
