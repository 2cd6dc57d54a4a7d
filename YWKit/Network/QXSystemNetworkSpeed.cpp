#include "YWKit/Network/QXSystemNetworkSpeed.h"

#include <ifaddrs.h>
#include <linux/if_link.h>
#include <net/if.h>
#include <sys/socket.h>

#include "YWKit/QXUtils/QXSystem.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/value/Date.h"

namespace yw {
namespace {

constexpr unsigned kUpOrRunning = IFF_UP | IFF_RUNNING;  // 0x41

std::optional<std::string> speedText(std::uint32_t previous, std::uint32_t total, double previousTime, double now) {
    if (previous < 1 || previous > total || !(now > previousTime)) return std::nullopt;
    double perSecond = static_cast<double>(total - previous) / (now - previousTime);
    std::uint64_t whole = perSecond > 0 ? static_cast<std::uint64_t>(perSecond) : 0;
    return QXSystem::bytesToAvaiUnit(whole) + "/s";
}

}  // namespace

std::shared_ptr<QXSystemNetworkSpeed> QXSystemNetworkSpeed::init() { return std::make_shared<QXSystemNetworkSpeed>(); }

QXSystemNetworkSpeed::~QXSystemNetworkSpeed() {
    if (timer_) timer_->invalidate();
}

void QXSystemNetworkSpeed::start() {
    std::lock_guard lock(mutex_);
    if (timer_) return;
    std::weak_ptr<QXSystemNetworkSpeed> weak = std::static_pointer_cast<QXSystemNetworkSpeed>(shared_from_this());
    timer_ = QXTimer::initWithTimeInterval(1.0, true, [weak](QXTimer&) {
        if (auto self = weak.lock()) self->checkNetworkSpeed();
    });
    timer_->start();
}

void QXSystemNetworkSpeed::stop() {
    QXTimerPtr timer;
    {
        std::lock_guard lock(mutex_);
        timer = std::move(timer_);
    }
    if (timer) timer->invalidate();
}

bool QXSystemNetworkSpeed::isRunning() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(timer_);
}

std::optional<std::vector<QXSystemNetworkSpeed::InterfaceSample>> QXSystemNetworkSpeed::readInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::vector<InterfaceSample> samples;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Linux keeps link statistics on its packet-family entries.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET) continue;
        InterfaceSample sample;
        sample.name = entry->ifa_name ? entry->ifa_name : "";
        sample.flags = entry->ifa_flags;
        sample.hasStatistics = entry->ifa_data != nullptr;
        if (sample.hasStatistics) {
            const auto* stats = static_cast<const rtnl_link_stats*>(entry->ifa_data);
            sample.receivedBytes = stats->rx_bytes;
            sample.sentBytes = stats->tx_bytes;
        }
        samples.push_back(std::move(sample));
    }
    freeifaddrs(list);
    return samples;
}

void QXSystemNetworkSpeed::checkNetworkSpeed() {
    auto samples = readInterfaces();
    if (!samples) return;
    checkNetworkSpeed(*samples, pf::Date::now().secondsSince1970);
}

void QXSystemNetworkSpeed::checkNetworkSpeed(const std::vector<InterfaceSample>& samples, double now) {
    std::optional<std::string> download, upload;
    {
        std::lock_guard lock(mutex_);
        std::uint32_t received = 0, sent = 0;
        double allTime = lastAllTime_, wifiTime = lastWifiTime_, cellTime = last3GTime_;
        for (const InterfaceSample& s : samples) {
            if (!(s.flags & kUpOrRunning) || !s.hasStatistics) continue;
            if (s.name.rfind("lo", 0) != 0) {
                received += s.receivedBytes;
                sent += s.sentBytes;
                allTime = now;
            }
            if (s.name == "en0") wifiTime = now;
            if (s.name == "pdp_ip0") cellTime = now;
        }
        lastWifiTime_ = wifiTime;
        last3GTime_ = cellTime;

        auto down = speedText(iBytes_, received, lastAllTime_, allTime);
        iBytes_ = received;
        auto up = speedText(oBytes_, sent, lastAllTime_, allTime);
        oBytes_ = sent;
        lastAllTime_ = allTime;

        if (down && down != downloadNetworkSpeed_) download = downloadNetworkSpeed_ = down;
        if (up && up != uploadNetworkSpeed_) upload = uploadNetworkSpeed_ = up;
    }
    if (!download && !upload) return;
    pf::DispatchQueue::main()->async([download, upload] {
        auto& center = pf::NotificationCenter::defaultCenter();
        if (download) center.post(kQXDownloadNetworkSpeedNotification, nullptr, pf::Dictionary{{"speed", *download}});
        if (upload) center.post(kQXUploadNetworkSpeedNotification, nullptr, pf::Dictionary{{"speed", *upload}});
    });
}

std::optional<std::string> QXSystemNetworkSpeed::downloadNetworkSpeed() const {
    std::lock_guard lock(mutex_);
    return downloadNetworkSpeed_;
}
std::optional<std::string> QXSystemNetworkSpeed::uploadNetworkSpeed() const {
    std::lock_guard lock(mutex_);
    return uploadNetworkSpeed_;
}
double QXSystemNetworkSpeed::lastAllTime() const {
    std::lock_guard lock(mutex_);
    return lastAllTime_;
}
double QXSystemNetworkSpeed::lastWifiTime() const {
    std::lock_guard lock(mutex_);
    return lastWifiTime_;
}
double QXSystemNetworkSpeed::last3GTime() const {
    std::lock_guard lock(mutex_);
    return last3GTime_;
}

}  // namespace yw
