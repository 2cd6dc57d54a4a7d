#include "YWKit/Network/Client/NetworkReachabilityManager.h"

#include <gio/gio.h>

#include "foundation/dispatch/DispatchQueue.h"

namespace yw {

namespace {

// Reads GIO's default network monitor. Its signals arrive on the main
// context, where the monitor is first made.
class GNetworkMonitorSource : public NetworkReachabilitySource {
public:
    NetworkReachabilityStatus currentStatus() override {
        GNetworkMonitor* monitor = g_network_monitor_get_default();
        if (!monitor) return NetworkReachabilityStatus::Unknown;
        return NetworkReachabilityManager::statusFor(g_network_monitor_get_network_available(monitor),
                                                     g_network_monitor_get_network_metered(monitor));
    }

    void start(std::function<void()> changed) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            changed_ = std::make_shared<std::function<void()>>(std::move(changed));
        }
        pf::DispatchQueue::main()->async([this] { connect(); });
    }

    void stop() override {
        std::lock_guard<std::mutex> lock(mutex_);
        changed_.reset();
    }

    // The shared source lives until exit: the handlers below point at it.
    static GNetworkMonitorSource* shared() {
        static auto* s = new GNetworkMonitorSource;
        return s;
    }

private:
    void connect() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (connected_) return;
        GNetworkMonitor* monitor = g_network_monitor_get_default();
        if (!monitor) return;
        connected_ = true;
        g_signal_connect(monitor, "network-changed", G_CALLBACK(+[](GNetworkMonitor*, gboolean, gpointer self) {
                             static_cast<GNetworkMonitorSource*>(self)->fire();
                         }),
                         this);
        g_signal_connect(monitor, "notify::network-metered", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer self) {
                             static_cast<GNetworkMonitorSource*>(self)->fire();
                         }),
                         this);
    }

    void fire() {
        std::shared_ptr<std::function<void()>> cb;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            cb = changed_;
        }
        if (cb && *cb) (*cb)();
    }

    std::mutex mutex_;
    std::shared_ptr<std::function<void()>> changed_;
    bool connected_ = false;
};

// Non-owning handle to the never-released GIO source.
std::shared_ptr<NetworkReachabilitySource> gioSource() {
    return std::shared_ptr<NetworkReachabilitySource>(GNetworkMonitorSource::shared(), [](NetworkReachabilitySource*) {});
}

}  // namespace

// --- ManualReachabilitySource ------------------------------------------------

NetworkReachabilityStatus ManualReachabilitySource::currentStatus() {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

void ManualReachabilitySource::start(std::function<void()> changed) {
    std::lock_guard<std::mutex> lock(mutex_);
    changed_ = std::move(changed);
}

void ManualReachabilitySource::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    changed_ = nullptr;
}

void ManualReachabilitySource::setStatus(NetworkReachabilityStatus status) {
    std::function<void()> cb;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = status;
        cb = changed_;
    }
    if (cb) cb();
}

// --- NetworkReachabilityManager ------------------------------------------------

NetworkReachabilityStatus NetworkReachabilityManager::statusFor(bool available, bool metered) {
    if (!available) return NetworkReachabilityStatus::NotReachable;
    return metered ? NetworkReachabilityStatus::ReachableViaWWAN : NetworkReachabilityStatus::ReachableViaWiFi;
}

std::shared_ptr<NetworkReachabilityManager> NetworkReachabilityManager::sharedManager() {
    static auto* shared = new std::shared_ptr<NetworkReachabilityManager>(managerWithSource(gioSource()));
    return *shared;
}

std::shared_ptr<NetworkReachabilityManager> NetworkReachabilityManager::managerWithSource(
    std::shared_ptr<NetworkReachabilitySource> source) {
    return std::shared_ptr<NetworkReachabilityManager>(new NetworkReachabilityManager(std::move(source)));
}

NetworkReachabilityManager::NetworkReachabilityManager(std::shared_ptr<NetworkReachabilitySource> source)
    : source_(std::move(source)) {}

NetworkReachabilityManager::~NetworkReachabilityManager() {
    if (monitoring_ && source_) source_->stop();
}

void NetworkReachabilityManager::startMonitoring() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (monitoring_ || !source_) return;
        monitoring_ = true;
    }
    std::weak_ptr<NetworkReachabilityManager> weak = weak_from_this();
    source_->start([weak] {
        if (auto self = weak.lock()) self->sourceChanged();
    });
    // The first reading counts as a change from "unknown".
    pf::DispatchQueue::main()->async([weak] {
        if (auto self = weak.lock()) self->sourceChanged();
    });
}

void NetworkReachabilityManager::stopMonitoring() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!monitoring_) return;
        monitoring_ = false;
        status_ = NetworkReachabilityStatus::Unknown;
        ++generation_;
    }
    source_->stop();
}

void NetworkReachabilityManager::sourceChanged() {
    NetworkReachabilityStatus now = source_->currentStatus();
    StatusBlock block;
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!monitoring_ || now == status_) return;
        status_ = now;
        block = block_;
        generation = generation_;
    }
    if (!block) return;
    std::weak_ptr<NetworkReachabilityManager> weak = weak_from_this();
    pf::DispatchQueue::main()->async([weak, block, now, generation] {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard<std::mutex> lock(self->mutex_);
            if (self->generation_ != generation) return;  // stopped meanwhile
        }
        block(now);
    });
}

NetworkReachabilityStatus NetworkReachabilityManager::networkReachabilityStatus() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return status_;
}

bool NetworkReachabilityManager::isReachable() const { return isReachableViaWWAN() || isReachableViaWiFi(); }
bool NetworkReachabilityManager::isReachableViaWWAN() const {
    return networkReachabilityStatus() == NetworkReachabilityStatus::ReachableViaWWAN;
}
bool NetworkReachabilityManager::isReachableViaWiFi() const {
    return networkReachabilityStatus() == NetworkReachabilityStatus::ReachableViaWiFi;
}

void NetworkReachabilityManager::setReachabilityStatusChangeBlock(StatusBlock block) {
    std::lock_guard<std::mutex> lock(mutex_);
    block_ = std::move(block);
}

}  // namespace yw
