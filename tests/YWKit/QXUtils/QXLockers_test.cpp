// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "YWKit/QXUtils/QXASynQueueLocker.h"
#include "YWKit/QXUtils/QXAsynQueueConcurrentLocker.h"
#include "YWKit/QXUtils/QXLocker.h"
#include "YWKit/QXUtils/QXSAFECount.h"
#include "YWKit/QXUtils/QXSafeBool.h"
#include "YWKit/QXUtils/QXSafeInteger.h"
#include "YWKit/QXUtils/QXSynQueueConcurrentLocker.h"
#include "YWKit/QXUtils/QXSynQueueLocker.h"
#include "foundation/dispatch/DispatchSemaphore.h"
#include "foundation/value/UUID.h"

using namespace yw;
using lunvex::test::waitFor;
using namespace std::chrono_literals;

namespace {
const std::regex kUuid("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
}

TEST(UUID, CanonicalUpperCaseAndUnique) {
    std::string a = pf::uuidString(), b = pf::uuidString();
    EXPECT_TRUE(std::regex_match(a, kUuid)) << a;
    EXPECT_NE(a, b);
}

TEST(QXLocker, GuardsCountersAcrossThreads) {
    QXLocker locker;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) locker.lock([&] { ++counter; });
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 8000);
    locker.lock(pf::Block());  // null block: nothing, and the locker stays usable
    locker.lock();
    ++counter;
    locker.unlock();
    EXPECT_EQ(counter, 8001);
}

TEST(QXSafeInteger, ReportsOnlyChangesWithTheNewValue) {
    QXSafeInteger value;
    EXPECT_EQ(value.value(), 0);
    std::vector<std::int64_t> reports;
    QXSafeInteger* reportedObject = nullptr;
    value.setValueChangedBlock([&](QXSafeInteger& o, std::int64_t v) {
        reportedObject = &o;
        reports.push_back(v);
    });
    value.setValue(0);
    EXPECT_TRUE(reports.empty());
    value.setValue(7);
    value.setValue(7);
    value.setValue(-3);
    EXPECT_EQ(reports, (std::vector<std::int64_t>{7, -3}));
    EXPECT_EQ(reportedObject, &value);
    EXPECT_EQ(value.value(), -3);

    value.setLkvalue(100);  // no guard, no report
    EXPECT_EQ(value.value(), 100);
    EXPECT_EQ(reports.size(), 2u);
}

TEST(QXSafeInteger, UndefinedIsAnOrdinaryValue) {
    auto value = QXSafeInteger::initWithUndefine();
    EXPECT_EQ(value->value(), -9999999);
    int reports = 0;
    value->setValueChangedBlock([&](QXSafeInteger&, std::int64_t) { ++reports; });
    value->setValue(-9999999);
    EXPECT_EQ(reports, 0);
    value->setValue(1);
    EXPECT_EQ(reports, 1);
}

TEST(QXSafeInteger, ConcurrentWritersEachChangeIsReportedOnce) {
    QXSafeInteger value;
    std::atomic<int> reports{0};
    value.setValueChangedBlock([&](QXSafeInteger& o, std::int64_t) {
        ++reports;
        // The guard is released before the report: reading inside it must not wait.
        (void)o.value();
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) value.setValue(t * 1000 + i + 1);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(reports.load(), 2000) << "every write stored a different value";
}

TEST(QXSafeBool, ReportsOnlyChanges) {
    QXSafeBool flag;
    EXPECT_FALSE(flag.value());
    std::vector<bool> reports;
    flag.setValueChangedBlock([&](QXSafeBool&, bool v) { reports.push_back(v); });
    flag.setValue(false);
    flag.setValue(true);
    flag.setValue(true);
    flag.setValue(false);
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
    flag.setLkvalue(true);
    EXPECT_TRUE(flag.value());
    EXPECT_EQ(reports.size(), 2u);
}

TEST(QueueLockers, LabelsFollowTheirFormats) {
    const std::string kUuidText = "[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}";
    struct Case {
        std::string named, unnamed;
        std::string prefix;
    } cases[] = {
        {QXSynQueueConcurrentLocker("n").Queue()->label(), QXSynQueueConcurrentLocker().Queue()->label(),
         "com.dravon.cr_queue_syn_locker_"},
        {QXAsynQueueConcurrentLocker("n").Queue()->label(), QXAsynQueueConcurrentLocker().Queue()->label(),
         "com.dravon.cr_queue_asyn_locker_"},
        {QXSynQueueLocker("n").Queue()->label(), QXSynQueueLocker().Queue()->label(),
         "com.dravon.sl_queue_syn_locker_"},
        {QXASynQueueLocker("n").Queue()->label(), QXASynQueueLocker().Queue()->label(),
         "com.dravon.sl_queue_asyn_locker_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.named, c.prefix + "n");
        EXPECT_TRUE(std::regex_match(c.unnamed, std::regex(c.prefix + kUuidText))) << c.unnamed;
    }
    EXPECT_EQ(QXSynQueueLocker("same").Queue()->label(), QXSynQueueLocker("same").Queue()->label());
    EXPECT_NE(QXSynQueueLocker().Queue()->label(), QXSynQueueLocker().Queue()->label());
    EXPECT_TRUE(QXSynQueueLocker().Queue()->isSerial());
    EXPECT_TRUE(QXASynQueueLocker().Queue()->isSerial());
    EXPECT_FALSE(QXSynQueueConcurrentLocker().Queue()->isSerial());
    EXPECT_FALSE(QXAsynQueueConcurrentLocker().Queue()->isSerial());
}

TEST(QueueLockers, SynSerialLockerHasRunTheBlockWhenItReturns) {
    QXSynQueueLocker locker;
    bool ran = false;
    pf::DispatchQueue* where = nullptr;
    locker.lock([&] {
        ran = true;
        where = pf::DispatchQueue::current();
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(where, locker.Queue().get());
    locker.lock(nullptr);  // still goes through the queue, runs nothing
}

TEST(QueueLockers, SynConcurrentLockerMayReturnFirst) {
    QXSynQueueConcurrentLocker locker;
    pf::DispatchSemaphore gate(0);
    std::atomic<bool> ran{false};
    locker.lock([&] {
        gate.wait();
        ran = true;
    });
    EXPECT_FALSE(ran) << "lock returned while the block still waits";
    gate.signal();
    EXPECT_TRUE(waitFor([&] { return ran.load(); }));
}

TEST(QueueLockers, ConcurrentLockerRunsBlocksAtTheSameTime) {
    QXAsynQueueConcurrentLocker locker;
    // Two blocks that each wait for the other can only finish side by side.
    pf::DispatchSemaphore a(0), b(0);
    std::atomic<int> done{0};
    locker.lock([&] {
        a.signal();
        if (b.wait(10)) ++done;
    });
    locker.lock([&] {
        b.signal();
        if (a.wait(10)) ++done;
    });
    EXPECT_TRUE(waitFor([&] { return done.load() == 2; }, 15));
}

TEST(QueueLockers, AsynSerialLockerRunsInOrderOneAtATime) {
    QXASynQueueLocker locker;
    std::vector<int> order;  // touched only on the locker's queue
    std::atomic<int> inside{0};
    std::atomic<bool> overlap{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 100; ++i)
        locker.lock([&, i] {
            if (inside.fetch_add(1) != 0) overlap = true;
            order.push_back(i);
            inside.fetch_sub(1);
        });
    std::atomic<bool> done{false};
    locker.lock([&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    EXPECT_FALSE(overlap);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST(QXSAFECount, OriginAddDelAndReset) {
    QXSAFECount count;
    EXPECT_TRUE(count.origin());
    count.add();
    EXPECT_FALSE(count.origin());
    count.del();
    EXPECT_TRUE(count.origin());
    count.del();
    EXPECT_EQ(count.value(), -1);
    std::int64_t seen = 0;
    count.inSyn([&](std::int64_t total) { seen = total; });
    EXPECT_EQ(seen, -1);
    count.reset();
    EXPECT_EQ(count.value(), 0);
    count.setTotal(5);
    EXPECT_EQ(count.total(), 5);
    EXPECT_TRUE(count.listLocker());
}

TEST(QXSAFECount, CountsFromManyThreads) {
    QXSAFECount count;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 1000; ++i) (t % 2 == 0) ? count.add() : (i % 2 == 0 ? count.add() : count.del());
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(count.value(), 2000);
}
