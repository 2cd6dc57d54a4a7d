// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "TestSupport.h"
#include "YWKit/Network/QXAFNetworkCenter.h"

using namespace yw;

namespace {

// Tasks that are never resumed: the list is exercised without any traffic.
URLSessionTaskPtr idleTask(const std::string& url) {
    return QXAFNetworkCenter::sessionManager()->dataTaskWithoutRecord(*pf::URLRequest::withString(url));
}

}  // namespace

TEST(FacadeTaskList, ChangesFromManyThreadsLandInOrderWithoutDuplicates) {
    constexpr int kThreads = 4, kPerThread = 40;
    std::vector<std::vector<URLSessionTaskPtr>> made(kThreads);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kPerThread; ++i)
            made[t].push_back(idleTask("http://127.0.0.1:9/t" + std::to_string(t) + "/" + std::to_string(i)));

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (const auto& task : made[t]) {
                QXAFNetworkCenter::AddTask(task);
                QXAFNetworkCenter::AddTask(task);
            }
            for (int i = 0; i < kPerThread; i += 2) QXAFNetworkCenter::RemoveTask(made[t][i]);
            (void)QXAFNetworkCenter::AllTask();
        });
    }
    for (auto& th : threads) th.join();

    auto listed = QXAFNetworkCenter::AllTask();
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(kThreads * kPerThread / 2));
    for (int t = 0; t < kThreads; ++t) {
        std::size_t last = 0;
        for (int i = 1; i < kPerThread; i += 2) {
            auto it = std::find(listed.begin(), listed.end(), made[t][i]);
            ASSERT_NE(it, listed.end());
            std::size_t at = static_cast<std::size_t>(it - listed.begin());
            EXPECT_GE(at, last);
            last = at;
        }
    }

    // The first listed task under the prefix goes, the second stays.
    QXAFNetworkCenter::cancelRequestWithURL(std::string("http://127.0.0.1:9/t1/"));
    listed = QXAFNetworkCenter::AllTask();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), made[1][1]), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), made[1][3]), listed.end());
    EXPECT_TRUE(lunvex::test::waitFor([&] { return made[1][1]->state() == pf::URLSessionTask::State::Completed; }));

    QXAFNetworkCenter::cancelAllRequest();
    EXPECT_TRUE(QXAFNetworkCenter::AllTask().empty());
    QXAFNetworkCenter::AddTask(made[0][0]);
    QXAFNetworkCenter::RemoveAllTasks();
    EXPECT_TRUE(QXAFNetworkCenter::AllTask().empty());
}
