// ctest-labels: unit
#include <gtest/gtest.h>

#include <set>

#include "SourceManagerTestSupport.h"
#include "app/sources/manager/RBOfflineSourceDirectory.h"

namespace lunvex {

using namespace source_manager_test;

TEST(RBOfflineSourceDirectory, TheSchedulerReadsTheLiveFeedListAsPlainValues) {
    Fixture fx(freshHome("srcmg-offline-directory"));
    auto a = addFeed(fx.news, "https://offline.example/a");
    auto b = addFeed(fx.news, "https://offline.example/b");
    fx.mg->loadDataFromDB(true, false);
    auto directory = std::make_shared<RBOfflineSourceDirectory>(fx.mg);
    ASSERT_EQ(directory->_sourceItemListCount(), 2);
    std::set<std::int64_t> rids;
    for (std::int64_t i = 0; i < 2; ++i) {
        auto s = directory->_sourceItemListAt(i);
        ASSERT_TRUE(s);
        rids.insert(s->rid);
        EXPECT_TRUE(s->subscribed);
        EXPECT_EQ(s->gid, OptInt(1000));
    }
    EXPECT_EQ(rids, (std::set<std::int64_t>{a, b}));
    EXPECT_FALSE(directory->_sourceItemListAt(2));
    EXPECT_FALSE(directory->_sourceItemListAt(-1));
    auto byId = directory->getSourceItemFromRSSRId(b);
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->rid, b);
    EXPECT_FALSE(directory->getSourceItemFromRSSRId(987654));

    // Without its manager the directory is empty.
    auto orphan = std::make_shared<RBOfflineSourceDirectory>(std::weak_ptr<RBSourceManager>());
    EXPECT_EQ(orphan->_sourceItemListCount(), 0);
    EXPECT_FALSE(orphan->_sourceItemListAt(0));
}

}  // namespace lunvex
