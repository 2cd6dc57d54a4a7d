// ctest-labels: unit concurrency
#include "app/sources/manager/RBSourceManager.h"

#include <gtest/gtest.h>

#include <thread>

#include "SourceManagerTestSupport.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/newsdb/RBMgStyles.h"
#include "app/update/QXAppSiteMg.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/value/JSON.h"

namespace lunvex {

using namespace source_manager_test;

namespace {

using Counter = NotificationCount;

// 500 feeds, 20 folders of 5 feeds each, a filter set without members and
// the in-app news; two sessions pinned of which one is gone.
struct Seeded {
    Home home = freshHome("srcmg-seeded");
    std::vector<std::int64_t> rids;
    std::vector<std::int64_t> folders;
    std::int64_t filterSet = 0;
    Seeded() {
        auto news = openReady(home);
        for (int i = 0; i < 500; ++i) rids.push_back(addFeed(news, "https://feeds.example/" + std::to_string(i) + ".xml"));
        for (int f = 0; f < 20; ++f) {
            std::string ids;
            for (int k = 0; k < 5; ++k) ids += (k ? "," : "") + sid(rids[static_cast<std::size_t>(f * 5 + k)]);
            ids += ",s_99999_s";  // gone: skipped
            folders.push_back(addFolder(news, "folder " + std::to_string(f), ids));
        }
        auto set = QXEAggregate::make();
        set->name = std::string("Today");
        set->bSubscribe = 1;
        set->others = pf::Dictionary{{"ywatf", 1}};
        news->synAggregateToDB(set);
        filterSet = set->aggid.value_or(0);
        pf::Array top{pf::Value(sid(rids[3])), pf::Value(std::string("s_424242_s")), pf::Value(sid(rids[1]))};
        news->setMGKV(kRSMSessionTopKey, *pf::jsonSerialize(pf::Value(top)));
        pf::Array normal{pf::Value(std::string("a_1000_a")), pf::Value(aid(folders[0]))};
        news->setMGKV(kRSMSessionNormalKey, *pf::jsonSerialize(pf::Value(normal)));
    }
};

}  // namespace

TEST(RBSourceManagerBuild, BuildsEveryLiveSourceOffTheMainThreadAndPrunesGoneSessions) {
    Seeded seeded;
    Fixture fx(seeded.home);
    Counter ready(fx.center, kRSMUserSourceDBReadyNotification);

    std::atomic<bool> offMain{false};
    std::thread worker([&] {
        offMain = !pf::DispatchQueue::isMainThread();
        fx.mg->loadDataFromDB(true, true);
    });
    worker.join();
    EXPECT_TRUE(offMain);
    ASSERT_EQ(fx.mg->sourceItemList().size(), 500u);
    // 20 folders, the filter set and the in-app news.
    ASSERT_EQ(fx.mg->sourceAgItemList().size(), 22u);
    auto news = fx.mg->appNewsAggregateItem();
    ASSERT_TRUE(news);
    EXPECT_TRUE(news->isAppInnerNews());

    auto folder = std::dynamic_pointer_cast<RBSourceAggregateItem>(fx.mg->getSourceItemFromRSSId(aid(seeded.folders[4])));
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->sourceCount(), 5u) << "the gone member id is skipped";
    EXPECT_EQ(folder->sourceItems()[0]->dbIdString(), sid(seeded.rids[20]));
    auto set = std::dynamic_pointer_cast<RBSourceAggregateItem>(fx.mg->getSourceItemFromRSSId(aid(seeded.filterSet)));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->sourceCount(), 0u);
    EXPECT_TRUE(set->isOnlyFilter());

    // The gone pinned id is dropped and the shortened list stored, order kept.
    EXPECT_EQ(fx.mg->sesstionTopDbIdStrings(), (std::vector<std::string>{sid(seeded.rids[3]), sid(seeded.rids[1])}));
    auto stored = pf::jsonParse(*fx.news->getMGKV(kRSMSessionTopKey));
    ASSERT_TRUE(stored && stored->isArray());
    EXPECT_EQ(stored->asArray().size(), 2u);
    auto sessions = fx.mg->sesstionItemList();
    ASSERT_EQ(sessions.size(), 4u);
    EXPECT_TRUE(sessions[0]->bsession());
    // The in-app news among the other sessions is subscribed and so is the setting.
    EXPECT_TRUE(news->bsession());
    EXPECT_TRUE(news->bsubscribe());
    EXPECT_TRUE(fx.subscribeAppRss);

    ASSERT_TRUE(test::waitFor([&] { return ready.count == 1; }));
}

TEST(RBSourceManagerBuild, PendingUpgradeBuildsTwiceAndPostsReadyOnce) {
    auto home = freshHome("srcmg-upgrade");
    {
        auto news = openReady(home);
        addFeed(news, "https://a.example/feed");
    }
    Fixture fx(home);
    Counter ready(fx.center, kRSMUserSourceDBReadyNotification);
    // The database answers before its upgrade (not usable) and after it.
    fx.mg->loadDataFromDB(true, false);
    fx.mg->loadDataFromDB(true, true);
    EXPECT_EQ(fx.mg->buildCount(), 2);
    EXPECT_EQ(fx.mg->sourceItemList().size(), 1u);
    test::waitFor([&] { return ready.count >= 2; }, 0.3);
    EXPECT_EQ(ready.count, 1);

    // The real readiness path also ends in one notification.
    fx.mg->readySourceFromDB();
    ASSERT_TRUE(test::waitFor([&] { return ready.count == 2; }));
    EXPECT_EQ(fx.mg->buildCount(), 3);
}

TEST(RBSourceManagerLifeCycle, TwoDataReadyNotificationsRunTheStartStepOnce) {
    auto home = freshHome("srcmg-start");
    Fixture fx(home);
    fx.mg->observeAppDataReady();
    std::atomic<int> early{0}, late{0};
    fx.mg->addStartStepHandler([&] { ++early; });
    EXPECT_EQ(fx.mg->initState(), 0);
    fx.center.post(kQXAppDataReadyFinishedNotification);
    fx.center.post(kQXAppDataReadyFinishedNotification);
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->initState() == 2; }));
    test::waitFor([&] { return fx.mg->startStepRuns() > 1; }, 0.3);
    EXPECT_EQ(fx.mg->startStepRuns(), 1);
    EXPECT_EQ(early.load(), 1) << "a handler given before the start step runs in it, once";
    // One given afterwards still runs, on the main queue.
    fx.mg->addStartStepHandler([&] {
        EXPECT_TRUE(pf::DispatchQueue::isMainThread());
        ++late;
    });
    ASSERT_TRUE(test::waitFor([&] { return late == 1; }));
    EXPECT_EQ(early.load(), 1);

    fx.center.post("__QXENewsDownloadStateNotification__", nullptr, pf::Dictionary{{"downloadFlag", true}});
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->sourceDownloadFlag(); }));
    fx.center.post("__QXENewsDownloadStateNotification__", nullptr, pf::Dictionary{});
    test::waitFor([] { return false; }, 0.1);
    EXPECT_TRUE(fx.mg->sourceDownloadFlag()) << "a notification without the flag is ignored";
}

TEST(RBSourceManagerLifeCycle, TheStartStepLoadsTheStylesAndObservesNewArticlesAndTheNetwork) {
    Fixture fx(freshHome("srcmg-start-observers"));
    fx.mg->observeAppDataReady();
    EXPECT_FALSE(fx.mg->styles());
    fx.center.post(kQXAppDataReadyFinishedNotification);
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->styles() != nullptr; })) << "loaded off the main thread";

    pf::Array models;
    for (int i = 0; i < 3; ++i) models.push_back(pf::Value(QXEModel::make()));
    fx.center.post(kQXESubscribeFeedItemOutAddedNotification, nullptr,
                   pf::Dictionary{{"models", pf::Value(std::move(models))}});
    fx.center.post(kQXESubscribeFeedItemOutAddedNotification, nullptr, pf::Dictionary{{"models", pf::Value(pf::Array{})}});
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->styles()->queueCount() == 3; })) << "the Today widget's queue";

    fx.center.post(kQXNetStateChangedNotification, nullptr, pf::Dictionary{{"state", pf::Value(std::int64_t(2))}});
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->netState() == 2; }));
    fx.center.post(kQXNetStateChangedNotification, nullptr, pf::Dictionary{});
    test::waitFor([] { return false; }, 0.1);
    EXPECT_EQ(fx.mg->netState(), 2) << "a notification without a state is ignored";
}

namespace source_manager_lifecycle_test {
struct NamedAccount : RBAccount {
    std::string id;
    bool active = true;
    explicit NamedAccount(std::string i) : id(std::move(i)) {}
    std::string accountID() const override { return id; }
    std::string nameForDisplay() const override { return "Account " + id; }
    bool isActive() const override { return active; }
    void setActive(bool on) override { active = on; }
};
}  // namespace source_manager_lifecycle_test

TEST(RBSourceManagerLifeCycle, AccountsAddedAndDeletedAfterTheStartStepBecomeAndStopBeingFeeds) {
    Fixture fx(freshHome("srcmg-account-notes"));
    fx.mg->loadDataFromDB(true, false);
    fx.mg->observeAppDataReady();
    fx.center.post(kQXAppDataReadyFinishedNotification);
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->initState() == 2; }));
    auto account = std::make_shared<source_manager_lifecycle_test::NamedAccount>("42");
    pf::Dictionary info{{RBAccountUserInfoKey::account, pf::Value(std::make_shared<RBAccountBox>(account))}};
    fx.center.post(kUserDidAddAccountNotification, nullptr, info);
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->sourceCommonItemList().size() == 1; }));
    EXPECT_EQ(fx.mg->sourceCommonItemList().front()->dbIdString(), "ac_42_ac");
    fx.center.post(kUserDidAddAccountNotification, nullptr, pf::Dictionary{{"account", pf::Value(7)}});
    fx.center.post(kUserDidDeleteAccountNotification, nullptr, info);
    ASSERT_TRUE(test::waitFor([&] { return fx.mg->sourceCommonItemList().empty(); }));
}

namespace source_manager_lifecycle_test {
struct CachingFeed : RBRssSourceProtocol {
    std::atomic<int> cleaned{0};
    std::string id;
    explicit CachingFeed(std::string i) : id(std::move(i)) {}
    std::string dbIdString() const override { return id; }
    void cleanCache() override { ++cleaned; }
};
}  // namespace source_manager_lifecycle_test

TEST(RBSourceManagerLifeCycle, CleaningSourceDataReachesEveryRegisteredSource) {
    Fixture fx(freshHome("srcmg-clean"));
    auto one = std::make_shared<source_manager_lifecycle_test::CachingFeed>("s_1_s");
    auto two = std::make_shared<source_manager_lifecycle_test::CachingFeed>("s_2_s");
    ASSERT_EQ(fx.mg->_safe_addToSourceItem(one), 1);
    ASSERT_EQ(fx.mg->_safe_addToSourceItem(two), 1);
    fx.mg->cleanSourceData();
    EXPECT_EQ(one->cleaned.load(), 1);
    EXPECT_EQ(two->cleaned.load(), 1);
}

TEST(RBSourceManagerRegistry, PrimitivesLookupsAndTheInAppNewsRule) {
    auto home = freshHome("srcmg-registry");
    std::int64_t rid = 0;
    {
        auto news = openReady(home);
        rid = addFeed(news, "https://b.example/feed");
    }
    Fixture fx(home);
    fx.mg->loadDataFromDB(true, true);
    auto feed = fx.mg->getSourceItemFromRSSRId(rid);
    ASSERT_TRUE(feed);
    EXPECT_EQ(fx.mg->getExistSourceItemFromURL("https://b.example/feed"), feed);
    EXPECT_FALSE(fx.mg->getExistSourceItemFromURL("https://b.example/feed/"));
    EXPECT_EQ(fx.mg->getSourceItemFromItem(feed->item()), feed);

    // Answers: 0 refused (wrong kind or no id), 1 entered, 2 the id was there.
    EXPECT_EQ(fx.mg->_safe_addToSourceItem(feed), 2);
    EXPECT_EQ(fx.mg->_safe_addToSourceItem(fx.mg->appNewsAggregateItem()), 0);
    EXPECT_EQ(fx.mg->_safe_addToSourceItem(RBSourceItem::make()), 0);
    auto record = std::make_shared<BTDBItem>();
    record->rid = 7777;
    auto other = RBSourceItem::make(record);
    EXPECT_EQ(fx.mg->_safe_addToSourceItem(other), 1);
    EXPECT_EQ(fx.mg->_sourceItemListCount(), 2u);

    // Articles: a live feed, a built-in source up to 4999, nothing above.
    auto article = [](std::int64_t ifid) {
        auto m = QXEModel::make();
        auto r = QXEModelDb::make();
        r->setDbIfid(ifid);
        m->setCacheDBObject(r);
        return m;
    };
    EXPECT_EQ(fx.mg->getSourceItemFromRSSModel(article(rid)), feed);
    EXPECT_EQ(fx.mg->getSourceItemFromRSSModel(article(4999)), fx.mg->appNewsAggregateItem());
    EXPECT_EQ(fx.mg->getSourceItemFromRSSModel(article(-3)), fx.mg->appNewsAggregateItem());
    EXPECT_FALSE(fx.mg->getSourceItemFromRSSModel(article(6000)));
    // 5000 is the first id of the user's own feeds, no longer a built-in one.
    ASSERT_EQ(rid, 5000) << "the first feed takes the first user id";
    EXPECT_EQ(fx.mg->getSourceItemFromRSSModel(article(5000)), feed);
    EXPECT_FALSE(fx.mg->getSourceItemFromRSSModel(QXEModel::make()));

    // Removing a feed takes it out of the folders too.
    auto folder = RBSourceAggregateItem::make();
    auto agg = QXEAggregate::make();
    agg->aggid = 4321;
    folder->setItem(agg);
    folder->addSource(feed);
    EXPECT_EQ(fx.mg->_safe_addToSourceAggregateItem(folder), 1);
    fx.mg->_safe_removeSourceItem(feed);
    EXPECT_FALSE(fx.mg->getSourceItemFromRSSRId(rid));
    EXPECT_FALSE(folder->containsSource(feed));
}

TEST(RBSourceManagerSessions, SubscribePinMoveAndRemoveKeepIdsLiveListsAndFlagsInStep) {
    auto home = freshHome("srcmg-sessions");
    std::int64_t a = 0, b = 0;
    {
        auto news = openReady(home);
        a = addFeed(news, "https://c.example/a", true);
        b = addFeed(news, "https://c.example/b");
    }
    Fixture fx(home);
    fx.mg->loadDataFromDB(true, true);
    Counter added(fx.center, kRSMUserSourceAddNotification);
    auto fa = fx.mg->getSourceItemFromRSSRId(a);
    auto fb = fx.mg->getSourceItemFromRSSRId(b);
    ASSERT_TRUE(fa && fb);

    EXPECT_TRUE(fx.mg->_subscribeValidSourceItem(fa));
    EXPECT_TRUE(fx.mg->_subscribeValidSourceItem(fb));
    EXPECT_FALSE(fx.mg->_subscribeValidSourceItem(fb)) << "already listed: nothing changed";
    EXPECT_EQ(added.count, 2);
    EXPECT_EQ(fx.mg->sesstionTopDbIdStrings(), std::vector<std::string>{sid(a)});
    EXPECT_EQ(fx.mg->sesstionNormalDbIdStrings(), std::vector<std::string>{sid(b)});
    EXPECT_TRUE(fa->bsession());

    // Pinning a source already pinned changes nothing.
    EXPECT_FALSE(fx.mg->_safe_setSessionChangeToSessionTopOrNormal(fa, true));
    EXPECT_TRUE(fx.mg->_safe_setSessionChangeToSessionTopOrNormal(fb, true));
    EXPECT_EQ(fx.mg->sesstionTopDbIdStrings(), (std::vector<std::string>{sid(b), sid(a)}));
    EXPECT_TRUE(fx.mg->sesstionNormalDbIdStrings().empty());
    EXPECT_EQ(fx.mg->sesstionItemList().front(), fb);

    EXPECT_TRUE(fx.mg->_safe_removeSessionObjectFromSession(fa));
    EXPECT_FALSE(fa->bsession());
    EXPECT_FALSE(fx.mg->_safe_removeSessionObjectFromSession(fa));

    // The stored lists come back at the next start.
    Fixture again(home);
    again.mg->loadDataFromDB(true, true);
    EXPECT_EQ(again.mg->sesstionTopDbIdStrings(), std::vector<std::string>{sid(b)});
}

TEST(RBSourceManagerConcurrency, RebuildsAndRegistryChangesFromEightThreads) {
    auto home = freshHome("srcmg-threads");
    {
        auto news = openReady(home);
        for (int i = 0; i < 50; ++i) addFeed(news, "https://t.example/" + std::to_string(i));
        addFolder(news, "f", "s_5000_s,s_5001_s");
    }
    Fixture fx(home);
    fx.mg->loadDataFromDB(true, true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 125; ++i) {
                auto record = std::make_shared<BTDBItem>();
                record->rid = 100000 + t * 1000 + i;
                auto s = RBSourceItem::make(record);
                fx.mg->_safe_addToSourceItem(s);
                fx.mg->_safe_insertObjectToSessionNormalIds(s, 0);
                fx.mg->getSourceItemFromRSSRId(5000 + i % 50);
                for (auto& folder : fx.mg->sourceAgItemList()) folder->sourceCount();
                fx.mg->_safe_removeSessionObjectFromSession(s);
                fx.mg->_safe_removeSourceItem(s);
                if (t == 0 && i % 25 == 0) fx.mg->loadDataFromDB(false, false);
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_GE(fx.mg->_sourceItemListCount(), 50u);
}

}  // namespace lunvex

namespace lunvex {

TEST(RBSourceManagerDelete, FolderDeleteRemovesItOnlyWhenTheDatabaseDoes) {
    auto home = freshHome("srcmg-delete");
    std::int64_t keep = 0, gone = 0;
    {
        auto news = openReady(home);
        auto rid = addFeed(news, "https://e.example/feed");
        keep = addFolder(news, "kept", sid(rid));
        gone = addFolder(news, "gone", sid(rid));
        pf::Array normal{pf::Value(aid(keep)), pf::Value(aid(gone)), pf::Value(std::string("a_1000_a"))};
        news->setMGKV(kRSMSessionNormalKey, *pf::jsonSerialize(pf::Value(normal)));
    }
    Fixture fx(home);
    fx.mg->loadDataFromDB(true, true);
    Counter deleted(fx.center, kRSMUserSourceDelNotification);
    auto kept = fx.mg->getSourceItemFromRSSId(aid(keep));
    auto folder = fx.mg->getSourceItemFromRSSId(aid(gone));
    ASSERT_TRUE(kept && folder);

    EXPECT_TRUE(fx.mg->_deleteSourceAggregateItem(folder));
    EXPECT_FALSE(fx.mg->getSourceItemFromRSSId(aid(gone)));
    EXPECT_FALSE(folder->bsession());
    ASSERT_TRUE(test::waitFor([&] { return deleted.count == 1; }));

    // The database refuses: the folder stays registered and listed.
    fx.news->queueDB()->inDatabase([](pf::sql::Database& db) {
        db.execute("create trigger refuse_agg_delete before delete on mg_aggregate_tb begin select raise(abort, 'no'); end");
    });
    EXPECT_FALSE(fx.mg->_deleteSourceAggregateItem(kept));
    EXPECT_EQ(fx.mg->getSourceItemFromRSSId(aid(keep)), kept);
    EXPECT_TRUE(kept->bsession());
    EXPECT_EQ(fx.mg->sesstionNormalDbIdStrings().front(), aid(keep));

    // The in-app news is switched off and stays registered.
    auto news = fx.mg->appNewsAggregateItem();
    ASSERT_TRUE(news);
    fx.subscribeAppRss = true;
    fx.mg->_deleteSourceAggregateItem(news);
    EXPECT_FALSE(fx.subscribeAppRss);
    EXPECT_FALSE(news->bsession());
    EXPECT_EQ(fx.mg->getSourceItemFromRSSId("a_1000_a"), news);
    test::waitFor([&] { return deleted.count > 1; }, 0.2);
    EXPECT_EQ(deleted.count, 1);
}

}  // namespace lunvex
