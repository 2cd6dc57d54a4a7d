// ctest-labels: unit
#include <gtest/gtest.h>

#include "SourceManagerTestSupport.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "app/update/QXEItem.h"

namespace lunvex {

using namespace source_manager_test;

namespace aggregate_loading_test {

void addUnreadArticles(const std::shared_ptr<QXNewsManager>& news, std::int64_t rid, int count) {
    news->dataDB()->inDatabase([&](pf::sql::Database& db) {
        for (int i = 0; i < count; ++i)
            db.execute("insert into manews (url,title,ifid,readed,subscribe) values (?,?,?,0,1)",
                       {"https://loading.example/" + std::to_string(rid) + "/" + std::to_string(i), std::string("a"),
                        rid});
    });
}

struct PlainAccount : RBAccount {
    std::string accountID() const override { return "acc"; }
    std::string nameForDisplay() const override { return "Account"; }
    bool isActive() const override { return true; }
    void setActive(bool) override {}
};

}  // namespace aggregate_loading_test

using aggregate_loading_test::addUnreadArticles;
using aggregate_loading_test::PlainAccount;

TEST(RBSourceAggregateItemLoading, FirstLoadRunsOnceAndOnlyWhileNoUnreadShows) {
    Fixture fx(freshHome("srcmg-agg-initload"));
    auto a = addFeed(fx.news, "https://loading.example/a"), b = addFeed(fx.news, "https://loading.example/b");
    addUnreadArticles(fx.news, a, 2);
    addUnreadArticles(fx.news, b, 1);
    auto folderId = addFolder(fx.news, "Both", sid(a) + "," + sid(b));
    auto busyId = addFolder(fx.news, "Busy", sid(a));
    fx.mg->loadDataFromDB(true, false);
    auto folder = std::dynamic_pointer_cast<RBSourceAggregateItem>(fx.mg->getSourceItemFromRSSId(aid(folderId)));
    auto busy = std::dynamic_pointer_cast<RBSourceAggregateItem>(fx.mg->getSourceItemFromRSSId(aid(busyId)));
    ASSERT_TRUE(folder && busy);
    ASSERT_EQ(folder->sourceCount(), 2u);

    folder->item()->setNextCount(0);
    folder->initAsynLoading();
    EXPECT_TRUE(folder->bInitAsynLoading());
    ASSERT_TRUE(test::waitFor([&] { return folder->item()->nextMoreCount() == 3; })) << "the members' sum";
    EXPECT_EQ(folder->_getAllSourceItemNextCount(), 3);

    // Once started, never again (the first load's block may still be finishing).
    test::waitFor([] { return false; }, 0.3);
    folder->item()->setNextCount(0);
    folder->initAsynLoading();
    test::waitFor([&] { return folder->item()->nextMoreCount() != 0; }, 0.3);
    EXPECT_EQ(folder->item()->nextMoreCount(), 0);

    // A record that already shows unread articles needs no first load.
    busy->item()->setNextCount(5);
    busy->initAsynLoading();
    EXPECT_FALSE(busy->bInitAsynLoading());
}

TEST(RBSourceAggregateItemLoading, InAppNewsLoadsEvenWithUnreadAndOnlyOnce) {
    Fixture fx(freshHome("srcmg-agg-initnews"));
    fx.mg->loadDataFromDB(true, false);
    auto news = fx.mg->appNewsAggregateItem();
    ASSERT_TRUE(news);
    news->item()->setNextCount(5);
    news->initAsynLoading();
    EXPECT_TRUE(news->bInitAsynLoading());
    news->initAsynLoading();
    news->reInitAsynLoading();
    EXPECT_TRUE(news->bInitAsynLoading());
    // Without a manager nothing starts and the flag stays clear.
    auto lone = RBSourceAggregateItemAppNews::make(QXEAggregateAppNews::makeNew());
    lone->initAsynLoading();
    EXPECT_FALSE(lone->bInitAsynLoading());
}

TEST(RBSourceAggregateItemLoading, OpeningAnArticleCountsReadsInOthers) {
    Fixture fx(freshHome("srcmg-agg-reads"));
    auto rid = addFeed(fx.news, "https://loading.example/r");
    auto folderId = addFolder(fx.news, "Reads", sid(rid));
    fx.mg->loadDataFromDB(true, false);
    auto folder = std::dynamic_pointer_cast<RBSourceAggregateItem>(fx.mg->getSourceItemFromRSSId(aid(folderId)));
    ASSERT_TRUE(folder);
    auto record = folder->item();
    struct Case {
        std::optional<long long> stored;
        std::int64_t expected;
    };
    for (const Case& c : {Case{std::nullopt, 1}, Case{-3, 1}, Case{0, 1}, Case{4, 5}}) {
        if (record->others) record->others->remove("_d_readCount_");
        if (c.stored) {
            if (!record->others) record->others = pf::Dictionary();
            record->others->set("_d_readCount_", *c.stored);
        }
        ASSERT_TRUE(folder->updateAccessLastNid(*fx.news, 42, std::string("desc"), 1700000000.0));
        EXPECT_EQ(record->readCountFromOther(), c.expected);
        // What was saved is the serialised others, count included.
        auto saved = QXEAggregate::make();
        saved->setOthersString(record->getOthersString());
        EXPECT_EQ(saved->readCountFromOther(), c.expected);
    }
    // A none count is ignored.
    record->setReadCountToOthers(std::nullopt);
    EXPECT_EQ(record->readCountFromOther(), 5);
}

TEST(RBSourceAggregateItemLoading, ResetDownloadErrorClearsEveryMember) {
    auto folder = RBSourceAggregateItem::make(QXEAggregate::make());
    struct Case {
        std::string mime;
        bool kept;
    };
    std::vector<std::shared_ptr<QXEItem>> records;
    const std::vector<Case> cases{{"text/html", false}, {"application/rss+xml", true}};
    for (const auto& c : cases) {
        auto r = std::make_shared<QXEItem>();
        r->rid = 6000 + static_cast<std::int64_t>(records.size());
        r->setLastError(pf::Error("NSURLErrorDomain", -1001));
        r->setDownloadConnectInvalid(3);
        r->setDownloadRCodeInvalid(2);
        r->setDownloadDataInvalidCount(1);
        r->downloadOthers().set("mimtype", c.mime);
        records.push_back(r);
        folder->addSource(RBSourceItem::make(r));
    }
    folder->resetDownloadError();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].mime);
        EXPECT_FALSE(records[i]->lastError());
        EXPECT_EQ(records[i]->downloadConnectInvalid(), 0);
        EXPECT_EQ(records[i]->downloadRCodeInvalid(), 0);
        EXPECT_EQ(records[i]->downloadDataInvalidCount(), 0);
        EXPECT_EQ(records[i]->downloadOthers().find("mimtype") != nullptr, cases[i].kept);
    }
}

TEST(RBBaseSourceAccountDefaults, AnAccountWithoutAStoreRefusesEveryChange) {
    auto source = RBSourceCommonItem::make(std::make_shared<PlainAccount>());
    pf::ObjectPtr folder = std::make_shared<RBAccountBox>(nullptr);
    int created = 0;
    source->createWebFeed("https://loading.example/new", std::string("New"), folder,
                          [&](const pf::ObjectPtr& feed, const pf::ObjectPtr& in, bool ok, const OptText& error) {
                              ++created;
                              EXPECT_FALSE(feed);
                              EXPECT_EQ(in, folder);
                              EXPECT_FALSE(ok);
                              EXPECT_TRUE(error);
                          });
    EXPECT_EQ(created, 1);

    // Each answers once, and no change is reported as done.
    int called = 0, succeeded = 0;
    auto ids = [&](const RBBaseSource::IDSet&, bool ok) { ++called, succeeded += ok; };
    auto feeds = [&](const pf::ObjectPtr&, const pf::ObjectPtr&, bool ok, const OptText&) { ++called, succeeded += ok; };
    int searched = 0;
    auto page = [&](const std::string&, const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t,
                    const std::vector<RBAccountArticle>& found, std::int64_t, std::int64_t, bool ok) {
        ++searched;
        EXPECT_TRUE(found.empty());
        EXPECT_TRUE(ok) << "finding nothing is an answer";
    };
    source->markAsRead({"1"}, true, ids);
    source->markAsStarred({"1"}, true, ids);
    source->deleteArticleIDs({"1"}, ids);
    source->deleteFeed(nullptr, folder, feeds);
    source->markAsReadFeed(nullptr, folder, feeds);
    source->queryDBModelsKeyword("k", std::nullopt, 20, 0, false, 0, std::nullopt, {}, page);
    source->queryDBModelsKeyword("k", RBBaseSource::IDSet{"f"}, std::nullopt, 20, 0, false, 0, std::nullopt, {}, page);
    ASSERT_TRUE(test::waitFor([&] { return called == 5; }, 20.0));
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(searched, 2);
    EXPECT_TRUE(source->autoUpdate());
}

}  // namespace lunvex
