// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestSupport.h"
#include "foundation/operation/Operation.h"

using namespace pf;

namespace {
// Finishes later, from another thread, the way network operations do.
class LaterOperation : public Operation {
public:
    bool isConcurrent() const override { return true; }
    bool isExecuting() const override { return executing_; }
    bool isFinished() const override { return finished_; }
    void start() override {
        willChangeValueForKey("isExecuting");
        executing_ = true;
        didChangeValueForKey("isExecuting");
        std::thread([this, keep = shared_from_this()] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            willChangeValueForKey("isFinished");
            willChangeValueForKey("isExecuting");
            executing_ = false;
            finished_ = true;
            didChangeValueForKey("isExecuting");
            didChangeValueForKey("isFinished");
        }).detach();
    }
    std::atomic<bool> executing_{false}, finished_{false};
};
}  // namespace

TEST(OperationQueue, RespectsMaxConcurrentCount) {
    OperationQueue q;
    q.setMaxConcurrentOperationCount(2);
    std::atomic<int> active{0}, peak{0}, done{0};
    for (int i = 0; i < 12; ++i) {
        q.addOperationWithBlock([&] {
            int now = ++active;
            int p = peak.load();
            while (now > p && !peak.compare_exchange_weak(p, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            --active;
            ++done;
        });
    }
    q.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(done.load(), 12);
    EXPECT_LE(peak.load(), 2);
    EXPECT_EQ(q.operationCount(), 0u);
}

TEST(OperationQueue, OneAtATimeKeepsOrder) {
    OperationQueue q;
    q.setMaxConcurrentOperationCount(1);
    std::mutex m;
    std::vector<int> order;
    for (int i = 0; i < 20; ++i)
        q.addOperationWithBlock([&, i] {
            std::lock_guard lk(m);
            order.push_back(i);
        });
    q.waitUntilAllOperationsAreFinished();
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

TEST(OperationQueue, SuspendedQueueStartsNothingUntilResumed) {
    OperationQueue q;
    q.setSuspended(true);
    std::atomic<bool> ran{false};
    q.addOperationWithBlock([&] { ran = true; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(ran);
    EXPECT_EQ(q.operationCount(), 1u);
    q.setSuspended(false);
    q.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(ran);
}

TEST(OperationQueue, AsynchronousOperationHoldsItsPlaceUntilFinished) {
    OperationQueue q;
    q.setMaxConcurrentOperationCount(1);
    auto a = std::make_shared<LaterOperation>();
    std::atomic<bool> aFinishedBeforeB{false};
    q.addOperation(a);
    q.addOperationWithBlock([&] { aFinishedBeforeB = a->isFinished(); });
    q.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(aFinishedBeforeB);
}

TEST(OperationQueue, CancelledOperationFinishesWithoutRunning) {
    OperationQueue q;
    q.setSuspended(true);
    std::atomic<bool> ran{false};
    auto op = BlockOperation::create([&] { ran = true; });
    std::vector<bool> cancelledSeen;
    op->addObserver("isCancelled", [&](Object&, const KeyChange& c) { cancelledSeen.push_back(c.newValue.boolValue()); });
    q.addOperation(op);
    q.cancelAllOperations();
    q.setSuspended(false);
    q.waitUntilAllOperationsAreFinished();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(op->isFinished());
    EXPECT_EQ(cancelledSeen, std::vector<bool>{true});
}

TEST(OperationQueue, BarrierWaitsForEarlierAndHoldsLater) {
    OperationQueue q;
    std::atomic<int> before{0};
    std::atomic<int> seenAtBarrier{-1};
    std::atomic<bool> laterRanBeforeBarrier{false};
    std::atomic<bool> barrierDone{false};
    for (int i = 0; i < 5; ++i)
        q.addOperationWithBlock([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++before;
        });
    q.addBarrierBlock([&] {
        seenAtBarrier = before.load();
        barrierDone = true;
    });
    q.addOperationWithBlock([&] { laterRanBeforeBarrier = !barrierDone; });
    q.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(seenAtBarrier.load(), 5);
    EXPECT_FALSE(laterRanBeforeBarrier);
}

TEST(OperationQueue, AddingTheSameOperationTwiceRunsItOnce) {
    OperationQueue q;
    std::atomic<int> runs{0};
    auto op = BlockOperation::create([&] { ++runs; });
    q.setSuspended(true);
    q.addOperation(op);
    q.addOperation(op);
    q.setSuspended(false);
    q.waitUntilAllOperationsAreFinished();
    q.addOperation(op);  // finished operations are not run again
    q.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(runs.load(), 1);
}
