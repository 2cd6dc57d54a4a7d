// ctest-labels: unit
#include <gtest/gtest.h>

#include "SourceManagerTestSupport.h"

namespace lunvex {

using namespace source_manager_test;

TEST(RBSourceManagerGroupings, PickersGroupTheRegistryAndLeaveOutWhatTheTestPicks) {
    Fixture fx(freshHome("srcmg-groupings"));
    auto a = addFeed(fx.news, "https://groups.example/a");
    auto b = addFeed(fx.news, "https://groups.example/b");
    auto c = addFeed(fx.news, "https://groups.example/c");
    addFolder(fx.news, "Tech", sid(a));
    fx.mg->loadDataFromDB(true, false);
    EXPECT_FALSE(fx.mg->allDeletedSources()) << "none, not an empty list";
    fx.mg->tryItemToAlias(fx.mg->getSourceItemFromRSSRId(a), std::string("beta"));
    fx.mg->tryItemToAlias(fx.mg->getSourceItemFromRSSRId(b), std::string("Alpha"));
    fx.mg->tryItemToAlias(fx.mg->getSourceItemFromRSSRId(c), std::string("科学"));

    auto all = fx.mg->allSourceItemFirstLetter();
    EXPECT_EQ(all.letterKeys(), (std::vector<std::string>{"A", "B", "K"}));
    EXPECT_EQ(all.outDataSourceRssCount(), 3u);
    auto skipped = fx.mg->interestSourceItemFirstLetter([](const RBRssPtr& s) { return s->title() == "beta"; });
    EXPECT_EQ(skipped.letterKeys(), (std::vector<std::string>{"A", "K"}));

    auto folders = fx.mg->interestClipAgItemFirstLetter(nullptr);
    ASSERT_EQ(folders.outDataSource().size(), 1u);
    EXPECT_EQ(folders.outDataSource()[0].second.size(), 1u);
    for (const auto& [_, rows] : folders.outDataSource())
        for (const auto& r : rows) EXPECT_NE(r.get(), fx.mg->appNewsAggregateItem().get()) << "no in-app news";
    EXPECT_TRUE(fx.mg->allSourceAccountsFirstLetter().outDataSource().empty());

    auto feedB = fx.mg->getSourceItemFromRSSRId(b);
    feedB->item()->conftype = 10;  // a feed: its record stays, marked deleted
    ASSERT_TRUE(fx.mg->deleteSourceItem(feedB));
    auto deleted = fx.mg->allDeletedSources();
    ASSERT_TRUE(deleted);
    ASSERT_EQ(deleted->size(), 1u);
    EXPECT_EQ(deleted->front()->item()->rid, OptInt(b));
    EXPECT_FALSE(fx.mg->getSourceItemFromRSSId(deleted->front()->dbIdString()) == deleted->front())
        << "the wrapper is not registered";
}

}  // namespace lunvex
