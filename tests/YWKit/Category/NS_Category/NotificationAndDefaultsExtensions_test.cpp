// ctest-labels: unit
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSNotificationCenter+QXPost.h"
#include "YWKit/Category/NS_Category/NSUserDefaults+QXSync.h"
#include "foundation/dispatch/DispatchQueue.h"

using namespace pf;

TEST(NotificationCenterExtensions, PostFromABackgroundThreadArrivesOnTheMainThread) {
    auto& center = NotificationCenter::defaultCenter();
    std::atomic<int> calls{0};
    std::atomic<bool> onMain{false}, noUserInfo{false};
    auto sender = std::make_shared<Object>();
    auto token = yw::defaultCenterAddObserverCommon(
        [&](const Notification& n) {
            onMain = DispatchQueue::isMainThread();
            noUserInfo = n.userInfo.empty() && n.object == sender;
            ++calls;
        },
        "ExtTest.Posted");
    std::thread([&] { yw::postNotificationOnMainThreadWithName(center, "ExtTest.Posted", sender); }).join();
    EXPECT_EQ(calls.load(), 0);  // handed over, not posted inline
    ASSERT_TRUE(lunvex::test::waitFor([&] { return calls.load() == 1; }));
    EXPECT_TRUE(onMain.load());
    EXPECT_TRUE(noUserInfo.load());
    center.removeObserver(token);
}

TEST(NotificationCenterExtensions, WaitingPostAndPostOnTheMainThread) {
    auto& center = NotificationCenter::defaultCenter();
    std::atomic<int> calls{0};
    auto sender = std::make_shared<Object>();
    auto token = yw::defaultCenterAddObserver([&](const Notification&) { ++calls; }, "ExtTest.Wait", sender);
    // On the main thread: posted at once.
    yw::postNotificationOnMainThreadWithName(center, "ExtTest.Wait", sender, {{"k", Value(1)}});
    EXPECT_EQ(calls.load(), 1);
    // Another sender is not heard.
    yw::postNotificationOnMainThread(center, Notification{"ExtTest.Wait", std::make_shared<Object>(), {}});
    EXPECT_EQ(calls.load(), 1);
    std::atomic<bool> returned{false};
    int seenWhenReturned = -1;
    std::thread worker([&] {
        yw::postNotificationOnMainThreadWithName(center, "ExtTest.Wait", sender, {}, /*wait=*/true);
        seenWhenReturned = calls.load();
        returned = true;
    });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(seenWhenReturned, 2);
    center.removeObserver(token);
}

TEST(UserDefaultsExtensions, SynSetObjectWritesAtOnce) {
    auto d = std::make_shared<UserDefaults>("test.ywkit.synset");
    ASSERT_TRUE(yw::syn_setObject(*d, Value(3), "launchCount"));
    // A fresh reader sees it without any further synchronize.
    EXPECT_EQ(UserDefaults("test.ywkit.synset").integerForKey("launchCount"), 3);
    EXPECT_FALSE(yw::syn_setObject(*d, Value(std::make_shared<Object>()), "bad"));
}
