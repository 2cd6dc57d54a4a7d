// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "YWKit/QXUtils/QXEList.h"
#include "YWKit/QXUtils/QXSAFEDoubleMap.h"
#include "YWKit/QXUtils/QXSAFEList.h"
#include "YWKit/QXUtils/QXSAFEListMap.h"
#include "YWKit/QXUtils/QXSAFEMap.h"
#include "foundation/dispatch/DispatchSemaphore.h"

using namespace yw;
using lunvex::test::waitFor;
using namespace std::chrono_literals;
using pf::Value;

TEST(QXSAFEList, CountOfANewListIsZeroAndBlocksGetTheArray) {
    QXSAFEList list;
    EXPECT_EQ(list.count(), 0u);
    list.inSyn([](pf::Array& a) { a.emplace_back(1); });
    list.inSyn(nullptr);  // takes the lock, calls nothing
    EXPECT_EQ(list.count(), 1u);
    EXPECT_EQ(list.array().front(), Value(1));
    list.setArray({Value(1), Value(2)});
    EXPECT_EQ(list.count(), 2u);
}

TEST(QXSAFEList, GuardsTheArrayAcrossThreads) {
    QXSAFEList list;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) list.inSyn([&](pf::Array& a) { a.emplace_back(t * 1000 + i); });
        });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) (void)list.count();
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(list.count(), 2000u);
}

TEST(QXEList, AsyncBlocksRunInOrderAndALaterSyncSeesThem) {
    QXEList list;
    EXPECT_TRUE(list.listLocker());
    EXPECT_EQ(list.listLocker(), list.listLocker()) << "made once";
    for (int i = 0; i < 50; ++i) list.inASyn([i](pf::Array& a) { a.emplace_back(i); });
    std::vector<std::int64_t> seen;
    list.inSyn([&](pf::Array& a) {
        for (const auto& v : a) seen.push_back(v.integerValue());
    });
    ASSERT_EQ(seen.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(seen[i], i);
    EXPECT_EQ(list.count(), 50u);
}

TEST(QXEList, AsyncFromInsideABlockRunsAfterIt) {
    QXEList list;
    list.inSyn([&](pf::Array& a) {
        list.inASyn([](pf::Array& b) { b.push_back(Value("second")); });
        a.emplace_back("first");
    });
    std::vector<std::string> seen;
    list.inSyn([&](pf::Array& a) {
        for (const auto& v : a) seen.push_back(v.asString());
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
}

TEST(QXEList, ABlockQueuedForAListThatIsGoneIsSkipped) {
    pf::DispatchSemaphore gate(0);
    std::atomic<bool> ran{false}, done{false};
    pf::DispatchQueuePtr queue;
    {
        QXEList list;
        queue = list.listLocker()->Queue();
        list.inASyn([&](pf::Array&) { gate.wait(); });
        list.inASyn([&](pf::Array&) { ran = true; });
    }
    gate.signal();
    queue->async([&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    EXPECT_FALSE(ran);
}

TEST(QXSAFEListMap, BlocksGetTheDictionaryFirst) {
    QXSAFEListMap lm;
    lm.inSyn([](pf::Dictionary& m, pf::Array& a) {
        m.set("k", Value(1));
        a.emplace_back(2);
    });
    std::atomic<bool> done{false};
    lm.inASyn([&](pf::Dictionary& m, pf::Array& a) {
        m.set("k2", Value(3));
        a.emplace_back(4);
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    std::size_t mapCount = 0, arrayCount = 0;
    lm.inSyn([&](pf::Dictionary& m, pf::Array& a) {
        mapCount = m.size();
        arrayCount = a.size();
    });
    EXPECT_EQ(mapCount, 2u);
    EXPECT_EQ(arrayCount, 2u);
    EXPECT_EQ(lm.map().get("k"), Value(1));
    EXPECT_EQ(lm.array().back(), Value(4));
    EXPECT_TRUE(lm.listLocker()->Queue()->label().rfind("com.dravon.sl_queue_syn_locker_", 0) == 0);
}

TEST(QXSAFEListMap, ManyThreadsSyncAndAsync) {
    QXSAFEListMap lm;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                auto add = [t, i](pf::Dictionary& m, pf::Array& a) {
                    m.set(std::to_string(t) + ":" + std::to_string(i), Value(i));
                    a.emplace_back(i);
                };
                if (i % 2) lm.inSyn(add); else lm.inASyn(add);
            }
        });
    for (auto& t : threads) t.join();
    std::size_t mapCount = 0, arrayCount = 0;
    lm.inSyn([&](pf::Dictionary& m, pf::Array& a) {
        mapCount = m.size();
        arrayCount = a.size();
    });
    EXPECT_EQ(mapCount, 800u);
    EXPECT_EQ(arrayCount, 800u);
}

TEST(QXSAFEMap, CountAndAccess) {
    QXSAFEMap map;
    EXPECT_EQ(map.count(), 0u);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 250; ++i)
                map.inSyn([&](pf::Dictionary& m) { m.set(std::to_string(t * 1000 + i), Value(i)); });
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(map.count(), 1000u);
    EXPECT_TRUE(map.maplocker());
}

TEST(QXSAFEDoubleMap, BothAccessesShareOneLock) {
    QXSAFEDoubleMap dm;
    pf::DispatchSemaphore entered(0), release(0);
    std::atomic<bool> secondRan{false};
    std::thread holder([&] {
        dm.inDSyn([&](pf::Dictionary& first, pf::Dictionary& second) {
            first.set("a", Value(1));
            second.set("b", Value(2));
            entered.signal();
            release.wait();
        });
    });
    entered.wait();
    std::thread waiter([&] {
        dm.inSyn([&](pf::Dictionary&) { secondRan = true; });
    });
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(secondRan) << "inSyn waits while inDSyn holds the lock";
    release.signal();
    holder.join();
    waiter.join();
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(dm.map().get("a"), Value(1));
    EXPECT_EQ(dm.secondemap().get("b"), Value(2));
    EXPECT_EQ(dm.count(), 1u);
}
