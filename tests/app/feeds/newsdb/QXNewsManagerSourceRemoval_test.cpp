// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbTestSupport.h"

namespace lunvex {

namespace {
namespace news_removal_test_detail {
std::int64_t count(const pf::sql::DatabaseQueuePtr& q, const std::string& sql) {
    std::int64_t n = -1;
    q->inDatabase([&](pf::sql::Database& db) { n = db.longForQuery(sql).value_or(-1); });
    return n;
}
}  // namespace news_removal_test_detail
}  // namespace

TEST(QXNewsManagerSourceRemoval, FlagOrDeleteByConfAndTheRelatedRows) {
    using news_removal_test_detail::count;
    auto home = newsdb_test::freshHome("removal");
    auto mg = newsdb_test::open(home);
    auto feeds = mg->queueDB();
    auto data = mg->dataDB();
    ASSERT_TRUE(feeds->updateResult(
        "INSERT INTO mg_category_tb (name,cateid,cateval,gid,conf) VALUES ('C',1001,'C',1000,1),('D',1002,'D',1000,9)"));
    ASSERT_TRUE(feeds->updateResult(
        "INSERT INTO mg_item_tb (rid,url,cateid,gid,conf,del,ver) VALUES (4001,'u1',1001,1000,0,1,'1'),(5000,'u2',1001,1000,1,1,'1'),"
        "(5001,'u3',1002,1000,9,0,NULL)"));
    ASSERT_TRUE(feeds->updateResult("INSERT INTO mg_channel_tb (rid,title) VALUES (4001,'a'),(5000,'b'),(5001,'c')"));
    ASSERT_TRUE(data->updateResult("INSERT INTO manews (url,ifid) VALUES ('x',4001),('y',5000),('z',5001)"));

    EXPECT_TRUE(mg->removeItem(9999)) << "no row: nothing to do";
    EXPECT_TRUE(mg->removeRelatedCategory(1001));
    EXPECT_EQ(count(feeds, "select del from mg_category_tb where cateid=1001"), 1) << "a user category is flagged";
    EXPECT_EQ(count(feeds, "select count(*) from mg_item_tb where rid in (4001,5000)"), 2) << "rows of conf 0 and 1 stay";
    EXPECT_EQ(count(feeds, "select count(*) from mg_channel_tb where rid=4001"), 1) << "the flagged configuration source is skipped";
    EXPECT_EQ(count(feeds, "select count(*) from mg_channel_tb where rid=5000"), 0);
    EXPECT_EQ(count(data, "select count(*) from manews where ifid=4001"), 1);
    EXPECT_EQ(count(data, "select count(*) from manews where ifid=5000"), 0);

    EXPECT_TRUE(mg->removeRelatedGroup(1000));
    EXPECT_EQ(count(feeds, "select count(*) from mg_category_tb where cateid=1002"), 0) << "a conf 9 category is deleted";
    EXPECT_EQ(count(feeds, "select count(*) from mg_item_tb where rid=5001"), 0);
    EXPECT_EQ(count(data, "select count(*) from manews where ifid=5001"), 0);

    EXPECT_TRUE(mg->removeRelatedRowsNotAppConfigVersion("2"));
    EXPECT_EQ(count(feeds, "select count(*) from mg_item_tb where rid=4001"), 0) << "conf 0 of version 1";
    EXPECT_EQ(count(feeds, "select count(*) from mg_item_tb where rid=5000"), 1) << "conf 1 stays";
}

TEST(QXNewsManagerSourceRemoval, SettersWriteTheRowThenTheRecord) {
    auto home = newsdb_test::freshHome("setters");
    auto mg = newsdb_test::open(home);
    auto item = std::make_shared<BTDBItem>();
    item->gid = 1000;
    item->cateid = 1000;
    item->conf = 1;
    item->url = "https://s.example/feed";
    ASSERT_EQ(mg->synItemToDB(*item), 2);
    EXPECT_FALSE(mg->setItemObjectListMaxId(*item, std::nullopt, false));
    EXPECT_TRUE(mg->setItemObjectListMaxId(*item, std::nullopt, true));
    EXPECT_FALSE(item->llsmaxid);
    EXPECT_EQ(news_removal_test_detail::count(mg->queueDB(), "select llsmaxid from mg_item_tb where rid=5000"), -1);
    EXPECT_TRUE(mg->setItemObjectConftype(*item, 10));
    EXPECT_FALSE(mg->setItemObjectConftype(*item, 10));
    EXPECT_TRUE(mg->setItemObjectName(*item, std::nullopt));
    EXPECT_FALSE(item->name);
    EXPECT_TRUE(mg->saveItemOthersTitle(*item, std::nullopt, std::string("T")));
    EXPECT_TRUE(item->others && item->others->empty());
    EXPECT_EQ(item->title, "T");
    EXPECT_TRUE(mg->setItemObjectDeleteFlag(*item, true, false));
    EXPECT_EQ(item->del, 1);
    EXPECT_FALSE(item->lastdate);
    EXPECT_EQ(news_removal_test_detail::count(mg->queueDB(), "select lastdate from mg_item_tb where rid=5000"), -1);
    EXPECT_TRUE(mg->getUserItemUrl(std::string("https://s.example/feed")) == nullptr) << "no user group loaded yet";
}

}  // namespace lunvex
