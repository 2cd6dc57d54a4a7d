#include "YWKit/UI/Category/UIDevice+cc.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

#include "foundation/defaults/UserDefaults.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/files/Folders.h"
#include "foundation/http/URLSession.h"
#include "foundation/log/Log.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/value/UUID.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "YWKit/QXUtils/QXSystem.h"

namespace yw {

namespace uidevice_cc_detail {
guint g_inhibitCookie = 0;
}  // namespace uidevice_cc_detail

std::string osVersion() { return QXSystem::osVersion(); }
std::optional<std::string> osMajorVer() { return QXSystem::osMajorVer(); }
std::string osMinorVer() { return QXSystem::osMinorVer(); }

std::string osReleaseVersion() {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("VERSION_ID=", 0) != 0) continue;
            std::string v = line.substr(11);
            v.erase(std::remove(v.begin(), v.end(), '"'), v.end());
            return v;
        }
    }
    return {};
}

std::string deviceVersion() {
    struct utsname u {};
    return ::uname(&u) == 0 ? u.machine : "";
}

bool isRetina() {
    const auto facts = pf::system::screenFacts();
    return facts && facts->pixelWidth == 640 && facts->pixelHeight == 960;
}

bool isSupportsMultitask() { return true; }

bool _v_iPad() {
    static const bool pad = pf::ui::Application::shared().traitCollection().userInterfaceIdiom ==
                            pf::ui::UserInterfaceIdiom::Pad;
    return pad;
}
std::function<bool()> iPad() {
    return [] { return _v_iPad(); };
}
std::function<bool()> biometricsSupported() {
    static const std::function<bool()> block = [] { return false; };
    return block;
}

bool vibrate() { return false; }

void disableAutoLock() {
    if (uidevice_cc_detail::g_inhibitCookie) return;
    GApplication* app = g_application_get_default();
    if (!app || !GTK_IS_APPLICATION(app)) return;
    uidevice_cc_detail::g_inhibitCookie =
        gtk_application_inhibit(GTK_APPLICATION(app), nullptr, GTK_APPLICATION_INHIBIT_IDLE, "Reading");
}

void enableAutoLock() {
    if (!uidevice_cc_detail::g_inhibitCookie) return;
    GApplication* app = g_application_get_default();
    if (app && GTK_IS_APPLICATION(app)) gtk_application_uninhibit(GTK_APPLICATION(app), uidevice_cc_detail::g_inhibitCookie);
    uidevice_cc_detail::g_inhibitCookie = 0;
}

bool isAutoLockDisabled() { return uidevice_cc_detail::g_inhibitCookie != 0; }

std::int32_t reboot() { return -1; }

std::string createUUID() {
    return pf::uuidString();
}

std::optional<std::string> getIPAddressBy(const std::string& interfaceName) {
    for (const auto& a : pf::system::interfaceAddresses())
        if (a.name == interfaceName && !a.ipv6) return a.address;
    return std::nullopt;
}

std::optional<std::string> getWifiAddress() {
    for (const auto& a : pf::system::interfaceAddresses())
        if (!a.ipv6 && pf::system::isWirelessInterface(a.name)) return a.address;
    return std::nullopt;
}

std::optional<std::string> getWANAddress() { return getIPAddressBy("pdp_ip0"); }

std::optional<std::string> hostname() {
    char name[256] = {};
    if (::gethostname(name, 255) != 0) return std::nullopt;
    name[255] = '\0';
    return std::string(name) + ".local";
}

bool getTotalNetworkFlow(std::uint64_t* upFlow, std::uint64_t* downFlow) {
    std::ifstream in("/proc/net/dev");
    if (!in) return false;
    std::uint64_t up = 0, down = 0;
    for (const auto& c : pf::system::interfaceCounters()) {
        if (!(c.up || c.running) || c.name.rfind("lo", 0) == 0) continue;
        up += c.sentBytes;
        down += c.receivedBytes;
    }
    if (upFlow) *upFlow = up;
    if (downFlow) *downFlow = down;
    return true;
}

std::optional<std::string> stringFromAddress(const sockaddr* address) {
    if (!address || address->sa_family != AF_INET) return std::nullopt;
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    auto text = formatIPV4Address(in->sin_addr);
    if (!text) return std::nullopt;
    return *text + ":" + std::to_string(unsigned(ntohs(in->sin_port)));
}

bool addressFromString(const std::optional<std::string>& text, sockaddr_in* address) {
    if (!text || text->empty() || !address) return false;
    std::memset(address, 0, sizeof *address);
    address->sin_family = AF_INET;
    return ::inet_aton(text->c_str(), &address->sin_addr) != 0;
}

std::optional<std::string> formatIPV4Address(in_addr address) {
    char buffer[INET_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET, &address, buffer, sizeof buffer)) return std::nullopt;
    return std::string(buffer);
}

std::optional<std::string> formatIPV6Address(in6_addr address) {
    char buffer[INET6_ADDRSTRLEN] = {};
    if (!::inet_ntop(AF_INET6, &address, buffer, sizeof buffer)) return std::nullopt;
    return std::string(buffer);
}

void getPublicAddressPage(std::function<void(std::optional<std::string>)> completion) {
    auto finish = [completion](std::optional<std::string> page) {
        pf::DispatchQueue::main()->async([completion, page] {
            if (completion) completion(page);
        });
    };
    const auto service = pf::UserDefaults::standard()->stringForKey(kPublicAddressServiceKey);
    auto request = service ? pf::URLRequest::withString(*service) : std::nullopt;
    if (!request) {
        finish(std::nullopt);
        return;
    }
    static const std::shared_ptr<pf::URLSession> session = pf::URLSession::create();
    pf::URLSessionTaskCallbacks callbacks;
    callbacks.completion = [finish](pf::URLSessionTask&, const std::optional<pf::HTTPURLResponse>&,
                                    const pf::Data& body, const std::optional<pf::Error>& error) {
        if (error) {
            finish(std::nullopt);
            return;
        }
        finish(body.toString());
    };
    session->dataTask(*request, std::move(callbacks))->resume();
}

bool cpuInfo(std::array<std::uint32_t, 4>& ticks) {
    const auto t = pf::system::cpuTicks();
    if (!t) return false;
    ticks = *t;
    return true;
}

bool getMemoryInfo(std::array<std::uint32_t, 15>& statistics) {
    const auto s = pf::system::vmStatistics();
    if (!s) return false;
    statistics = *s;
    return true;
}

std::optional<pf::Date> bootTime() {
    const auto t = pf::system::bootTime();
    if (!t) return std::nullopt;
    return pf::Date{double(*t)};
}

std::optional<std::uint64_t> getTotalDiskSpace() {
    auto total = pf::system::totalDiskSpace(pf::folders::homeDir());
    if (!total) pf::log::write("Error Obtaining File System Info: Domain = NSPOSIXErrorDomain, Code = 2");
    return total;
}

std::optional<std::uint64_t> getFreeDiskSpace() {
    auto free = pf::system::freeDiskSpace(pf::folders::homeDir());
    if (!free) pf::log::write("Error Obtaining File System Info: Domain = NSPOSIXErrorDomain, Code = 2");
    return free;
}

std::optional<std::vector<pf::Dictionary>> runningProcesses() {
    DIR* dir = ::opendir("/proc");
    if (!dir) return std::nullopt;
    std::vector<std::pair<long, std::string>> table;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        std::ifstream comm("/proc/" + name + "/comm");
        std::string command;
        if (!std::getline(comm, command)) continue;  // the process ended meanwhile
        table.emplace_back(std::stol(name), command);
    }
    ::closedir(dir);
    if (table.empty()) return std::nullopt;
    std::sort(table.begin(), table.end());
    std::vector<pf::Dictionary> out;
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        pf::Dictionary d;
        d.set("ProcessID", pf::Value(std::to_string(it->first)));
        d.set("ProcessName", pf::Value(it->second));
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace yw
