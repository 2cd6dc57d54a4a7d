// ctest-labels: unit
#include <gtest/gtest.h>

#include "SourceManagerTestSupport.h"
#include "app/feeds/model/QXEModel.h"
#include "foundation/value/Date.h"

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
    EXPECT_EQ(all.letterKeys(), (std::vector<std::string>{kUITableViewIndexSearch, "A", "B", "K"}));
    EXPECT_EQ(all.outDataSourceRssCount(), 3u);
    ASSERT_EQ(all.outDataSource().front().second.size(), 3u) << "the feeds list's header rows come first";
    EXPECT_EQ(all.outDataSource().front().second[2]->dbIdString(), "3");
    EXPECT_NE(all.outDataSource().front().second[0], fx.mg->allSourceItemFirstLetter().outDataSource()[0].second[0])
        << "new header rows on every call";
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

TEST(RBSourceManagerGroupings, TodayRowsAreRecentUnopenedArticlesSixAtMost) {
    Fixture fx(freshHome("srcmg-today"));
    auto rid = addFeed(fx.news, "https://today.example/feed");
    const double now = pf::Date::now().secondsSince1970;
    fx.news->dataDB()->inTransaction([&](pf::sql::Database& db) {
        // 8 recent unopened, one old, one opened, one deleted.
        for (int i = 0; i < 8; ++i)
            db.execute("insert into manews (url,title,ifid,cdate,ddate,access,del) values (?,?,?,?,?,0,0)",
                       {"https://today.example/n" + std::to_string(i), std::string("n"), rid, now - 60, now - 60});
        db.execute("insert into manews (url,title,ifid,cdate,ddate,access,del) values (?,?,?,?,?,0,0)",
                   {std::string("https://today.example/old"), std::string("old"), rid, now - 200000, now - 200000});
        db.execute("insert into manews (url,title,ifid,cdate,ddate,access,del) values (?,?,?,?,?,1,0)",
                   {std::string("https://today.example/open"), std::string("open"), rid, now, now});
        db.execute("insert into manews (url,title,ifid,cdate,ddate,access,del) values (?,?,?,?,?,0,1)",
                   {std::string("https://today.example/del"), std::string("del"), rid, now, now});
        return true;
    });
    auto rows = fx.mg->todayWidgetRowsInfo();
    EXPECT_EQ(rows.size(), 6u);
    for (const auto& m : rows) EXPECT_EQ(m->showTitle(), OptText("n"));
}

}  // namespace lunvex
