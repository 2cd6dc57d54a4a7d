// ctest-labels: unit
#include "app/ui/articles/list/RBSCBaseListController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>


namespace lunvex::ui {

TEST(RBSCBaseListLoadingOption, OfManyLoadsAskingAtOnceExactlyOneClaimsTheOption) {
    for (int round = 0; round < 20; ++round) {
        auto list = std::make_shared<RBSCBaseListController>();
        std::atomic<int> claimed{0}, ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                ++ready;
                while (ready.load() < 8) std::this_thread::yield();
                if (list->tryBeginLoading(1 + t % 5)) ++claimed;
            });
        for (auto& t : threads) t.join();
        EXPECT_EQ(claimed.load(), 1);
        EXPECT_TRUE(list->isloadingOption());
        std::int64_t holder = 0;
        EXPECT_FALSE(list->tryBeginLoading(3, &holder));
        EXPECT_EQ(holder, list->currentLoadingOption());
        list->retSetloadingOption();
        EXPECT_TRUE(list->tryBeginLoading(2));
    }
}

}  // namespace lunvex::ui
