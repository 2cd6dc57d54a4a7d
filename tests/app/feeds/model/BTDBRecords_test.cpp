// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/feeds/model/BTDBRecords.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace lunvex {

TEST(BTDBRecords, BaseFillRulesAndKeys) {
    BTDBBase empty;
    EXPECT_TRUE(empty._updateDBKV().empty());
    EXPECT_EQ(empty._updateKeysFromDB().size(), 10u);
    EXPECT_EQ(BTDBGroup()._updateKeysFromDB().size(), 11u);
    EXPECT_EQ(BTDBCategory()._updateKeysFromDB().size(), 13u);

    BTDBBase b;
    b.idx = 7;
    b.name = "Alpha";
    EXPECT_FALSE(b._updateDBKV().contains("idx"));
    auto keys = b._updateKeysFromDB();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "idx"), 0);
    pf::Dictionary row{{"idx", 7}, {"name", "Beta"}, {"conf", "9"}, {"disable", 0}, {"del", 0}, {"state", 0},
                       {"cdate", 1.0}, {"udate", 2.0}, {"ver", "1.0"}, {"orderby", 3}};
    EXPECT_TRUE(b._fillValueFromResultSet(row));  // the absent fields fill
    EXPECT_EQ(b.name, "Alpha");
    EXPECT_EQ(b.conf, 9);
    EXPECT_TRUE(b.isDynRecommend());
    EXPECT_FALSE(b._fillValueFromResultSet(row)) << "nothing absent any more";
    EXPECT_TRUE(b._fillValueFromResultSet(row, true));
    EXPECT_EQ(b.name, "Beta");
    pf::Dictionary nullConf{{"conf", pf::Value()}};
    EXPECT_TRUE(b._fillValueFromResultSet(nullConf, true));
    EXPECT_FALSE(b.conf);
    EXPECT_EQ(b.defaultConfig(), 0);
    EXPECT_EQ(b.description(), "version:1.0;name:Beta;idx7;");

    BTDBCategory c1, c2;
    c1.cateid = c2.cateid = 5;
    c1.cateval = "a";
    c2.cateval = "b";
    EXPECT_TRUE(c1.isEqual(&c2));
    BTDBCategory c3, c4;
    c3.cateval = c4.cateval = "same";
    EXPECT_TRUE(c3.isEqual(&c4));
}

TEST(BTDBRecords, SourceRecordIdsSignalsAndArchive) {
    auto item = std::make_shared<BTDBItem>();
    EXPECT_EQ(BTDBItem::storedFieldCount(), 49u);
    EXPECT_FALSE(item->rsid());
    EXPECT_FALSE(item->isInnerNews());
    item->rid = 4999;
    EXPECT_TRUE(item->isInnerNews());
    item->rid = 12;
    EXPECT_EQ(item->rsid(), "s_12_s");
    std::vector<std::string> signals;
    auto token = item->addObserver("changedSelectorStr", [&](pf::Object&, const pf::KeyChange& change) {
        signals.push_back(change.newValue.isString() ? change.newValue.asString() : "");
    });
    item->setNextCount(3);
    item->setNextCount(3);
    item->setName(std::string("N"));
    EXPECT_EQ(signals, (std::vector<std::string>{"nextCount", "nextMoreCount", "name"}));
    item->removeObserver(token);
    EXPECT_EQ(item->nextMoreCount(), 3);
    item->nextCount = -1;
    EXPECT_EQ(item->nextMoreCount(), 0);
    item->fromId = 5;
    EXPECT_FALSE(item->fromString());
    item->fromId = 6;
    EXPECT_EQ(item->fromString(), "Import");
    EXPECT_EQ(item->defaultConfigType(), 999);
    item->conftype = 20;
    EXPECT_EQ(item->defaultConfigType(), 20);
    EXPECT_TRUE(item->allowsCellularAccess());
    EXPECT_FALSE(item->autoUpdate());

    // A row dictionary holding another source's id string leaves rsid derived from rid.
    BTDBItem other;
    other.rid = 12;
    other._fillValueFromResultSet(pf::Dictionary{{"rsid", "s_13_s"}}, true);
    EXPECT_EQ(other.rsid(), "s_12_s");

    item->gid = 2;
    item->cateid = 3;
    item->url = "https://example.org/feed";
    item->title = "T";
    item->others = pf::Dictionary{{"k", "v"}};
    item->data = pf::Data{1, 2, 3};
    item->lastdate = 12.5;
    item->addTagString(std::string("A"));
    item->addTagString(std::string("B"));
    EXPECT_EQ(item->tagString(), "A    B");
    std::optional<pf::Error> err;
    pf::Data archive = pf::KeyedArchiver::archivedData(item, &err);
    ASSERT_FALSE(archive.empty()) << (err ? err->localizedDescription() : "");
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<BTDBItem>(BTDBBase::archiveClasses(), archive, &err);
    ASSERT_TRUE(back) << (err ? err->localizedDescription() : "");
    EXPECT_EQ(back->rid, 12);
    EXPECT_EQ(back->url, item->url);
    EXPECT_EQ(back->lastdate, 12.5);
    EXPECT_EQ(back->data, item->data);
    EXPECT_EQ(back->others->get("k").asString(), "v");
    EXPECT_EQ(back->tagString(), "A    B");
    EXPECT_FALSE(back->totalAddedResult) << "a key the archive lacks stays absent";
    EXPECT_EQ(back->name, "N");
    EXPECT_EQ(back->_updateDBKV(), item->_updateDBKV());
    EXPECT_TRUE(back->isEqual(item.get()));
    // Equality: the same rid in different groups is not the same source.
    BTDBItem g1, g2;
    g1.rid = g2.rid = 7;
    g1.gid = 1;
    g2.gid = 2;
    EXPECT_FALSE(g1.isEqual(&g2));
    g1.gid.reset();
    EXPECT_TRUE(g1.isEqual(&g2));
    // A copy shares the tags.
    auto copy = item->copy();
    copy->addTagString(std::string("C"));
    EXPECT_TRUE(item->containTagString(std::string("C")));
    // The list-marker reset.
    pf::Dictionary written;
    item->updateDeletedArticles(3, 0, 0, 0, 1, [&](BTDBItem&, const pf::Dictionary& d) { written = d; });
    EXPECT_EQ(written.size(), 8u);
    EXPECT_EQ(item->llsmaxid, -1);
    item->updateDeletedArticles(3, 3, 0, 0, 1, [&](BTDBItem&, const pf::Dictionary& d) { written = d; });
    EXPECT_EQ(written.size(), 1u);
}

}  // namespace lunvex
