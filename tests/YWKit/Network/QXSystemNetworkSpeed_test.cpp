// ctest-labels: unit
#include "YWKit/Network/QXSystemNetworkSpeed.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "foundation/notification/NotificationCenter.h"

using yw::QXSystemNetworkSpeed;
using Sample = QXSystemNetworkSpeed::InterfaceSample;

namespace {

constexpr unsigned kUp = 0x1;
constexpr unsigned kRunning = 0x40;

std::vector<Sample> samples(std::uint32_t wifiIn, std::uint32_t wifiOut, std::uint32_t loopIn = 0) {
    return {{"en0", kUp | kRunning, true, wifiIn, wifiOut}, {"lo", kUp | kRunning, true, loopIn, loopIn}};
}

}  // namespace

TEST(QXSystemNetworkSpeed, SpeedArithmeticTable) {
    struct Step {
        std::vector<Sample> samples;
        double at;
        std::optional<std::string> down, up;
    };
    std::vector<Step> steps = {
        {samples(1000, 500), 100.0, std::nullopt, std::nullopt},      // first: totals only
        {samples(4072, 500), 101.0, "3.0KB/s", "0B/s"},                // +3,072 in one second
        {samples(4072, 500, 999999), 102.0, "0B/s", "0B/s"},           // loopback never counts
        {samples(4072 + 2 * 1048576, 2548), 104.0, "1.00MB/s", "1.0KB/s"},
        {samples(10, 10), 105.0, "1.00MB/s", "1.0KB/s"},               // counter reset: skipped
        {samples(1034, 10), 106.0, "1.0KB/s", "0B/s"},
    };
    auto meter = QXSystemNetworkSpeed::init();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        meter->checkNetworkSpeed(steps[i].samples, steps[i].at);
        EXPECT_EQ(meter->downloadNetworkSpeed(), steps[i].down) << "step " << i;
        EXPECT_EQ(meter->uploadNetworkSpeed(), steps[i].up) << "step " << i;
        EXPECT_EQ(meter->lastAllTime(), steps[i].at);
        EXPECT_EQ(meter->lastWifiTime(), steps[i].at);
    }
    EXPECT_EQ(meter->last3GTime(), 0);
}

TEST(QXSystemNetworkSpeed, DownInterfacesAndMissingCountersDoNotCount) {
    auto meter = QXSystemNetworkSpeed::init();
    std::vector<Sample> first = {{"eth0", kUp, true, 100, 100}};
    meter->checkNetworkSpeed(first, 10.0);
    std::vector<Sample> second = {{"eth0", kUp, true, 100, 100},
                                  {"eth1", 0, true, 50000, 50000},           // down
                                  {"pdp_ip0", kRunning, false, 50000, 50000}};  // no statistics
    meter->checkNetworkSpeed(second, 11.0);
    EXPECT_EQ(meter->downloadNetworkSpeed(), "0B/s");
    EXPECT_EQ(meter->last3GTime(), 0);
    // Without any counted interface the time does not advance.
    meter->checkNetworkSpeed({{"eth0", 0, true, 900, 900}}, 12.0);
    EXPECT_EQ(meter->lastAllTime(), 11.0);
}

TEST(QXSystemNetworkSpeed, ChangedTextsArePostedOnceOnTheMainQueue) {
    lunvex::test::waitFor([] { return false; }, 0.2);  // posts queued by earlier tests
    std::vector<std::string> downloads;
    auto& center = pf::NotificationCenter::defaultCenter();
    auto token = center.addObserver(yw::kQXDownloadNetworkSpeedNotification, nullptr, nullptr,
                                    [&](const pf::Notification& n) {
                                        EXPECT_TRUE(pf::DispatchQueue::isMainThread());
                                        downloads.push_back(n.userInfo.get("speed").asString());
                                    });
    auto meter = QXSystemNetworkSpeed::init();
    meter->checkNetworkSpeed(samples(1000, 10), 1.0);
    meter->checkNetworkSpeed(samples(2024, 10), 2.0);
    meter->checkNetworkSpeed(samples(3048, 10), 3.0);  // same text again
    lunvex::test::waitFor([&] { return !downloads.empty(); }, 5.0);
    lunvex::test::waitFor([] { return false; }, 0.2);
    EXPECT_EQ(downloads, (std::vector<std::string>{"1.0KB/s"}));
    center.removeObserver(token);
}

TEST(QXSystemNetworkSpeed, StartStopAndRealInterfaces) {
    auto meter = QXSystemNetworkSpeed::init();
    meter->start();
    meter->start();
    EXPECT_TRUE(meter->isRunning());
    meter->stop();
    EXPECT_FALSE(meter->isRunning());
    auto list = QXSystemNetworkSpeed::readInterfaces();
    ASSERT_TRUE(list);
    meter->checkNetworkSpeed();  // must not fault on the machine's own list
}
