// ctest-labels: unit
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include "UpdateTestSupport.h"
#include "app/site/rules/DUZRequest.h"
#include "app/update/QXEObjectDownload.h"

namespace lunvex {
namespace {
namespace response_test {

using namespace update_test;

// A loopback port nothing listens on.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

struct Counters {
    std::int64_t connect, timeout, rcode, data;
};

Counters countersOf(const QXEItem& f) {
    return {f.downloadConnectInvalid(), f.downloadConnectTimeout(), f.downloadRCodeInvalid(),
            f.downloadDataInvalidCount()};
}

std::int64_t storedInt(UpdateHome& home, std::int64_t rid, const std::string& column) {
    std::int64_t n = -99;
    home.mg->queueDB()->inDatabase([&](pf::sql::Database& db) {
        n = db.longForQuery("select ifnull(" + column + ", -1) from mg_item_tb where rid=?", {pf::Value(rid)})
                .value_or(-99);
    });
    return n;
}

}  // namespace response_test
}  // namespace

using namespace response_test;

TEST(QXAppSiteMgResponse, ErrorTableCountsEachFailureOnItsCounter) {
    UpdateHome home("errors");
    test::LoopbackServer server;
    server.handle("/empty", [](const auto&) { return feedResponse(rss("Empty", 0, "https://e.example/")); });
    server.handle("/missing", [](const auto&) {
        test::LoopbackServer::Response r;
        r.status = 404;
        r.headers = {{"Content-Type", "text/html"}};
        r.body = "<html>gone</html>";
        return r;
    });
    server.handle("/slow", [](const auto&) {
        auto r = feedResponse(rss("Slow", 1, "https://s.example/"));
        r.delayMs = 3000;
        return r;
    });
    server.handle("/moved-here", [](const auto&) { return feedResponse(rss("Moved", 2, "https://m.example/")); });
    server.redirect("/old", "/moved-here");

    struct Case {
        const char* name;
        std::string url;
        Counters expected;
        std::int64_t added;
    };
    const std::vector<Case> cases = {
        {"200 without items", server.url("/empty"), {0, 0, 0, 1}, -1},
        {"refused connection (status 0)", "http://127.0.0.1:" + std::to_string(closedPort()) + "/feed", {1, 0, 1, 0}, -1},
        {"time-out -1001", server.url("/slow"), {0, 1, 0, 0}, -1},
        {"404", server.url("/missing"), {0, 0, 0, 1}, -1},
        {"redirect", server.url("/old"), {0, 0, 0, 0}, 2},
    };
    for (const auto& c : cases) {
        auto feed = home.feed(c.url, c.name);
        feed->configQXEobjectDownloadRequest = [](const std::shared_ptr<DUZRequest>& r) { r->timeout = 1.0f; };
        auto end = refresh(home, {feed});
        EXPECT_EQ(end->calls.load(), 1) << c.name;
        auto got = countersOf(*feed);
        EXPECT_EQ(got.connect, c.expected.connect) << c.name;
        EXPECT_EQ(got.timeout, c.expected.timeout) << c.name;
        EXPECT_EQ(got.rcode, c.expected.rcode) << c.name;
        EXPECT_EQ(got.data, c.expected.data) << c.name;
        EXPECT_EQ(feed->downloadAddResult(), c.added) << c.name;
        EXPECT_EQ(feed->downloadState(), 6) << c.name;
        if (c.added < 0) {
            EXPECT_FALSE(feed->lastdate) << c.name << ": a failure keeps the stored last update";
        }
    }
    // The redirected feed records where it ended up and keeps the address it was given.
    auto moved = home.feed(server.url("/old"), "moved again");
    refresh(home, {moved});
    EXPECT_EQ(moved->lasturl, server.url("/moved-here"));
    EXPECT_EQ(moved->url, server.url("/old"));
    EXPECT_EQ(storedInt(home, *moved->rid, "lasetresult"), 2);
}

TEST(QXAppSiteMgResponse, SecondRefreshSendsValidatorsAndA304SkipsParseAndSave) {
    ManualClock clock;
    UpdateHome home("validators");
    test::LoopbackServer server;
    server.handle("/v", [](const test::LoopbackServer::Request& req) {
        if (req.header("If-None-Match") == "\"v1\"") {
            test::LoopbackServer::Response r;
            r.status = 304;
            return r;
        }
        auto r = feedResponse(rss("V", 3, "https://v.example/"));
        r.headers.push_back({"ETag", "\"v1\""});
        r.headers.push_back({"Last-Modified", "Wed, 21 Oct 2026 07:28:00 GMT"});
        return r;
    });
    auto feed = home.feed(server.url("/v"), "V");
    refresh(home, {feed});
    EXPECT_EQ(home.articles(*feed->rid), 3);
    const double firstLastdate = feed->lastdate.value_or(0);
    EXPECT_EQ(server.requests().back().header("If-None-Match"), "");

    // A stale error counter, to show that a 304 resets it.
    feed->setDownloadDataInvalidCount(2);
    clock.advance(600);
    std::atomic<int> parses{0};
    setQXEFeedParseObserver([&] { ++parses; });
    auto end = refresh(home, {feed});
    setQXEFeedParseObserver(nullptr);
    auto sent = server.requests().back();
    EXPECT_EQ(sent.header("If-None-Match"), "\"v1\"");
    EXPECT_EQ(sent.header("If-Modified-Since"), "Wed, 21 Oct 2026 07:28:00 GMT");
    EXPECT_EQ(parses.load(), 0);
    EXPECT_EQ(end->savedFeeds, 0);
    EXPECT_EQ(home.articles(*feed->rid), 3);
    EXPECT_EQ(feed->downloadDataInvalidCount(), 0);
    EXPECT_DOUBLE_EQ(feed->lastdate.value_or(0), firstLastdate + 600);
    EXPECT_EQ(storedInt(home, *feed->rid, "cast(lastdate as integer)"), static_cast<std::int64_t>(firstLastdate + 600));

    // A forced load asks for the whole document.
    refresh(home, {feed}, {}, pf::Dictionary{{"forceload", pf::Value(true)}});
    EXPECT_EQ(server.requests().back().header("If-None-Match"), "");
}

TEST(QXAppSiteMgResponse, FailedSaveKeepsTheOldValidators) {
    UpdateHome home("failedsave");
    test::LoopbackServer server;
    server.handle("/f", [](const test::LoopbackServer::Request&) {
        auto r = feedResponse(rss("F", 2, "https://f.example/"));
        r.headers.push_back({"ETag", "\"fresh\""});
        return r;
    });
    auto feed = home.feed(server.url("/f"), "F");
    home.mg->dataDB()->inDatabase([](pf::sql::Database& db) {
        ASSERT_TRUE(db.execute("CREATE TRIGGER refuse BEFORE INSERT ON manews BEGIN SELECT RAISE(ABORT, 'full'); END"));
    });
    refresh(home, {feed});
    EXPECT_EQ(home.articles(*feed->rid), 0);
    EXPECT_FALSE(feed->validatorETag());
    home.mg->dataDB()->inDatabase([](pf::sql::Database& db) { ASSERT_TRUE(db.execute("DROP TRIGGER refuse")); });
    refresh(home, {feed});
    EXPECT_EQ(server.requests().back().header("If-None-Match"), "");
    EXPECT_EQ(home.articles(*feed->rid), 2);
    EXPECT_EQ(feed->validatorETag(), "\"fresh\"");
}

TEST(QXAppSiteMgResponse, UnchangedBodyWithoutValidatorsStopsAtTheChannel) {
    UpdateHome home("unchanged");
    test::LoopbackServer server;
    server.handle("/u", [](const auto&) { return feedResponse(rss("U", 4, "https://u.example/")); });
    auto feed = home.feed(server.url("/u"), "U");
    refresh(home, {feed});
    EXPECT_EQ(home.articles(*feed->rid), 4);
    std::atomic<std::int64_t> parsed{-1};
    QXDownloadCategoryBlocks blocks;
    blocks.addItems = [&](const QXEItemPtr&, std::int64_t n, const pf::Dictionary&) { parsed = n; };
    auto end = refresh(home, {feed}, std::move(blocks));
    EXPECT_EQ(parsed.load(), 0);
    EXPECT_EQ(end->savedArticles, 0);
    EXPECT_EQ(feed->downloadDataInvalidCount(), 0);
}

TEST(QXAppSiteMgHosts, TwentyFeedsOnOneHostNeverOpenMoreThanFour) {
    UpdateHome home("hostlimit");
    test::LoopbackServer server;
    std::vector<QXEItemPtr> feeds;
    for (int i = 0; i < 20; ++i) {
        const std::string path = "/h" + std::to_string(i);
        server.handle(path, [i](const auto&) {
            auto r = feedResponse(rss("H", 2, "https://h.example/" + std::to_string(i) + "/"));
            r.delayMs = 100;
            return r;
        });
        feeds.push_back(home.feed(server.url(path), "H" + std::to_string(i)));
    }
    auto end = refresh(home, feeds);
    EXPECT_EQ(end->savedFeeds, 20);
    EXPECT_EQ(end->savedArticles, 40);
    const auto peak = QXHostGate::shared().peakInFlight(QXHostGate::hostKey(server.url("/")));
    EXPECT_LE(peak, 4u);
    EXPECT_GE(peak, 2u) << "the run fetches ahead";
}

TEST(QXAppSiteMgHosts, TooManyRequestsPausesTheHostForItsRetryAfter) {
    ManualClock clock;
    UpdateHome home("retryafter");
    test::LoopbackServer server;
    server.handle("/busy", [](const auto&) {
        test::LoopbackServer::Response r;
        r.status = 429;
        r.headers = {{"Retry-After", "120"}};
        return r;
    });
    std::vector<QXEItemPtr> feeds{home.feed(server.url("/busy"), "busy")};
    for (int i = 0; i < 3; ++i) {
        const std::string path = "/calm" + std::to_string(i);
        server.handle(path, [i](const auto&) {
            auto r = feedResponse(rss("C", 1, "https://c.example/" + std::to_string(i) + "/"));
            r.delayMs = 300;
            return r;
        });
        feeds.push_back(home.feed(server.url(path), "calm"));
    }
    refresh(home, {feeds[0]});
    EXPECT_EQ(server.requests().size(), 1u);
    const auto seen = server.requests().size();
    clock.advance(119);
    auto end = refresh(home, feeds);
    EXPECT_EQ(server.requests().size(), seen) << "the paused host is left alone";
    for (std::size_t i = 1; i < feeds.size(); ++i) {
        EXPECT_EQ(feeds[i]->downloadDataInvalidCount() + feeds[i]->downloadRCodeInvalid(), 0) << "not an error";
        EXPECT_EQ(feeds[i]->downloadState(), 6);
        EXPECT_FALSE(feeds[i]->shouldBackgroundDownload(1, false));
    }
    clock.advance(2);
    EXPECT_TRUE(feeds[1]->shouldBackgroundDownload(1, false));
    refresh(home, {feeds[1], feeds[2]});
    EXPECT_EQ(server.requests().size(), seen + 2);
}

}  // namespace lunvex
