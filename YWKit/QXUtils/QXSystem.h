#pragma once
// QXSystem: the application, the operating system, the machine, its network
// interfaces, memory and disks, and display formats for sizes, frequencies
// and times. Read fresh on each call, except the cached OS version number.
// Facilities Linux does not have (cellular data, captive-network Wi-Fi
// details, a status bar) answer as a missing facility: nil, NO or -1.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/object/Object.h"
#include "foundation/value/Date.h"
#include "foundation/value/Dictionary.h"

namespace yw {

// Interface byte counters: received, then sent.
struct CGIOSize {
    std::int64_t inBytes = 0;
    std::int64_t outBytes = 0;
};

// free, active, inactive, wire, zero fill, reactivations, pageins, pageouts,
// faults, cow_faults, lookups, hits, purgeable, purges, speculative.
using QXVMStatistics = std::array<std::uint32_t, 15>;

class QXSystem {
public:
    // Application and operating system.
    static std::string appNameAndVersion();
    static std::string appExecuteName();
    static std::optional<std::string> currentAppVersion();
    static std::optional<std::string> currentAppBuildVersion();
    static std::optional<std::string> currentAppInfoDictionaryVersion();
    static std::optional<std::string> currentAppMajorVersion();
    // The kernel release ("6.1.0-18-amd64").
    static std::string osVersion();
    static std::optional<std::string> osMajorVer();
    static std::optional<std::string> osMajorVer(const std::string& version);
    static std::string osMinorVer();
    static std::string osMinorVer(const std::string& version);
    // The leading number of the version text; cached once above 1.0.
    static float systemNumberVersion();
    static float CurrentIOSVersion();
    static float versionNumber(const std::string& version);
    static bool isSupportsMultitask();

    // Version tests of CurrentIOSVersion (the overloads test a given number).
    static bool IOSVersion32Late() { return IOSVersion32Late(CurrentIOSVersion()); }
    static bool IOSVersion40Late() { return IOSVersion40Late(CurrentIOSVersion()); }
    static bool isIOS4Late() { return IOSVersion40Late(); }
    static bool IOSVersion41Late() { return IOSVersion41Late(CurrentIOSVersion()); }
    static bool IOSVersion42Late() { return IOSVersion42Late(CurrentIOSVersion()); }
    static bool IOSVersion43Late() { return IOSVersion43Late(CurrentIOSVersion()); }
    static bool IOSVersion50Late() { return IOSVersion50Late(CurrentIOSVersion()); }
    static bool IOSVersion51Late() { return IOSVersion51Late(CurrentIOSVersion()); }
    static bool IOSVersion52Late() { return IOSVersion52Late(CurrentIOSVersion()); }
    static bool IOSVersion60Late() { return IOSVersion60Late(CurrentIOSVersion()); }
    static bool IOSVersion70Late() { return IOSVersion70Late(CurrentIOSVersion()); }
    static bool IOSVersion80Late() { return IOSVersion80Late(CurrentIOSVersion()); }
    static bool IOSVersion90Late() { return IOSVersion90Late(CurrentIOSVersion()); }
    static bool IOSVersion100Late() { return IOSVersion100Late(CurrentIOSVersion()); }
    static bool IOSVersion110Late() { return IOSVersion110Late(CurrentIOSVersion()); }
    static bool IOSVersion32Late(float v) { return v > 3.19f; }
    static bool IOSVersion40Late(float v) { return v > 3.9f; }
    static bool IOSVersion41Late(float v) { return v > 4.09f; }
    static bool IOSVersion42Late(float v) { return v > 4.19f; }
    static bool IOSVersion43Late(float v) { return v > 4.29f; }
    static bool IOSVersion50Late(float v) { return v > 4.9f; }
    static bool IOSVersion51Late(float v) { return v >= 5.08f; }
    static bool IOSVersion52Late(float v) { return v >= 5.18f; }
    static bool IOSVersion60Late(float v) { return double{v} >= 5.9; }
    static bool IOSVersion70Late(float v) { return double{v} >= 6.9; }
    static bool IOSVersion80Late(float v) { return double{v} >= 7.9; }
    static bool IOSVersion90Late(float v) { return double{v} >= 8.9; }
    static bool IOSVersion100Late(float v) { return double{v} >= 9.9; }
    static bool IOSVersion110Late(float v) { return double{v} >= 10.9; }

    // Device. The idiom and screen are what the application declared
    // (pf::system::setUserInterfaceIdiom / setScreenFacts).
    static bool isiPad();
    static bool isiPhone();
    static bool isSimulator();
    static bool isiPodTouch();
    static bool isScreenDoubleScale();
    static bool isRetainDevice();
    static bool isRetain5Device();
    static bool isRetain6Device();
    static bool isRetain6PlusDevice();
    static bool isRetainXPlusDevice();
    static float getBatteryLevel();
    static std::optional<pf::Date> getBootTime();
    static std::optional<std::string> getHostname();
    static std::optional<std::string> countryFullName(const std::string& code);

    // Network interfaces.
    static std::optional<pf::Dictionary> getIPAddresses();
    static std::optional<pf::Dictionary> allIPAddress();
    static std::string getIPAddress(bool preferIPv4);
    // The lookup of getIPAddress: over a given address dictionary.
    static std::string getIPAddress(bool preferIPv4, const pf::Dictionary& addresses);
    static bool isValidatIP(const std::string& text);
    static std::string localWiFiIPAddress();
    static std::string getIPAddress();
    static CGIOSize getWifiFlowIOBytes();
    static CGIOSize getGprs3GFlowIOBytes();
    static CGIOSize getInterface_lo_Bytes();
    static std::optional<pf::Dictionary> fetchSSIDInfo();

    // Memory, disk and formatting.
    static bool memoryInfo(QXVMStatistics& stats);
    static bool cpuInfo(QXVMStatistics& stats);
    static std::optional<std::string> logMemoryInfo();
    static std::optional<std::uint64_t> DreeDiskSpace();
    static std::optional<std::string> DreeDiskSpaceString();
    static std::string StringFromDiskSize(std::uint64_t bytes);
    static std::string bytesToAvaiUnit(std::uint64_t bytes);
    static std::string StringFromFrequency(std::uint64_t hertz);
    static pf::Date DateFromTime_t(std::int64_t seconds);
    static std::string StringFromTime_t(std::int64_t seconds);
    bool addSkipBackupAttributeToItemAtPath(const std::string& path);

    // Cellular data and reachability (-1 codes: unknown or not available).
    static pf::ObjectPtr CellularData();
    static bool CellularAuthorized();
    static int CellularNetState();
    static bool Private_StartValidateNetworkAuthorization(const std::function<void(int)>& block);
    static void StartValidateNetworkAuthorization(const std::function<void(int)>& block);
    static std::optional<std::string> fetchMobileInfo();
    // On a global background queue: -1 unknown, 1 not reachable, 0 reachable.
    static void CheckNetworkConnect(const std::function<void(int)>& block);
    // 0 none, 5 a network (Linux has no cellular generations to report).
    static int appNetworkingStates();
    static std::string NetworkingStatesFromStatebar();
    static std::string NetworkingStatesFromStatebar(int code);
};

}  // namespace yw
