// ctest-labels: unit
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "YWKit/QXUtils/StringIndexExtensions.h"
#include "YWKit/QXUtils/QXSystem.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/system/SystemInfo.h"

namespace {

using yw::QXSystem;

TEST(QXSystem, VersionParsing) {
    EXPECT_EQ(QXSystem::osMajorVer("14.2.1"), "14");
    EXPECT_EQ(QXSystem::osMinorVer("14.2.1"), "2");
    EXPECT_FLOAT_EQ(QXSystem::versionNumber("14.2.1"), 14.2f);
    EXPECT_TRUE(QXSystem::IOSVersion110Late(QXSystem::versionNumber("14.2.1")));
    EXPECT_EQ(QXSystem::osMinorVer("15"), "");
    EXPECT_EQ(QXSystem::osMinorVer("15."), "");
    EXPECT_EQ(QXSystem::osMinorVer("15.3"), "3");
    EXPECT_EQ(QXSystem::osMajorVer("15"), "15");
    EXPECT_EQ(QXSystem::osMajorVer(".5"), "");
    EXPECT_FALSE(QXSystem::osMajorVer(""));
    EXPECT_FLOAT_EQ(QXSystem::versionNumber("6.1.0-18-amd64"), 6.1f);
    EXPECT_FLOAT_EQ(QXSystem::versionNumber("junk"), 0.0f);

    EXPECT_FALSE(QXSystem::IOSVersion41Late(4.0f));
    EXPECT_TRUE(QXSystem::IOSVersion41Late(4.1f));
    EXPECT_TRUE(QXSystem::IOSVersion51Late(5.08f));
    EXPECT_FALSE(QXSystem::IOSVersion60Late(5.8f));
    EXPECT_TRUE(QXSystem::IOSVersion60Late(5.9f));

    // This machine: the kernel release, parsed the same way.
    const std::string os = QXSystem::osVersion();
    ASSERT_FALSE(os.empty());
    EXPECT_GT(QXSystem::systemNumberVersion(), 1.0f);
    EXPECT_EQ(QXSystem::CurrentIOSVersion(), QXSystem::systemNumberVersion());
    EXPECT_EQ(QXSystem::osMajorVer(), QXSystem::osMajorVer(os));
}

TEST(QXSystem, StringIndexes) {
    EXPECT_EQ(yw::s_firstIndexOfChar("14.2.1", u'.'), 2);
    EXPECT_EQ(yw::s_firstIndexOfChar("14.2.1", u'.', 2), 4);
    EXPECT_EQ(yw::s_firstIndexOfChar("14.2.1", u'.', 3), -1);
    EXPECT_EQ(yw::s_firstIndexOfChar("", u'.', 1), -1);
    EXPECT_EQ(yw::s_lastIndexOfChar("14.2.1", u'.'), 4);
    EXPECT_EQ(yw::s_lastIndexOfChar("142", u'.'), -1);
    // Positions count UTF-16 units: "𝄞" is two.
    EXPECT_EQ(yw::s_firstIndexOfChar("𝄞é.", u'.'), 3);
}

TEST(QXSystem, ApplicationInfo) {
    pf::system::setApplicationInfo(pf::Dictionary{{"CFBundleName", pf::Value("Reader")},
                                                  {"CFBundleShortVersionString", pf::Value("3.12")},
                                                  {"CFBundleVersion", pf::Value("77")}});
    EXPECT_EQ(QXSystem::appNameAndVersion(), "Reader3.12(77)");
    EXPECT_EQ(QXSystem::appExecuteName(), "Reader.app");
    EXPECT_EQ(QXSystem::currentAppMajorVersion(), "3");
    EXPECT_FALSE(QXSystem::currentAppInfoDictionaryVersion());
    pf::system::setApplicationInfo(pf::Dictionary{{"CFBundleDisplayName", pf::Value("Shown")},
                                                  {"CFBundleName", pf::Value("Reader")}});
    EXPECT_EQ(QXSystem::appNameAndVersion(), "Shown()");
    EXPECT_FALSE(QXSystem::currentAppMajorVersion());
}

struct SizeCase {
    std::uint64_t bytes;
    const char* diskText;
};

TEST(QXSystem, DisplayFormats) {
    const SizeCase disk[] = {{0, "0 bytes"},       {1, "1 byte"},          {2, "2 bytes"},
                             {1024, "1024 bytes"}, {1025, "1 KB"},         {1572864, "2 MB"},
                             {3ull << 30, "3.0 GB"}, {1073741824, "1024 MB"}};
    for (const auto& c : disk) EXPECT_EQ(QXSystem::StringFromDiskSize(c.bytes), c.diskText) << c.bytes;

    EXPECT_EQ(QXSystem::bytesToAvaiUnit(1023), "1023B");
    EXPECT_EQ(QXSystem::bytesToAvaiUnit(1536), "1.5KB");
    EXPECT_EQ(QXSystem::bytesToAvaiUnit(3 * 1048576 / 2), "1.50MB");
    EXPECT_EQ(QXSystem::bytesToAvaiUnit(1ull << 30), "1.000GB");

    EXPECT_EQ(QXSystem::StringFromFrequency(999), "999 Hz");
    EXPECT_EQ(QXSystem::StringFromFrequency(2400000000ull), "2 GHz");
    EXPECT_EQ(QXSystem::StringFromFrequency(1500), "2 KHz");
    EXPECT_EQ(QXSystem::StringFromFrequency(5000000), "5 MHz");
    EXPECT_EQ(QXSystem::StringFromFrequency(7000000000000ull), "7 THz");
    EXPECT_EQ(QXSystem::StringFromFrequency(8000000000000000ull), "8 PHz");
    EXPECT_EQ(QXSystem::StringFromFrequency(1000000000000000000ull), "1000000000000000000 Hz");

    EXPECT_EQ(QXSystem::DateFromTime_t(1234).secondsSince1970, 1234.0);
    EXPECT_FALSE(QXSystem::StringFromTime_t(0).empty());
}

TEST(QXSystem, AddressChecksAndLookup) {
    EXPECT_TRUE(QXSystem::isValidatIP("192.168.1.1"));
    EXPECT_TRUE(QXSystem::isValidatIP("0.0.0.0"));
    EXPECT_FALSE(QXSystem::isValidatIP("256.1.1.1"));
    EXPECT_FALSE(QXSystem::isValidatIP("fe80::1"));
    EXPECT_FALSE(QXSystem::isValidatIP("1.2.3"));
    EXPECT_FALSE(QXSystem::isValidatIP(""));

    EXPECT_EQ(QXSystem::getIPAddress(true, pf::Dictionary{}), "0.0.0.0");
    const pf::Dictionary both{{"en0/ipv6", pf::Value("fe80::1234:5678")}, {"en0/ipv4", pf::Value("10.1.2.3")}};
    EXPECT_EQ(QXSystem::getIPAddress(true, both), "10.1.2.3");
    EXPECT_EQ(QXSystem::getIPAddress(false, both), "10.1.2.3");  // the IPv6 text is never accepted
    // Nothing accepted: the value of the last key, or 0.0.0.0 when it is missing.
    const pf::Dictionary v6only{{"pdp_ip0/ipv4", pf::Value("fe80::9999:1")}};
    EXPECT_EQ(QXSystem::getIPAddress(true, v6only), "0.0.0.0");
    EXPECT_EQ(QXSystem::getIPAddress(false, v6only), "fe80::9999:1");

    // This machine's lists are consistent with each other.
    auto all = QXSystem::getIPAddresses();
    if (all)
        for (const auto& [key, value] : *all) {
            EXPECT_TRUE(key.ends_with("/ipv4") || key.ends_with("/ipv6")) << key;
            EXPECT_GE(value.asString().size(), 6u);
        }
    const std::string chosen = QXSystem::getIPAddress(true);
    EXPECT_FALSE(chosen.empty());
}

TEST(QXSystem, MachineFactsAreSane) {
    auto boot = QXSystem::getBootTime();
    ASSERT_TRUE(boot);
    const double now = static_cast<double>(std::time(nullptr));
    EXPECT_LT(boot->secondsSince1970, now);
    EXPECT_GT(boot->secondsSince1970, 946684800.0);  // after 2000

    auto host = QXSystem::getHostname();
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->ends_with(".local"));
    EXPECT_GT(host->size(), 6u);

    yw::QXVMStatistics vm{};
    ASSERT_TRUE(QXSystem::memoryInfo(vm));
    EXPECT_GT(vm[0] + vm[1] + vm[2], 0u);
    auto text = QXSystem::logMemoryInfo();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rfind("free: ", 0), 0u);
    EXPECT_NE(text->find("\nhits: "), std::string::npos);

    yw::QXVMStatistics cpu{};
    ASSERT_TRUE(QXSystem::cpuInfo(cpu));
    EXPECT_GT(cpu[0] + cpu[1] + cpu[2] + cpu[3], 0u);

    auto disk = QXSystem::DreeDiskSpace();
    ASSERT_TRUE(disk);
    EXPECT_GT(*disk, 0u);
    EXPECT_TRUE(QXSystem::DreeDiskSpaceString());

    const float battery = QXSystem::getBatteryLevel();
    EXPECT_TRUE(battery == -1.0f || (battery >= 0.0f && battery <= 1.0f));

    // Counters never go backwards between two readings.
    auto first = QXSystem::getInterface_lo_Bytes();
    auto second = QXSystem::getInterface_lo_Bytes();
    EXPECT_GE(second.inBytes, first.inBytes);
    EXPECT_GE(second.outBytes, first.outBytes);
    EXPECT_GE(QXSystem::getWifiFlowIOBytes().inBytes, 0);

    EXPECT_EQ(QXSystem::countryFullName("FR"), "France");
    EXPECT_EQ(QXSystem::countryFullName("jp"), "Japan");
    EXPECT_FALSE(QXSystem::countryFullName("QQZ"));
    EXPECT_FALSE(QXSystem::countryFullName(""));
}

TEST(QXSystem, DeviceKindFollowsTheDeclaredIdiomAndScreen) {
    pf::system::setUserInterfaceIdiom(std::nullopt);
    EXPECT_FALSE(QXSystem::isiPad());
    EXPECT_TRUE(QXSystem::isiPhone());
    pf::system::setUserInterfaceIdiom(1);
    EXPECT_TRUE(QXSystem::isiPad());
    EXPECT_FALSE(QXSystem::isiPhone());
    pf::system::setUserInterfaceIdiom(std::nullopt);

    pf::system::setScreenFacts(std::nullopt);
    EXPECT_FALSE(QXSystem::isScreenDoubleScale());
    EXPECT_FALSE(QXSystem::isRetainDevice());
    pf::system::setScreenFacts(pf::system::ScreenFacts{2.0, 750, 1334});
    EXPECT_TRUE(QXSystem::isScreenDoubleScale());
    EXPECT_TRUE(QXSystem::isRetain6Device());
    EXPECT_FALSE(QXSystem::isRetain5Device());
    pf::system::setScreenFacts(std::nullopt);
    EXPECT_TRUE(QXSystem::isSupportsMultitask());
}

TEST(QXSystem, CellularAndReachability) {
    EXPECT_EQ(QXSystem::CellularData(), nullptr);
    EXPECT_TRUE(QXSystem::CellularAuthorized());
    EXPECT_EQ(QXSystem::CellularNetState(), -1);
    EXPECT_FALSE(QXSystem::Private_StartValidateNetworkAuthorization([](int) {}));
    int calls = 0, state = 0;
    QXSystem::StartValidateNetworkAuthorization([&](int s) { ++calls; state = s; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(state, -1);
    QXSystem::StartValidateNetworkAuthorization(nullptr);
    EXPECT_FALSE(QXSystem::fetchMobileInfo());
    EXPECT_FALSE(QXSystem::fetchSSIDInfo());

    std::atomic<int> reach{-2};
    std::atomic<bool> onMain{true};
    QXSystem::CheckNetworkConnect([&](int r) {
        onMain = pf::DispatchQueue::isMainThread();
        reach = r;
    });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return reach.load() != -2; }, 10));
    EXPECT_TRUE(reach == -1 || reach == 0 || reach == 1);
    EXPECT_FALSE(onMain.load());

    const int code = QXSystem::appNetworkingStates();
    EXPECT_TRUE(code == 0 || code == 5);
    EXPECT_EQ(QXSystem::NetworkingStatesFromStatebar(), code == 0 ? "notReachable" : "wifi");
    const std::pair<int, const char*> names[] = {{0, "notReachable"}, {1, "2G"}, {2, "3G"}, {3, "4G"},
                                                 {4, "LTE"},          {5, "wifi"}, {42, "wifi"}};
    for (const auto& [c, name] : names) EXPECT_EQ(QXSystem::NetworkingStatesFromStatebar(c), name);
}

TEST(QXSystem, SkipBackupAttribute) {
    yw::QXSystem system;
    auto dir = std::filesystem::temp_directory_path() / ("qxsystem_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(system.addSkipBackupAttributeToItemAtPath((dir / "missing").string()));
    { std::ofstream((dir / "item").string()) << "x"; }
    // Whether the file system keeps user attributes varies; it must answer without harm.
    (void)system.addSkipBackupAttributeToItemAtPath((dir / "item").string());
    EXPECT_TRUE(std::filesystem::exists(dir / "item"));
    std::filesystem::remove_all(dir);
}

}  // namespace
