// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/feeds/model/QXEAggregate.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace lunvex {

TEST(QXEAggregateRecord, DefaultsIdsColumnsAndArchive) {
    auto a = QXEAggregate::make();
    EXPECT_EQ(a->conf, 1);
    EXPECT_EQ(a->bAutoupdate, 1);
    EXPECT_EQ(a->nextCount, -1);
    EXPECT_FALSE(a->dbId());
    EXPECT_FALSE(a->rsid());
    EXPECT_FALSE(a->_updateDBKV().contains("nextCount"));
    auto keys = a->_updateKeysFromDB();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "nextCount"), keys.end());
    a->aggid = 7;
    EXPECT_EQ(a->sourceIdString(), "a_7_a");
    EXPECT_EQ(a->rsid(), "a_7_a");
    a->nextCount = 0;
    EXPECT_TRUE(a->_updateDBKV().contains("nextCount"));
    for (auto [conf, expected] : std::vector<std::pair<OptInt, std::int64_t>>{{5, 1}, {0, 0}, {9, 9}, {std::nullopt, 1}}) {
        a->conf = conf;
        EXPECT_EQ(a->defaultConfig(), expected);
    }
    a->conf = 1;
    a->cdate = 100;
    EXPECT_FALSE(a->cDate());
    a->cdate = 100.5;
    EXPECT_TRUE(a->cDate());
    a->setOthersString(std::string(R"({"ywfpmc":1,"x":2})"));
    EXPECT_TRUE(a->others->contains("ywfpmc")) << "kept when others was unset";
    a->setOthersString(std::string(R"({"ywfpmc":1,"x":3})"));
    EXPECT_FALSE(a->others->contains("ywfpmc"));
    a->setOthersString(std::string("[1]"));
    EXPECT_TRUE(a->others->empty());
    a->name = "Folder";
    pf::Dictionary row{{"name", "Other"}, {"dotDisturb", 1}};
    EXPECT_TRUE(a->_fillValueFromResultSet(row));
    EXPECT_EQ(a->name, "Folder");
    EXPECT_TRUE(a->_fillValueFromResultSet(pf::Dictionary{{"name", "Other"}}, true));
    EXPECT_EQ(a->name, "Other");
    EXPECT_EQ(a->bDotDisturb, 1) << "override keeps a field whose column is missing";

    std::optional<pf::Error> err;
    auto data = pf::KeyedArchiver::archivedData(a, &err);
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<QXEAggregate>(QXEAggregate::archiveClasses(), data, &err);
    ASSERT_TRUE(back) << (err ? err->localizedDescription() : "");
    EXPECT_EQ(back->aggid, 7);
    EXPECT_EQ(back->name, "Other");
    EXPECT_EQ(back->nextCount, 0);
    EXPECT_EQ(back->rsid(), "a_7_a");
}

}  // namespace lunvex
