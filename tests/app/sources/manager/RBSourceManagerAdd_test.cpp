// ctest-labels: unit
#include <gtest/gtest.h>

#include <mutex>

#include "tests/app/update/ClosedEngineRoot.h"
#include "LoopbackServer.h"
#include "SourceManagerTestSupport.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXEItem.h"
#include "app/update/QXHostGate.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

using namespace source_manager_test;

namespace source_manager_add_test {

std::string rssBody(int count) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>Loop</title>"
                    "<link>https://loop.example/</link><description>d</description>";
    for (int i = 0; i < count; ++i) {
        auto n = std::to_string(i);
        s += "<item><title>Loop " + n + "</title><link>https://loop.example/a" + n + "</link><guid>https://loop.example/a" +
             n + "</guid><description>Body " + n + "</description></item>";
    }
    return s + "</channel></rss>";
}

// What one add reported.
struct Outcome {
    std::mutex m;
    int results = 0, handled = 0, completions = 0, starts = 0;
    std::vector<bool> last;  // found, existed, stored, subscribed
    RBSourceItemPtr source;

    RBSourceManager::AddOptionBlocks blocks() {
        RBSourceManager::AddOptionBlocks b;
        b.startCheck = [this](const RBAddOptionPtr&, const RBSourceItemPtr&) { ++starts; };
        b.addResult = [this](const RBAddOptionPtr&, const RBSourceItemPtr& s, bool found, bool existed, bool stored,
                             bool subscribed) {
            std::lock_guard lock(m);
            ++results;
            last = {found, existed, stored, subscribed};
            source = s;
        };
        b.handleContent = [this](const RBAddOptionPtr&, const RBSourceItemPtr&) {
            std::lock_guard lock(m);
            ++handled;
        };
        b.completion = [this](const RBAddOptionPtr&, const RBSourceItemPtr&) {
            std::lock_guard lock(m);
            ++completions;
        };
        return b;
    }
    bool done() {
        std::lock_guard lock(m);
        return completions > 0;
    }
};

struct Loop {
    update_test::ClosedEngineRoot root;
    Fixture fx{freshHome("srcmg-add")};
    test::LoopbackServer server;
    Loop() {
        QXHostGate::shared().reset();
        fx.mg->connectUpdateEngine(QXAppSiteMg::initWithAppName("Lunvex", "9999999", "app_rss", fx.news), nullptr);
        fx.mg->loadDataFromDB(true, false);
        server.handle("/feed.xml", [](const auto&) {
            test::LoopbackServer::Response r;
            r.headers = {{"Content-Type", "application/rss+xml; charset=UTF-8"}};
            r.body = rssBody(3);
            return r;
        });
    }
    std::int64_t articles(std::int64_t rid) {
        std::int64_t n = -1;
        fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
            n = db.longForQuery("select count(*) from manews where ifid=?", {pf::Value(rid)}).value_or(-1);
        });
        return n;
    }
};

}  // namespace source_manager_add_test

using namespace source_manager_add_test;

TEST(RBSourceManagerAdd, CheckedAddStoresSubscribesAndReportsOnceThenAnswersExisted) {
    Loop loop;
    auto& fx = loop.fx;
    std::atomic<int> newOut{0}, newOutOffMain{0};
    auto newOutToken = fx.center.addObserver(kRSMUserSourceNewOutNotification, nullptr, nullptr,
                                             [&](const pf::Notification& n) {
                                                 ++newOut;
                                                 if (!pf::DispatchQueue::isMainThread()) ++newOutOffMain;
                                                 auto list = n.userInfo.find("list");
                                                 EXPECT_TRUE(list && list->isArray() && list->asArray().size() == 3);
                                             });

    const auto url = loop.server.url("/feed.xml");
    auto option = RBAddOption::make();
    option->siteUrl = url;
    option->title = "Loop feed";
    EXPECT_FALSE(fx.mg->isSubscribeForUrl(url));

    Outcome first;
    fx.mg->addSourceItemFromAddOption(option, true, true, nullptr, first.blocks());
    ASSERT_TRUE(test::waitFor([&] { return first.done(); }, 30));
    EXPECT_EQ(first.starts, 1);
    EXPECT_EQ(first.results, 1) << "three articles, one report";
    EXPECT_EQ(first.last, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(first.handled, 1);
    ASSERT_TRUE(first.source && first.source->item() && first.source->item()->rid);
    const auto rid = *first.source->item()->rid;

    // Stored subscribed, registered, at the head of the home list, articles saved.
    auto stored = fx.news->getUserItemUrl(url);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rid, rid);
    EXPECT_TRUE(stored->isSubscribed());
    EXPECT_EQ(stored->fromId.value_or(0), 4);
    EXPECT_TRUE(fx.mg->isSubscribeForUrl(url));
    EXPECT_EQ(fx.mg->getSourceItemFromRSSRId(rid), first.source);
    EXPECT_TRUE(first.source->bsubscribe());
    ASSERT_FALSE(fx.mg->sesstionNormalDbIdStrings().empty());
    EXPECT_EQ(fx.mg->sesstionNormalDbIdStrings().front(), sid(rid));
    ASSERT_TRUE(test::waitFor([&] { return loop.articles(rid) == 3 && newOut.load() == 1; }, 30));
    EXPECT_EQ(newOutOffMain.load(), 0);

    // The same candidate again: the live source, reported existed, no download.
    const int hits = loop.server.hits("/feed.xml");
    Outcome again;
    fx.mg->addSourceItemFromAddOption(option, true, true, nullptr, again.blocks());
    ASSERT_TRUE(test::waitFor([&] { return again.done(); }, 10));
    EXPECT_EQ(again.results, 1);
    EXPECT_EQ(again.last, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(again.handled, 0);
    EXPECT_EQ(again.source, first.source);
    EXPECT_EQ(loop.server.hits("/feed.xml"), hits);
    EXPECT_EQ(fx.mg->sourceItemList().size(), 1u);
    fx.center.removeObserver(newOutToken);
}

TEST(RBSourceManagerAdd, FeedThatDeliversNothingIsReportedFromTheEndAndNotStored) {
    Loop loop;
    auto& fx = loop.fx;
    loop.server.handle("/gone.xml", [](const auto&) {
        test::LoopbackServer::Response r;
        r.status = 404;
        r.body = "gone";
        return r;
    });
    auto option = RBAddOption::make();
    option->siteUrl = loop.server.url("/gone.xml");
    Outcome out;
    fx.mg->addSourceItemFromAddOption(option, true, true, nullptr, out.blocks());
    ASSERT_TRUE(test::waitFor([&] { return out.done(); }, 30));
    EXPECT_EQ(out.results, 1);
    EXPECT_EQ(out.last, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(out.handled, 0);
    EXPECT_FALSE(fx.news->getUserItemUrl(option->siteUrl));
    EXPECT_TRUE(fx.mg->sourceItemList().empty());
}

TEST(RBSourceManagerAdd, CandidateRecordsFollowTheCandidateKind) {
    Fixture fx(freshHome("srcmg-candidate"));
    fx.mg->loadDataFromDB(true, false);
    struct Case {
        RBAddOptionPtr option;
        std::string title, subtitle;
        std::int64_t readType;
    };
    auto typed = RBAddOptionKeyword::make();
    auto full = RBAddOption::make();
    auto linkOnly = RBAddOption::make();
    for (auto& o : {typed, full, linkOnly}) {
        o->title = "Named";
        o->subTitle = "About it";
        o->from = 1;
    }
    typed->siteUrl = "https://typed.example/news/daily.xml";
    full->siteUrl = "https://full.example/feed";
    linkOnly->siteUrl = "https://link.example/feed";
    linkOnly->subTitle = "http://not-a-subtitle.example";
    linkOnly->onlySourceLink = true;
    const std::vector<Case> cases{
        {typed, "daily.xml", "", 0},
        {full, "Named", "About it", 0},
        {linkOnly, "Named", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option->siteUrl);
        auto source = fx.mg->loadOrCreateSourceItemWithAddOption(c.option);
        ASSERT_TRUE(source && source->item());
        auto record = source->item();
        EXPECT_EQ(record->title.value_or(""), c.title);
        EXPECT_EQ(record->subtitle.value_or(""), c.subtitle);
        EXPECT_EQ(record->readType(), c.readType);
        EXPECT_EQ(record->fromId.value_or(0), 1);
        EXPECT_FALSE(record->rid) << "nothing is stored";
        EXPECT_EQ(fx.mg->getExistSourceItemFromURL(c.option->siteUrl), nullptr) << "nor registered";
    }
    // A stored record of the address is reused, bound to a new live source.
    auto stored = fx.mg->loadOrCreateSourceItemWithAddOption(full);
    ASSERT_TRUE(fx.mg->private_addItem(stored->item(), stored, true, 4));
    auto rid = stored->item()->rid;
    fx.mg->_safe_removeSourceItem(stored);
    auto reloaded = fx.mg->loadOrCreateSourceItemWithAddOption(full);
    EXPECT_NE(reloaded, stored);
    EXPECT_EQ(reloaded->item()->rid, rid);
    EXPECT_TRUE(std::dynamic_pointer_cast<QXEItem>(reloaded->item())) << "the engine can download it";

    // A source is also found by the feed address of its site information.
    auto site = RBAddOption::make();
    site->siteUrl = "https://site.example/page";
    site->defaultSiteInfo = pf::Dictionary{{"feed", pf::Value(std::string("https://site.example/real.xml"))}};
    auto siteSource = fx.mg->loadOrCreateSourceItemWithAddOption(site);
    ASSERT_TRUE(fx.mg->private_addItem(siteSource->item(), siteSource, true, 4));
    EXPECT_EQ(fx.mg->getExistSourceItemFromURL("https://site.example/real.xml"), siteSource);
    EXPECT_FALSE(fx.mg->isSubscribeForUrl("https://site.example/real.xml/"));
}

}  // namespace lunvex
