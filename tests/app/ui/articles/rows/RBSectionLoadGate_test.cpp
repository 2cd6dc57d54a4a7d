// ctest-labels: unit
#include "app/ui/articles/rows/RBSectionLoadGate.h"

#include <gtest/gtest.h>

#include "../list/ArticleListTestSupport.h"

namespace lunvex::ui {

using namespace article_list_test;
using namespace lunvex::source_manager_test;

TEST(RBSectionLoadGate, AtMostFiveFirstPagesLoadAtOnceAndTheRestStartWhenShownAgain) {
    Fixture fx(freshHome("section-load-gate"));
    std::vector<std::int64_t> rids;
    for (int i = 0; i < 8; ++i) {
        rids.push_back(addFeed(fx.news, "https://gate.example/" + std::to_string(i)));
        addArticles(fx.news, rids.back(), 4, 4);
    }
    fx.mg->loadDataFromDB(true, false);
    std::vector<RBListModelPtr> blocks;
    for (auto rid : rids) {
        auto block = RBListModel::make();
        block->setSource(fx.mg->getSourceItemFromRSSRId(rid));
        block->loadSetPageSize = 3;
        blocks.push_back(block);
    }
    auto gate = RBSectionLoadGate::make();
    // All eight header rows show in one layout pass: the loads answer later, on the main queue.
    int started = 0;
    for (const auto& b : blocks) started += gate->headerWillDisplay(b) ? 1 : 0;
    EXPECT_EQ(started, 5);
    EXPECT_EQ(gate->options(), 5);
    ASSERT_TRUE(test::waitFor([&] { return gate->options() == 0; }, 20));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(blocks[std::size_t(i)]->dataCount(), 3);
    EXPECT_EQ(blocks[5]->dataCount(), 0);

    // Shown again: loaded blocks start nothing, the three others load now.
    started = 0;
    for (const auto& b : blocks) started += gate->headerWillDisplay(b) ? 1 : 0;
    EXPECT_EQ(started, 3);
    ASSERT_TRUE(test::waitFor([&] { return gate->options() == 0; }, 20));
    for (const auto& b : blocks) EXPECT_EQ(b->dataCount(), 3);
    EXPECT_FALSE(gate->headerWillDisplay(nullptr));
}

}  // namespace lunvex::ui
