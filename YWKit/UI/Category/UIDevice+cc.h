#pragma once
// Device and system information on Linux: versions (uname, os-release),
// network interfaces (getifaddrs), traffic (/proc/net/dev, loop-back never
// counted), processor and memory statistics (/proc/stat, /proc/meminfo),
// boot time, disk space (statvfs), the /proc process list, UUIDs and the
// idle timer (gtk_application_inhibit). Vibration and biometrics answer "not
// supported"; reboot gives -1. The public-address page comes only from a
// configured service, fetched off the calling thread. Any thread, except the
// idle timer (main thread).
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value/Date.h"
#include "foundation/value/Dictionary.h"

namespace yw {

// The user-defaults key naming the what-is-my-address service (a plain-text page).
inline constexpr const char* kPublicAddressServiceKey = "QXPublicAddressServiceURL";

std::string osVersion();
std::optional<std::string> osMajorVer();
std::string osMinorVer();
// The distribution's release (os-release VERSION_ID), empty when unknown.
std::string osReleaseVersion();
std::string deviceVersion();
bool isRetina();
bool isSupportsMultitask();
bool _v_iPad();
std::function<bool()> iPad();
std::function<bool()> biometricsSupported();

// Actions. vibrate answers false (no vibration on the desktop).
bool vibrate();
// Keeps the session from going idle (screen lock) while the application runs.
void disableAutoLock();
void enableAutoLock();
bool isAutoLockDisabled();
std::int32_t reboot();
std::string createUUID();

// Network.
std::optional<std::string> getIPAddressBy(const std::string& interfaceName);
// The first wireless interface's IPv4 address (Linux names no "en0").
std::optional<std::string> getWifiAddress();
// Cellular ("pdp_ip0"): none on the desktop.
std::optional<std::string> getWANAddress();
std::optional<std::string> hostname();
// Sent and received bytes of every interface that is up or running, loop-back excluded.
bool getTotalNetworkFlow(std::uint64_t* upFlow, std::uint64_t* downFlow);
std::optional<std::string> stringFromAddress(const sockaddr* address);
bool addressFromString(const std::optional<std::string>& text, sockaddr_in* address);
std::optional<std::string> formatIPV4Address(in_addr address);
std::optional<std::string> formatIPV6Address(in6_addr address);
// The configured service's page read as UTF-8 on a worker thread; the
// completion runs on the main queue with nothing when no service is set or
// the fetch failed.
void getPublicAddressPage(std::function<void(std::optional<std::string>)> completion);

// Statistics.
bool cpuInfo(std::array<std::uint32_t, 4>& ticks);
bool getMemoryInfo(std::array<std::uint32_t, 15>& statistics);
std::optional<pf::Date> bootTime();
std::optional<std::uint64_t> getTotalDiskSpace();
std::optional<std::uint64_t> getFreeDiskSpace();
// "ProcessID" and "ProcessName" per process, the table in reverse order.
std::optional<std::vector<pf::Dictionary>> runningProcesses();

}  // namespace yw
