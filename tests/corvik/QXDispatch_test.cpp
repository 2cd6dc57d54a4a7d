// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchSemaphore.h"
#include "foundation/dispatch/RunLoop.h"

using namespace corvik;
using lunvex::test::waitFor;
using pf::DispatchQueue;

namespace {

// Runs the block on a utility-queue worker and waits for it, driving the
// main loop meanwhile so that main-queue hops made there can run.
void onWorker(const std::function<void()>& block) {
    std::atomic<bool> done{false};
    DispatchQueue::global(pf::QoS::Utility)->async([&] {
        block();
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
}

bool onMainThread() { return DispatchQueue::isMainThread(); }

}  // namespace

TEST(QXDispatch, MainRunsInlineOnMainQueueAndForceRunsLater) {
    bool ran = false;
    QXDispatch::ASYN_Main([&] { ran = true; });
    EXPECT_TRUE(ran) << "ASYN_Main on the main queue runs before it returns";

    bool forced = false;
    QXDispatch::ASYN_MainForce([&] { forced = true; });
    EXPECT_FALSE(forced) << "ASYN_MainForce always runs later";
    EXPECT_TRUE(waitFor([&] { return forced; }));

    bool warned = false;
    QXDispatch::ASYN_MainWarning([&] { warned = true; });
    EXPECT_TRUE(warned);
}

TEST(QXDispatch, MainFromWorkerRunsOnMainThreadLater) {
    std::atomic<bool> ranOnMain{false}, ran{false};
    onWorker([&] {
        QXDispatch::ASYN_Main([&] {
            ranOnMain = onMainThread();
            ran = true;
        });
    });
    ASSERT_TRUE(waitFor([&] { return ran.load(); }));
    EXPECT_TRUE(ranOnMain);
}

TEST(QXDispatch, SynMainFromWorkerWaitsForTheMainThread) {
    std::atomic<bool> workerDone{false}, ranOnMain{false}, ranBeforeReturn{false};
    std::thread t([&] {
        bool ran = false;
        QXDispatch::SYN_Main([&] {
            ran = true;
            ranOnMain = onMainThread();
        });
        ranBeforeReturn = ran;
        workerDone = true;
    });
    ASSERT_TRUE(waitFor([&] { return workerDone.load(); }));
    t.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(ranBeforeReturn);
}

TEST(QXDispatch, IndexOutOfRangeFallsBackToFirstQueueAndEmptyListRunsInline) {
    auto first = DispatchQueue::create("qx.first");
    auto second = DispatchQueue::create("qx.second");
    struct Case {
        long index;
        DispatchQueue* expected;
    } cases[] = {{5, first.get()}, {-1, first.get()}, {2, first.get()}, {1, second.get()}, {0, first.get()}};
    for (const auto& c : cases) {
        std::atomic<DispatchQueue*> seen{nullptr};
        std::atomic<bool> done{false};
        QXDispatch::ASYN(c.index, {first, second}, [&] {
            seen = DispatchQueue::current();
            done = true;
        });
        ASSERT_TRUE(waitFor([&] { return done.load(); })) << "index " << c.index;
        EXPECT_EQ(seen.load(), c.expected) << "index " << c.index;
    }

    bool inline_ = false;
    QXDispatch::ASYN(0, QueueList{}, [&] { inline_ = true; });
    EXPECT_TRUE(inline_);
    bool inlineSyn = false;
    QXDispatch::SYN(3, QueueList{}, [&] { inlineSyn = true; });
    EXPECT_TRUE(inlineSyn);
}

TEST(QXDispatch, SynWaitsAndRunsInlineOnItsOwnQueue) {
    auto q = DispatchQueue::create("qx.syn");
    DispatchQueue* seen = nullptr;
    QXDispatch::SYN(0, {q}, [&] { seen = DispatchQueue::current(); });
    EXPECT_EQ(seen, q.get());

    // A synchronous call aimed at the queue one runs on does not deadlock.
    bool nested = false;
    QXDispatch::SYN(q, [&] { QXDispatch::SYN(q, [&] { nested = true; }); });
    EXPECT_TRUE(nested);
}

TEST(QXDispatch, NullQueueRunsInlineForAsynAndDropsForSyn) {
    bool asyn = false;
    QXDispatch::ASYN(DispatchQueuePtr(), [&] { asyn = true; });
    EXPECT_TRUE(asyn);
    bool syn = false;
    QXDispatch::SYN(DispatchQueuePtr(), [&] { syn = true; });
    EXPECT_FALSE(syn);
    // A null block is ignored everywhere.
    QXDispatch::ASYN_Main(nullptr);
    QXDispatch::ASYN(DispatchQueuePtr(), nullptr);
    QXDispatch::ASYN_After(-1, nullptr);
}

TEST(QXDispatch, BlockAimedAtTheCurrentQueueRunsInline) {
    auto q = DispatchQueue::create("qx.inline");
    std::atomic<bool> inlineRun{false}, done{false};
    q->async([&] {
        bool ran = false;
        QXDispatch::ASYN(q, [&] { ran = true; });
        inlineRun = ran;
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    EXPECT_TRUE(inlineRun);
}

TEST(QXDispatch, QueuesSharingALabelKeepTheirOwnIdentity) {
    auto a = DispatchQueue::create("qx.same-label");
    auto b = DispatchQueue::create("qx.same-label");
    std::atomic<DispatchQueue*> seen{nullptr};
    // Run inline, the block would see queue a as current.
    a->async([&] { QXDispatch::ASYN(b, [&] { seen = DispatchQueue::current(); }); });
    ASSERT_TRUE(waitFor([&] { return seen.load() != nullptr; }));
    EXPECT_EQ(seen.load(), b.get());
}

TEST(QXDispatch, AfterNegativeRunsInlineZeroRunsLaterHalfSecondWaits) {
    bool negative = false;
    QXDispatch::ASYN_After(-1, [&] { negative = true; });
    EXPECT_TRUE(negative) << "a negative delay on the main queue runs inline";

    bool zero = false;
    QXDispatch::ASYN_After(0, [&] { zero = true; });
    EXPECT_FALSE(zero) << "a zero delay still runs later";
    EXPECT_TRUE(waitFor([&] { return zero; }));

    auto start = std::chrono::steady_clock::now();
    std::atomic<bool> half{false}, onMain{false};
    QXDispatch::ASYN_After(0.5, [&] {
        onMain = onMainThread();
        half = true;
    });
    ASSERT_TRUE(waitFor([&] { return half.load(); }, 10));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
    EXPECT_TRUE(onMain);

    // A null queue means the main queue.
    bool nullQueue = false;
    QXDispatch::ASYN_After(-1, [&] { nullQueue = true; }, nullptr);
    EXPECT_TRUE(nullQueue);
}

TEST(QXDispatch, MainAfterRunsTheFirstBlockThenTheDelayedOne) {
    std::vector<int> order;
    QXDispatch::ASYNMain([&] { order.push_back(1); }, 0.0, [&] { order.push_back(2); });
    ASSERT_EQ(order, std::vector<int>{1}) << "first block inline, the second waits for the delay";
    ASSERT_TRUE(waitFor([&] { return order.size() == 2; }));

    std::vector<int> forced;
    QXDispatch::ASYNMainForce([&] { forced.push_back(1); }, 0.0, [&] { forced.push_back(2); });
    EXPECT_TRUE(forced.empty());
    ASSERT_TRUE(waitFor([&] { return forced.size() == 2; }));
    EXPECT_EQ(forced, (std::vector<int>{1, 2}));
}

TEST(QXDispatch, QueryDownloadEnvFollowsItsTable) {
    struct Case {
        long code;
        DispatchQueuePtr expected;
    } cases[] = {
        {1, DispatchQueue::global(pf::QoS::UserInitiated)},
        {2, DispatchQueue::global(pf::QoS::Utility)},
        {3, DispatchQueue::main()},
        {8, DispatchQueue::global(pf::QoS::Background)},
        {9, DispatchQueue::global(pf::QoS::Background)},
        {0, DispatchQueue::global(pf::QoS::Default)},
        {-4, DispatchQueue::global(pf::QoS::Default)},
        {4, DispatchQueue::global(pf::QoS::Default)},
        {5, DispatchQueue::global(pf::QoS::Default)},
        {7, DispatchQueue::global(pf::QoS::Default)},
        {10, DispatchQueue::global(pf::QoS::Default)},
    };
    for (const auto& c : cases) EXPECT_EQ(QXDispatch::QUERYDOWNLOAD_ENV(c.code), c.expected) << "code " << c.code;
}

TEST(QXDispatch, GlobalQueuesByQualityOfService) {
    EXPECT_EQ(QXDispatch::INTERACTIVE()->qos(), pf::QoS::UserInteractive);
    EXPECT_EQ(QXDispatch::INITIATED()->qos(), pf::QoS::UserInitiated);
    EXPECT_EQ(QXDispatch::DEFAULT()->qos(), pf::QoS::Default);
    EXPECT_EQ(QXDispatch::UTILITY()->qos(), pf::QoS::Utility);
    EXPECT_EQ(QXDispatch::BACKGROUND()->qos(), pf::QoS::Background);

    std::atomic<DispatchQueue*> seen{nullptr};
    std::atomic<bool> done{false};
    QXDispatch::ASYN_Task([&] {
        seen = DispatchQueue::current();
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    EXPECT_EQ(seen.load(), QXDispatch::UTILITY().get());
}

TEST(QXDispatch, EnvBelowOneRunsInlineEvenOnABackgroundQueue) {
    std::atomic<bool> inlineRun{false};
    onWorker([&] {
        bool ran = false;
        QXDispatch::ASYN_env(0, [&] { ran = true; });
        inlineRun = ran;
    });
    EXPECT_TRUE(inlineRun);

    std::atomic<DispatchQueue*> seen{nullptr};
    std::atomic<bool> done{false};
    QXDispatch::ASYN_env(2, [&] {
        seen = DispatchQueue::current();
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    EXPECT_EQ(seen.load(), QXDispatch::UTILITY().get());
}

TEST(QXDispatch, UIAsynRunsInlineOffMainAndOnInitiatedQueueFromMain) {
    std::atomic<bool> inlineRun{false};
    onWorker([&] {
        bool ran = false;
        QXDispatch::ASYN_UIAsyn([&] { ran = true; });
        inlineRun = ran;
    });
    EXPECT_TRUE(inlineRun);

    std::atomic<DispatchQueue*> seen{nullptr};
    std::atomic<bool> done{false};
    QXDispatch::ASYN_UIAsyn([&] {
        seen = DispatchQueue::current();
        done = true;
    });
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    EXPECT_EQ(seen.load(), QXDispatch::INITIATED().get());

    // With a main block: the work off the main thread, then the main block on it.
    std::atomic<bool> workOffMain{false}, mainOnMain{false}, mainDone{false};
    QXDispatch::ASYN_UIAsyn([&] { workOffMain = !onMainThread(); },
                            [&] {
                                mainOnMain = onMainThread();
                                mainDone = true;
                            });
    ASSERT_TRUE(waitFor([&] { return mainDone.load(); }));
    EXPECT_TRUE(workOffMain);
    EXPECT_TRUE(mainOnMain);
}

TEST(QXDispatch, UIBgMainBlockAloneRunsLaterAndWithWorkAfterIt) {
    bool mainOnly = false;
    QXDispatch::ASYN_UIBg(Block(), Block([&] { mainOnly = true; }));
    EXPECT_FALSE(mainOnly) << "only a main block, called on the main queue, runs later";
    EXPECT_TRUE(waitFor([&] { return mainOnly; }));

    std::atomic<int> step{0};
    std::atomic<bool> ordered{false};
    QXDispatch::ASYN_UIBg(Block([&] { step = 1; }), Block([&] {
                              ordered = step.load() == 1 && onMainThread();
                              step = 2;
                          }));
    ASSERT_TRUE(waitFor([&] { return step.load() == 2; }));
    EXPECT_TRUE(ordered);
}

TEST(QXDispatch, ImmediatelyRunsAtOnceOtherwiseOnTheQueue) {
    bool now = false;
    QXDispatch::ASYN_Task([&] { now = true; }, true);
    EXPECT_TRUE(now);
    std::atomic<DispatchQueue*> seen{nullptr};
    std::atomic<bool> done{false};
    QXDispatch::ASYN_Default(
        [&] {
            seen = DispatchQueue::current();
            done = true;
        },
        false);
    ASSERT_TRUE(waitFor([&] { return done.load(); }));
    EXPECT_EQ(seen.load(), QXDispatch::DEFAULT().get());
}

TEST(QXDispatch, MainToBackgroundRunsInlineOffMain) {
    std::atomic<bool> inlineRun{false};
    onWorker([&] {
        bool ran = false;
        QXDispatch::ASYN_MainToBackground([&] { ran = true; });
        inlineRun = ran;
    });
    EXPECT_TRUE(inlineRun);

    std::atomic<DispatchQueue*> seen{nullptr};
    QXDispatch::ASYN_MainToBackground([&] { seen = DispatchQueue::current(); });
    ASSERT_TRUE(waitFor([&] { return seen.load() != nullptr; }));
    EXPECT_EQ(seen.load(), QXDispatch::BACKGROUND().get());
    EXPECT_TRUE(QXDispatch::CURRENT_QUEUE_IS_MAIN());
}

TEST(QXDispatch, GroupWithCountCallsWorkInOrderAndCompletesOnMainAfterThreeLeaves) {
    std::vector<long> indexes;
    std::vector<Block> leaves;
    pf::DispatchGroupPtr seenGroup;
    std::atomic<bool> completed{false}, completedOnMain{false};
    std::thread::id caller = std::this_thread::get_id();
    bool workOnCaller = true;
    DisGroup([&](const pf::DispatchGroupPtr& g) { seenGroup = g; }, 3,
             [&](long index, Block leave) {
                 workOnCaller = workOnCaller && std::this_thread::get_id() == caller;
                 indexes.push_back(index);
                 leaves.push_back(leave);
             },
             [&] {
                 completedOnMain = onMainThread();
                 completed = true;
             });
    EXPECT_EQ(indexes, (std::vector<long>{0, 1, 2}));
    EXPECT_TRUE(workOnCaller);
    ASSERT_TRUE(seenGroup);
    ASSERT_EQ(leaves.size(), 3u);

    // Leave from other threads; the completion waits for the third.
    std::thread(leaves[0]).join();
    std::thread(leaves[1]).join();
    pf::RunLoop::runFor(0.05);
    EXPECT_FALSE(completed);
    std::thread(leaves[2]).join();
    ASSERT_TRUE(waitFor([&] { return completed.load(); }));
    EXPECT_TRUE(completedOnMain);
}

TEST(QXDispatch, GroupWithoutWorkCompletesOnMainLater) {
    bool zero = false;
    int calls = 0;
    DisGroup(nullptr, 0, [&](long, Block) { ++calls; }, [&] { zero = true; });
    EXPECT_FALSE(zero);
    EXPECT_TRUE(waitFor([&] { return zero; }));
    EXPECT_EQ(calls, 0);

    // The enter/leave form: the work decides how often it enters.
    std::atomic<bool> done{false};
    Block savedLeave;
    DisGroup(nullptr,
             [&](Block enter, Block leave) {
                 enter();
                 enter();
                 leave();
                 savedLeave = leave;
             },
             [&] { done = true; });
    pf::RunLoop::runFor(0.05);
    EXPECT_FALSE(done);
    std::thread(savedLeave).join();
    EXPECT_TRUE(waitFor([&] { return done.load(); }));
}

TEST(QXDispatch, ManyThreadsHoppingToMainAllArrive) {
    std::atomic<int> arrived{0};
    std::atomic<bool> allOnMain{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                QXDispatch::ASYN_Main([&] {
                    if (!onMainThread()) allOnMain = false;
                    ++arrived;
                });
        });
    for (auto& t : threads) t.join();
    ASSERT_TRUE(waitFor([&] { return arrived.load() == 800; }));
    EXPECT_TRUE(allOnMain);
}
