#include "app/update/QXUpdateEnvironment.h"

#include <gio/gio.h>

#include <chrono>
#include <mutex>

#include "app/ui/common/foundation/NetworkCheck.h"

namespace lunvex {
namespace {

std::mutex g_environmentLock;
std::function<double()> g_clock;
std::function<bool()> g_metered;

const pf::Object& networkProbe() {
    static const auto* probe = new pf::Object();
    return *probe;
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
    if (qx_haveWWAN(networkProbe())) return true;
    std::function<bool()> metered;
    {
        std::lock_guard lock(g_environmentLock);
        metered = g_metered;
    }
    return metered ? metered() : systemMetered();
}

bool qxUpdateHaveWiFi() { return qx_haveWiFi(networkProbe()) && !qxUpdateIsCellular(); }

}  // namespace lunvex
