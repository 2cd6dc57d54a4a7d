#include "foundation/system/SystemInfo.h"

#include "foundation/files/Bundle.h"

#include <arpa/inet.h>
#include <gio/gio.h>
#include <ifaddrs.h>
#include <linux/if_link.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace pf::system {
namespace {

std::string readFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return line;
}

std::mutex gFactsMutex;
std::optional<ScreenFacts> gScreen;
std::optional<int> gIdiom;
std::optional<pf::Dictionary> gAppInfo;

}  // namespace

std::string osVersion() {
    utsname u{};
    if (uname(&u) != 0) return {};
    return u.release;
}

std::string osName() {
    utsname u{};
    if (uname(&u) != 0) return {};
    return u.sysname;
}

std::string machine() {
    utsname u{};
    if (uname(&u) != 0) return {};
    return u.machine;
}

std::string modelName() { return readFirstLine("/sys/class/dmi/id/product_name"); }

std::optional<std::string> hostName() {
    char name[256] = {};
    if (gethostname(name, 255) != 0) return std::nullopt;
    name[255] = 0;
    return std::string(name);
}

std::optional<std::int64_t> bootTime() {
    std::ifstream in("/proc/stat");
    std::string key;
    while (in >> key) {
        if (key == "btime") {
            std::int64_t t = 0;
            if (in >> t) return t;
            return std::nullopt;
        }
        std::string rest;
        std::getline(in, rest);
    }
    // Fall back to now minus uptime.
    struct sysinfo si{};
    if (sysinfo(&si) != 0) return std::nullopt;
    return static_cast<std::int64_t>(time(nullptr)) - si.uptime;
}

float batteryLevel() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/power_supply", ec)) {
        const std::string dir = entry.path().string();
        if (readFirstLine(dir + "/type") != "Battery") continue;
        std::string capacity = readFirstLine(dir + "/capacity");
        if (capacity.empty()) continue;
        try {
            int percent = std::stoi(capacity);
            if (percent < 0 || percent > 100) continue;
            return static_cast<float>(percent) / 100.0f;
        } catch (...) {
        }
    }
    return -1.0f;
}

long pageSize() { return sysconf(_SC_PAGESIZE); }

std::vector<InterfaceAddress> interfaceAddresses() {
    std::vector<InterfaceAddress> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || !a->ifa_name) continue;
        int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        char text[INET6_ADDRSTRLEN] = {};
        const void* src = family == AF_INET ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr)
                                            : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ifa_addr)->sin6_addr);
        if (!inet_ntop(family, src, text, sizeof text)) continue;
        InterfaceAddress ia;
        ia.name = a->ifa_name;
        ia.ipv6 = family == AF_INET6;
        ia.up = (a->ifa_flags & IFF_UP) != 0;
        ia.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        ia.address = text;
        out.push_back(std::move(ia));
    }
    freeifaddrs(list);
    return out;
}

std::vector<InterfaceCounters> interfaceCounters() {
    std::vector<InterfaceCounters> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || !a->ifa_name || a->ifa_addr->sa_family != AF_PACKET) continue;
        InterfaceCounters c;
        c.name = a->ifa_name;
        c.up = (a->ifa_flags & IFF_UP) != 0;
        c.running = (a->ifa_flags & IFF_RUNNING) != 0;
        if (a->ifa_data) {
            const auto* stats = static_cast<const rtnl_link_stats*>(a->ifa_data);
            c.receivedBytes = stats->rx_bytes;
            c.sentBytes = stats->tx_bytes;
        }
        // The 32-bit link counters wrap; the 64-bit ones in sysfs do not.
        std::string rx = readFirstLine("/sys/class/net/" + c.name + "/statistics/rx_bytes");
        std::string tx = readFirstLine("/sys/class/net/" + c.name + "/statistics/tx_bytes");
        try {
            if (!rx.empty()) c.receivedBytes = std::stoull(rx);
            if (!tx.empty()) c.sentBytes = std::stoull(tx);
        } catch (...) {
        }
        out.push_back(std::move(c));
    }
    freeifaddrs(list);
    return out;
}

bool isWirelessInterface(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") return false;
    std::error_code ec;
    return std::filesystem::exists("/sys/class/net/" + name + "/wireless", ec) ||
           std::filesystem::exists("/sys/class/net/" + name + "/phy80211", ec);
}

std::optional<VmStatistics> vmStatistics() {
    std::map<std::string, std::uint64_t> mem, vm;
    {
        std::ifstream in("/proc/meminfo");
        if (!in) return std::nullopt;
        std::string key;
        std::uint64_t value = 0;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            if (ls >> key >> value) {
                if (!key.empty() && key.back() == ':') key.pop_back();
                mem[key] = value;  // kB
            }
        }
    }
    {
        std::ifstream in("/proc/vmstat");
        std::string key;
        std::uint64_t value = 0;
        while (in >> key >> value) vm[key] = value;
    }
    std::uint64_t pageKb = static_cast<std::uint64_t>(pageSize() > 0 ? pageSize() : 4096) / 1024;
    if (pageKb == 0) pageKb = 4;
    auto pages = [&](const char* key) { return static_cast<std::uint32_t>(mem[key] / pageKb); };
    auto count = [&](const char* key) { return static_cast<std::uint32_t>(vm[key]); };
    VmStatistics s{};
    s[0] = pages("MemFree");
    s[1] = pages("Active");
    s[2] = pages("Inactive");
    s[3] = pages("Unevictable");
    s[4] = 0;  // zero-fill is not counted separately
    s[5] = count("pgactivate");
    s[6] = static_cast<std::uint32_t>(vm["pgpgin"] / pageKb);
    s[7] = static_cast<std::uint32_t>(vm["pgpgout"] / pageKb);
    s[8] = count("pgfault");
    s[9] = 0;
    s[10] = 0;
    s[11] = 0;
    s[12] = 0;
    s[13] = 0;
    s[14] = 0;
    return s;
}

std::optional<std::array<std::uint32_t, 4>> cpuTicks() {
    std::ifstream in("/proc/stat");
    std::string cpu;
    std::uint64_t user = 0, nice = 0, sys = 0, idle = 0;
    if (!(in >> cpu >> user >> nice >> sys >> idle) || cpu != "cpu") return std::nullopt;
    return std::array<std::uint32_t, 4>{static_cast<std::uint32_t>(user), static_cast<std::uint32_t>(sys),
                                        static_cast<std::uint32_t>(idle), static_cast<std::uint32_t>(nice)};
}

std::optional<std::uint64_t> freeDiskSpace(const std::string& path) {
    struct statvfs st{};
    if (statvfs(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

std::optional<std::uint64_t> totalDiskSpace(const std::string& path) {
    struct statvfs st{};
    if (statvfs(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.f_blocks) * st.f_frsize;
}

std::optional<std::uint64_t> physicalMemory() {
    struct sysinfo si{};
    if (sysinfo(&si) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(si.totalram) * si.mem_unit;
}

std::optional<NetworkState> networkState() {
    GNetworkMonitor* monitor = g_network_monitor_get_default();
    if (!monitor) return std::nullopt;
    NetworkState s;
    s.available = g_network_monitor_get_network_available(monitor);
    s.metered = g_network_monitor_get_network_metered(monitor);
    s.fullConnectivity = g_network_monitor_get_connectivity(monitor) == G_NETWORK_CONNECTIVITY_FULL;
    return s;
}

std::optional<std::string> countryName(const std::string& code) {
    if (code.empty() || code.size() > 8) return std::nullopt;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return std::nullopt;
    std::string upper = code;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    icu::Locale region("", upper.c_str());
    icu::UnicodeString name;
    region.getDisplayCountry(icu::Locale::getEnglish(), name);
    std::string out;
    name.toUTF8String(out);
    // ICU echoes codes it does not know.
    if (out.empty() || out == upper) return std::nullopt;
    return out;
}

void setScreenFacts(std::optional<ScreenFacts> facts) {
    std::lock_guard lock(gFactsMutex);
    gScreen = facts;
}

std::optional<ScreenFacts> screenFacts() {
    std::lock_guard lock(gFactsMutex);
    return gScreen;
}

void setUserInterfaceIdiom(std::optional<int> idiom) {
    std::lock_guard lock(gFactsMutex);
    gIdiom = idiom;
}

std::optional<int> userInterfaceIdiom() {
    std::lock_guard lock(gFactsMutex);
    return gIdiom;
}

pf::Dictionary applicationInfo() {
    std::lock_guard lock(gFactsMutex);
    if (gAppInfo) return *gAppInfo;
    // The main bundle's information, over the defaults for keys it lacks.
    pf::Dictionary info{{"CFBundleName", pf::Value("Lunvex")},
                        {"CFBundleDisplayName", pf::Value("Lunvex")},
                        {"CFBundleShortVersionString", pf::Value("0.1")},
                        {"CFBundleVersion", pf::Value("1")},
                        {"CFBundleInfoDictionaryVersion", pf::Value("6.0")}};
    for (const auto& [key, value] : pf::Bundle::main().infoDictionary()) info.set(key, value);
    return info;
}

void setApplicationInfo(pf::Dictionary info) {
    std::lock_guard lock(gFactsMutex);
    gAppInfo = std::move(info);
}

}  // namespace pf::system
