// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbTestSupport.h"

namespace lunvex {

TEST(QXNewsManagerSourceTree, IdentifiersOrdersAndUnchangedRecords) {
    auto home = newsdb_test::freshHome("tree");
    auto mg = newsdb_test::open(home);
    BTDBGroup config12;
    config12.name = "C12";
    config12.gid = 12;
    config12.conf = 0;
    ASSERT_TRUE(mg->synGroupToDB(config12));
    auto user = std::make_shared<BTDBGroup>();
    user->name = "USER_GROUP";
    user->conf = 1;
    ASSERT_TRUE(mg->synGroupToDB(*user));
    EXPECT_EQ(user->gid, 1000);
    EXPECT_TRUE(user->idx);
    EXPECT_TRUE(user->cdate);
    BTDBGroup config;
    config.name = "CONFIG";
    config.conf = 0;
    // max gid is 1000 now; a configuration group in a table whose max is 12 gets 13:
    auto home2 = newsdb_test::freshHome("tree2");
    auto mg2 = newsdb_test::open(home2);
    ASSERT_TRUE(mg2->synGroupToDB(config12));
    ASSERT_TRUE(mg2->synGroupToDB(config));
    EXPECT_EQ(config.gid, 13);
    EXPECT_EQ(config.orderby, 1);

    // Category order within the group: orders 0, 3 and -1 give 4.
    for (auto [name, order] : std::vector<std::pair<std::string, int>>{{"c0", 0}, {"c3", 3}, {"cm", -1}}) {
        BTDBCategory c;
        c.name = name;
        c.gid = 1000;
        c.orderby = order;
        ASSERT_TRUE(mg->synCatetoryToDB(c));
    }
    BTDBCategory next;
    next.name = "next";
    next.gid = 1000;
    ASSERT_TRUE(mg->synCatetoryToDB(next));
    EXPECT_EQ(next.orderby, 4);
    EXPECT_EQ(next.cateval, "next");
    BTDBCategory badGroup;
    badGroup.name = "x";
    badGroup.gid = -1;
    EXPECT_FALSE(mg->synCatetoryToDB(badGroup));

    // Sources: highest rid 4999 gives a user source 5000; unchanged writes answer 0 or 3.
    BTDBItem inner;
    inner.rid = 4999;
    inner.gid = 1000;
    inner.cateid = 1000;
    inner.conf = 0;
    inner.url = "https://inner.example/feed";
    ASSERT_EQ(mg->synItemToDB(inner), 2);
    auto mine = std::make_shared<BTDBItem>();
    mine->gid = 1000;
    mine->cateid = 1000;
    mine->conf = 1;
    mine->url = "https://mine.example/feed";
    ASSERT_EQ(mg->synItemToDB(*mine), 2);
    EXPECT_EQ(mine->rid, 5000);
    EXPECT_EQ(mine->rsid(), "s_5000_s");
    EXPECT_EQ(mg->synItemToDB(*mine), 3) << "the row's defaults complete the record";
    EXPECT_EQ(mg->synItemToDB(*mine), 0);
    auto sameUrl = std::make_shared<BTDBItem>();
    sameUrl->gid = 1000;
    sameUrl->cateid = 1000;
    sameUrl->url = "https://mine.example/feed";
    EXPECT_EQ(mg->synItemToDB(*sameUrl), 3) << "found by its address and completed from the row";
    EXPECT_EQ(sameUrl->rid, 5000);
    mine->title = "Mine";
    EXPECT_EQ(mg->synItemToDB(*mine), 1);
    EXPECT_TRUE(mine->udate);
    EXPECT_TRUE(mg->validItemForId(5000));
    EXPECT_TRUE(mg->removeItem(5000));
    EXPECT_FALSE(mg->validItemForId(5000)) << "a user source is only flagged";
    EXPECT_TRUE(mg->existItemForId(5000));
    EXPECT_TRUE(mg->removeAndCleanItemObject(*mine));
    EXPECT_FALSE(mg->existItemForId(5000));
    EXPECT_EQ(mine->del, 1);
    BTDBItem noGroup;
    noGroup.cateid = 1;
    EXPECT_EQ(mg->synItemToDB(noGroup), -1);
}

TEST(QXNewsManagerSourceTree, ChannelsAndAggregates) {
    auto home = newsdb_test::freshHome("agg");
    auto mg = newsdb_test::open(home);
    QXEItemChannel ch;
    EXPECT_FALSE(mg->synChannelToDB(ch)) << "no rid and no guid";
    ch.setGuid(std::string("https://g.example/feed"));
    ch.setTitle(std::string("G"));
    ASSERT_TRUE(mg->synChannelToDB(ch));
    EXPECT_TRUE(ch.idx());
    QXEItemChannel same;
    same.setGuid(std::string("https://g.example/feed"));
    ASSERT_TRUE(mg->synChannelToDB(same));
    EXPECT_EQ(same.title(), "G") << "filled from the shared row";
    EXPECT_TRUE(mg->getChannelFromDB(std::nullopt, std::string("https://g.example/feed")));
    EXPECT_FALSE(mg->getChannelFromDB(77, std::string("https://g.example/feed")));

    auto a = QXEAggregate::make();
    a->name = "Folder";
    ASSERT_TRUE(mg->synAggregateToDB(a));
    EXPECT_TRUE(a->idx);
    EXPECT_EQ(a->aggid, 1000);
    EXPECT_EQ(a->sourceIdString(), "a_1000_a");
    EXPECT_EQ(mg->userAggregates().size(), 1u);
    EXPECT_FALSE(a->udate);
    a->name = "Renamed";
    ASSERT_TRUE(mg->synAggregateToDB(a));
    std::int64_t rows = 0;
    std::optional<std::string> name;
    mg->queueDB()->inDatabase([&](pf::sql::Database& db) {
        rows = db.longForQuery("select count(*) from mg_aggregate_tb").value_or(-1);
        name = db.stringForQuery("select name from mg_aggregate_tb where aggid=1000");
    });
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(name, "Renamed");
    EXPECT_TRUE(mg->synAggregateToDB(a)) << "completes the update time from the row";
    EXPECT_TRUE(a->udate);
    EXPECT_FALSE(mg->synAggregateToDB(a)) << "nothing to update";
    EXPECT_EQ(mg->userAggregates().size(), 1u);
    // Deleting the aggregate row takes its avatar and styles.
    ASSERT_TRUE(mg->saveAvatarImage(pf::Data{9}, "a_1000_a"));
    auto st = a->styles();
    ASSERT_TRUE(st && st->idx);
    ASSERT_TRUE(mg->queueDB()->updateResult("DELETE FROM mg_aggregate_tb WHERE aggid=1000"));
    EXPECT_FALSE(mg->getAvatarImageFromSid("a_1000_a"));
    EXPECT_FALSE(mg->getStylesForKey("a_1000_a"));
}

}  // namespace lunvex
