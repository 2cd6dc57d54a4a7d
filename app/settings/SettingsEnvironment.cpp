#include "app/settings/SettingsEnvironment.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "YWKit/Network/QXHttpUserAgent.h"
#include "YWKit/QXUtils/QXSystem.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex {

namespace {

std::mutex g_mutex;
std::function<UserAgentRegistry()> g_agents;
std::function<std::int64_t()> g_style;
std::function<std::vector<std::string>()> g_engines;
std::function<void(std::int64_t)> g_selectEngine;

// The kit's user-agent registry: the application's own agents, each ending
// in the application's product token.
UserAgentRegistry defaultAgents() {
    auto agents = yw::QXHttpUserAgent::shareAppUserAgent();
    auto known = [](std::string agent) { return agent.empty() ? std::nullopt : std::optional<std::string>(std::move(agent)); };
    UserAgentRegistry r;
    r.appWebKitModalUseragent = known(agents->appWebKitModalUseragent());
    r.iPhone = known(agents->appWebKitModalIPhoneUseragent());
    r.iPad = known(agents->appWebKitModalIPadUseragent());
    r.pc = agents->appWebKitModalPCUseragent();
    r.android = agents->appWebKitModalAndroidUseragent();
    return r;
}

std::int64_t defaultStyle() {
    // Without a display to ask, the GTK theme's dark variant counts as dark.
    const char* theme = std::getenv("GTK_THEME");
    std::string t = theme ? theme : "";
    return t.size() >= 5 && t.compare(t.size() - 5, 5, ":dark") == 0 ? 2 : 1;
}

}  // namespace

void SettingsEnvironment::setUserAgentProvider(std::function<UserAgentRegistry()> provider) {
    std::lock_guard g(g_mutex);
    g_agents = std::move(provider);
}

UserAgentRegistry SettingsEnvironment::userAgents() {
    std::function<UserAgentRegistry()> p;
    {
        std::lock_guard g(g_mutex);
        p = g_agents;
    }
    return p ? p() : defaultAgents();
}

std::string SettingsEnvironment::productToken() { return yw::QXHttpUserAgent::webkit_dravon_useragent_suffix(); }

std::string SettingsEnvironment::filterUserAgentSuffix(const std::string& agent) {
    return yw::QXHttpUserAgent::filterUserAgentSuffix(agent);
}

void SettingsEnvironment::setInterfaceStyleProvider(std::function<std::int64_t()> provider) {
    std::lock_guard g(g_mutex);
    g_style = std::move(provider);
}

std::int64_t SettingsEnvironment::systemInterfaceStyle() {
    std::function<std::int64_t()> p;
    {
        std::lock_guard g(g_mutex);
        p = g_style;
    }
    return p ? p() : defaultStyle();
}

void SettingsEnvironment::setSearchEngines(std::function<std::vector<std::string>()> list,
                                           std::function<void(std::int64_t)> select) {
    std::lock_guard g(g_mutex);
    g_engines = std::move(list);
    g_selectEngine = std::move(select);
}

std::vector<std::string> SettingsEnvironment::searchEngineList() {
    std::function<std::vector<std::string>()> p;
    {
        std::lock_guard g(g_mutex);
        p = g_engines;
    }
    return p ? p() : std::vector<std::string>{};
}

void SettingsEnvironment::selectSearchEngine(std::int64_t index) {
    std::function<void(std::int64_t)> p;
    {
        std::lock_guard g(g_mutex);
        p = g_selectEngine;
    }
    if (p) p(index);
}

int SettingsEnvironment::deviceTotalMemoryLevel() {
    static const int level = [] {
        long pages = sysconf(_SC_PHYS_PAGES);
        long size = sysconf(_SC_PAGESIZE);
        if (pages <= 0 || size <= 0) return 0;
        double mib = static_cast<double>(pages) * static_cast<double>(size) / (1024.0 * 1024.0);
        if (mib <= 256) return 0;
        if (mib < 512) return 1;
        if (mib < 1024) return 2;
        if (mib < 2048) return 3;
        if (mib < 3072) return 4;
        if (mib < 4096) return 5;
        if (mib < 6144) return 6;
        return 9;
    }();
    return level;
}

bool SettingsEnvironment::isiPhone() { return yw::QXSystem::isiPhone(); }

bool SettingsEnvironment::haveWiFi() {
    pf::Value v = pf::UserDefaults::standard()->objectForKey("af_netstatus");
    return v.isNumber() && v.integerValue() == 2;
}

}  // namespace lunvex
