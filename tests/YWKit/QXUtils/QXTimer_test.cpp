// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "YWKit/QXUtils/QXQTimer.h"
#include "YWKit/QXUtils/QXTimer.h"
#include "foundation/dispatch/RunLoop.h"

using namespace yw;
using Clock = std::chrono::steady_clock;
using lunvex::test::waitFor;

namespace {
// Callback times in seconds since the recorder was made, collected on the timer queue.
struct Ticks {
    Clock::time_point origin = Clock::now();
    mutable std::mutex m;
    std::vector<double> at;
    QXTimer::HandleBlock block() {
        return [this](QXTimer&) {
            std::lock_guard lk(m);
            at.push_back(std::chrono::duration<double>(Clock::now() - origin).count());
        };
    }
    std::size_t count() const {
        std::lock_guard lk(m);
        return at.size();
    }
    double operator[](std::size_t i) const {
        std::lock_guard lk(m);
        return at.at(i);
    }
    double now() const { return std::chrono::duration<double>(Clock::now() - origin).count(); }
};

void sleepFor(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }
}  // namespace

TEST(QXTimer, FiresAfterOneIntervalAndSkipsTicksAfterResume) {
    auto ticks = std::make_shared<Ticks>();
    auto timer = QXTimer::initWithTimeInterval(0.5, true, ticks->block());
    EXPECT_TRUE(timer->issuspend());
    EXPECT_EQ(timer->timerVal(), 500000000u);
    EXPECT_EQ(timer->timer_queue()->label().rfind("qx_timer_queue_", 0), 0u);
    double started = ticks->now();
    timer->start();
    ASSERT_TRUE(waitFor([&] { return ticks->count() >= 2; }, 5));
    EXPECT_GE((*ticks)[0] - started, 0.45);
    EXPECT_LE((*ticks)[0] - started, 0.95);
    EXPECT_GE((*ticks)[1] - (*ticks)[0], 0.3);

    timer->suspend();
    std::size_t atSuspend = ticks->count();
    sleepFor(1.2);
    EXPECT_EQ(ticks->count(), atSuspend);

    // Resuming delivers the missed tick at once; the skip rule swallows it and
    // every tick less than one interval after start.
    double restarted = ticks->now();
    timer->start();
    ASSERT_TRUE(waitFor([&] { return ticks->count() > atSuspend; }, 5));
    double next = (*ticks)[atSuspend] - restarted;
    EXPECT_GE(next, 0.45);
    EXPECT_LE(next, 1.2);
    timer->invalidate();
}

TEST(QXTimer, FireOnANewTimerCallsBackAtOnceThenKeepsThePeriod) {
    auto ticks = std::make_shared<Ticks>();
    auto timer = QXTimer::initWithTimeInterval(0.4, true, ticks->block());
    timer->fire();
    ASSERT_TRUE(waitFor([&] { return ticks->count() >= 2; }, 5));
    EXPECT_LE((*ticks)[0], 0.3);
    EXPECT_GE((*ticks)[1] - (*ticks)[0], 0.25);

    // fire on a running timer calls back on the timer queue, not here.
    std::atomic<bool> onCaller{false};
    std::thread::id me = std::this_thread::get_id();
    timer->setTimerHandleBlock([&](QXTimer&) {
        if (std::this_thread::get_id() == me) onCaller = true;
    });
    timer->fire();
    sleepFor(0.2);
    EXPECT_FALSE(onCaller);
    timer->invalidate();
}

TEST(QXTimer, OneShotCancelsItselfBeforeItsBlock) {
    std::atomic<int> calls{0};
    std::atomic<bool> cancelledInBlock{false};
    auto timer = QXTimer::initWithTimeInterval(0.1, false, [&](QXTimer& t) {
        cancelledInBlock = t.cancelled();
        ++calls;
    });
    timer->start();
    ASSERT_TRUE(waitFor([&] { return calls == 1; }, 5));
    sleepFor(0.4);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(cancelledInBlock);
    timer->start();  // set up and not suspended: nothing happens
    sleepFor(0.3);
    EXPECT_EQ(calls, 1);
}

TEST(QXTimer, StopsWhenItsOwnerLetsGo) {
    auto ticks = std::make_shared<Ticks>();
    auto timer = QXTimer::initWithTimeInterval(0.1, true, ticks->block());
    timer->start();
    ASSERT_TRUE(waitFor([&] { return ticks->count() >= 2; }, 5));
    std::weak_ptr<QXTimer> weak = timer;
    timer.reset();
    // The last reference may be a tick in flight; the timer goes with it.
    ASSERT_TRUE(waitFor([&] { return weak.expired(); }, 2));
    std::size_t gone = ticks->count();
    sleepFor(0.5);
    EXPECT_EQ(ticks->count(), gone);

    // Releasing a suspended timer is fine too.
    auto suspended = QXTimer::initWithTimeInterval(0.1, true, ticks->block());
    suspended->start();
    suspended->suspend();
    suspended.reset();
    sleepFor(0.3);
    EXPECT_EQ(ticks->count(), gone);
}

TEST(QXTimer, InvalidatedTimerIgnoresLaterCalls) {
    auto ticks = std::make_shared<Ticks>();
    auto timer = QXTimer::initWithTimeInterval(0.1, true, ticks->block());
    timer->start();
    timer->suspend();
    timer->invalidate();
    EXPECT_TRUE(timer->isend());
    EXPECT_FALSE(timer->setUp());
    timer->start();
    timer->fire();
    timer->suspend();
    sleepFor(0.4);
    EXPECT_EQ(ticks->count(), 0u);
}

TEST(QXTimer, RunsOnAGivenQueue) {
    auto queue = pf::DispatchQueue::create("test.timer.queue");
    std::atomic<bool> onQueue{false};
    auto timer = QXTimer::initWithQueue(queue, 0.05, false, [&](QXTimer&) { onQueue = queue->isCurrent(); });
    timer->fire();
    ASSERT_TRUE(waitFor([&] { return onQueue.load(); }, 5));
    EXPECT_EQ(timer->timer_queue(), queue);
}

namespace {
struct Target {
    int calls = 0;
    bool wasValid = false;
    void tick(QXQTimer& timer) {
        ++calls;
        wasValid = timer.isValid();
    }
};
}  // namespace

TEST(QXQTimer, OneShotCallsItsTargetOnceOnTheMainQueue) {
    auto target = std::make_shared<Target>();
    auto timer = QXQTimer::timerWithTimeInterval(0.1, target, &Target::tick, false);
    EXPECT_TRUE(timer->isValid());
    ASSERT_TRUE(waitFor([&] { return target->calls == 1; }, 5));
    EXPECT_TRUE(target->wasValid);
    EXPECT_FALSE(timer->isValid());
    pf::RunLoop::runFor(0.3);
    EXPECT_EQ(target->calls, 1);
}

TEST(QXQTimer, RepeatsUntilItsTargetIsGone) {
    auto target = std::make_shared<Target>();
    auto timer = QXQTimer::initWithFireTime(0.05, 0.05, target, &Target::tick, true);
    ASSERT_TRUE(waitFor([&] { return target->calls >= 3; }, 5));
    EXPECT_TRUE(timer->isValid());
    EXPECT_TRUE(timer->repeats());
    EXPECT_DOUBLE_EQ(timer->timeInterval(), 0.05);
    target.reset();
    EXPECT_TRUE(waitFor([&] { return !timer->isValid(); }, 5));
}
