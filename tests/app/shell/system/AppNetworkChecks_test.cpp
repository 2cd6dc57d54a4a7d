// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "YWKit/Network/QXAFNetworkCenter.h"
#include "app/shell/system/AppNetworkChecks.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/notification/NotificationCenter.h"

namespace {
namespace app_network_checks_test_detail {

using lunvex::shell::AppNetworkChecks;
using yw::NetworkReachabilityStatus;

struct Heard {
    std::string name;
    pf::Dictionary info;
};

struct NetworkChecks : ::testing::Test {
    std::shared_ptr<yw::ManualReachabilitySource> source =
        std::make_shared<yw::ManualReachabilitySource>(NetworkReachabilityStatus::ReachableViaWiFi);
    std::vector<Heard> heard;
    std::vector<pf::NotificationCenter::Token> tokens;
    void SetUp() override {
        auto d = pf::UserDefaults::standard();
        for (const char* k : {"af_netstatus", "cell_netstatus", "af_net_checked"}) d->removeObjectForKey(k);
        yw::QXAFNetworkCenter::setReachabilityManager(yw::NetworkReachabilityManager::managerWithSource(source));
        for (const char* n : {lunvex::shell::kNetStateChangedNotification, lunvex::shell::kNetCheckFinishedNotification,
                              lunvex::shell::kNetDevCheckFinishedNotification,
                              lunvex::shell::kReachabilityStatusDidChangeNotification})
            tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(
                n, nullptr, nullptr, [this](const pf::Notification& note) { heard.push_back({note.name, note.userInfo}); }));
    }
    void TearDown() override {
        for (auto t : tokens) pf::NotificationCenter::defaultCenter().removeObserver(t);
    }
    std::vector<Heard> named(const std::string& name) const {
        std::vector<Heard> out;
        for (auto& h : heard)
            if (h.name == name) out.push_back(h);
        return out;
    }
    static bool flag(const Heard& h, const char* key) {
        auto* v = h.info.find(key);
        return v && v->boolValue();
    }
    static std::int64_t number(const Heard& h, const char* key) {
        auto* v = h.info.find(key);
        return v ? v->integerValue() : -99;
    }
};

TEST_F(NetworkChecks, FirstResultsCarryTheirMarksAndStatesFollowTheLink) {
    auto checks = AppNetworkChecks::create();
    checks->startAtLaunch();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !named(lunvex::shell::kNetCheckFinishedNotification).empty(); }));
    auto d = pf::UserDefaults::standard();
    EXPECT_EQ(d->integerForKey("af_netstatus"), 2);
    EXPECT_EQ(d->integerForKey("cell_netstatus"), 1);
    EXPECT_TRUE(d->boolForKey("af_net_checked"));
    auto first = named(lunvex::shell::kNetCheckFinishedNotification).at(0);
    EXPECT_TRUE(flag(first, "app_f"));
    EXPECT_TRUE(flag(first, "launch_f"));
    EXPECT_TRUE(flag(first, "active_f"));
    auto dev = named(lunvex::shell::kNetDevCheckFinishedNotification).at(0);
    EXPECT_EQ(number(dev, "state"), 1);
    EXPECT_EQ(checks->appNetStatus(), 1) << "Wi-Fi";
    auto status = named(lunvex::shell::kReachabilityStatusDidChangeNotification).at(0);
    EXPECT_EQ(number(status, "status"), 2);

    // A metered link is cellular: state 2; later results keep app_f (first run).
    heard.clear();
    source->setStatus(NetworkReachabilityStatus::ReachableViaWWAN);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !named(lunvex::shell::kNetStateChangedNotification).empty(); }));
    EXPECT_EQ(number(named(lunvex::shell::kNetStateChangedNotification).at(0), "state"), 2);
    auto later = named(lunvex::shell::kNetCheckFinishedNotification).at(0);
    EXPECT_TRUE(flag(later, "app_f"));
    EXPECT_FALSE(flag(later, "launch_f"));
    EXPECT_FALSE(flag(later, "active_f"));

    // After the background step the next result is the first of the activation.
    checks->resetActiveFlags();
    heard.clear();
    source->setStatus(NetworkReachabilityStatus::NotReachable);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !named(lunvex::shell::kNetCheckFinishedNotification).empty(); }));
    auto back = named(lunvex::shell::kNetCheckFinishedNotification).at(0);
    EXPECT_TRUE(flag(back, "active_f"));
    EXPECT_FALSE(flag(back, "launch_f"));
    // Cellular allowed: the state applies at once.
    EXPECT_EQ(checks->appNetStatus(), 0);
    EXPECT_EQ(named(lunvex::shell::kNetStateChangedNotification).size(), 1u);

    // A relaunch: the keys are stored, so app_f is NO.
    heard.clear();
    auto relaunched = AppNetworkChecks::create();
    relaunched->startAtLaunch();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !named(lunvex::shell::kNetCheckFinishedNotification).empty(); }));
    EXPECT_FALSE(flag(named(lunvex::shell::kNetCheckFinishedNotification).at(0), "app_f"));
    EXPECT_FALSE(flag(named(lunvex::shell::kNetDevCheckFinishedNotification).at(0), "app_f"));
}

TEST_F(NetworkChecks, RestrictedCellularWithoutWiFiWaitsASecondAndRepeatsNoState) {
    source->setStatus(NetworkReachabilityStatus::ReachableViaWWAN);
    auto checks = AppNetworkChecks::create([](std::function<void(int)> result) { result(0); });
    checks->startAtLaunch();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return !named(lunvex::shell::kNetCheckFinishedNotification).empty(); }));
    EXPECT_EQ(checks->appNetStatus(), 0) << "applied only a second later";
    ASSERT_TRUE(lunvex::test::waitFor([&] { return checks->appNetStatus() == 2; }, 3));
    lunvex::test::waitFor([] { return false; }, 1.2);
    // Two derivations (cellular and reachability) of one state: one broadcast.
    EXPECT_EQ(named(lunvex::shell::kNetStateChangedNotification).size(), 1u);
}

}  // namespace app_network_checks_test_detail
}  // namespace
