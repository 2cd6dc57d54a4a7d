#include "YWKit/QXUtils/QXSystem.h"

#include <spdlog/spdlog.h>
#include <sys/xattr.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <regex>
#include <vector>

#include "YWKit/QXUtils/StringIndexExtensions.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/Utf16.h"

namespace yw {
namespace {

std::optional<std::string> systemInfoString(const char* key) {
    const pf::Dictionary info = pf::system::applicationInfo();
    const pf::Value& v = info.get(key);
    if (!v.isString()) return std::nullopt;
    return v.asString();
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Up to the first "."; the whole text without one.
std::optional<std::string> upToFirstDot(const std::optional<std::string>& version) {
    if (!version) return std::nullopt;
    std::int64_t dot = s_firstIndexOfChar(*version, u'.');
    if (dot < 0) return *version;
    return pf::text::substring(*version, 0, dot);
}

std::atomic<float> gCachedVersion{0.0f};

bool screenIs(int width, int height) {
    auto facts = pf::system::screenFacts();
    return facts && facts->pixelWidth == width && facts->pixelHeight == height;
}

// The Linux interface that plays the part of a role name of the lookup list.
std::string interfaceForRole(const std::string& role, const std::vector<pf::system::InterfaceAddress>& list) {
    auto first = [&](auto pred) -> std::string {
        for (const auto& a : list)
            if (a.up && !a.loopback && pred(a.name)) return a.name;
        return {};
    };
    std::string found;
    if (role == "utun0")
        found = first([](const std::string& n) { return startsWith(n, "tun") || startsWith(n, "utun") || startsWith(n, "wg"); });
    else if (role == "en0") {
        found = first([](const std::string& n) { return pf::system::isWirelessInterface(n); });
        if (found.empty()) found = first([](const std::string& n) { return startsWith(n, "en") || startsWith(n, "eth"); });
    } else if (role == "pdp_ip0")
        found = first([](const std::string& n) { return startsWith(n, "wwan") || startsWith(n, "pdp_ip"); });
    return found.empty() ? role : found;
}

CGIOSize sumCounters(const std::function<bool(const std::string&)>& select, bool log) {
    CGIOSize sum;
    for (const auto& c : pf::system::interfaceCounters()) {
        if (!(c.up || c.running) || !select(c.name)) continue;
        sum.inBytes += static_cast<std::int64_t>(c.receivedBytes);
        sum.outBytes += static_cast<std::int64_t>(c.sentBytes);
        if (log)
            spdlog::info("ifa->ifa_name is {}, iBytes is {}, oBytes is {}", c.name, sum.inBytes, sum.outBytes);
    }
    return sum;
}

std::string format(const char* fmt, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

}  // namespace

std::string QXSystem::appNameAndVersion() {
    std::string name = systemInfoString("CFBundleDisplayName").value_or(systemInfoString("CFBundleName").value_or(""));
    return name + currentAppVersion().value_or("") + "(" + currentAppBuildVersion().value_or("") + ")";
}

std::string QXSystem::appExecuteName() { return systemInfoString("CFBundleName").value_or("") + ".app"; }
std::optional<std::string> QXSystem::currentAppVersion() { return systemInfoString("CFBundleShortVersionString"); }
std::optional<std::string> QXSystem::currentAppBuildVersion() { return systemInfoString("CFBundleVersion"); }
std::optional<std::string> QXSystem::currentAppInfoDictionaryVersion() { return systemInfoString("CFBundleInfoDictionaryVersion"); }
std::optional<std::string> QXSystem::currentAppMajorVersion() { return upToFirstDot(currentAppVersion()); }

std::string QXSystem::osVersion() { return pf::system::osVersion(); }
std::optional<std::string> QXSystem::osMajorVer() { return osMajorVer(osVersion()); }

std::optional<std::string> QXSystem::osMajorVer(const std::string& version) {
    if (version.empty()) return std::nullopt;
    return upToFirstDot(version);
}

std::string QXSystem::osMinorVer() { return osMinorVer(osVersion()); }

std::string QXSystem::osMinorVer(const std::string& version) {
    std::int64_t first = s_firstIndexOfChar(version, u'.');
    if (first < 0 || first + 1 >= pf::text::length(version)) return {};
    std::int64_t second = s_firstIndexOfChar(version, u'.', 2);
    if (second < 0) return pf::text::substringFrom(version, first + 1);
    return pf::text::substring(version, first + 1, second - first - 1);
}

float QXSystem::versionNumber(const std::string& version) {
    // A floating-point scan of the leading number, in the C locale.
    const char* s = version.c_str();
    while (*s == ' ' || *s == '\t' || *s == '\n') ++s;
    std::string number;
    if (*s == '+' || *s == '-') number += *s++;
    bool dot = false;
    for (; *s; ++s) {
        if (*s >= '0' && *s <= '9') number += *s;
        else if (*s == '.' && !dot) { dot = true; number += *s; }
        else break;
    }
    if (number.empty() || number == "." || number == "+" || number == "-") return 0.0f;
    return std::strtof(number.c_str(), nullptr);
}

float QXSystem::systemNumberVersion() {
    float cached = gCachedVersion.load();
    if (cached > 1.0f) return cached;
    float v = versionNumber(osVersion());
    gCachedVersion.store(v);
    return v;
}

float QXSystem::CurrentIOSVersion() { return systemNumberVersion(); }
bool QXSystem::isSupportsMultitask() { return true; }

bool QXSystem::isiPad() { return pf::system::userInterfaceIdiom() == 1; }

bool QXSystem::isiPhone() {
    auto idiom = pf::system::userInterfaceIdiom();
    return !idiom || *idiom == 0;
}

bool QXSystem::isSimulator() { return lower(pf::system::modelName()).find("simulator") != std::string::npos; }
bool QXSystem::isiPodTouch() { return lower(pf::system::modelName()).find("ipod") != std::string::npos; }

bool QXSystem::isScreenDoubleScale() {
    auto facts = pf::system::screenFacts();
    return facts && facts->scale > 1.2;
}

bool QXSystem::isRetainDevice() { return screenIs(640, 960); }
bool QXSystem::isRetain5Device() { return screenIs(640, 1136); }
bool QXSystem::isRetain6Device() { return screenIs(750, 1334); }
bool QXSystem::isRetain6PlusDevice() { return screenIs(1242, 2208); }
bool QXSystem::isRetainXPlusDevice() { return screenIs(1125, 2436); }
float QXSystem::getBatteryLevel() { return pf::system::batteryLevel(); }

std::optional<pf::Date> QXSystem::getBootTime() {
    auto t = pf::system::bootTime();
    if (!t) return std::nullopt;
    return pf::Date{static_cast<double>(*t)};
}

std::optional<std::string> QXSystem::getHostname() {
    auto name = pf::system::hostName();
    if (!name) return std::nullopt;
    return *name + ".local";
}

std::optional<std::string> QXSystem::countryFullName(const std::string& code) { return pf::system::countryName(code); }

std::optional<pf::Dictionary> QXSystem::getIPAddresses() {
    pf::Dictionary out;
    for (const auto& a : pf::system::interfaceAddresses()) {
        if (!a.up || a.address.size() < 6) continue;
        out.set(a.name + "/" + (a.ipv6 ? "ipv6" : "ipv4"), pf::Value(a.address));
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<pf::Dictionary> QXSystem::allIPAddress() {
    pf::Dictionary out;
    for (const auto& a : pf::system::interfaceAddresses()) {
        if (a.ipv6 || a.address.size() <= 5) continue;
        spdlog::info("name: {}, address: {}", a.name, a.address);
        out.set(a.name, pf::Value(a.address));
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::string QXSystem::getIPAddress(bool preferIPv4) {
    auto addresses = getIPAddresses().value_or(pf::Dictionary{});
    std::string text;
    for (const auto& [key, value] : addresses) text += key + " = " + value.description() + "; ";
    spdlog::info("addresses: {{{}}}", text);
    // Role names of the lookup list become this machine's interfaces.
    const auto list = pf::system::interfaceAddresses();
    pf::Dictionary byRole;
    for (const char* role : {"utun0", "en0", "pdp_ip0"}) {
        std::string name = interfaceForRole(role, list);
        for (const char* family : {"/ipv4", "/ipv6"})
            if (const pf::Value* v = addresses.find(name + family)) byRole.set(std::string(role) + family, *v);
    }
    return getIPAddress(preferIPv4, byRole);
}

std::string QXSystem::getIPAddress(bool preferIPv4, const pf::Dictionary& addresses) {
    static const char* const kIPv4First[] = {"utun0/ipv4", "utun0/ipv6", "en0/ipv4", "en0/ipv6", "pdp_ip0/ipv4", "pdp_ip0/ipv6"};
    static const char* const kIPv6First[] = {"utun0/ipv6", "utun0/ipv4", "en0/ipv6", "en0/ipv4", "pdp_ip0/ipv6", "pdp_ip0/ipv4"};
    const char* const* keys = preferIPv4 ? kIPv4First : kIPv6First;
    const pf::Value* last = nullptr;
    for (int i = 0; i < 6; ++i) {
        last = addresses.find(keys[i]);
        if (last && last->isString() && isValidatIP(last->asString())) break;
    }
    if (!last || !last->isString()) return "0.0.0.0";
    return last->asString();
}

bool QXSystem::isValidatIP(const std::string& text) {
    if (text.empty()) return false;
    static const std::regex kIPv4(
        "^([01]?\\d\\d?|2[0-4]\\d|25[0-5])\\.([01]?\\d\\d?|2[0-4]\\d|25[0-5])\\.([01]?\\d\\d?|2[0-4]\\d|25[0-5])\\.([01]?\\d\\d?|2[0-4]\\d|25[0-5])$");
    return std::regex_search(text, kIPv4);
}

std::string QXSystem::localWiFiIPAddress() {
    for (const auto& a : pf::system::interfaceAddresses()) {
        if (a.ipv6) continue;
        // Ethernet names begin with "en" here too; wireless ones with "wl".
        bool local = startsWith(a.name, "en") || startsWith(a.name, "eth") || startsWith(a.name, "wl");
        if (!local || startsWith(a.address, "127.")) continue;
        spdlog::info("name: {}, address: {}", a.name, a.address);
        return a.address;
    }
    return {};
}

std::string QXSystem::getIPAddress() {
    for (const auto& a : pf::system::interfaceAddresses())
        if (!a.ipv6 && (startsWith(a.name, "pdp_ip0") || startsWith(a.name, "wwan"))) return a.address;
    return {};
}

CGIOSize QXSystem::getWifiFlowIOBytes() {
    return sumCounters([](const std::string& n) { return n == "en0" || pf::system::isWirelessInterface(n); }, false);
}

CGIOSize QXSystem::getGprs3GFlowIOBytes() {
    return sumCounters([](const std::string& n) { return n == "pdp_ip0" || startsWith(n, "wwan"); }, false);
}

CGIOSize QXSystem::getInterface_lo_Bytes() {
    return sumCounters([](const std::string& n) { return !startsWith(n, "lo"); }, true);
}

// Captive-network details of the current Wi-Fi are not offered to applications here.
std::optional<pf::Dictionary> QXSystem::fetchSSIDInfo() { return std::nullopt; }

bool QXSystem::memoryInfo(QXVMStatistics& stats) {
    auto s = pf::system::vmStatistics();
    if (!s) return false;
    stats = *s;
    return true;
}

bool QXSystem::cpuInfo(QXVMStatistics& stats) {
    auto ticks = pf::system::cpuTicks();
    if (!ticks) return false;
    for (int i = 0; i < 4; ++i) stats[static_cast<std::size_t>(i)] = (*ticks)[static_cast<std::size_t>(i)];
    return true;
}

std::optional<std::string> QXSystem::logMemoryInfo() {
    QXVMStatistics s{};
    if (!memoryInfo(s)) return std::nullopt;
    const std::uint64_t page = static_cast<std::uint64_t>(pf::system::pageSize());
    auto bytes = [&](std::size_t i) { return std::to_string(std::uint64_t{s[i]} * page); };
    auto plain = [&](std::size_t i) { return std::to_string(s[i]); };
    return "free: " + bytes(0) + "\nactive: " + bytes(1) + "\ninactive: " + bytes(2) + "\nwire: " + bytes(3) +
           "\nzero fill: " + bytes(4) + "\nreactivations: " + bytes(5) + "\npageins: " + bytes(6) +
           "\npageouts: " + bytes(7) + "\nfaults: " + plain(8) + "\ncow_faults: " + plain(9) +
           "\nlookups: " + plain(10) + "\nhits: " + plain(11);
}

std::optional<std::uint64_t> QXSystem::DreeDiskSpace() {
    const char* home = std::getenv("HOME");
    std::string path = home && *home ? home : "/";
    errno = 0;
    auto free = pf::system::freeDiskSpace(path);
    if (!free) {
        spdlog::warn("Error Obtaining File System Info: Domain = {}, Code = {}", "NSPOSIXErrorDomain", errno);
        return std::nullopt;
    }
    return free;
}

std::optional<std::string> QXSystem::DreeDiskSpaceString() {
    auto free = DreeDiskSpace();
    if (!free) return std::nullopt;
    return StringFromDiskSize(*free);
}

std::string QXSystem::StringFromDiskSize(std::uint64_t bytes) {
    const double b = static_cast<double>(bytes);
    if (bytes == 1) return "1 byte";
    if (bytes <= 1024) return format("%.0f bytes", b);
    if (bytes <= 1048576) return format("%.0f KB", b / 1024.0);
    if (bytes <= 1073741824) return format("%.0f MB", b / 1048576.0);
    return format("%.1f GB", b / 1073741824.0);
}

std::string QXSystem::bytesToAvaiUnit(std::uint64_t bytes) {
    const double b = static_cast<double>(bytes);
    if (bytes < 1024) return std::to_string(bytes) + "B";
    if (bytes < 1048576) return format("%.1fKB", b / 1024.0);
    if (bytes < 1073741824) return format("%.2fMB", b / 1048576.0);
    return format("%.3fGB", b / 1073741824.0);
}

std::string QXSystem::StringFromFrequency(std::uint64_t hertz) {
    const double h = static_cast<double>(hertz);
    if (hertz < 1000) return format("%.0f Hz", h);
    if (hertz <= 999999ull) return format("%.0f KHz", h / 1e3);
    if (hertz <= 999999999ull) return format("%.0f MHz", h / 1e6);
    if (hertz <= 999999999999ull) return format("%.0f GHz", h / 1e9);
    if (hertz <= 999999999999999ull) return format("%.0f THz", h / 1e12);
    if (hertz <= 999999999999999999ull) return format("%.0f PHz", h / 1e15);
    return format("%.0f Hz", h);
}

pf::Date QXSystem::DateFromTime_t(std::int64_t seconds) { return pf::Date{static_cast<double>(seconds)}; }

std::string QXSystem::StringFromTime_t(std::int64_t seconds) {
    static std::mutex m;
    static std::unique_ptr<icu::DateFormat> formatter;
    std::lock_guard lock(m);
    if (!formatter)
        formatter.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, icu::DateFormat::kShort, icu::Locale::getDefault()));
    if (!formatter) return {};
    icu::UnicodeString text;
    formatter->format(static_cast<UDate>(seconds) * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool QXSystem::addSkipBackupAttributeToItemAtPath(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return false;
    // The freedesktop attribute that backup tools honour.
    static const char kValue[] = "false";
    if (setxattr(path.c_str(), "user.xdg.robots.backup", kValue, sizeof kValue - 1, 0) == 0) return true;
    spdlog::warn("Error excluding {} from backup {}", std::filesystem::path(path).filename().string(), std::strerror(errno));
    return false;
}

// No cellular-data facility on this platform.
pf::ObjectPtr QXSystem::CellularData() { return nullptr; }
bool QXSystem::CellularAuthorized() { return true; }
int QXSystem::CellularNetState() { return -1; }
bool QXSystem::Private_StartValidateNetworkAuthorization(const std::function<void(int)>&) { return false; }

void QXSystem::StartValidateNetworkAuthorization(const std::function<void(int)>& block) {
    if (!Private_StartValidateNetworkAuthorization([](int) {}) && block) block(-1);
}

std::optional<std::string> QXSystem::fetchMobileInfo() { return std::nullopt; }

void QXSystem::CheckNetworkConnect(const std::function<void(int)>& block) {
    if (!block) return;
    pf::DispatchQueue::global(pf::QoS::Background)->async([block] {
        auto state = pf::system::networkState();
        if (!state)
            block(-1);
        else
            block(state->available ? 0 : 1);
    });
}

int QXSystem::appNetworkingStates() {
    auto state = pf::system::networkState();
    return state && state->available ? 5 : 0;
}

std::string QXSystem::NetworkingStatesFromStatebar() { return NetworkingStatesFromStatebar(appNetworkingStates()); }

std::string QXSystem::NetworkingStatesFromStatebar(int code) {
    switch (code) {
        case 0: return "notReachable";
        case 1: return "2G";
        case 2: return "3G";
        case 3: return "4G";
        case 4: return "LTE";
        default: return "wifi";
    }
}

}  // namespace yw
