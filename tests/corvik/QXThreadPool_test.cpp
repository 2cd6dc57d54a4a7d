// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "corvik/QXDispatch.h"
#include "corvik/QXDispatchQueue.h"
#include "corvik/QXThreadPool.h"
#include "foundation/dispatch/DispatchSemaphore.h"

using namespace corvik;
using lunvex::test::waitFor;
using namespace std::chrono_literals;

namespace {
// Raises peak to at least value.
void notePeak(std::atomic<int>& peak, int value) {
    int p = peak.load();
    while (value > p && !peak.compare_exchange_weak(p, value)) {
    }
}
}  // namespace

TEST(QXThreadPool, NeverRunsMoreThanThreeWorkers) {
    auto& pool = QXThreadPool::shared();
    std::atomic<int> active{0}, peak{0}, done{0};
    constexpr int kBlocks = 40;
    for (int i = 0; i < kBlocks; ++i) {
        QXDispatch::PoolDispatchAsync([&] {
            notePeak(peak, ++active);
            std::this_thread::sleep_for(2ms);
            --active;
            ++done;
        });
    }
    ASSERT_TRUE(waitFor([&] { return done.load() == kBlocks; }, 30));
    EXPECT_LE(peak.load(), 3);
    EXPECT_GE(peak.load(), 1);
    EXPECT_LE(pool.threadCount(), 3u);
    EXPECT_EQ(pool.threadCountLimit(), 3u);
}

TEST(QXThreadPool, WaitingBlocksRunInTheOrderAddedOnceAWorkerIsFree) {
    // A private pool, so the threads it starts can be counted. Its workers
    // never end, so it must outlive the test: it is left allocated.
    QXThreadPool& pool = *new QXThreadPool();
    pf::DispatchSemaphore gate(0);
    std::atomic<int> started{0};
    std::mutex m;
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
        pool.addBlock([&] {
            ++started;
            gate.wait();
        });
    ASSERT_TRUE(waitFor([&] { return started.load() == 3; }));
    for (int i = 4; i <= 5; ++i)
        pool.addBlock([&, i] {
            std::lock_guard lk(m);
            order.push_back(i);
        });
    EXPECT_EQ(pool.threadCount(), 3u) << "five blocks start no more than three threads";
    std::this_thread::sleep_for(20ms);
    {
        std::lock_guard lk(m);
        EXPECT_TRUE(order.empty()) << "the fourth and fifth wait for a free worker";
    }
    gate.signal();  // one worker frees up and takes both, oldest first
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lk(m);
        return order.size() == 2;
    }));
    {
        std::lock_guard lk(m);
        EXPECT_EQ(order, (std::vector<int>{4, 5}));
    }
    gate.signal();
    gate.signal();
    ASSERT_TRUE(waitFor([&] { return pool.activeThreadCount() == 0; }));

    // A sleeping worker is woken for new work; no thread is added.
    std::atomic<bool> ran{false};
    pool.addBlock([&] { ran = true; });
    ASSERT_TRUE(waitFor([&] { return ran.load(); }));
    EXPECT_EQ(pool.threadCount(), 3u);
}

TEST(QXDispatchQueue, SerialQueueFedFromThreeThreadsKeepsEachProducersOrderOneAtATime) {
    auto q = QXDispatchQueue::initSerial(true);
    std::atomic<int> inside{0};
    std::atomic<bool> overlap{false};
    std::mutex m;
    std::vector<std::pair<int, int>> seen;
    constexpr int kPerProducer = 200;
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                q->dispatchAsync([&, p, i] {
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
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lk(m);
        return seen.size() == 3 * kPerProducer;
    }, 30));
    EXPECT_FALSE(overlap) << "a serial queue runs one block at a time";
    int next[3] = {0, 0, 0};
    std::lock_guard lk(m);
    for (auto [p, i] : seen) {
        EXPECT_EQ(i, next[p]) << "producer " << p;
        next[p] = i + 1;
    }
}

TEST(QXDispatchQueue, SerialQueueThatRanDryAcceptsNewWork) {
    auto q = QXDispatchQueue::initSerial(true);
    std::atomic<int> runs{0};
    q->dispatchAsync([&] { ++runs; });
    ASSERT_TRUE(waitFor([&] { return runs.load() == 1; }));
    std::this_thread::sleep_for(10ms);  // let the job find the queue empty
    q->dispatchAsync([&] { ++runs; });
    EXPECT_TRUE(waitFor([&] { return runs.load() == 2; }));
}

TEST(QXDispatchQueue, SyncFromMainWaitsAndRunsOffTheMainThread) {
    bool ran = false;
    std::thread::id where;
    QXDispatch::PoolDispatchSync([&] {
        ran = true;
        where = std::this_thread::get_id();
    });
    EXPECT_TRUE(ran);
    EXPECT_NE(where, std::this_thread::get_id());
    EXPECT_TRUE(QXThreadPool::shared().threadCount() >= 1);
}

TEST(QXDispatchQueue, SyncFromAPoolWorkerRunsInlineWithoutStarving) {
    // Three workers, each waiting on the pool from inside it: with a real
    // wait the pool would have no free worker left.
    constexpr int kWaiters = 3;
    std::atomic<int> done{0}, inlineRuns{0};
    for (int i = 0; i < kWaiters; ++i) {
        QXDispatch::PoolDispatchAsync([&] {
            auto me = std::this_thread::get_id();
            QXDispatch::PoolDispatchSync([&] {
                if (std::this_thread::get_id() == me) ++inlineRuns;
            });
            ++done;
        });
    }
    ASSERT_TRUE(waitFor([&] { return done.load() == kWaiters; }, 20)) << "the pool starved";
    EXPECT_EQ(inlineRuns.load(), kWaiters);
}

TEST(QXDispatchQueue, ConcurrentQueueRunsUpToThreeAtOnce) {
    auto q = QXDispatchQueue::initSerial(false);
    std::atomic<int> active{0}, peak{0}, done{0};
    for (int i = 0; i < 12; ++i) {
        q->dispatchAsync([&] {
            notePeak(peak, ++active);
            std::this_thread::sleep_for(3ms);
            --active;
            ++done;
        });
    }
    ASSERT_TRUE(waitFor([&] { return done.load() == 12; }, 20));
    EXPECT_LE(peak.load(), 3);
}

TEST(QXDispatchQueue, ThrowingSyncBlockReleasesTheCallerWithTheException) {
    auto serial = QXDispatchQueue::initSerial(true);
    auto concurrent = QXDispatchQueue::initSerial(false);
    // From a pool worker: the caller waits there, so the answer comes back through a flag.
    auto fromWorker = [](const QXDispatchQueuePtr& q, pf::Block b) {
        auto outcome = std::make_shared<std::string>();
        std::atomic<bool> finished{false};
        QXDispatch::PoolDispatchAsync([&, b = std::move(b)] {
            try {
                q->dispatchSync(b);
                *outcome = "returned";
            } catch (const std::exception& e) {
                *outcome = e.what();
            }
            finished = true;
        });
        while (!finished.load()) std::this_thread::sleep_for(1ms);
        if (*outcome != "returned") throw std::runtime_error(*outcome);
    };
    struct Case {
        const char* name;
        std::function<void(pf::Block)> call;
    };
    const std::vector<Case> cases{
        {"serial", [&](pf::Block b) { serial->dispatchSync(std::move(b)); }},
        {"concurrent", [&](pf::Block b) { concurrent->dispatchSync(std::move(b)); }},
        {"global", [](pf::Block b) { QXDispatch::PoolDispatchSync(std::move(b)); }},
        {"serial from a worker", [&](pf::Block b) { fromWorker(serial, std::move(b)); }},
        {"concurrent from a worker", [&](pf::Block b) { fromWorker(concurrent, std::move(b)); }},
        {"serial inside its own block", [&](pf::Block b) { serial->dispatchSync([&] { serial->dispatchSync(b); }); }},
    };
    for (const auto& c : cases) {
        auto outcome = lunvex::test::callOutcomeWithin([&] { c.call([] { throw std::runtime_error("boom"); }); });
        EXPECT_EQ(outcome, "boom") << c.name;
        std::atomic<int> ran{0};
        EXPECT_EQ(lunvex::test::callOutcomeWithin([&] { c.call([&] { ran = 1; }); }), "returned") << c.name;
        EXPECT_EQ(ran.load(), 1) << c.name;
    }
}

TEST(QXDispatchQueue, SerialQueueKeepsSubmissionOrderWhenWorkersWaitOnIt) {
    // Three pool workers each queue a block and then wait for a second one,
    // while the main thread queues its own: every block runs alone, and each
    // thread's blocks run in the order it submitted them.
    auto q = QXDispatchQueue::initSerial(true);
    constexpr int kRounds = 40;
    std::mutex logLock;
    std::vector<std::pair<int, int>> log;  // (producer, sequence)
    std::atomic<int> inside{0}, overlaps{0}, producersDone{0};
    auto record = [&](int producer, int seq) {
        return [&, producer, seq] {
            if (++inside != 1) ++overlaps;
            {
                std::lock_guard lk(logLock);
                log.emplace_back(producer, seq);
            }
            std::this_thread::yield();
            --inside;
        };
    };
    for (int p = 0; p < 3; ++p) {
        QXDispatch::PoolDispatchAsync([&, p] {
            for (int k = 0; k < kRounds; ++k) {
                q->dispatchAsync(record(p, 2 * k));
                q->dispatchSync(record(p, 2 * k + 1));
            }
            ++producersDone;
        });
    }
    for (int k = 0; k < kRounds; ++k) q->dispatchAsync(record(3, k));
    ASSERT_TRUE(waitFor([&] { return producersDone.load() == 3; }, 30)) << "the pool starved";
    q->dispatchSync([] {});
    EXPECT_EQ(overlaps.load(), 0);
    std::lock_guard lk(logLock);
    ASSERT_EQ(log.size(), static_cast<std::size_t>(3 * 2 * kRounds + kRounds));
    std::vector<int> next(4, 0);
    for (auto [producer, seq] : log) {
        EXPECT_EQ(seq, next[producer]) << "producer " << producer;
        next[producer] = seq + 1;
    }
}
