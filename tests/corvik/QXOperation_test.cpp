// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "corvik/QXAsyncBlockOperation.h"
#include "corvik/QXAysncBlockOperationQueue.h"
#include "corvik/QXAysncSLocker.h"
#include "foundation/dispatch/DispatchSemaphore.h"

using namespace corvik;
using lunvex::test::waitFor;
using namespace std::chrono_literals;

namespace {

// A queue with its reports recorded.
struct Fixture {
    QXAysncBlockOperationQueuePtr queue = QXAysncBlockOperationQueue::create();
    std::mutex m;
    std::vector<QXBaseOperation*> finished;
    std::atomic<int> batches{0};

    Fixture() {
        queue->setOpsFinished([this](QXBaseOperation& op) {
            std::lock_guard lk(m);
            finished.push_back(&op);
        });
        queue->setCurrentQueueFinished([this] { ++batches; });
    }
    std::size_t finishedCount() {
        std::lock_guard lk(m);
        return finished.size();
    }
    int reportsOf(QXBaseOperation* op) {
        std::lock_guard lk(m);
        return static_cast<int>(std::count(finished.begin(), finished.end(), op));
    }
};

// A derived operation that counts its hooks.
class CountingOperation : public QXAsyncBlockOperation {
public:
    using QXAsyncBlockOperation::QXAsyncBlockOperation;
    std::atomic<int> willComplete{0}, didComplete{0}, willCancel{0}, didCancel{0};

protected:
    void subWillComplete() override { ++willComplete; }
    void subDidComplete() override { ++didComplete; }
    void subWillCancel() override { ++willCancel; }
    void subDidCancel() override { ++didCancel; }
};

}  // namespace

TEST(QXAsyncBlockOperation, BlockThatCompletesAtOnceIsReportedWithTheBatch) {
    Fixture f;
    auto op = QXAsyncBlockOperation::blockOperationWithBlock([](const QXAsyncBlockOperationPtr& o) { o->complete(); });
    f.queue->addAsyncOperation(op);
    ASSERT_TRUE(waitFor([&] { return f.batches.load() == 1; }));
    EXPECT_TRUE(op->isFinished());
    EXPECT_FALSE(op->isExecuting());
    EXPECT_EQ(f.reportsOf(op.get()), 1);
    EXPECT_EQ(op->_opsuuid(), 1u);
    EXPECT_EQ(f.queue->queueTotal(), 0);
    EXPECT_EQ(f.queue->runingCount(), 0);
}

TEST(QXAsyncBlockOperation, WithoutABlockItFinishesWhenStarted) {
    Fixture f;
    auto op = QXAsyncBlockOperation::initWithBlock(nullptr, pf::Dictionary{{"k", pf::Value(3)}});
    f.queue->addAsyncOperation(op);
    ASSERT_TRUE(waitFor([&] { return f.batches.load() == 1; }));
    EXPECT_TRUE(op->isFinished());
    EXPECT_EQ(f.reportsOf(op.get()), 1);
    EXPECT_EQ(op->userInfo().get("k").integerValue(), 3);
}

TEST(QXAsyncBlockOperation, CompletesLaterFromAnotherThread) {
    Fixture f;
    std::thread later;
    std::atomic<bool> spawned{false};
    pf::DispatchSemaphore go(0);
    auto op = QXAsyncBlockOperation::initWithBlock([&](const QXAsyncBlockOperationPtr& o) {
        later = std::thread([o, &go] {
            go.wait();
            o->complete();
        });
        spawned = true;
    });
    f.queue->addAsyncOperation(op);
    ASSERT_TRUE(waitFor([&] { return spawned.load(); }));
    EXPECT_TRUE(op->isExecuting());
    EXPECT_EQ(f.queue->runingCount(), 1);
    EXPECT_EQ(f.batches.load(), 0);
    go.signal();
    ASSERT_TRUE(waitFor([&] { return f.batches.load() == 1; }));
    later.join();
    EXPECT_TRUE(op->isFinished());
    EXPECT_EQ(f.queue->runingCount(), 0);
}

TEST(QXAysncBlockOperationQueue, RefusesTwiceAddedPlainAndInheritedAdds) {
    Fixture f;
    f.queue->setSuspended(true);
    auto op = QXAsyncBlockOperation::initWithBlock(nullptr);
    f.queue->addAsyncOperation(op);
    f.queue->addAsyncOperation(op);
    EXPECT_EQ(op->_opsuuid(), 1u);
    EXPECT_EQ(f.queue->uuid(), 1u);
    EXPECT_EQ(f.queue->queueTotal(), 1);

    std::atomic<int> strays{0};
    auto plain = pf::BlockOperation::create([&] { ++strays; });
    f.queue->addAsyncOperation(plain);
    f.queue->addOperation(pf::BlockOperation::create([&] { ++strays; }));
    f.queue->addOperation(QXAsyncBlockOperation::initWithBlock([&](const QXAsyncBlockOperationPtr& o) {
        ++strays;
        o->complete();
    }));
    f.queue->addOperations({pf::BlockOperation::create([&] { ++strays; })}, true);
    f.queue->addOperationWithBlock([&] { ++strays; });
    f.queue->addBarrierBlock([&] { ++strays; });
    EXPECT_EQ(f.queue->operationCount(), 1u);

    f.queue->runOps();
    ASSERT_TRUE(waitFor([&] { return f.batches.load() == 1; }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(strays.load(), 0);
    EXPECT_FALSE(plain->isFinished());
    EXPECT_EQ(f.queue->uuid(), 1u);

    // An operation numbered by one queue is refused by another.
    Fixture other;
    other.queue->addAsyncOperation(op);
    EXPECT_EQ(other.queue->uuid(), 0u);
}

TEST(QXAysncBlockOperationQueue, NumbersAManyAddInArrayOrder) {
    Fixture f;
    f.queue->setSuspended(true);
    auto a = QXAsyncBlockOperation::initWithBlock(nullptr);
    auto b = QXAsyncBlockOperation::initWithBlock(nullptr);
    auto c = QXAsyncBlockOperation::initWithBlock(nullptr);
    f.queue->addAsyncOperations({a, pf::BlockOperation::create([] {}), b, c});
    EXPECT_EQ(a->_opsuuid(), 1u);
    EXPECT_EQ(b->_opsuuid(), 2u);
    EXPECT_EQ(c->_opsuuid(), 3u);
    EXPECT_EQ(f.queue->queueTotal(), 3);
    f.queue->runOps();
    ASSERT_TRUE(waitFor([&] { return f.finishedCount() == 3; }));
    ASSERT_TRUE(waitFor([&] { return f.batches.load() == 1; }));
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(f.batches.load(), 1);
}

TEST(QXAysncBlockOperationQueue, SuspendedQueueStartsOnlyAfterRunOps) {
    Fixture f;
    f.queue->setSuspended(true);
    std::atomic<bool> ran{false};
    f.queue->addAsyncOperation(QXAsyncBlockOperation::initWithBlock([&](const QXAsyncBlockOperationPtr& o) {
        ran = true;
        o->complete();
    }));
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(ran);
    f.queue->runOps();
    EXPECT_FALSE(f.queue->isSuspended());
    ASSERT_TRUE(waitFor([&] { return f.batches.load() == 1; }));
    EXPECT_TRUE(ran);
    f.queue->runOps();  // on a running queue: nothing
    EXPECT_FALSE(f.queue->isSuspended());
}

TEST(QXAysncBlockOperationQueue, OneAtATimeBatchIsReportedOnceAfterTheLast) {
    Fixture f;
    f.queue->setMaxConcurrentOperationCount(1);
    std::vector<std::thread> completers;
    std::mutex cm;
    std::atomic<int> overlap{0}, active{0};
    std::vector<pf::OperationPtr> ops;
    for (int i = 0; i < 4; ++i)
        ops.push_back(QXAsyncBlockOperation::initWithBlock([&](const QXAsyncBlockOperationPtr& o) {
            if (++active > 1) ++overlap;
            std::lock_guard lk(cm);
            completers.emplace_back([&, o] {
                std::this_thread::sleep_for(2ms);
                --active;
                o->complete();
            });
        }));
    f.queue->addAsyncOperations(ops);
    ASSERT_TRUE(waitFor([&] { return f.finishedCount() == 4; }));
    ASSERT_TRUE(waitFor([&] { return f.batches.load() >= 1; }));
    {
        std::lock_guard lk(cm);
        for (auto& t : completers) t.join();
    }
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(f.batches.load(), 1) << "the batch ends once, after its last operation";
    EXPECT_EQ(overlap.load(), 0);
    EXPECT_EQ(f.queue->queueTotal(), 0);
    EXPECT_EQ(f.queue->runingCount(), 0);
}

TEST(QXAysncBlockOperationQueue, CancelledPendingOperationLeavesTheCountOnceAndTheBatchStillEnds) {
    Fixture f;
    f.queue->setSuspended(true);
    std::atomic<int> ran{0};
    auto run = [&](const QXAsyncBlockOperationPtr& o) {
        ++ran;
        o->complete();
    };
    auto a = QXAsyncBlockOperation::initWithBlock(run);
    auto b = QXAsyncBlockOperation::initWithBlock(run);
    f.queue->addAsyncOperations({a, b});
    b->cancel();
    EXPECT_EQ(f.reportsOf(b.get()), 1) << "a cancelled counted operation is reported";
    EXPECT_EQ(f.queue->queueTotal(), 1);
    EXPECT_EQ(f.batches.load(), 0);
    b->cancel();
    b->complete();
    EXPECT_EQ(f.reportsOf(b.get()), 1) << "and leaves the count only once";

    f.queue->runOps();
    ASSERT_TRUE(waitFor([&] { return f.batches.load() == 1; }));
    ASSERT_TRUE(waitFor([&] { return b->isFinished(); }));
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(f.batches.load(), 1);
    EXPECT_EQ(f.queue->queueTotal(), 0);
    EXPECT_EQ(f.queue->runingCount(), 0);
    EXPECT_EQ(f.reportsOf(b.get()), 1);
}

TEST(QXAysncBlockOperationQueue, CancelWhileExecutingThenCompleteCountsOnce) {
    Fixture f;
    QXAsyncBlockOperationPtr running;
    std::atomic<bool> started{false};
    auto op = QXAsyncBlockOperation::initWithBlock([&](const QXAsyncBlockOperationPtr& o) {
        running = o;
        started = true;
    });
    std::atomic<int> cancelledCalls{0};
    std::atomic<bool> wasExecuting{false};
    op->set_cancelledRunOps([&](bool executing) {
        ++cancelledCalls;
        wasExecuting = executing;
    });
    f.queue->addAsyncOperation(op);
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    ASSERT_TRUE(waitFor([&] { return f.queue->runingCount() == 1; }));
    op->cancel();
    EXPECT_EQ(cancelledCalls.load(), 1);
    EXPECT_TRUE(wasExecuting);
    EXPECT_TRUE(op->isFinished());
    EXPECT_FALSE(op->isExecuting());
    EXPECT_EQ(f.batches.load(), 1);
    EXPECT_EQ(f.queue->runingCount(), 0);
    running->complete();  // the work ends late: no second report
    EXPECT_EQ(f.reportsOf(op.get()), 1);
    EXPECT_EQ(f.batches.load(), 1);
    EXPECT_EQ(f.queue->queueTotal(), 0);
}

TEST(QXAysncBlockOperationQueue, CancelledBeforeItWasAddedStillEndsTheBatch) {
    Fixture f;
    std::atomic<bool> ran{false};
    auto op = QXAsyncBlockOperation::initWithBlock([&](const QXAsyncBlockOperationPtr& o) {
        ran = true;
        o->complete();
    });
    op->cancel();
    f.queue->addAsyncOperation(op);
    ASSERT_TRUE(waitFor([&] { return f.batches.load() == 1; }));
    EXPECT_FALSE(ran);
    EXPECT_EQ(f.reportsOf(op.get()), 1);
    EXPECT_EQ(f.queue->queueTotal(), 0);
}

TEST(QXAysncBlockOperationQueue, ManyOperationsFromManyThreadsEndInOneBatch) {
    Fixture f;
    f.queue->setMaxConcurrentOperationCount(4);
    f.queue->setSuspended(true);
    constexpr int kThreads = 4, kPerThread = 25;
    std::vector<std::thread> adders;
    for (int t = 0; t < kThreads; ++t)
        adders.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                auto op = QXAsyncBlockOperation::initWithBlock([i](const QXAsyncBlockOperationPtr& o) {
                    if (i % 3 == 0)
                        o->complete();
                    else
                        std::thread([o] { o->complete(); }).detach();
                });
                if ((t + i) % 7 == 0) op->cancel();
                f.queue->addAsyncOperation(op);
            }
        });
    for (auto& t : adders) t.join();
    EXPECT_EQ(f.queue->uuid(), static_cast<std::uint64_t>(kThreads * kPerThread));
    f.queue->runOps();
    ASSERT_TRUE(waitFor([&] { return f.finishedCount() == kThreads * kPerThread; }, 20));
    ASSERT_TRUE(waitFor([&] { return f.queue->operationCount() == 0; }));
    ASSERT_TRUE(waitFor([&] { return f.batches.load() >= 1; }));
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(f.batches.load(), 1);
    EXPECT_EQ(f.queue->queueTotal(), 0);
    EXPECT_EQ(f.queue->runingCount(), 0);
}

TEST(QXBaseOperation, StatesAreObservableAndCompleteEndsOnlyOnce) {
    auto op = std::make_shared<CountingOperation>([](const QXAsyncBlockOperationPtr&) {});
    std::vector<std::string> changes;
    op->addObserver("isExecuting", [&](pf::Object&, const pf::KeyChange& c) {
        changes.push_back("executing=" + c.newValue.description());
    });
    op->addObserver("isFinished", [&](pf::Object&, const pf::KeyChange& c) {
        changes.push_back("finished=" + c.newValue.description());
    });
    int ends = 0, starts = 0;
    op->set_startRunOps([&](QXBaseOperation&) { ++starts; });
    op->set_endRunOps([&](QXBaseOperation&) { ++ends; });
    EXPECT_TRUE(op->isConcurrent());
    op->start();
    EXPECT_TRUE(op->isExecuting());
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(op->_startRunOps()) << "the start hook is cleared after it ran";
    op->complete();
    op->complete();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(op->_endRunOps());
    EXPECT_EQ(op->willComplete.load(), 2);
    EXPECT_EQ(op->didComplete.load(), 2);
    EXPECT_EQ(changes, (std::vector<std::string>{"finished=0", "executing=1", "finished=1", "executing=0"}));
    EXPECT_TRUE(op->isFinished());
    EXPECT_EQ(op->valueForKey("isFinished"), pf::Value(true));
}

TEST(QXBaseOperation, CancelRunsItsHooksInOrderAndNeverTheEndHook) {
    auto op = std::make_shared<CountingOperation>([](const QXAsyncBlockOperationPtr& o) { o->complete(); });
    std::vector<std::string> order;
    op->setIsCancelledBlock([&](QXBaseOperation&) { order.push_back("isCancelledBlock"); });
    op->set_cancelledRunOps([&](bool executing) { order.push_back(executing ? "cancelled:exec" : "cancelled:idle"); });
    op->set_endRunOps([&](QXBaseOperation&) { order.push_back("end"); });
    op->cancel();
    EXPECT_EQ(order, (std::vector<std::string>{"isCancelledBlock", "cancelled:idle"}));
    EXPECT_TRUE(op->isCancelled());
    EXPECT_FALSE(op->isFinished()) << "not executing: finished only when started";
    EXPECT_EQ(op->willCancel.load(), 1);
    EXPECT_EQ(op->didCancel.load(), 1);
    bool startHook = false;
    op->set_startRunOps([&](QXBaseOperation&) { startHook = true; });
    op->start();
    EXPECT_TRUE(op->isFinished());
    EXPECT_FALSE(startHook);
    EXPECT_EQ(order.size(), 2u) << "a cancelled operation runs no block and no end hook";
}

TEST(QXBaseOperation, AnotherThreadsCompleteWaitsForTheBlock) {
    std::atomic<bool> blockReturned{false}, sawReturned{false};
    std::thread other;
    auto op = QXAsyncBlockOperation::initWithBlock([&](const QXAsyncBlockOperationPtr& o) {
        other = std::thread([&, o] { o->complete(); });
        std::this_thread::sleep_for(20ms);
        blockReturned = true;
    });
    op->set_endRunOps([&](QXBaseOperation&) { sawReturned = blockReturned.load(); });
    op->start();
    other.join();
    EXPECT_TRUE(op->isFinished());
    EXPECT_TRUE(sawReturned);
}

TEST(QXBaseOperation, DestroyedWhileExecutingRunsTheEndHook) {
    int ends = 0;
    {
        auto op = QXAsyncBlockOperation::initWithBlock([](const QXAsyncBlockOperationPtr&) {});
        op->set_endRunOps([&](QXBaseOperation&) { ++ends; });
        op->start();
        EXPECT_TRUE(op->isExecuting());
    }
    EXPECT_EQ(ends, 1);
}

TEST(QXAysncSLocker, GuardsABlockAndIgnoresNull) {
    QXAysncSLocker locker;
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) locker.lock([&] { ++counter; });
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(counter, 4000);
    locker.lock(nullptr);
    locker.lock();
    locker.unlock();
    bool ran = false;
    locker.lock([&] { ran = true; });
    EXPECT_TRUE(ran);
}
