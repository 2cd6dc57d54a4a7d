// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbQueryTestSupport.h"

namespace lunvex {

TEST(QXNewsManagerTreeQueries, GroupsCategoriesSourcesAndTheWayBack) {
    using namespace newsdb_query_test;
    auto home = newsdb_test::freshHome("tree-queries");
    auto mg = newsdb_test::open(home);
    auto feeds = mg->queueDB();
    ASSERT_TRUE(feeds->updateResult("insert into mg_group_tb (name,gid,conf) values ('G0',2000,0),('G1',2001,1)"));
    ASSERT_TRUE(feeds->updateResult(
        "insert into mg_category_tb (name,cateid,cateval,gid,conf) values ('A',3000,'A',2000,0),('B',3001,'B',2000,9),"
        "('C',3002,'C',2000,1)"));
    ASSERT_TRUE(feeds->updateResult(
        "insert into mg_item_tb (rid,url,name,cateid,gid,conf,orderby,subscribe,del,udate) values "
        "(5001,'u1','one',3000,2000,0,2,1,0,1),(5002,'u2','two',3000,2000,0,1,1,0,2),(5003,'u3','three',3000,2000,0,3,0,0,3),"
        "(5004,'u4','four',3001,2000,9,0,1,1,4),(5005,'u5','five',3001,2000,9,0,1,1,5)"));

    EXPECT_EQ(mg->getDBGroups(1).size(), 1u);
    EXPECT_EQ(mg->getDBGroups(2).size(), 1u);
    EXPECT_EQ(mg->getDBCategoryInGroup(2000, 1).size(), 2u);
    EXPECT_EQ(mg->getDBCategoryInGroup(2000, 0).size(), 3u);
    EXPECT_TRUE(mg->getDBCategoryInGroup(2001, 1).empty());

    QXECategory a;
    a.cateid = 3000;
    a.gid = 2000;
    auto rids = [](const std::vector<BTDBItemPtr>& l) {
        std::vector<std::int64_t> out;
        for (const auto& i : l) out.push_back(*i->rid);
        return out;
    };
    EXPECT_EQ(rids(mg->getDBCategoryItems(&a, 0, 0, std::nullopt, std::nullopt, false, std::nullopt)),
              (std::vector<std::int64_t>{5003, 5001, 5002}));
    EXPECT_EQ(rids(mg->getDBCategoryItems(&a, 0, 0, 1, std::nullopt, true, 1)), (std::vector<std::int64_t>{5002}));
    QXECategory none;
    EXPECT_EQ(rids(mg->getDBCategoryItems(&none, 0, 1, std::nullopt)), (std::vector<std::int64_t>{5001, 5002}))
        << "without cateid: the live sources of the whole table";
    EXPECT_EQ(rids(mg->getDBDeletedItems()), (std::vector<std::int64_t>{5005, 5004}));

    mg->private_initUserGroup();
    mg->private_initUserGroupAggregate();
    auto ids = insert(*mg, {{4999, "in-app"}, {5001, "feed"}, {5009, "unknown"}});
    mg->dataDB()->updateResult("update manews set ifgid=2000, ifcateid=3000");
    auto inApp = mg->modeFromModelNid(ids[0]);
    EXPECT_FALSE(mg->getItemFromModel(inApp, true));
    EXPECT_EQ(mg->getAggregateItemFromModel(inApp), mg->appNewsAggregate());
    auto found = mg->getItemFromModel(mg->modeFromModelNid(ids[1]), true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, std::string("one"));
    EXPECT_FALSE(mg->getItemFromModel(mg->modeFromModelNid(ids[1]), false)) << "not among the user's sources";
    EXPECT_FALSE(mg->getItemFromModel(mg->modeFromModelNid(ids[2]), true));
}

TEST(QXNewsManagerTreeQueries, AHistoryResetStoresZeroAndListsReadItAsNone) {
    using namespace newsdb_query_test;
    auto home = newsdb_test::freshHome("tree-reset");
    auto mg = newsdb_test::open(home);
    auto item = storedSource(*mg, 5001);
    auto nids = insertMany(*mg, 5001, 4);
    ASSERT_TRUE(mg->setItemObjectListMaxId(*item, nids[2], false));
    mg->dataDBRebuild = false;
    mg->private_resetHistoryFeedDB();
    EXPECT_EQ(scalar(mg->queueDB(), "select llsmaxid from mg_item_tb where rid=5001"), nids[2]) << "only after a rebuild";
    mg->dataDBRebuild = true;
    mg->private_resetHistoryFeedDB();
    EXPECT_FALSE(mg->dataDBRebuild);
    EXPECT_EQ(scalar(mg->queueDB(), "select llsmaxid + llsid + lupdateFirstId + lupdateLastId from mg_item_tb"), 0);
    EXPECT_EQ(scalar(mg->queueDB(), "select luptime from mg_item_tb"), -1);
    item->llsmaxid = 0;
    std::vector<QXEModelPtr> page;
    mg->queryLastDBModelsForItem(item, nullptr, std::nullopt, 0, false, 2, std::nullopt, std::nullopt, false, false,
                                 false, false, std::nullopt, nullptr,
                                 [&](const BTDBItemPtr&, const QXEAggregatePtr&, const OptInt&, std::int64_t,
                                     std::uint64_t, std::vector<QXEModelPtr>& list, std::int64_t, std::int64_t,
                                     bool) { page = list; });
    EXPECT_EQ(nidsOf(page), (std::vector<std::int64_t>{nids[0], nids[1]})) << "0 opens like no position";
}

}  // namespace lunvex
