// ctest-labels: unit
#include "app/update/QXAppSiteMg.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "TestSupport.h"
#include "UpdateTestSupport.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/plugins/SiteItem.h"
#include "app/update/QXEObjectDownload.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {
namespace {
namespace app_site_mg_test {

using namespace update_test;

// Records what the engine hands to offline reading.
struct RecordingSink : QXEOfflineTaskSink {
    std::mutex lock;
    std::map<std::int64_t, std::size_t> tasks;
    std::vector<QXEModelPtr> addOLTasksFromModels(const QXEItemPtr& item, const std::vector<QXEModelPtr>& models) override {
        std::lock_guard g(lock);
        tasks[*item->rid] += models.size();
        return models;
    }
};

struct NotificationLog {
    std::mutex lock;
    std::multiset<std::string> names;
    std::vector<pf::NotificationCenter::Token> tokens;
    explicit NotificationLog(const std::vector<std::string>& watched) {
        for (const auto& name : watched)
            tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, nullptr, [this](const pf::Notification& n) {
                    std::lock_guard g(lock);
                    names.insert(n.name);
                }));
    }
    ~NotificationLog() {
        for (auto& t : tokens) pf::NotificationCenter::defaultCenter().removeObserver(t);
    }
    std::size_t count(const std::string& name) {
        std::lock_guard g(lock);
        return names.count(name);
    }
};

}  // namespace app_site_mg_test
}  // namespace

using namespace app_site_mg_test;

TEST(QXAppSiteMgRuns, CategoryRunCountsSavedFeedsAndArticlesAndHandsThemOn) {
    UpdateHome home("category");
    test::LoopbackServer server;
    const int counts[] = {2, 5, 0};
    std::vector<QXEItemPtr> feeds;
    for (int i = 0; i < 3; ++i) {
        const std::string path = "/feed" + std::to_string(i);
        const int n = counts[i];
        server.handle(path, [n, i](const auto&) {
            return feedResponse(rss("Feed" + std::to_string(i), n, "https://a.example/" + std::to_string(i) + "/"));
        });
        feeds.push_back(home.feed(server.url(path), "Feed " + std::to_string(i)));
    }
    auto sink = std::make_shared<RecordingSink>();
    home.engine->setOfflineTaskSink(sink);
    NotificationLog log({kQXESubscribeFeedItemOutAddedNotification, kQXENewsOLTaskAddNotification});

    auto end = refresh(home, feeds);
    ASSERT_EQ(end->calls.load(), 1);
    EXPECT_EQ(end->given, 3);
    EXPECT_EQ(end->savedFeeds, 2);
    EXPECT_EQ(end->savedArticles, 7);
    EXPECT_FALSE(end->cancelled);
    EXPECT_TRUE(end->success);
    EXPECT_EQ(end->withNew.size(), 2u);
    EXPECT_TRUE(test::waitFor([&] { return log.count(kQXENewsOLTaskAddNotification) == 2; }));
    EXPECT_EQ(log.count(kQXESubscribeFeedItemOutAddedNotification), 2u);
    EXPECT_EQ(home.articles(*feeds[0]->rid), 2);
    EXPECT_EQ(home.articles(*feeds[1]->rid), 5);
    EXPECT_EQ(home.articles(*feeds[2]->rid), 0);
    {
        std::lock_guard g(sink->lock);
        EXPECT_EQ(sink->tasks[*feeds[1]->rid], 5u);
        EXPECT_EQ(sink->tasks.count(*feeds[2]->rid), 0u);
    }
    for (const auto& f : feeds) {
        EXPECT_EQ(f->downloadState(), 6);
        EXPECT_EQ(f->inDownloadQueueCount(), 0);
    }
    EXPECT_EQ(feeds[1]->downloadAddResult(), 5);
    EXPECT_EQ(feeds[1]->totalAddedResult, 5);
    EXPECT_EQ(feeds[2]->downloadAddResult(), -1);
    EXPECT_TRUE(home.engine->downloadHandlers().empty());
    // The run reports once, even though the cycle may end it again.
    EXPECT_FALSE(test::waitFor([&] { return end->calls.load() > 1; }, 0.3));
}

TEST(QXAppSiteMgRuns, CancelMidRunEndsOnceAsCancelled) {
    UpdateHome home("cancel");
    test::LoopbackServer server;
    std::atomic<int> served{0};
    std::vector<QXEItemPtr> feeds;
    for (int i = 0; i < 12; ++i) {
        const std::string path = "/slow" + std::to_string(i);
        server.handle(path, [&served, i](const auto&) {
            ++served;
            auto r = feedResponse(rss("Slow", 1, "https://slow.example/" + std::to_string(i) + "/"));
            r.delayMs = 150;
            return r;
        });
        feeds.push_back(home.feed(server.url(path), "Slow " + std::to_string(i)));
    }
    std::atomic<bool> stop{false};
    QXDownloadCategoryBlocks blocks;
    blocks.onCancel = [&] { return stop.load(); };
    blocks.saveItems = [&](const QXEItemPtr&, const QXEModels&, const QXEModels&, const pf::Dictionary&) { stop = true; };
    auto end = refresh(home, feeds, std::move(blocks));
    ASSERT_EQ(end->calls.load(), 1);
    EXPECT_TRUE(end->cancelled);
    EXPECT_LT(served.load(), 12);
    EXPECT_TRUE(home.engine->downloadHandlers().empty());
    for (const auto& f : feeds) {
        EXPECT_EQ(f->inDownloadQueueCount(), 0);
        EXPECT_EQ(f->downloadState(), 6);
    }
    EXPECT_FALSE(test::waitFor([&] { return end->calls.load() > 1; }, 0.3));
}

TEST(QXAppSiteMgRuns, RefusedRunsReportOnTheMainQueue) {
    UpdateHome home("refused");
    auto end = refresh(home, {});
    EXPECT_EQ(end->calls.load(), 1);
    EXPECT_TRUE(end->success);
    EXPECT_FALSE(end->cancelled);
    EXPECT_EQ(end->given, 0);
}

TEST(QXAppSiteMgThreads, ParsingRunsOnTheRunsQueueOnly) {
    UpdateHome home("threads");
    test::LoopbackServer server;
    server.handle("/t", [](const auto&) { return feedResponse(rss("T", 3, "https://t.example/")); });
    auto feed = home.feed(server.url("/t"), "T");
    std::atomic<int> parses{0}, badThread{0};
    setQXEFeedParseObserver([&] {
        ++parses;
        if (pf::DispatchQueue::isMainThread() || QXEFeedNetworkQueue()->isCurrent()) ++badThread;
    });
    auto end = refresh(home, {feed});
    setQXEFeedParseObserver(nullptr);
    EXPECT_EQ(end->calls.load(), 1);
    EXPECT_EQ(parses.load(), 1);
    EXPECT_EQ(badThread.load(), 0);
}

TEST(QXAppSiteMgThreads, PresetResponseMakesNoRequest) {
    UpdateHome home("preset");
    test::LoopbackServer server;
    server.handle("/never", [](const auto&) { return feedResponse(rss("N", 1, "https://n.example/")); });
    // A provisional source (no database id), as the feed preview builds it.
    auto item = QXEItem::RSSItemWithUrlString(server.url("/never"));
    const std::string body = rss("File", 4, "https://file.example/");
    item->configQXEobjectDownloadRequest = [body](const std::shared_ptr<DUZRequest>& request) {
        request->useResponse = true;
        request->responseData = pf::Data::fromString(body);
    };
    std::atomic<int> ends{0};
    std::int64_t received = -1;
    QXDownloadItemBlocks blocks;
    blocks.onEnd = [&](const QXEItemPtr&, std::int64_t r, std::int64_t, bool, bool) {
        received = r;
        ++ends;
    };
    home.engine->downloadItem(item, 1, nullptr, pf::Dictionary{{"fillexist", pf::Value(true)}, {"forceload", pf::Value(true)}},
                              std::move(blocks));
    ASSERT_TRUE(test::waitFor([&] { return ends.load() == 1; }, 10));
    EXPECT_EQ(received, 4);
    EXPECT_EQ(server.hits("/never"), 0);
    EXPECT_EQ(item->lasetAddResult, 4);
}

}  // namespace lunvex

TEST(QXAppSiteMgSite, TheEngineHoldsOneRegistrationOfItsSite) {
    lunvex::update_test::UpdateHome home("site-holds");
    auto entry = std::make_shared<lunvex::SiteItem>();
    entry->pname = "holdapp";
    entry->stype = 1;
    entry->sid = "hold.app";
    auto first = lunvex::QXSite::siteWithItem(entry);
    ASSERT_TRUE(lunvex::DUZCenter::shared().registerSite(first));
    home.engine->setSite(first);
    home.engine->setSite(first);  // the stored site: no second hold
    EXPECT_EQ(first->holdCountForTesting(), 1);
    auto second = std::make_shared<lunvex::QXSite>();
    home.engine->setSite(second);
    // The engine's hold was the last one: the site is let go.
    EXPECT_TRUE(lunvex::test::waitFor([&] { return !first->registered(); }, 30));
    EXPECT_EQ(home.engine->site(), second);
}

namespace {
namespace app_site_mg_rules_test {

class RuleCountingSite : public lunvex::QXSite {
public:
    void autoLoadSiteRules(bool compile) override {
        std::lock_guard lock(mutex);
        loads.push_back(compile);
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return loads.size();
    }
    std::mutex mutex;
    std::vector<bool> loads;
};

std::int64_t storedNextCount(lunvex::update_test::UpdateHome& home, std::int64_t rid) {
    std::int64_t n = -99;
    home.mg->queueDB()->inDatabase([&](pf::sql::Database& db) {
        n = db.longForQuery("select ifnull(nextCount, -1) from mg_item_tb where rid=?", {pf::Value(rid)}).value_or(-99);
    });
    return n;
}

}  // namespace app_site_mg_rules_test
}  // namespace

TEST(QXAppSiteMgSite, TheApplicationSiteIsBoundThroughThePlugInCentreWithItsRuleListsLeftToTheEngine) {
    lunvex::update_test::UpdateHome home("site-binding");
    const auto& item = home.engine->item();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name, "Lunvex");
    EXPECT_EQ(item->sid, "9999999");
    EXPECT_EQ(item->pname, "app_rss");
    EXPECT_EQ(item->stype, 10);
    auto site = home.engine->appSite();
    ASSERT_TRUE(site);
    EXPECT_EQ(site->plugName(), "app_rss");
    EXPECT_EQ(site->siteid, "9999999");
    EXPECT_TRUE(site->customLoadRule);
    EXPECT_TRUE(site->useRule);
    EXPECT_TRUE(site->plugOnReady());
    // Registered on the centre's queue, the stored site then gets the engine's one hold.
    EXPECT_TRUE(lunvex::test::waitFor([&] { return site->registered() && site->holdCountForTesting() == 1; }, 10));
}

TEST(QXAppSiteMgSite, InitLoadRuleListStartsOnlyALoadThatWaits) {
    using namespace app_site_mg_rules_test;
    lunvex::update_test::UpdateHome home("site-rules");
    auto site = std::make_shared<RuleCountingSite>();
    site->setCustomLoadRule(true);
    site->setUseRule(true);
    home.engine->setSite(site);
    home.engine->InitLoadRuleList();  // nothing waits: only logged
    site->private_autoLoadSiteRules();
    home.engine->InitLoadRuleList();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return site->count() == 1; }));
    {
        std::lock_guard lock(site->mutex);
        EXPECT_TRUE(site->loads.at(0));
    }
    home.engine->InitLoadRuleList();
    // Give a wrongly started second load the chance to show.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    corvik::QXDispatch::ASYN_Background([ran] { *ran = true; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return ran->load(); }));
    EXPECT_EQ(site->count(), 1u);
    home.engine->setSite(nullptr);
    home.engine->InitLoadRuleList();  // no site: only logged
}

TEST(QXEItemNextCount, AChangedNextCountIsSavedOnceItSettles) {
    using namespace app_site_mg_rules_test;
    lunvex::update_test::UpdateHome home("next-count");
    auto feed = home.feed("http://127.0.0.1:9/next", "Next");
    feed->setNextCount(7);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return storedNextCount(home, *feed->rid) == 7; }));
    // A burst ends with the last value stored.
    for (std::int64_t n = 10; n <= 15; ++n) feed->setNextCount(n);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return storedNextCount(home, *feed->rid) == 15; }));
    // A record that is not stored has nothing to save through.
    auto loose = lunvex::QXEItem::RSSItemWithUrlString("http://127.0.0.1:9/loose");
    loose->setNextCount(3);
    EXPECT_EQ(loose->nextMoreCount(), 3);
}
