// ctest-labels: unit concurrency
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSThreadExtensions.h"
#include "YWKit/Category/NS_Category/NSTimerExtensions.h"
#include "YWKit/QXUtils/QXESimpleWorkerThread.h"
#include "foundation/dispatch/RunLoop.h"

using namespace yw;
using lunvex::test::waitFor;

namespace {
std::string currentThreadName() {
    char buf[32] = {};
    pthread_getname_np(pthread_self(), buf, sizeof buf);
    return buf;
}
}  // namespace

TEST(QXESimpleWorkerThread, StartsOnceRunsBlocksAndStops) {
    auto worker = QXESimpleWorkerThread::init();
    worker->setName("qx-worker-test-long-name");
    EXPECT_EQ(worker->state(), QXESimpleWorkerThread::New);
    EXPECT_FALSE(worker->isExecuting());
    worker->start();
    worker->start();
    ASSERT_TRUE(waitFor([&] { return worker->state() == QXESimpleWorkerThread::Running; }, 5));

    std::thread::id first, second;
    std::string name;
    qxe_performWaitingUntilDone(*worker, true, [&] {
        first = std::this_thread::get_id();
        name = currentThreadName();
    });
    qxe_performWaitingUntilDone(*worker, true, [&] { second = std::this_thread::get_id(); });
    EXPECT_EQ(first, second);
    EXPECT_NE(first, std::this_thread::get_id());
    EXPECT_EQ(name, "qx-worker-test-");  // the system keeps 15 bytes

    // Waiting from the worker itself runs the block at once.
    std::atomic<bool> inner{false};
    qxe_performWaitingUntilDone(*worker, true, [&] {
        qxe_performWaitingUntilDone(*worker, true, [&] { inner = true; });
        EXPECT_TRUE(inner);
    });

    std::atomic<int> later{0};
    qxe_performBlock(*worker, [&] { ++later; });
    ASSERT_TRUE(waitFor([&] { return later == 1; }, 5));

    worker->setName("renamed");
    qxe_performWaitingUntilDone(*worker, true, [&] { name = currentThreadName(); });
    EXPECT_EQ(name, "renamed");

    std::thread other([&] { worker->stop(); });
    other.join();
    EXPECT_EQ(worker->state(), QXESimpleWorkerThread::Finished);
    EXPECT_FALSE(worker->isExecuting());
    EXPECT_TRUE(worker->isFinished());
    EXPECT_TRUE(worker->isCancelled());
    worker->start();  // a finished worker does not start again
    EXPECT_EQ(worker->state(), QXESimpleWorkerThread::Finished);
    // Nothing runs on a finished worker, and waiting for it does not hang.
    std::atomic<bool> ran{false};
    qxe_performWaitingUntilDone(*worker, true, [&] { ran = true; });
    EXPECT_FALSE(ran);
}

TEST(QXESimpleWorkerThread, CancelBeforeTheThreadRunsFinishesIt) {
    auto worker = QXESimpleWorkerThread::init();
    worker->cancel();
    EXPECT_EQ(worker->state(), QXESimpleWorkerThread::Finished);
    worker->start();
    worker->stop();
    EXPECT_FALSE(worker->isExecuting());
}

TEST(QXESimpleWorkerThread, StopWhileBlocksAreQueuedEndsWaits) {
    auto worker = QXESimpleWorkerThread::init();
    worker->start();
    ASSERT_TRUE(waitFor([&] { return worker->state() == QXESimpleWorkerThread::Running; }, 5));
    std::atomic<int> done{0};
    std::thread waiter([&] {
        for (int i = 0; i < 50; ++i) qxe_performWaitingUntilDone(*worker, true, [&] { ++done; });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    worker->stop();
    waiter.join();  // would hang if a wait outlived the worker
    EXPECT_LE(done.load(), 50);
}

TEST(QXThreadExtensions, BackgroundBlockRunsElsewhere) {
    std::atomic<bool> elsewhere{false};
    std::thread::id me = std::this_thread::get_id();
    qxe_performBlockInBackground([&] { elsewhere = std::this_thread::get_id() != me; });
    EXPECT_TRUE(waitFor([&] { return elsewhere.load(); }, 5));
}

TEST(QXTimerExtensions, ScheduledTimersRunOnTheirThreadsLoop) {
    auto worker = QXESimpleWorkerThread::init();
    worker->start();
    ASSERT_TRUE(waitFor([&] { return worker->state() == QXESimpleWorkerThread::Running; }, 5));
    std::atomic<int> fired{0};
    std::atomic<bool> onWorker{true};
    pf::TimerPtr timer;
    qxe_performWaitingUntilDone(*worker, true, [&] {
        timer = scheduledTimerWithTimeInterval(0.05, [&](pf::Timer& t) {
            if (!worker->isCurrentThread()) onWorker = false;
            if (++fired == 3) t.invalidate();
        }, true);
    });
    ASSERT_TRUE(waitFor([&] { return fired == 3; }, 5));
    EXPECT_TRUE(onWorker);
    EXPECT_FALSE(timer->isValid());
    worker->stop();
}

TEST(QXTimerExtensions, UnscheduledTimerJoinsTheMainLoopOnlyFromOtherThreads) {
    std::atomic<int> fromMain{0}, fromWorker{0};
    auto onMain = timerWithTimeInterval(0.05, [&](pf::Timer&) { ++fromMain; }, false);
    EXPECT_FALSE(onMain->isScheduled());
    pf::TimerPtr background;
    std::thread([&] { background = timerWithTimeInterval(0.05, [&](pf::Timer&) { ++fromWorker; }, false); }).join();
    EXPECT_TRUE(background->isScheduled());
    EXPECT_TRUE(waitFor([&] { return fromWorker == 1; }, 5));
    EXPECT_EQ(fromMain, 0);
    onMain->scheduleInMainRunLoop();
    EXPECT_TRUE(waitFor([&] { return fromMain == 1; }, 5));
    pf::RunLoop::runFor(0.2);
    EXPECT_EQ(fromMain, 1);
    EXPECT_FALSE(onMain->isValid());
}
