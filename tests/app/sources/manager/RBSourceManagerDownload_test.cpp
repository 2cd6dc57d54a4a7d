// ctest-labels: unit
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "tests/app/update/ClosedEngineRoot.h"
#include "LoopbackServer.h"
#include "SourceManagerTestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/sources/manager/RBSourceMessageOutlet.h"
#include "app/update/QXAppSiteMg.h"
#include "app/update/QXEItem.h"
#include "app/update/QXHostGate.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

using namespace source_manager_test;

namespace source_manager_download_test {

std::string feedBody(const std::string& name, int count) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>" + name +
                    "</title><link>https://dl.example/</link><description>d</description>";
    for (int i = 0; i < count; ++i) {
        auto n = name + std::to_string(i);
        s += "<item><title>" + n + "</title><link>https://dl.example/" + n + "</link><guid>https://dl.example/" + n +
             "</guid><description>Body</description></item>";
    }
    return s + "</channel></rss>";
}

// What one download reported.
struct DownloadReport {
    std::mutex m;
    int calls = 0;
    RBRssPtr source;
    bool ok = false;
    std::int64_t feeds = -1, added = -1;
    RBSourceManager::DownloadCompletion block() {
        return [this](const RBRssPtr& s, bool o, std::int64_t f, std::int64_t a) {
            std::lock_guard lock(m);
            ++calls;
            source = s;
            ok = o;
            feeds = f;
            added = a;
        };
    }
    int count() {
        std::lock_guard lock(m);
        return calls;
    }
};

// A stored RSS feed, as the add flow stores one.
std::int64_t addRss(const std::shared_ptr<QXNewsManager>& news, const std::string& url) {
    auto item = std::make_shared<BTDBItem>();
    item->gid = 1000;
    item->cateid = 1000;
    item->conf = 1;
    item->conftype = 10;
    item->url = url;
    item->title = url;
    item->bSubscribe = 1;
    news->synItemToDB(*item);
    return item->rid.value_or(0);
}

struct DownloadLoop {
    update_test::ClosedEngineRoot root;
    Fixture fx{freshHome("srcmg-download")};
    test::LoopbackServer server;
    DownloadLoop() {
        QXHostGate::shared().reset();
        fx.mg->connectUpdateEngine(QXAppSiteMg::initWithAppName("Lunvex", "9999999", "app_rss", fx.news), nullptr);
        for (const char* name : {"one", "two", "three"})
            server.handle(std::string("/") + name + ".xml", [name](const auto&) {
                test::LoopbackServer::Response r;
                r.headers = {{"Content-Type", "application/rss+xml; charset=UTF-8"}};
                r.body = feedBody(name, 3);
                return r;
            });
    }
    std::string url(const char* name) { return server.url(std::string("/") + name + ".xml"); }
    std::int64_t articles(std::int64_t rid) {
        std::int64_t n = -1;
        fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
            n = db.longForQuery("select count(*) from manews where ifid=?", {pf::Value(rid)}).value_or(-1);
        });
        return n;
    }
};

}  // namespace source_manager_download_test

using namespace source_manager_download_test;

TEST(RBSourceManagerDownload, RunEnvironmentFollowsTheBatchSizeAndMemory) {
    struct Case {
        bool background;
        std::size_t count;
        std::int64_t level, environment;
    };
    const std::vector<Case> cases{{true, 5, 5, 8},  {true, 6, 1, 9},   {false, 20, 3, 2},
                                  {false, 20, 2, 8}, {false, 21, 2, 9}, {false, 21, 3, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.background ? " background" : " foreground"));
        EXPECT_EQ(RBSourceManager::runEnvironmentFor(c.background, c.count, c.level), c.environment);
    }
}

TEST(RBSourceManagerDownload, AFeedDownloadsOnceAndABusyOrForeignSourceIsRefused) {
    DownloadLoop loop;
    auto rid = addRss(loop.fx.news, loop.url("one"));
    loop.fx.mg->loadDataFromDB(true, false);
    auto feed = loop.fx.mg->getSourceItemFromRSSRId(rid);
    ASSERT_TRUE(feed);

    DownloadReport report;
    EXPECT_TRUE(loop.fx.mg->downloadRss(feed, true, true, nullptr, report.block()));
    ASSERT_TRUE(test::waitFor([&] { return report.count() == 1; }, 15.0));
    EXPECT_EQ(report.source, feed);
    EXPECT_TRUE(report.ok);
    EXPECT_EQ(report.feeds, 1);
    EXPECT_EQ(report.added, 3);
    EXPECT_EQ(loop.articles(rid), 3);
    EXPECT_FALSE(loop.fx.mg->inDownloadQueueForItem(feed));

    // An account feed is not the engine's to download.
    DownloadReport refused;
    auto account = RBSourceCommonItem::makeWithAccountId("0");
    EXPECT_FALSE(loop.fx.mg->downloadRss(account, true, true, nullptr, refused.block()));
    EXPECT_EQ(refused.count(), 1);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.added, 0);

    // A cancel block answering YES stops the run before it fetches.
    auto other = addRss(loop.fx.news, loop.url("two"));
    loop.fx.mg->loadDataFromDB(false, false);
    auto second = loop.fx.mg->getSourceItemFromRSSRId(other);
    ASSERT_TRUE(second);
    DownloadReport cancelled;
    EXPECT_TRUE(loop.fx.mg->downloadRss(second, true, true, [](const RBRssPtr&) { return true; }, cancelled.block()));
    ASSERT_TRUE(test::waitFor([&] { return cancelled.count() == 1; }, 15.0));
    EXPECT_EQ(cancelled.added, 0);
    EXPECT_EQ(loop.articles(other), 0);
}

TEST(RBSourceManagerDownload, AFolderRunsItsIdleMembersAndRefusesWhenAllAreBusy) {
    DownloadLoop loop;
    auto a = addRss(loop.fx.news, loop.url("one"));
    auto b = addRss(loop.fx.news, loop.url("two"));
    addFolder(loop.fx.news, "Both", sid(a) + "," + sid(b));
    loop.fx.mg->loadDataFromDB(true, false);
    RBSourceAggregateItemPtr folder;
    for (const auto& f : loop.fx.mg->sourceAgItemList())
        if (f->sourceCount() == 2) folder = f;
    ASSERT_TRUE(folder);

    // Both members busy: nothing to run.
    for (const auto& m : folder->sourceItems()) RBSourceManager::engineRecordOfSource(m)->setDownloadState(2);
    DownloadReport busy;
    EXPECT_FALSE(loop.fx.mg->downloadRss(folder, false, true, nullptr, busy.block()));
    EXPECT_EQ(busy.count(), 1);
    EXPECT_FALSE(busy.ok);

    for (const auto& m : folder->sourceItems()) RBSourceManager::engineRecordOfSource(m)->setDownloadState(0);
    DownloadReport run;
    EXPECT_TRUE(loop.fx.mg->downloadRss(folder, true, true, nullptr, run.block()));
    ASSERT_TRUE(test::waitFor([&] { return run.count() == 1; }, 20.0));
    EXPECT_EQ(run.source, folder);
    EXPECT_EQ(run.feeds, 2);
    EXPECT_EQ(run.added, 6);
    EXPECT_TRUE(folder->item()->lastdateFromOthers()) << "the folder's update date was refreshed";
}

TEST(RBSourceManagerDownload, TheFeedsStepReportsTheFirstUpdatedTitleAndTheInAppNewsStepItsZeros) {
    DownloadLoop loop;
    auto a = addRss(loop.fx.news, loop.url("one"));
    auto b = addRss(loop.fx.news, loop.url("three"));
    loop.fx.mg->loadDataFromDB(true, false);
    std::vector<QXEItemPtr> records;
    for (auto rid : std::vector<std::int64_t>{a, b}) records.push_back(RBSourceManager::engineRecordOfSource(loop.fx.mg->getSourceItemFromRSSRId(rid)));
    loop.fx.mg->getSourceItemFromRSSRId(a)->item()->name = std::string("First feed");

    std::mutex m;
    int ends = 0;
    OptText title;
    std::int64_t items = -1, updated = -1, added = -1;
    bool wasCancelled = true, onMain = false;
    loop.fx.mg->p_addRSSSourceDownloadQueue(
        false, records, {}, true, nullptr,
        [&](const OptText& t, std::int64_t code, bool c, std::int64_t i, std::int64_t u, std::int64_t n) {
            std::lock_guard lock(m);
            EXPECT_EQ(code, 0);
            title = t;
            wasCancelled = c;
            items = i;
            updated = u;
            added = n;
            onMain = pf::DispatchQueue::isMainThread();
            ++ends;
        });
    ASSERT_TRUE(test::waitFor(
        [&] {
            std::lock_guard lock(m);
            return ends == 1;
        },
        20.0));
    EXPECT_FALSE(wasCancelled);
    EXPECT_EQ(items, 2);
    EXPECT_EQ(updated, 2);
    EXPECT_EQ(added, 6);
    ASSERT_TRUE(title);
    EXPECT_TRUE(*title == "First feed" || *title == loop.url("three")) << *title;
    EXPECT_TRUE(onMain);

    // The in-app news, not subscribed: its title and nothing else.
    auto news = RBSourceAggregateItemAppNews::make(QXEAggregate::make());
    news->item()->name = std::string("News");
    int newsEnds = 0;
    loop.fx.mg->p_updateInnerNews(news, nullptr,
                                  [&](const OptText& t, std::int64_t, bool, std::int64_t i, std::int64_t u,
                                      std::int64_t n) {
                                      EXPECT_EQ(t, OptText(news->title()));
                                      EXPECT_EQ(i + u + n, 0);
                                      ++newsEnds;
                                  });
    EXPECT_EQ(newsEnds, 1);
}

}  // namespace lunvex

namespace lunvex {

TEST(RBSourceManagerDownload, SourcesABulkSubscriptionAddedDownloadOnce) {
    source_manager_download_test::DownloadLoop loop;
    loop.fx.mg->loadDataFromDB(true, false);
    auto option = RBAddOption::make();
    option->siteUrl = loop.url("two");
    option->conftype = 10;
    std::int64_t added = -1;
    loop.fx.mg->subscribeAddOptionList({option}, [&](const auto&, std::int64_t a, std::int64_t, std::int64_t,
                                                     std::int64_t) { added = a; });
    ASSERT_EQ(added, 1);
    auto feed = loop.fx.mg->getExistSourceItemFromURL(loop.url("two"));
    ASSERT_TRUE(feed && feed->item()->rid);
    const auto rid = *feed->item()->rid;
    ASSERT_TRUE(test::waitFor([&] { return loop.articles(rid) == 3; }, 15.0));
    EXPECT_EQ(loop.server.hits("/two.xml"), 1);
}

}  // namespace lunvex

namespace lunvex {

namespace source_manager_download_test {

// Records the toasts; the default image is a 1 x 1 red pixel, no named image exists.
struct RecordingOutlet : RBSourceMessageOutlet {
    std::mutex m;
    struct Toast {
        std::string text, subText;
        std::optional<pf::graphics::Image> image;
        bool onMain = false;
    };
    std::vector<Toast> toasts;
    std::optional<pf::graphics::Image> namedImage(const std::string&) override { return std::nullopt; }
    std::optional<pf::graphics::Image> defaultMessageIcon() override {
        return pf::graphics::Image(1, 1, {255, 0, 0, 255});
    }
    void showToast(const std::string& text, const std::optional<pf::graphics::Image>& image,
                   const std::string& subText) override {
        std::lock_guard lock(m);
        toasts.push_back({text, subText, image, pf::DispatchQueue::isMainThread()});
    }
    std::size_t count() {
        std::lock_guard lock(m);
        return toasts.size();
    }
};

}  // namespace source_manager_download_test

TEST(RBSourceManagerDownload, AFolderDownloadWithAMessageToastsItsCountsOnlyWhenAskedAndAllowed) {
    update_test::ClosedEngineRoot root;
    Fixture fx{freshHome("srcmg-download-toast")};
    test::LoopbackServer server;
    QXHostGate::shared().reset();
    fx.mg->connectUpdateEngine(QXAppSiteMg::initWithAppName("Lunvex", "9999999", "app_rss", fx.news), nullptr);
    // Every fetch brings three new articles.
    std::atomic<int> generation{0};
    for (const char* name : {"one", "two"})
        server.handle(std::string("/") + name + ".xml", [name, &generation](const auto&) {
            test::LoopbackServer::Response r;
            r.headers = {{"Content-Type", "application/rss+xml; charset=UTF-8"}};
            r.body = feedBody(std::string(name) + "g" + std::to_string(generation.load()), 3);
            return r;
        });
    auto a = addRss(fx.news, server.url("/one.xml"));
    auto b = addRss(fx.news, server.url("/two.xml"));
    addFolder(fx.news, "Both", sid(a) + "," + sid(b));
    fx.mg->loadDataFromDB(true, false);
    RBSourceAggregateItemPtr folder;
    for (const auto& f : fx.mg->sourceAgItemList())
        if (f->sourceCount() == 2) folder = f;
    ASSERT_TRUE(folder);
    auto outlet = std::make_shared<RecordingOutlet>();
    setSourceMessageOutlet(outlet);

    struct Case {
        const char* what;
        bool pop, remind, doNotDisturb;
        bool toast;
    };
    const Case cases[] = {
        {"asked", true, false, false, true},
        {"the pop block says no", false, false, false, false},
        {"do not disturb", true, false, true, false},
        {"do not disturb but remind", true, true, true, true},
    };
    for (const auto& c : cases) {
        folder->item()->setRemind(c.remind);
        folder->item()->bDotDisturb = c.doNotDisturb ? 1 : 0;
        ++generation;
        // Due again at once: the members' interval rule counts from their last download.
        for (const auto& m : folder->sourceItems()) RBSourceManager::engineRecordOfSource(m)->lastdate.reset();
        const auto before = outlet->count();
        std::atomic<int> asked{0};
        // Started once the last run has left the engine's queues (a refused
        // start brings no articles, so asks nothing).
        ASSERT_TRUE(test::waitFor(
            [&] {
                return folder->autoDownloadDataAlertMsg(true, false, [&, pop = c.pop] {
                    ++asked;
                    return pop;
                });
            },
            20.0))
            << c.what;
        // The pop block is asked once the download brought articles.
        ASSERT_TRUE(test::waitFor([&] { return asked.load() == 1; }, 20.0)) << c.what;
        test::waitFor([&] { return outlet->count() > before; }, c.toast ? 20.0 : 0.3);
        ASSERT_EQ(outlet->count(), before + (c.toast ? 1 : 0)) << c.what;
        ASSERT_TRUE(test::waitFor([&] { return !folder->downloading(); }, 20.0));
    }
    std::lock_guard lock(outlet->m);
    const auto& shown = outlet->toasts.front();
    EXPECT_EQ(shown.text.find("%@"), std::string::npos) << shown.text;
    EXPECT_NE(shown.text.find('2'), std::string::npos) << shown.text;
    EXPECT_NE(shown.text.find('6'), std::string::npos) << shown.text;
    EXPECT_EQ(shown.subText, "Both");
    ASSERT_TRUE(shown.image);
    EXPECT_EQ(shown.image->pixelWidth(), 1) << "no avatar nor named image: the theme's icon";
    EXPECT_TRUE(shown.onMain);
    setSourceMessageOutlet(nullptr);
}

TEST(RBSourceManagerAvatars, AUsersAvatarIsStoredByIdAndBecomesTheHeaderImage) {
    Fixture fx{freshHome("srcmg-avatars")};
    addFolder(fx.news, "Pictured", "");
    addFolder(fx.news, "Plain", "");
    fx.mg->loadDataFromDB(true, false);
    RBSourceAggregateItemPtr pictured, plain;
    for (const auto& f : fx.mg->sourceAgItemList()) {
        if (f->title() == "Pictured") pictured = f;
        if (f->title() == "Plain") plain = f;
    }
    ASSERT_TRUE(pictured && plain);
    EXPECT_FALSE(pictured->headerImage()) << "nothing stored, no record icon";

    const pf::graphics::Image avatar(2, 2, std::vector<std::uint8_t>(16, 200));
    pictured->setUserSetAvatar(avatar, true);
    EXPECT_EQ(pictured->changedSelectorStr(), "getUserSetAvatar");
    ASSERT_TRUE(pictured->headerImage());
    EXPECT_EQ(pictured->headerImage()->rgba(), avatar.rgba());

    // Read back from the database by a fresh item of the same record.
    pictured->cleanCache();
    auto stored = fx.mg->getUserSetAvatarForSource(pictured);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->pixelWidth(), 2);
    EXPECT_EQ(stored->rgba(), avatar.rgba());
    EXPECT_FALSE(fx.mg->getUserSetAvatarForSource(plain)) << "avatars are kept per source id";

    // The message icon falls back to the theme's icon only without a header image.
    auto outlet = std::make_shared<RecordingOutlet>();
    setSourceMessageOutlet(outlet);
    ASSERT_TRUE(plain->messageIcon());
    EXPECT_EQ(plain->messageIcon()->pixelWidth(), 1);
    EXPECT_EQ(pictured->messageIcon()->pixelWidth(), 2);
    setSourceMessageOutlet(nullptr);
    EXPECT_FALSE(plain->messageIcon()) << "no outlet: no image";

    // Removing the user's avatar.
    pictured->setUserSetAvatar(std::nullopt, true);
    pictured->cleanCache();
    EXPECT_FALSE(fx.mg->getUserSetAvatarForSource(pictured));
}

}  // namespace lunvex
