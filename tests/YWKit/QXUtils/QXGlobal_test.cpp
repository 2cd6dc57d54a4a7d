// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "YWKit/QXUtils/QXGlobalMap.h"
#include "YWKit/QXUtils/QXTaskFetch.h"
#include "foundation/dispatch/DispatchSemaphore.h"

using namespace yw;
using lunvex::test::waitFor;
using namespace std::chrono_literals;

namespace {
class Named : public QXGlobalObject {
public:
    explicit Named(std::string id) : id_(std::move(id)) {}
    std::string globalIndentifier() const override { return id_; }

private:
    std::string id_;
};

void notePeak(std::atomic<int>& peak, int value) {
    int p = peak.load();
    while (value > p && !peak.compare_exchange_weak(p, value)) {
    }
}
}  // namespace

TEST(QXTaskFetch, QueuesAreMadeOnceWithTheirLabels) {
    auto serial = g_taskFetchController_creation_queue();
    auto concurrent = g_taskFetchController_creation_queue_concurrent();
    EXPECT_EQ(serial, g_taskFetchController_creation_queue());
    EXPECT_EQ(serial->label(), "com.vandrel.g_taskFetchController.creation");
    EXPECT_TRUE(serial->isSerial());
    EXPECT_EQ(concurrent->label(), "com.vandrel.g_taskFetchController.creation_cct");
    EXPECT_FALSE(concurrent->isSerial());
}

TEST(QXTaskFetch, SerialBlocksRunOneAtATimeInOrder) {
    std::vector<int> order;  // touched only on the serial queue
    std::atomic<int> active{0}, peak{0};
    for (int i = 0; i < 60; ++i) {
        auto block = [&, i] {
            notePeak(peak, ++active);
            order.push_back(i);
            --active;
        };
        if (i % 3 == 0)
            Barrier_asyn_TaskFetchCallBack(block);
        else
            Asyn_TaskFetchCallBack(block);
    }
    bool ran = false;
    Syn_TaskFetchCallBack([&] { ran = true; });
    EXPECT_TRUE(ran);
    Barrier_syn_TaskFetchCallBack([&] { order.push_back(60); });
    ASSERT_EQ(order.size(), 61u);
    for (int i = 0; i <= 60; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(peak.load(), 1);
    Asyn_TaskFetchCallBack(nullptr);
    Syn_TaskFetchCallBack(nullptr);
}

TEST(QXTaskFetch, ConcurrentBlocksOverlapButABarrierRunsAlone) {
    // Two blocks that wait for each other can only finish side by side.
    pf::DispatchSemaphore a(0), b(0);
    std::atomic<int> met{0};
    Asyn_TaskFetchConcurrentCallBack([&] {
        a.signal();
        if (b.wait(10)) ++met;
    });
    Asyn_TaskFetchConcurrentCallBack([&] {
        b.signal();
        if (a.wait(10)) ++met;
    });
    ASSERT_TRUE(waitFor([&] { return met.load() == 2; }, 15));

    std::atomic<int> active{0};
    std::atomic<bool> barrierAlone{true}, barrierDone{false};
    std::atomic<int> done{0};
    for (int i = 0; i < 6; ++i)
        Asyn_TaskFetchConcurrentCallBack([&] {
            ++active;
            std::this_thread::sleep_for(5ms);
            --active;
            ++done;
        });
    Barrier_asyn_TaskFetchConcurrentCallBack([&] {
        if (active.load() != 0 || done.load() != 6) barrierAlone = false;
        std::this_thread::sleep_for(5ms);
        if (active.load() != 0) barrierAlone = false;
        barrierDone = true;
    });
    for (int i = 0; i < 6; ++i)
        Asyn_TaskFetchConcurrentCallBack([&] {
            if (!barrierDone.load()) barrierAlone = false;
            ++active;
            --active;
        });
    bool synRan = false;
    Syn_TaskFetchConcurrentCallBack([&] { synRan = true; });
    EXPECT_TRUE(synRan);
    // A last barrier waits for every block above, which use this frame.
    std::atomic<bool> drained{false};
    Barrier_asyn_TaskFetchConcurrentCallBack([&] { drained = true; });
    ASSERT_TRUE(waitFor([&] { return drained.load(); }));
    EXPECT_TRUE(barrierDone);
    EXPECT_TRUE(barrierAlone);
}

TEST(QXGlobalMap, FindsLiveObjectsOnly) {
    auto obj = std::make_shared<Named>("feed-1");
    QXGlobalMap::SetGlobalObject(obj);
    EXPECT_EQ(QXGlobalMap::getGlobalObject("feed-1"), obj);
    EXPECT_EQ(QXGlobalMap::getGlobalObject(""), nullptr);
    EXPECT_EQ(QXGlobalMap::getGlobalObject("other"), nullptr);
    obj.reset();
    EXPECT_EQ(QXGlobalMap::getGlobalObject("feed-1"), nullptr) << "the map does not keep objects alive";
}

TEST(QXGlobalMap, SecondObjectReplacesTheFirstAndRemovalWorksBothWays) {
    auto first = std::make_shared<Named>("same");
    auto second = std::make_shared<Named>("same");
    QXGlobalMap::SetGlobalObject(first);
    QXGlobalMap::SetGlobalObject(second);
    EXPECT_EQ(QXGlobalMap::getGlobalObject("same"), second);
    QXGlobalMap::removeGlobalObject(first);  // removes whatever is under its identifier
    EXPECT_EQ(QXGlobalMap::getGlobalObject("same"), nullptr);

    QXGlobalMap::SetGlobalObject(second);
    QXGlobalMap::removeGlobalIndentifier("");
    EXPECT_EQ(QXGlobalMap::getGlobalObject("same"), second);
    QXGlobalMap::removeGlobalIndentifier("same");
    EXPECT_EQ(QXGlobalMap::getGlobalObject("same"), nullptr);

    auto nameless = std::make_shared<Named>("");
    QXGlobalMap::SetGlobalObject(nameless);
    QXGlobalMap::SetGlobalObject(nullptr);
    EXPECT_EQ(QXGlobalMap::getGlobalObject(""), nullptr);
}

TEST(QXGlobalMap, UsableFromManyThreads) {
    std::vector<std::thread> threads;
    std::atomic<int> found{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                auto obj = std::make_shared<Named>("t" + std::to_string(t) + "-" + std::to_string(i % 10));
                QXGlobalMap::SetGlobalObject(obj);
                if (QXGlobalMap::getGlobalObject(obj->globalIndentifier()) == obj) ++found;
                if (i % 5 == 0) QXGlobalMap::removeGlobalObject(obj);
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(found.load(), 800) << "each thread uses its own identifiers";
}
