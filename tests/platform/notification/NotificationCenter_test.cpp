// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestSupport.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"

using namespace pf;

TEST(NotificationCenter, InlineDeliveryFiltersByNameAndObject) {
    NotificationCenter center;
    auto sender = std::make_shared<Object>();
    auto other = std::make_shared<Object>();
    std::vector<std::string> log;
    center.addObserver("A", nullptr, nullptr, [&](const Notification& n) { log.push_back("anyA:" + n.name); });
    center.addObserver("A", sender, nullptr, [&](const Notification& n) {
        log.push_back("senderA:" + n.userInfo.get("k").description());
    });
    center.addObserver("", nullptr, nullptr, [&](const Notification& n) { log.push_back("all:" + n.name); });
    center.post("A", sender, {{"k", Value(1)}});
    center.post("A", other);
    center.post("B");
    EXPECT_EQ(log, (std::vector<std::string>{"anyA:A", "senderA:1", "all:A", "anyA:A", "all:A", "all:B"}));
}

TEST(NotificationCenter, RemovalByTokenAndDuringAPost) {
    NotificationCenter center;
    int first = 0, second = 0, added = 0;
    NotificationCenter::Token t2 = 0;
    auto t1 = center.addObserver("N", nullptr, nullptr, [&](const Notification&) {
        ++first;
        center.removeObserver(t2);  // the later observer is not called any more
        center.addObserver("N", nullptr, nullptr, [&](const Notification&) { ++added; });
    });
    t2 = center.addObserver("N", nullptr, nullptr, [&](const Notification&) { ++second; });
    center.post("N");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(added, 0);  // added during the post: hears only later posts
    center.removeObserver(t1);
    center.post("N");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(added, 1);
    center.removeObserver(12345);  // unknown tokens are ignored
}

TEST(NotificationCenter, ObserverRemovingItselfDuringItsOwnCall) {
    NotificationCenter center;
    int calls = 0;
    NotificationCenter::Token t = 0;
    t = center.addObserver("N", nullptr, nullptr, [&](const Notification&) {
        ++calls;
        center.removeObserver(t);
    });
    center.post("N");
    center.post("N");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.observerCount(), 0u);
}

TEST(NotificationCenter, QueueDeliveryIsAsynchronousOnTheQueue) {
    NotificationCenter center;
    auto queue = DispatchQueue::create("test.notifications");
    std::atomic<int> calls{0};
    std::atomic<bool> onQueue{false};
    center.addObserver("N", nullptr, queue, [&](const Notification& n) {
        onQueue = queue->isCurrent() && n.userInfo.get("x") == Value(3);
        ++calls;
    });
    queue->suspend();
    center.post("N", nullptr, {{"x", Value(3)}});
    EXPECT_EQ(calls.load(), 0);  // not inline
    queue->resume();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return calls.load() == 1; }));
    EXPECT_TRUE(onQueue.load());
}

TEST(NotificationCenter, MainQueueDeliveryAndRemovalBeforeDelivery) {
    NotificationCenter center;
    std::atomic<int> calls{0};
    std::atomic<bool> onMain{false};
    auto token = center.addObserver("N", nullptr, DispatchQueue::main(), [&](const Notification&) {
        onMain = DispatchQueue::isMainThread();
        ++calls;
    });
    std::thread([&] { center.post("N"); }).join();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return calls.load() == 1; }));
    EXPECT_TRUE(onMain.load());
    // Removed after posting but before the main loop ran: not delivered.
    center.post("N");
    center.removeObserver(token);
    lunvex::test::waitFor([] { return false; }, 0.2);
    EXPECT_EQ(calls.load(), 1);
}

TEST(NotificationCenter, SenderFilterDoesNotMatchAGoneObject) {
    NotificationCenter center;
    int calls = 0;
    auto sender = std::make_shared<Object>();
    center.addObserver("N", sender, nullptr, [&](const Notification&) { ++calls; });
    sender.reset();
    center.post("N", nullptr);
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, ConcurrentPostsAndRegistrations) {
    NotificationCenter& center = NotificationCenter::defaultCenter();
    std::atomic<int> calls{0};
    auto keep = center.addObserver("C", nullptr, nullptr, [&](const Notification&) { ++calls; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                auto tok = center.addObserver("C", nullptr, nullptr, [](const Notification&) {});
                center.post("C");
                center.removeObserver(tok);
            }
        });
    for (auto& th : threads) th.join();
    center.removeObserver(keep);
    EXPECT_EQ(calls.load(), 2000);
}
