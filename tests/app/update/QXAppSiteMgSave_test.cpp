// ctest-labels: unit
// A refresh killed mid-run leaves both files sound and no feed half saved.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "UpdateTestSupport.h"

extern char** environ;

namespace lunvex {
namespace {
namespace save_test {

using namespace update_test;

constexpr int kFeeds = 100;
constexpr int kArticles = 20;

std::string integrity(const std::shared_ptr<pf::sql::DatabaseQueue>& queue) {
    std::string answer;
    queue->inDatabase([&](pf::sql::Database& db) { answer = db.stringForQuery("PRAGMA integrity_check").value_or(""); });
    return answer;
}

std::vector<QXEItemPtr> storedFeeds(UpdateHome& home, const std::string& base) {
    std::vector<QXEItemPtr> feeds;
    for (int i = 0; i < kFeeds; ++i) {
        const std::string url = base + "/k" + std::to_string(i);
        auto item = QXEItem::RSSItemWithUrlString(url);
        item->gid = home.mg->userGroup()->gid;
        item->cateid = home.mg->userCategory()->cateid;
        item->bSubscribe = 1;
        item->rid = 7000 + i;
        item->setName("K" + std::to_string(i));
        home.mg->synItemToDB(*item);
        feeds.push_back(item);
    }
    return feeds;
}

}  // namespace save_test
}  // namespace

using namespace save_test;

// The child's side: refreshes every feed and reports each one saved.
TEST(QXAppSiteMgCrash, ChildRefreshes) {
    const char* home = std::getenv("LUNVEX_UPDATE_CHILD_HOME");
    if (!home) GTEST_SKIP() << "runs as the child of KilledRefreshLeavesNoFeedHalfSaved";
    UpdateHome h("child", home, std::getenv("LUNVEX_UPDATE_CHILD_DEFAULTS"));
    auto feeds = storedFeeds(h, std::getenv("LUNVEX_UPDATE_CHILD_BASE"));
    QXDownloadCategoryBlocks blocks;
    blocks.saveItems = [](const QXEItemPtr& feed, const QXEModels&, const QXEModels& added, const pf::Dictionary&) {
        std::printf("saved %lld %zu\n", static_cast<long long>(*feed->rid), added.size());
        std::fflush(stdout);
    };
    refresh(h, feeds, std::move(blocks), {}, true);
}

TEST(QXAppSiteMgCrash, KilledRefreshLeavesNoFeedHalfSaved) {
    test::LoopbackServer server;
    server.handle("/k*", [](const test::LoopbackServer::Request& req) {
        auto r = feedResponse(rss("K", kArticles, "https://k.example" + req.path + "/"));
        r.delayMs = 30;
        return r;
    });
    const auto dir = test::makeTempDir("update-crash");
    const std::string defaults = "update-crash-" + std::to_string(getpid());
    const std::string base = server.url("");
    setenv("LUNVEX_UPDATE_CHILD_HOME", dir.c_str(), 1);
    setenv("LUNVEX_UPDATE_CHILD_DEFAULTS", defaults.c_str(), 1);
    setenv("LUNVEX_UPDATE_CHILD_BASE", base.c_str(), 1);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=QXAppSiteMgCrash.ChildRefreshes";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("LUNVEX_UPDATE_CHILD_HOME");
    close(out[1]);

    std::set<std::int64_t> reported;
    std::string pending;
    while (reported.size() < 30) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0) break;
        char buffer[4096];
        const auto n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t at;
        while ((at = pending.find('\n')) != std::string::npos) {
            std::istringstream line(pending.substr(0, at));
            pending.erase(0, at + 1);
            std::string word;
            long long rid = 0;
            if (line >> word >> rid && word == "saved") reported.insert(rid);
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(out[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended before it was killed";
    ASSERT_GE(reported.size(), 1u);

    UpdateHome home("crash-after", dir, defaults);
    EXPECT_EQ(integrity(home.mg->queueDB()), "ok");
    EXPECT_EQ(integrity(home.mg->dataDB()), "ok");
    int complete = 0;
    for (int i = 0; i < kFeeds; ++i) {
        const auto n = home.articles(7000 + i);
        EXPECT_TRUE(n == 0 || n == kArticles) << "feed " << i << " has " << n;
        if (reported.count(7000 + i)) {
            EXPECT_EQ(n, kArticles) << "feed " << i;
        }
        if (n == kArticles) ++complete;
    }
    EXPECT_LT(complete, kFeeds) << "the child was killed mid-run";
    auto feeds = storedFeeds(home, base);
    auto end = refresh(home, feeds);
    EXPECT_EQ(end->calls.load(), 1);
    for (int i = 0; i < kFeeds; ++i) EXPECT_EQ(home.articles(7000 + i), kArticles) << "feed " << i;
}

}  // namespace lunvex
