// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "foundation/dispatch/DispatchGroup.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/dispatch/DispatchSemaphore.h"
#include "foundation/dispatch/DispatchTimerSource.h"
#include "foundation/dispatch/RunLoop.h"

using namespace pf;
using lunvex::test::waitFor;

TEST(DispatchQueue, MainThreadCountsAsMainQueue) {
    EXPECT_TRUE(DispatchQueue::isMainThread());
    EXPECT_EQ(DispatchQueue::current(), DispatchQueue::main().get());
    DispatchQueue* seen = DispatchQueue::main().get();
    DispatchQueue::global(QoS::Utility)->sync([&] { seen = DispatchQueue::current(); });
    EXPECT_EQ(seen, DispatchQueue::global(QoS::Utility).get());
}

TEST(DispatchQueue, MainQueueRunsOnLoopInOrder) {
    std::vector<int> order;
    for (int i = 0; i < 100; ++i) DispatchQueue::main()->async([&order, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(waitFor([&] { return order.size() == 100; }));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST(DispatchQueue, SerialQueueKeepsEachProducersOrderOneAtATime) {
    auto q = DispatchQueue::create("serial.test");
    std::atomic<int> inside{0};
    std::atomic<bool> overlap{false};
    std::mutex m;
    std::vector<std::pair<int, int>> seen;
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < 500; ++i) {
                q->async([&, p, i] {
                    if (inside.fetch_add(1) != 0) overlap = true;
                    {
                        std::lock_guard lk(m);
                        seen.emplace_back(p, i);
                    }
                    inside.fetch_sub(1);
                });
            }
        });
    }
    for (auto& t : producers) t.join();
    q->sync([] {});
    EXPECT_FALSE(overlap);
    ASSERT_EQ(seen.size(), 1500u);
    int last[3] = {-1, -1, -1};
    for (auto [p, i] : seen) {
        EXPECT_EQ(i, last[p] + 1);
        last[p] = i;
    }
}

TEST(DispatchQueue, SameLabelDistinctQueuesAreDistinct) {
    auto a = DispatchQueue::create("same");
    auto b = DispatchQueue::create("same");
    DispatchQueue* ranOn = nullptr;
    a->sync([&] { b->sync([&] { ranOn = DispatchQueue::current(); }); });
    EXPECT_EQ(ranOn, b.get());
}

TEST(DispatchQueue, SyncOnOwnQueueRunsInline) {
    auto q = DispatchQueue::create("inline");
    bool ran = false;
    q->sync([&] { q->sync([&] { ran = true; }); });
    EXPECT_TRUE(ran);
}

TEST(DispatchQueue, BarrierRunsAlone) {
    auto q = DispatchQueue::createConcurrent("conc");
    std::atomic<int> active{0}, maxDuringBarrier{0};
    std::atomic<int> done{0};
    for (int i = 0; i < 20; ++i) {
        q->async([&] {
            active++;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            active--;
            done++;
        });
    }
    q->barrierAsync([&] {
        maxDuringBarrier = active.load();
        EXPECT_EQ(done.load(), 20);
    });
    q->barrierSync([] {});
    EXPECT_EQ(maxDuringBarrier.load(), 0);
}

TEST(DispatchQueue, SuspendHoldsBlocksUntilResume) {
    auto q = DispatchQueue::create("susp");
    q->suspend();
    std::atomic<bool> ran{false};
    q->async([&] { ran = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(ran);
    q->resume();
    q->sync([] {});
    EXPECT_TRUE(ran);
}

TEST(DispatchQueue, AfterWaitsAtLeastTheDelay) {
    auto start = std::chrono::steady_clock::now();
    bool ran = false;
    DispatchQueue::main()->after(0.1, [&] { ran = true; });
    ASSERT_TRUE(waitFor([&] { return ran; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(95));
}

TEST(DispatchQueue, BlockedWorkersDoNotStarveThePool) {
    // More mutually waiting blocks than processors: the pool must grow.
    const int n = 40;
    DispatchSemaphore sem(0);
    std::atomic<int> passed{0};
    auto q = DispatchQueue::global(QoS::Default);
    for (int i = 0; i < n; ++i) {
        q->async([&] {
            sem.wait();
            passed++;
        });
    }
    q->async([&] {
        for (int i = 0; i < n; ++i) sem.signal();
    });
    ASSERT_TRUE(waitFor([&] { return passed == n; }, 10));
}

TEST(DispatchGroup, NotifiesOnMainWhenEmpty) {
    auto g = DispatchGroup::create();
    std::atomic<int> count{0};
    for (int i = 0; i < 10; ++i) g->async(DispatchQueue::global(QoS::Utility), [&] { count++; });
    bool notified = false;
    g->notify(DispatchQueue::main(), [&] {
        EXPECT_TRUE(DispatchQueue::isMainThread());
        EXPECT_EQ(count.load(), 10);
        notified = true;
    });
    ASSERT_TRUE(waitFor([&] { return notified; }));
    EXPECT_TRUE(g->wait(0));
    g->leave();  // unmatched: ignored
    EXPECT_EQ(g->count(), 0);
}

TEST(DispatchSemaphore, TimesOut) {
    DispatchSemaphore s(0);
    EXPECT_FALSE(s.wait(0.01));
    s.signal();
    EXPECT_TRUE(s.wait(0.01));
}

TEST(DispatchTimerSource, RepeatsAndMergesWhileSuspended) {
    auto t = DispatchTimerSource::create(DispatchQueue::main());
    int fired = 0;
    t->setEventHandler([&] { ++fired; });
    t->setTimer(0.02, 0.02);
    t->resume();
    ASSERT_TRUE(waitFor([&] { return fired >= 3; }));
    t->suspend();
    int atSuspend = fired;
    RunLoop::runFor(0.1);
    EXPECT_LE(fired, atSuspend + 1);  // at most one already queued
    int beforeResume = fired;
    t->resume();
    ASSERT_TRUE(waitFor([&] { return fired > beforeResume; }));
    EXPECT_EQ(fired, beforeResume + 1);
    EXPECT_GE(t->lastFiringCount(), 2u);  // the firings during the pause came as one
    bool cancelled = false;
    t->setCancelHandler([&] { cancelled = true; });
    t->cancel();
    ASSERT_TRUE(waitFor([&] { return cancelled; }));
    int atCancel = fired;
    RunLoop::runFor(0.08);
    EXPECT_EQ(fired, atCancel);
}

TEST(DispatchQueue, ThrowingSyncBlockReleasesTheCallerWithTheException) {
    auto serial = DispatchQueue::create("test.throw.serial");
    auto concurrent = DispatchQueue::createConcurrent("test.throw.concurrent");
    struct Case {
        const char* name;
        std::function<void(Block)> call;
    };
    const std::vector<Case> cases{
        {"serial sync", [&](Block b) { serial->sync(std::move(b)); }},
        {"concurrent sync", [&](Block b) { concurrent->sync(std::move(b)); }},
        {"global sync", [](Block b) { DispatchQueue::global(QoS::Utility)->sync(std::move(b)); }},
        {"barrier sync", [&](Block b) { concurrent->barrierSync(std::move(b)); }},
        {"serial barrier sync", [&](Block b) { serial->barrierSync(std::move(b)); }},
        {"sync nested in its own queue", [&](Block b) { serial->sync([&] { serial->sync(std::move(b)); }); }},
    };
    for (const auto& c : cases) {
        auto outcome = lunvex::test::callOutcomeWithin([&] { c.call([] { throw std::runtime_error("boom"); }); });
        EXPECT_EQ(outcome, "boom") << c.name;
        // The queue still works afterwards.
        int ran = 0;
        EXPECT_EQ(lunvex::test::callOutcomeWithin([&] { c.call([&] { ran = 1; }); }), "returned") << c.name;
        EXPECT_EQ(ran, 1) << c.name;
    }
}
