// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbTestSupport.h"

namespace lunvex {

TEST(QXNewsManagerRowUpdates, PrefixRewriteComparesTextInBatches) {
    auto home = newsdb_test::freshHome("prefix");
    auto mg = newsdb_test::open(home);
    auto data = mg->dataDB();
    data->inTransaction([](pf::sql::Database& db) {
        for (int i = 0; i < 450; ++i)
            db.execute("INSERT INTO manews (url,referer,ifid) VALUES (?,?,5000)",
                       {"http://old_site.example/" + std::to_string(i), "http://old_site.example/"});
        db.execute("INSERT INTO manews (url,ifid) VALUES ('HTTP://OLD_SITE.EXAMPLE/x',5000)");
        db.execute("INSERT INTO manews (url,ifid) VALUES ('http://oldXsite.example/y',5000)");  // "_" is no wildcard
        db.execute("INSERT INTO manews (url,ifid) VALUES ('http://old_site.example/z',5001)");
        return true;
    });
    EXPECT_EQ(mg->synItemRid(5000, "http://old_site.example/", "https://new.example/"), 450);
    std::int64_t moved = 0, referers = 0, untouched = 0;
    data->inDatabase([&](pf::sql::Database& db) {
        moved = db.longForQuery("select count(*) from manews where substr(url,1,20) = 'https://new.example/'").value_or(0);
        referers = db.longForQuery("select count(*) from manews where referer = 'https://new.example/'").value_or(0);
        untouched = db.longForQuery("select count(*) from manews where url like '%old%'").value_or(0);
    });
    EXPECT_EQ(moved, 450);
    EXPECT_EQ(referers, 450);
    EXPECT_EQ(untouched, 3);
    EXPECT_EQ(mg->synItemRid(5000, "http://old_site.example/", "https://new.example/"), 0);
}

TEST(QXNewsManagerRowUpdates, SubscribeFlagsReachStoredAndLiveArticles) {
    auto home = newsdb_test::freshHome("subscribe");
    auto mg = newsdb_test::open(home);
    QXSaveSource s1, s2;
    s1.rid = 5000;
    s2.rid = 5001;
    mg->addRssNews({newsdb_test::article(5000, "https://a.example/1", "A")}, s1, {}, false);
    mg->addRssNews({newsdb_test::article(5001, "https://b.example/1", "B")}, s2, {}, false);
    mg->addRssNews({newsdb_test::article(100, "https://inner.example/1", "I")}, QXSaveSource{}, {}, false);
    auto liveA = mg->modeFromModelNid(1);
    auto liveB = mg->modeFromModelNid(2);
    auto liveInner = mg->modeFromModelNid(3);
    ASSERT_TRUE(liveA && liveB && liveInner);
    EXPECT_TRUE(mg->updateModelsSubscribe(false, {5000}).empty());
    EXPECT_EQ(liveA->cacheDBObject()->dbSubscribe(), 0);
    EXPECT_EQ(liveB->cacheDBObject()->dbSubscribe(), 1);
    mg->updateInnerModelsSubscribe(false);
    EXPECT_EQ(liveInner->cacheDBObject()->dbSubscribe(), 0);
    std::int64_t stored = -1;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        stored = db.longForQuery("select count(*) from manews where subscribe = 0").value_or(-1);
    });
    EXPECT_EQ(stored, 2);
    int walked = 0;
    BTDBItem source;
    source.rid = 5001;
    mg->_private_enumeratorModes([&](const QXEModelPtr& m) {
        ++walked;
        EXPECT_EQ(m, liveB);
    }, &source, nullptr);
    EXPECT_EQ(walked, 1);
}

}  // namespace lunvex
