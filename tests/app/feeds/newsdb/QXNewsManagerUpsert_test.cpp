// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbTestSupport.h"

namespace lunvex {

TEST(QXNewsManagerUpsert, ResultCodesForEveryCase) {
    auto home = newsdb_test::freshHome("upsert");
    auto mg = newsdb_test::open(home);
    std::vector<QXWhereEntry> byName{{"name", "a", "", ""}};
    QXUpsertCallbacks none;
    int inserts = 0, updates = 0;
    std::int64_t newRow = 0;
    QXUpsertCallbacks counting;
    counting.insert = [&](pf::Dictionary& v, pf::sql::Database&) {
        ++inserts;
        v.set("cdate", 1.5);
    };
    counting.update = [&](pf::Dictionary&, pf::sql::Database&) { ++updates; };
    counting.insertEnd = [&](std::int64_t id, pf::sql::Database&) { newRow = id; };
    QXUpsertCallbacks filling = counting;
    filling.fill = [](const pf::Dictionary& stored, const std::vector<std::string>& keys, pf::sql::Database&) {
        return stored.contains("cdate") && keys.size() == 1;
    };

    pf::Dictionary v{{"name", "a"}, {"tagid", 1}, {"ids", "x"}};
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", v, {}, byName, counting), 2);
    EXPECT_GT(newRow, 0);
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", v, {}, byName, counting), 0);
    EXPECT_EQ(updates, 0) << "nothing changed: no update callback";
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", v, {"cdate"}, byName, filling), 3);
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", v, {"cdate"}, byName, counting), 0) << "no fill callback: never 3";
    pf::Dictionary changed{{"name", "a"}, {"tagid", 1}, {"ids", "y"}};
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", changed, {}, byName, counting), 1);
    EXPECT_EQ(updates, 1);
    pf::Dictionary changed2{{"name", "a"}, {"tagid", 1}, {"ids", "z"}};
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", changed2, {"cdate"}, byName, filling), 4);
    // Kinds: integer 1 against real 1.0 is unchanged; against the text "1" it changed.
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", pf::Dictionary{{"name", "a"}, {"tagid", 1.0}}, {}, byName, none), 0);
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", pf::Dictionary{{"name", "a"}, {"tagid", "1"}}, {}, byName, none), 1);
    // An empty where always inserts; a unique clash fails with -1 and no insert-end call.
    newRow = 0;
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", pf::Dictionary{{"name", "a"}}, {}, {}, counting), -1);
    EXPECT_EQ(newRow, 0);
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", pf::Dictionary{}, {}, {{"name", "nobody", "", ""}}, none), -1);
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", pf::Dictionary{}, {}, byName, none), 0);
    // Operators, joiners and column names outside the fixed lists are refused.
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", v, {}, {{"name", "a", "= 1 OR 1", ""}}, none), -1);
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", v, {}, {{"name", "a", "", "; DROP"}}, none), -1);
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", pf::Dictionary{{"nosuch", 1}}, {}, {}, none), -1);
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", v, {}, {{"name\" OR 1=1 --", "a", "", ""}}, none), -1);
    // A list of entries with their own operators and joiners.
    std::vector<QXWhereEntry> either{{"tagid", 99, "", ""}, {"name", "a%", "LIKE", "OR"}};
    EXPECT_EQ(mg->autoSetOrUpdateTable("mg_tag_tb", pf::Dictionary{{"ids", "w"}}, {}, either, none), 1);
    // Generic row updates bind the id and check the columns.
    EXPECT_TRUE(mg->updateQueueDBTable("mg_tag_tb", "name", "a", pf::Dictionary{{"ids", "v"}}));
    EXPECT_FALSE(mg->updateQueueDBTable("mg_tag_tb", "name", "a", pf::Dictionary{}));
    EXPECT_FALSE(mg->updateQueueDBTable("mg_tag_tb", "name", "a", pf::Dictionary{{"ids = 'x', name", "v"}}));
    std::optional<std::string> ids;
    mg->queueDB()->inDatabase([&](pf::sql::Database& db) { ids = db.stringForQuery("select ids from mg_tag_tb where name='a'"); });
    EXPECT_EQ(ids, "v");
}

}  // namespace lunvex
