#include "app/settings/SettingsEnvironment.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "YWKit/QXUtils/QXSystem.h"
#include "foundation/defaults/UserDefaults.h"

namespace lunvex {

namespace {

std::mutex g_mutex;
std::function<UserAgentRegistry()> g_agents;
std::function<std::int64_t()> g_style;
std::function<std::vector<std::string>()> g_engines;
std::function<void(std::int64_t)> g_selectEngine;

constexpr const char* kProduct = "Lunvex/1.0";

UserAgentRegistry defaultAgents() {
    const std::string webkit = "AppleWebKit/605.1.15 (KHTML, like Gecko)";
    UserAgentRegistry r;
    r.appWebKitModalUseragent =
        "Mozilla/5.0 (X11; Linux x86_64) " + webkit + " Version/17.0 Safari/605.1.15 " + kProduct;
    r.pc = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) " + webkit + " Version/17.0 Safari/605.1.15 " + kProduct;
    r.android = "Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) "
                "Chrome/120.0.0.0 Mobile Safari/537.36 " + std::string(kProduct);
    r.iPhone = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) " + webkit +
               " Version/17.0 Mobile/15E148 Safari/604.1 " + kProduct;
    r.iPad = "Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) " + webkit + " Version/17.0 Mobile/15E148 Safari/604.1 " +
             kProduct;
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

std::string SettingsEnvironment::productToken() { return kProduct; }

std::string SettingsEnvironment::filterUserAgentSuffix(const std::string& agent) {
    std::size_t at = agent.find(kProduct);
    if (at == std::string::npos) return agent;
    std::string out = agent.substr(0, at);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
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
