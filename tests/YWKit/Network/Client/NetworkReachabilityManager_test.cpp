// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "YWKit/Network/Client/NetworkReachabilityManager.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/dispatch/RunLoop.h"

using namespace yw;
using S = NetworkReachabilityStatus;

TEST(NetworkReachability, GIOReadingMapsToStatus) {
    EXPECT_EQ(NetworkReachabilityManager::statusFor(false, false), S::NotReachable);
    EXPECT_EQ(NetworkReachabilityManager::statusFor(false, true), S::NotReachable);
    EXPECT_EQ(NetworkReachabilityManager::statusFor(true, true), S::ReachableViaWWAN);
    EXPECT_EQ(NetworkReachabilityManager::statusFor(true, false), S::ReachableViaWiFi);
}

TEST(NetworkReachability, BlockHearsEveryChangeOnTheMainThread) {
    auto source = std::make_shared<ManualReachabilitySource>(S::ReachableViaWiFi);
    auto manager = NetworkReachabilityManager::managerWithSource(source);
    EXPECT_EQ(manager->networkReachabilityStatus(), S::Unknown);
    EXPECT_FALSE(manager->isReachable());

    std::vector<S> seen;
    bool offMain = false;
    manager->setReachabilityStatusChangeBlock([&](S s) {
        if (!pf::DispatchQueue::isMainThread()) offMain = true;
        seen.push_back(s);
    });
    manager->startMonitoring();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen[0], S::ReachableViaWiFi);
    EXPECT_TRUE(manager->isReachableViaWiFi());

    source->setStatus(S::ReachableViaWWAN);
    source->setStatus(S::ReachableViaWWAN);  // no change: no call
    source->setStatus(S::NotReachable);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return seen.size() == 3; }));
    pf::RunLoop::runFor(0.05);
    EXPECT_EQ(seen, (std::vector<S>{S::ReachableViaWiFi, S::ReachableViaWWAN, S::NotReachable}));
    EXPECT_FALSE(manager->isReachable());
    EXPECT_FALSE(offMain);

    manager->stopMonitoring();
    source->setStatus(S::ReachableViaWiFi);
    pf::RunLoop::runFor(0.05);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(manager->networkReachabilityStatus(), S::Unknown);
}

TEST(NetworkReachability, SharedMonitorReadsGIO) {
    auto manager = NetworkReachabilityManager::sharedManager();
    manager->startMonitoring();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return manager->networkReachabilityStatus() != S::Unknown; }));
    EXPECT_EQ(NetworkReachabilityManager::sharedManager(), manager);
}
