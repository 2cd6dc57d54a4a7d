#include "app/update/QXUpdateEnvironment.h"

#include <gio/gio.h>

#include <chrono>
#include <mutex>
#include <optional>

#include "foundation/defaults/UserDefaults.h"

namespace lunvex {
namespace {

std::mutex g_environmentLock;
std::function<double()> g_clock;
std::function<bool()> g_metered;

std::optional<double> recordedNetworkState() {
    pf::Value v = pf::UserDefaults::standard()->objectForKey("af_netstatus");
    if (!(v.isInteger() || v.isReal() || v.isBool())) return std::nullopt;
    return v.doubleValue();
}

bool systemMetered() {
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    return monitor && g_network_monitor_get_network_metered(monitor);
}

}  // namespace

double qxUpdateNow() {
    std::function<double()> clock;
    {
        std::lock_guard lock(g_environmentLock);
        clock = g_clock;
    }
    if (clock) return clock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void setQXUpdateClock(std::function<double()> clock) {
    std::lock_guard lock(g_environmentLock);
    g_clock = std::move(clock);
}

void setQXUpdateMeteredTest(std::function<bool()> test) {
    std::lock_guard lock(g_environmentLock);
    g_metered = std::move(test);
}

bool qxUpdateIsCellular() {
    if (recordedNetworkState() == 1.0) return true;
    std::function<bool()> metered;
    {
        std::lock_guard lock(g_environmentLock);
        metered = g_metered;
    }
    return metered ? metered() : systemMetered();
}

bool qxUpdateHaveWiFi() { return recordedNetworkState() == 2.0 && !qxUpdateIsCellular(); }

bool qxUpdateHaveNet() {
    auto state = recordedNetworkState();
    return state == 1.0 || state == 2.0;
}

bool qxUpdateNetChecked() { return pf::UserDefaults::standard()->boolForKey("af_net_checked"); }

}  // namespace lunvex
