// ctest-labels: unit
#include "app/sources/manager/RBSourceAggregateItem.h"

#include <gtest/gtest.h>

namespace lunvex {

namespace {
RBSourceItemPtr feed(std::int64_t rid) {
    auto r = std::make_shared<BTDBItem>();
    r->rid = rid;
    return RBSourceItem::make(r);
}
}  // namespace

TEST(RBSourceAggregateItemMembers, InsertAppendsPastTheEndAndBulkAddSkipsPresentMembers) {
    auto folder = RBSourceAggregateItem::make(QXEAggregate::make());
    std::vector<std::string> signals;
    folder->setConfigValueChangedBlock([&](const RBRssPtr&, const std::string& key) { signals.push_back(key); });
    auto a = feed(5000), b = feed(5001), c = feed(5002);
    EXPECT_TRUE(folder->addSource(a));
    EXPECT_FALSE(folder->addSource(a));
    EXPECT_FALSE(folder->addSource(nullptr));
    EXPECT_TRUE(folder->insertSource(b, 9));
    EXPECT_TRUE(folder->insertSource(c, 0));
    auto members = folder->sourceItems();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0], c);
    EXPECT_EQ(members[2], b);

    // A rebuilt object of the same id counts as present.
    folder->addSourcesInArray({feed(5000), feed(5003), feed(5003)});
    EXPECT_EQ(folder->sourceCount(), 4u);
    EXPECT_TRUE(folder->containsSource(feed(5003)));

    folder->removeSourcesInArray({a, feed(7000)});
    EXPECT_EQ(folder->sourceCount(), 3u);
    folder->removeAllSources();
    EXPECT_EQ(folder->sourceCount(), 0u);
    EXPECT_EQ(signals, (std::vector<std::string>{"addSource:", "insertSource:atIndex:", "insertSource:atIndex:",
                                                 "addSourcesInArray:", "removeSourcesInArray:", "removeAllSources"}));
}

TEST(RBSourceAggregateItemMembers, IdsKindsAndFrequentReadingOrder) {
    auto record = QXEAggregate::make();
    auto folder = RBSourceAggregateItem::make(record);
    EXPECT_EQ(folder->dbIdString(), "");
    record->aggid = 1003;
    EXPECT_EQ(folder->dbIdString(), "a_1003_a");
    EXPECT_FALSE(folder->isAppInnerNews());
    EXPECT_TRUE(RBSourceAggregateItemAppNews::make()->isAppInnerNews());
    EXPECT_TRUE(folder->fold());

    auto quiet = feed(5000);
    auto busy = feed(5001);
    busy->item()->collectCount = 100000;
    folder->addSourcesInArray({quiet, busy});
    auto order = folder->frequentReadingfeeds();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], busy);
}

}  // namespace lunvex
