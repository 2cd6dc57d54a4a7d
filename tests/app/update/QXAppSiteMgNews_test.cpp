// ctest-labels: unit
// The in-app news channel of the update engine over a real news database, the
// fixture application-site document and a loopback server for its sources.
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include "AppSiteFixture.h"
#include "UpdateTestSupport.h"
#include "app/feeds/model/QXEAggregate.h"
#include "app/settings/Settings.h"
#include "app/site/center/DUZCache.h"
#include "app/site/center/DUZCenter.h"
#include "foundation/log/Log.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex {
namespace {
namespace app_site_mg_news_test {

using namespace update_test;

// Notifications by name with their user info, and log lines.
struct Heard {
    std::mutex lock;
    std::multimap<std::string, pf::Dictionary> posts;
    std::vector<std::string> lines;
    std::vector<pf::NotificationCenter::Token> tokens;
    std::uint64_t sink = 0;
    Heard() {
        for (const char* name : {kQXENewsAllItemsDidChangedNotification, kQXENewsCategoryGroupDidChangedNotification,
                                 kQXENewsRecommendItemsDidChangedNotification, kQXENewsLoadStateDidChangedNotification})
            tokens.push_back(pf::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, nullptr, [this](const pf::Notification& n) {
                    std::lock_guard g(lock);
                    posts.emplace(n.name, n.userInfo);
                }));
        sink = pf::log::addSink([this](const std::string& line) {
            std::lock_guard g(lock);
            lines.push_back(line);
        });
    }
    ~Heard() {
        for (auto t : tokens) pf::NotificationCenter::defaultCenter().removeObserver(t);
        pf::log::removeSink(sink);
    }
    std::size_t count(const std::string& name) {
        std::lock_guard g(lock);
        return posts.count(name);
    }
    std::vector<pf::Dictionary> infos(const std::string& name) {
        std::lock_guard g(lock);
        std::vector<pf::Dictionary> out;
        auto [a, b] = posts.equal_range(name);
        for (auto it = a; it != b; ++it) out.push_back(it->second);
        return out;
    }
    bool logged(const std::string& part) {
        std::lock_guard g(lock);
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// A server for the in-app sources that can hold its answers back.
struct NewsServer {
    test::LoopbackServer server;
    std::mutex lock;
    std::condition_variable released;
    bool holding = false;
    std::atomic<int> waiting{0};
    NewsServer() {
        // Each source's page lists two stories of its own.
        server.handle("/*", [this](const test::LoopbackServer::Request& request) {
            std::unique_lock g(lock);
            ++waiting;
            released.wait(g, [this] { return !holding; });
            --waiting;
            test::LoopbackServer::Response r;
            r.headers = {{"Content-Type", "text/html; charset=UTF-8"}};
            const std::string& p = request.path;
            r.body = "<html><head><title>Desk " + p + "</title></head><body><ul class=\"news\">";
            for (int i = 1; i <= 2; ++i) {
                const std::string n = std::to_string(i);
                r.body += "<li><a href=\"" + p + "/story/" + n + ".html\">Story " + n + " of " + p + "</a></li>";
            }
            r.body += "</ul></body></html>";
            return r;
        });
    }
    ~NewsServer() { release(); }
    void hold() {
        std::lock_guard g(lock);
        holding = true;
    }
    void release() {
        {
            std::lock_guard g(lock);
            holding = false;
        }
        released.notify_all();
    }
    std::multiset<std::string> paths() {
        std::multiset<std::string> out;
        for (const auto& r : server.requests()) out.insert(r.path);
        return out;
    }
};

// One answer of a download request.
struct Answer {
    std::atomic<int> calls{0};
    std::atomic<std::int64_t> value{-1};
    std::function<void(std::int64_t)> block() {
        return [this](std::int64_t n) {
            value = n;
            ++calls;
        };
    }
};

struct NewsHome {
    UpdateHome home;
    NewsServer sources;
    Heard heard;
    AppSiteText text;
    std::shared_ptr<QXAppSite> site;

    explicit NewsHome(const std::string& name) : home(name) {
        DUZCenter::shared().resetCachesForTesting();
        Settings::set()->setBSubscribeAppRss(false);
        text.base = "http://127.0.0.1:" + std::to_string(sources.server.port());
        site = home.engine->appSite();
    }
    ~NewsHome() {
        sources.release();
        settle();
        Settings::set()->setBSubscribeAppRss(false);
        settle();
        // The last load's end hops to the background queue: let it run before the home goes.
        const auto ends = home.engine->loadEndCount();
        home.engine->_asynLoadEnd();
        EXPECT_TRUE(test::waitFor([&] { return home.engine->loadEndCount() > ends; }, 30));
        DUZCenter::shared().resetCachesForTesting();
    }
    // No in-app news load is running and the last one has ended.
    void settle() {
        EXPECT_TRUE(test::waitFor([&] {
            return !home.engine->isLoadingNewsCategory() && !home.engine->recommendFromParser() &&
                   home.engine->loadingGroups() == 0;
        }, 30));
    }
    // The document becomes ready while the user subscribes: the lists are
    // built, the recommended articles stored and the news downloaded once.
    void ready() {
        site->siteDoc = text.document();
        Settings::set()->setBSubscribeAppRss(true);
        const auto before = heard.count(kQXENewsAllItemsDidChangedNotification);
        site->loadSiteConfigure();
        EXPECT_TRUE(test::waitFor([&] {
            return heard.count(kQXENewsAllItemsDidChangedNotification) > before &&
                   home.engine->autoDownloadTimerArmed() && home.engine->loadingGroups() == 0;
        }, 30));
    }
    std::shared_ptr<QXEAggregateAppNews> aggregate() {
        return std::dynamic_pointer_cast<QXEAggregateAppNews>(home.mg->appNewsAggregate());
    }
    // Sends a request and waits for its one answer.
    std::int64_t request(bool force, Answer& answer) {
        home.engine->loadAllNewsCategory(force, nullptr, answer.block());
        EXPECT_TRUE(test::waitFor([&] { return answer.calls.load() >= 1; }, 30));
        settle();
        EXPECT_EQ(answer.calls.load(), 1);
        return answer.value.load();
    }
};

}  // namespace app_site_mg_news_test
}  // namespace

TEST(QXAppSiteMgNews, SiteReadyStoresTheListsAndDownloadsEachSourceOnce) {
    using namespace app_site_mg_news_test;
    NewsHome h("news-ready");
    ASSERT_TRUE(h.site);
    ASSERT_TRUE(h.aggregate());
    h.ready();
    auto& mg = *h.home.mg;
    EXPECT_EQ(mg.news_category_version(), "3");
    EXPECT_EQ(mg.load_recommend_version(), "5");
    EXPECT_EQ(mg.recommend_version(), "10");
    EXPECT_EQ(mg.recommendCount(), 3);
    for (std::int64_t gid : {7, 8}) EXPECT_TRUE(mg.existGroupForId(gid)) << gid;
    for (std::int64_t cateid : {301, 303, 304}) EXPECT_TRUE(mg.existCategoryForId(cateid)) << cateid;
    for (std::int64_t rid : {101, 102, 103}) EXPECT_TRUE(mg.existItemForId(rid)) << rid;
    // The recommended groups are read for their version only: nothing of them is stored.
    EXPECT_FALSE(mg.existGroupForId(9));
    EXPECT_FALSE(mg.existItemForId(201));
    EXPECT_EQ(h.sources.paths(), (std::multiset<std::string>{"/local", "/tech", "/world"}));

    // Both lists were new: one group notification counting two.
    auto groups = h.heard.infos(kQXENewsCategoryGroupDidChangedNotification);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].get("count").integerValue(), 2);
    EXPECT_EQ(h.heard.count(kQXENewsRecommendItemsDidChangedNotification), 1u);
    auto states = h.heard.infos(kQXENewsLoadStateDidChangedNotification);
    ASSERT_EQ(states.size(), 2u);
    // Each source's page went through the site's rule parser: its two stories
    // are stored, its topic became the source's channel.
    EXPECT_EQ(h.heard.infos(kQXENewsAllItemsDidChangedNotification).at(0).get("new_count").integerValue(), 6);
    for (std::int64_t rid : {101, 102, 103}) EXPECT_EQ(h.home.articles(rid), 2) << rid;
    std::optional<std::string> channelGuid, channelUrl;
    std::optional<std::int64_t> channelTtl;
    mg.queueDB()->inDatabase([&](pf::sql::Database& db) {
        channelGuid = db.stringForQuery("select guid from mg_channel_tb where rid=?", {pf::Value(101)});
        channelUrl = db.stringForQuery("select url from mg_channel_tb where rid=?", {pf::Value(101)});
        channelTtl = db.longForQuery("select ttl from mg_channel_tb where rid=?", {pf::Value(101)});
    });
    EXPECT_EQ(channelGuid, "news-list");
    EXPECT_EQ(channelUrl, h.text.base + "/world");
    EXPECT_EQ(channelTtl, 30);
    EXPECT_EQ(h.aggregate()->lastDownloadCountFromOthers(), 6);
    EXPECT_EQ(h.aggregate()->lastDownloadValidCountFromOthers(), 6);
    EXPECT_TRUE(h.home.engine->innerNewsLatestUpdatedDate());
    EXPECT_FALSE(h.home.engine->docUpdateNeedUpNews());
    EXPECT_EQ(h.aggregate()->downloadState(), 6);
    EXPECT_EQ(h.aggregate()->inDownloadQueueCount(), 0);
    // The next automatic update waits for its interval instead of running at once.
    EXPECT_TRUE(h.home.engine->autoDownloadTimerArmed());
    EXPECT_EQ(h.sources.paths().size(), 3u);

    // Unchanged versions: the lists are rebuilt without a group notification.
    h.home.engine->private_initAppNews();
    EXPECT_EQ(h.home.engine->loadingGroups(), 2);
    ASSERT_TRUE(h.home.engine->groupList());
    EXPECT_EQ(h.home.engine->groupList()->list.size(), 2u);
    // Sections: the group without a name has none.
    const auto sections = h.home.engine->sectionModelList();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]->name, "Top");
    EXPECT_EQ(sections[0]->gid, "7");
    ASSERT_TRUE(sections[0]->types());
    ASSERT_EQ(sections[0]->types()->size(), 2u);
    EXPECT_EQ((*sections[0]->types())[0].integerValue(), 301);
    EXPECT_EQ(h.heard.count(kQXENewsCategoryGroupDidChangedNotification), 1u);
    // A new category map version is stored and announced.
    h.home.engine->private_dellocAppNews();
    h.text.categoryVersion = "4";
    h.site->siteDoc = h.text.document();
    h.home.engine->private_initAppNews();
    EXPECT_EQ(mg.news_category_version(), "4");
    groups = h.heard.infos(kQXENewsCategoryGroupDidChangedNotification);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].get("count").integerValue(), 1);
    h.home.engine->private_dellocAppNews();
}

TEST(QXAppSiteMgNews, RequestsThatCannotDownloadAnswerZeroOnce) {
    using namespace app_site_mg_news_test;
    NewsHome h("news-refusals");
    h.ready();
    auto defaults = pf::UserDefaults::standard();
    const auto fetched = h.sources.paths().size();

    // Nothing due: the last download is within the aggregate's interval.
    DUZCenter::shared().engineConfigCache()->setObject(pf::Value(pf::Date::now().secondsSince1970),
                                                       kQXAppSiteNewsLatestUpdatedDateKey);
    h.aggregate()->setLastdateToOthers(pf::Date::now().secondsSince1970);
    // Forced requests skip only the freshness test.
    struct Case {
        const char* name;
        bool force;
        std::function<void()> arrange, restore;
        const char* line;
    };
    const std::vector<Case> cases{
        {"not due", false, [] {}, [] {}, "news 不需要更新!"},
        {"no network", true,
         [&] {
             defaults->setBool(true, "af_net_checked");
             defaults->setInteger(0, "af_netstatus");
         },
         [&] {
             defaults->removeObjectForKey("af_net_checked");
             defaults->removeObjectForKey("af_netstatus");
         },
         "网络 CHECKING ..."},
        // A trim makes the database answer not ready: refused first, without a line.
        {"trimming", true, [&] { h.home.mg->istrimDB = true; }, [&] { h.home.mg->istrimDB = false; }, nullptr},
    };
    for (const auto& c : cases) {
        c.arrange();
        Answer answer;
        EXPECT_EQ(h.request(c.force, answer), 0) << c.name;
        if (c.line) {
            EXPECT_TRUE(h.heard.logged(c.line)) << c.name;
        }
        c.restore();
    }
    EXPECT_EQ(h.sources.paths().size(), fetched);

    // Forced, the same request downloads.
    Answer forced;
    EXPECT_EQ(h.request(true, forced), 0);
    EXPECT_EQ(h.sources.paths().size(), fetched + 3);

    // While the in-app news run waits for its sources, a second request leaves it alone.
    h.sources.hold();
    const auto ends = h.home.engine->loadEndCount();
    Answer first, second;
    h.home.engine->loadAllNewsCategory(true, nullptr, first.block());
    ASSERT_TRUE(test::waitFor([&] { return h.home.engine->isLoadingNewsCategory() && h.sources.waiting > 0; }, 30));
    h.home.engine->loadAllNewsCategory(true, nullptr, second.block());
    ASSERT_TRUE(test::waitFor([&] { return second.calls.load() == 1; }, 30));
    EXPECT_EQ(second.value.load(), 0);
    EXPECT_TRUE(h.heard.logged("news 正在下载。。。"));
    EXPECT_TRUE(h.home.engine->isLoadingNewsCategory());
    EXPECT_EQ(first.calls.load(), 0);
    h.sources.release();
    ASSERT_TRUE(test::waitFor([&] { return first.calls.load() == 1; }, 30));
    // Both loads (the refused one and the run) have ended.
    ASSERT_TRUE(test::waitFor([&] { return h.home.engine->loadEndCount() >= ends + 2; }, 30));
    h.settle();

    // Every category deleted and no recommend map: nothing to download.
    h.home.mg->queueDB()->inDatabase(
        [](pf::sql::Database& db) { EXPECT_TRUE(db.execute("update mg_category_tb set del=1")); });
    h.site->siteDoc = SiteXMLString(replacedAll(h.text.text(), "recommand_map", "unused_map"));
    auto run = h.home.engine->autoDownloadNewsHandleItem();
    Answer empty;
    EXPECT_EQ(h.request(true, empty), 0);
    EXPECT_TRUE(h.heard.logged("news list is nil,不需要更新!"));
    EXPECT_EQ(run->loadDoLocked.load(), 2);

    // Not subscribed: answered at once, nothing starts.
    Settings::set()->setBSubscribeAppRss(false);
    h.settle();
    Answer off;
    h.home.engine->loadAllNewsCategory(true, nullptr, off.block());
    EXPECT_EQ(off.calls.load(), 1);
    EXPECT_EQ(off.value.load(), 0);
    EXPECT_FALSE(h.home.engine->isLoadingNewsCategory());
}

TEST(QXAppSiteMgNews, TheRunsEndRecordsItsCountsOnTheAggregate) {
    using namespace app_site_mg_news_test;
    NewsHome h("news-end");
    auto aggregate = h.aggregate();
    ASSERT_TRUE(aggregate);
    struct Case {
        std::int64_t received, stored;
    };
    for (const Case& c : {Case{10, 3}, Case{0, 0}}) {
        aggregate->setLastdateToOthers(5.0);
        auto run = QXDownloadQueueHandle::InnerNewsDownloadNewsHandleItem();
        run->catesLoadInfo()->addCounts(c.received, c.stored, 0, 0, 0);
        const pf::Date latest{1'790'000'000.0};
        if (c.received > 0) run->latestUpdatedDate = latest;
        const auto posts = h.heard.count(kQXENewsAllItemsDidChangedNotification);
        Answer answer;
        h.home.engine->_innerNewsRunEnd(run, answer.block());
        EXPECT_EQ(answer.calls.load(), 1);
        EXPECT_EQ(answer.value.load(), c.stored);
        auto infos = h.heard.infos(kQXENewsAllItemsDidChangedNotification);
        ASSERT_EQ(infos.size(), posts + 1);
        EXPECT_EQ(infos.back().get("new_count").integerValue(), c.stored);
        EXPECT_EQ(run->loadingState.load(), 2);
        EXPECT_EQ(aggregate->downloadState(), 6);
        EXPECT_EQ(aggregate->downloadAddResult, c.stored);
        std::optional<std::string> storedOthers;
        h.home.mg->queueDB()->inDatabase([&](pf::sql::Database& db) {
            storedOthers = db.stringForQuery("select others from mg_aggregate_tb where conf=0", {});
        });
        if (c.received > 0) {
            EXPECT_EQ(aggregate->lastDownloadCountFromOthers(), 10);
            EXPECT_EQ(aggregate->lastDownloadValidCountFromOthers(), 3);
            EXPECT_EQ(aggregate->lastdateFromOthers(), latest.secondsSince1970);
            ASSERT_TRUE(storedOthers);
            EXPECT_NE(storedOthers->find("\"_d_last_download_count_\":10"), std::string::npos) << *storedOthers;
            EXPECT_EQ(h.home.engine->innerNewsLatestUpdatedDate()->secondsSince1970, latest.secondsSince1970);
        } else {
            // Nothing received: the dates stay and the aggregate is not written.
            EXPECT_EQ(aggregate->lastdateFromOthers(), 5.0);
            if (storedOthers) {
                EXPECT_EQ(storedOthers->find("\"_d_lastdate_\":5"), std::string::npos) << *storedOthers;
            }
        }
        h.settle();
    }
}

TEST(QXAppSiteMgNews, RecommendVersionsCompareAsNumbersAndForceRebuilds) {
    using namespace app_site_mg_news_test;
    NewsHome h("news-recommend");
    h.ready();
    auto& mg = *h.home.mg;
    ASSERT_EQ(mg.recommend_version(), "10");
    struct Case {
        const char* version;
        bool updates;
        const char* line;
    };
    for (const Case& c : {Case{"9", false, "推荐不需要更新!"}, Case{"10", false, "推荐不需要更新!"},
                          Case{"10.1", true, "推荐正在更新!"}, Case{"11", true, "推荐正在更新!"}}) {
        // A newer version carries new articles; the old ones are then removed.
        h.text.recommendVersion = c.version;
        const std::string tag = std::string("p") + c.version + "-";
        auto text = replacedAll(replacedAll(h.text.text(), "/p/", "/" + tag), "value=\"Pick ", "value=\"" + tag);
        h.site->siteDoc = SiteXMLString(text);
        const auto before = h.heard.count(kQXENewsRecommendItemsDidChangedNotification);
        std::atomic<int> done{0};
        h.home.engine->private_updateRecommendList([&] { ++done; });
        EXPECT_EQ(done.load(), 1) << c.version;
        EXPECT_TRUE(h.heard.logged(c.line)) << c.version;
        EXPECT_EQ(h.heard.count(kQXENewsRecommendItemsDidChangedNotification), before + (c.updates ? 1 : 0))
            << c.version;
        if (c.updates) {
            EXPECT_EQ(mg.recommend_version(), c.version);
        }
        EXPECT_EQ(mg.recommendCount(), 3) << c.version;
    }

    // "FORCE_UPDATE_NEWS": the lists are rebuilt from the new document and the
    // news downloads at once, and later requests are not refused.
    const auto fetched = h.sources.paths().size();
    h.text.categoryVersion = "7";
    h.site->siteDoc = h.text.document();
    const auto ends = h.heard.count(kQXENewsAllItemsDidChangedNotification);
    pf::NotificationCenter::defaultCenter().post(kQXForceUpdateNewsNotification);
    ASSERT_TRUE(test::waitFor([&] { return h.heard.count(kQXENewsAllItemsDidChangedNotification) > ends; }, 30));
    h.settle();
    EXPECT_EQ(mg.news_category_version(), "7");
    EXPECT_EQ(h.sources.paths().size(), fetched + 3);
    EXPECT_FALSE(h.home.engine->docUpdateNeedUpNews());
    Answer later;
    EXPECT_EQ(h.request(true, later), 0);
    EXPECT_EQ(h.sources.paths().size(), fetched + 6);
}

}  // namespace lunvex
