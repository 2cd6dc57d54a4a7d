// ctest-labels: unit
#include "app/accounts/account/RBCoalescingQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "TestSupport.h"
#include "app/accounts/account/RBAccountMetaData.h"
#include "foundation/log/Log.h"

namespace lunvex::accounts {

TEST(RBCoalescingQueueBursts, TenChangesInAShortBurstGiveOneWrite) {
    RBCoalescingQueue queue("Account Meta Save Queue", 0.5, 2.0);
    auto metadata = std::make_shared<RBAccountMetaData>();
    int writes = 0;
    metadata->didChange = [&] {
        queue.addTarget(metadata, "save", [&writes] { ++writes; });
    };
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        metadata->setConditionalGetInfo(RBHTTPConditionalGetInfo::make(std::nullopt, "\"v" + std::to_string(i) + "\""),
                                        RBConditionalGetKeys::tags);
        test::waitFor([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(30 * (i + 1)); },
                      1.0);
    }
    EXPECT_EQ(queue.pendingCount(), 1u);
    EXPECT_EQ(writes, 0);
    ASSERT_TRUE(test::waitFor([&] { return writes > 0; }, 3.0));
    EXPECT_EQ(writes, 1);
}

TEST(RBCoalescingQueueBursts, PausedAndReleasedTargets) {
    RBCoalescingQueue queue("Test Queue", 0.05, 2.0);
    auto target = std::make_shared<int>(0);
    int runs = 0;
    queue.setPaused(true);
    queue.addTarget(target, "save", [&runs] { ++runs; });
    queue.performCallsImmediately();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(queue.pendingCount(), 1u);
    queue.setPaused(false);
    queue.performCallsImmediately();
    EXPECT_EQ(runs, 1);

    std::atomic<int> notPerformed{0};
    auto sink = pf::log::addSink([&notPerformed](const std::string& line) {
        if (line.find("not perform") != std::string::npos) ++notPerformed;
    });
    auto gone = std::make_shared<int>(0);
    queue.addTarget(gone, "save", [&runs] { ++runs; });
    gone.reset();
    queue.performCallsImmediately();
    pf::log::removeSink(sink);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(notPerformed.load(), 1);
}

TEST(RBCoalescingQueueChunks, ChunkedIntoSize) {
    std::vector<int> items(250);
    auto chunks = chunkedIntoSize(items, 100);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[2].size(), 50u);
    EXPECT_TRUE(chunkedIntoSize(std::vector<int>{}, 100).empty());
    EXPECT_EQ(chunkedIntoSize(items, 0).size(), 1u);
    EXPECT_EQ(chunkedIntoSize(std::vector<int>(100), 100).size(), 1u);
}

}  // namespace lunvex::accounts
