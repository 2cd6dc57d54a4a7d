#pragma once
// Facts about this machine and process, read fresh on every call from the
// kernel (/proc, /sys, sysinfo, statvfs, getifaddrs, uname) and from GIO's
// network monitor. Facts Linux does not have answer nullopt/empty.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value/Dictionary.h"
#include "foundation/value/Value.h"

namespace pf::system {

// uname: the kernel release ("6.1.0-18-amd64"), machine ("x86_64").
std::string osVersion();
std::string osName();
std::string machine();
// The hardware model name (DMI product name), empty when unknown.
std::string modelName();
// gethostname, at most 255 bytes; nullopt when it cannot be read.
std::optional<std::string> hostName();
// Boot time in whole seconds since 1970 (the kernel's btime).
std::optional<std::int64_t> bootTime();
// The battery level 0...1 of the first battery; -1 when there is none.
float batteryLevel();
long pageSize();

// One address of one interface.
struct InterfaceAddress {
    std::string name;
    bool ipv6 = false;
    bool up = false;
    bool loopback = false;
    std::string address;
};
std::vector<InterfaceAddress> interfaceAddresses();

// Link-level counters of one interface (the kernel's 64-bit counters).
struct InterfaceCounters {
    std::string name;
    bool up = false;
    bool running = false;
    std::uint64_t receivedBytes = 0;
    std::uint64_t sentBytes = 0;
};
std::vector<InterfaceCounters> interfaceCounters();
// Whether an interface is a wireless one (/sys/class/net/<name>/wireless).
bool isWirelessInterface(const std::string& name);

// Virtual-memory statistics in the order the kit's record keeps them:
// free, active, inactive, wired (pages); zero-fill, reactivations, page-ins,
// page-outs, faults, copy-on-write faults, lookups, hits, purgeable, purges,
// speculative. Counters Linux does not keep are 0.
using VmStatistics = std::array<std::uint32_t, 15>;
std::optional<VmStatistics> vmStatistics();
// CPU load ticks summed over all processors: user, system, idle, nice.
std::optional<std::array<std::uint32_t, 4>> cpuTicks();

// Bytes available to this user on the file system holding the path.
std::optional<std::uint64_t> freeDiskSpace(const std::string& path);
std::optional<std::uint64_t> totalDiskSpace(const std::string& path);
std::optional<std::uint64_t> physicalMemory();

// GIO's network monitor. nullopt when no monitor could be made.
struct NetworkState {
    bool available = false;
    bool metered = false;
    bool fullConnectivity = false;
};
std::optional<NetworkState> networkState();

// The English display name of a region code ("FR" → "France"); nullopt when unknown.
std::optional<std::string> countryName(const std::string& code);

// Facts only the application knows (its window's idiom and screen). Until the
// application sets them they are unknown.
struct ScreenFacts {
    double scale = 1.0;
    int pixelWidth = 0;
    int pixelHeight = 0;
};
void setScreenFacts(std::optional<ScreenFacts> facts);
std::optional<ScreenFacts> screenFacts();
// 0 phone, 1 pad, as the application declares it; nullopt when not declared.
void setUserInterfaceIdiom(std::optional<int> idiom);
std::optional<int> userInterfaceIdiom();

// The application's information keys ("CFBundleName", "CFBundleShortVersionString",
// "CFBundleVersion", ...). Defaults describe this build; the application may replace them.
pf::Dictionary applicationInfo();
void setApplicationInfo(pf::Dictionary info);

}  // namespace pf::system
