// ctest-labels: unit concurrency
#include "app/ui/tables/RBNumberModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace lunvex::ui {

TEST(RBNumberModelLoading, OfManyLoadsOfABlockExactlyOneClaimsItsMoreRow) {
    for (int round = 0; round < 20; ++round) {
        auto row = RBNumberModel::make();
        std::atomic<int> claimed{0}, changes{0}, ready{0};
        row->setStateChanged([&](RBNumberModel&) { ++changes; });
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                ++ready;
                while (ready.load() < 8) std::this_thread::yield();
                if (row->tryBeginLoading()) ++claimed;
            });
        for (auto& t : threads) t.join();
        EXPECT_EQ(claimed.load(), 1);
        EXPECT_EQ(changes.load(), 1);
        EXPECT_TRUE(row->loading());
    }
}

}  // namespace lunvex::ui
