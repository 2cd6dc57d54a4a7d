// ctest-labels: unit
#include "app/offline/QXEOfflineReading.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "LoopbackServer.h"
#include "OfflineTestSupport.h"

namespace lunvex {
namespace {

using test::LoopbackServer;

std::string newsPage() {
    std::ifstream in(test::sourceDir() / "tests/app/offline/fixtures/news_article.html", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

LoopbackServer::Response html(std::string body, int status = 200) {
    LoopbackServer::Response r;
    r.status = status;
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    r.body = std::move(body);
    return r;
}

struct Pass {
    offline_test::Home home;
    std::shared_ptr<offline_test::Directory> directory = std::make_shared<offline_test::Directory>();
    pf::NotificationCenter center;
    std::shared_ptr<QXEOfflineReading> reading;
    std::atomic<int> posted{0};
    pf::NotificationCenter::Token token = 0;

    explicit Pass(const std::string& name) : home(offline_test::freshHome(name)) {
        RBSourceManagerOffline::Environment env;
        env.tasks = std::make_shared<QXNewsOfflineTasks>(home.mg);
        env.directory = directory;
        env.defaults = home.defaults;
        env.center = &center;
        QXEOfflineSettings settings;
        settings.bOfflineContent = true;
        token = center.addObserver(kOLTaskAddNotification, nullptr, nullptr, [this](const pf::Notification&) { ++posted; });
        reading = QXEOfflineReading::create(env, settings);
    }
    ~Pass() {
        offline_test::settle(reading->scheduler());
        reading->extractQueue()->q_end();
        test::waitFor([&] { return reading->extractQueue()->followUpsInFlight() == 0; });
        center.removeObserver(token);
    }
    // Saves the articles and hands them on as the update engine does.
    std::vector<std::int64_t> newArticles(std::int64_t rid, const std::vector<std::string>& urls) {
        auto ids = offline_test::saveArticles(home.mg, rid, urls);
        std::vector<OfflineNewArticle> list;
        for (std::size_t i = 0; i < ids.size(); ++i) list.push_back({ids[i], urls[i], rid});
        reading->sourceDidSaveNewArticles(rid, list);
        return ids;
    }
    std::optional<QXENOLTask> task(std::int64_t nid) { return reading->tasks()->olTaskForNid(nid); }
    bool settled(const std::vector<std::int64_t>& ids, const std::function<bool(const QXENOLTask&)>& done) {
        return test::waitFor(
            [&] {
                for (auto id : ids) {
                    auto t = task(id);
                    if (!t || !done(*t)) return false;
                }
                return true;
            },
            20);
    }
};

TEST(OfflinePass, NewArticlesAreDownloadedExtractedAndStoredForOfflineReading) {
    auto server = std::make_unique<LoopbackServer>();
    const std::string page = newsPage();
    server->handle("/a/*", [&](const LoopbackServer::Request&) { return html(page); });
    Pass pass("pass");
    auto feed = offline_test::feed(5001);
    pass.directory->feeds = {feed};
    const std::vector<std::string> urls = {server->url("/a/1"), server->url("/a/2"), server->url("/a/3")};
    auto ids = pass.newArticles(5001, urls);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(pass.posted.load(), 1);
    ASSERT_TRUE(pass.settled(ids, [](const QXENOLTask& t) { return t.state == kOLStateSaved && t.olLevel == 4; }));
    for (auto id : ids) {
        auto t = pass.task(id);
        EXPECT_EQ(t->dcount, 1);
        EXPECT_EQ(t->errorCount, 0);
        ASSERT_TRUE(t->contentid);
    }
    // The body holds the page (gzip) and its extract; the empty description took the text.
    auto model = pass.home.mg->getModeFromMemeory(ids[0]);
    QXEModelContent body;
    body.setIdx(pass.task(ids[0])->contentid);
    ASSERT_TRUE(pass.home.mg->updateAllContentFromDB(body));
    auto stored = QXEModelContent::CDataFromGZIPOData(body.odata().value_or(pf::Data{}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->toString(), page);
    ASSERT_TRUE(body.oExtract());
    EXPECT_NE(body.oExtract()->find("voted eleven to two"), std::string::npos);
    EXPECT_EQ(body.oExtract()->find("Most read"), std::string::npos);
    OptText desc;
    pass.home.mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select desc from manews where nid=?", {ids[0]});
        if (rs && rs->next()) desc = rs->optionalString("desc");
    });
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->rfind("City council approves", 0), std::string::npos);
    EXPECT_NE(desc->find("The city council voted"), std::string::npos);
    const int hits = static_cast<int>(server->requests().size());
    EXPECT_EQ(hits, 3);
    for (const auto& r : server->requests()) {
        EXPECT_EQ(r.header("Referer"), server->url(r.path));
        EXPECT_EQ(r.header("Accept").rfind("text/html,application/xhtml+xml", 0), 0u);
    }

    // Offline now: the reader's request extracts from the stored page.
    server.reset();
    QXEModelPtr article;
    pass.home.mg->dataDB()->inDatabase(
        [&](pf::sql::Database& db) { article = pass.home.mg->private_itemForDBNid(ids[1], "manews", db); });
    ASSERT_TRUE(article);
    auto content = std::make_shared<QXEModelContent>();
    content->setIdx(pass.task(ids[1])->contentid);
    ASSERT_TRUE(pass.home.mg->updateAllContentFromDB(*content));
    std::atomic<int> answers{0};
    std::atomic<bool> success{false};
    pass.reading->OL_ExtarctModel(article, content, feed, 0,
                                  [&](const auto&, const auto&, const auto&, std::int64_t, bool ok) {
                                      success = ok;
                                      ++answers;
                                  });
    ASSERT_TRUE(test::waitFor([&] { return answers.load() == 1; }));
    EXPECT_TRUE(success);
    ASSERT_TRUE(content->oExtract());
    EXPECT_NE(content->oExtract()->find("Work on the foundations"), std::string::npos);
    EXPECT_EQ(QXEModelContent::CDataFromGZIPOData(*content->odata())->toString(), page);
    // A request that cannot run answers NO exactly once.
    std::atomic<int> early{0};
    auto empty = std::make_shared<QXEModelContent>();
    pass.reading->OL_ExtarctModel(article, empty, feed, 0,
                                  [&](const auto&, const auto&, const auto&, std::int64_t, bool ok) {
                                      EXPECT_FALSE(ok);
                                      ++early;
                                  });
    EXPECT_EQ(early.load(), 1);

    // A new pass finds nothing left to fetch.
    const auto before = pass.reading->scheduler()->opdQueue()->totalOps.load();
    pass.reading->scheduler()->OL_TaskCheck(feed.get(), true);
    EXPECT_TRUE(pass.reading->scheduler()->getCurrentSourceItemNextOLTaskOps().empty());
    EXPECT_TRUE(pass.reading->scheduler()->getPriorityTaskNextOLTaskOps().empty());
    EXPECT_EQ(pass.reading->scheduler()->opdQueue()->totalOps.load(), before);
}

TEST(OfflinePass, FailuresAreCountedAndRetriedWithinTheLimits) {
    LoopbackServer server;
    std::atomic<int> flaky{0};
    server.handle("/missing", [](const LoopbackServer::Request&) { return html("gone", 404); });
    server.handle("/flaky", [&](const LoopbackServer::Request&) {
        return ++flaky == 1 ? html("busy", 521) : html(newsPage());
    });
    server.handle("/huge", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r = html("");
        r.streamBytes = 20LL << 20;
        r.chunked = true;
        return r;
    });
    server.handle("/declared", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r = html("");
        r.streamBytes = 20LL << 20;
        return r;
    });
    Pass pass("failures");
    // Unlisted feeds are served by the priority line only, so each task is tried once here.
    pass.directory->unlisted = {offline_test::feed(5002), offline_test::feed(5003), offline_test::feed(5004),
                                offline_test::feed(5005), offline_test::feed(5006, true, false)};
    auto missing = pass.newArticles(5002, {server.url("/missing")});
    ASSERT_TRUE(pass.settled(missing, [](const QXENOLTask& t) { return t.state == kOLStateHTTPFailed; }));
    EXPECT_EQ(pass.task(missing[0])->dcount, 1);
    EXPECT_EQ(pass.task(missing[0])->errorCount, 1);

    auto retried = pass.newArticles(5003, {server.url("/flaky")});
    ASSERT_TRUE(pass.settled(retried, [](const QXENOLTask& t) { return t.state == kOLStateSaved; }));
    EXPECT_EQ(flaky.load(), 2);
    EXPECT_EQ(pass.task(retried[0])->olLevel, 4);

    // Without extraction the page alone is stored: level 3.
    auto plain = pass.newArticles(5006, {server.url("/flaky?plain")});
    ASSERT_TRUE(pass.settled(plain, [](const QXENOLTask& t) { return t.state == kOLStateSaved; }));
    EXPECT_EQ(pass.task(plain[0])->olLevel, 3);

    auto huge = pass.newArticles(5004, {server.url("/huge"), server.url("/declared")});
    ASSERT_TRUE(pass.settled(huge, [](const QXENOLTask& t) { return t.state == kOLStateHTTPFailed; }));
    for (auto id : huge) {
        EXPECT_EQ(pass.task(id)->dcount, 1);
        EXPECT_FALSE(pass.task(id)->contentid) << "nothing of an oversized page is stored";
    }

    // Addresses outside http and https are never requested.
    const auto seen = server.requests().size();
    auto local = pass.newArticles(5005, {"file:///etc/passwd", "ftp://127.0.0.1/x", "/etc/hosts"});
    for (auto id : local) {
        auto t = pass.task(id);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->olLevel, 0);
    }
    EXPECT_TRUE(pass.reading->scheduler()->getPriorityTaskNextOLTaskOps().empty());
    EXPECT_EQ(server.requests().size(), seen);
    for (auto id : local) EXPECT_EQ(pass.task(id)->state, kOLStateNew);
}

}  // namespace
}  // namespace lunvex
