// The account article store on a synthetic account: 500 feeds, 100,000
// articles saved through sync updates of 1,000 items each.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/accounts/store/ADArticlesDatabase.h"
#include "bench/support/SqliteShell.h"
#include "foundation/dispatch/RunLoop.h"

namespace account_store_bench_detail {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const char* const kWords[] = {"market", "weather", "river", "garden", "music", "travel", "science", "history",
                              "kitchen", "engine", "planet", "forest", "harbour", "library", "window", "silver"};

lunvex::RBParsedItemPtr item(int n) {
    auto i = std::make_shared<lunvex::RBParsedItem>();
    i->syncServiceID = std::to_string(n);
    i->uniqueID = std::to_string(n);
    i->feedURL = "https://feed" + std::to_string(n % 500) + ".example/rss";
    i->title = std::string("Story ") + kWords[n % 16] + " " + std::to_string(n);
    std::string body;
    for (int w = 0; w < 60; ++w) body += std::string(kWords[(n * 7 + w) % 16]) + " ";
    body += "token" + std::to_string(n);
    i->contentText = body;
    i->datePublished = pf::Date{1765000000.0 + n};
    return i;
}

std::map<std::string, lunvex::RBParsedItems> batch(int first, int count) {
    std::map<std::string, lunvex::RBParsedItems> byFeed;
    for (int n = first; n < first + count; ++n) byFeed["feed-" + std::to_string(n % 500)].push_back(item(n));
    return byFeed;
}

bool save(lunvex::ADArticlesDatabase& db, const std::map<std::string, lunvex::RBParsedItems>& items) {
    bool done = false, ok = false;
    db.update(items, false, [&](std::optional<lunvex::ADArticleChanges>, std::optional<lunvex::DatabaseError> e) {
        ok = !e;
        done = true;
    });
    pf::RunLoop::runUntil([&] { return done; }, 120);
    return ok;
}

long peakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

void report(const char* what, double ms, double budget) {
    std::printf("%-44s %9.1f ms   budget %7.0f ms   ratio %.2f %s\n", what, ms, budget, ms / budget,
                ms <= budget ? "ok" : "OVER");
}

}  // namespace account_store_bench_detail

int main() {
    namespace d = account_store_bench_detail;
    namespace fs = std::filesystem;
    fs::path home = fs::temp_directory_path() / ("bench_account_store_" + std::to_string(::getpid()));
    fs::create_directories(home);
    setenv("LUNVEX_HOME", home.c_str(), 1);
    const std::string path = (home / "data.db").string();
    {
        auto db = lunvex::ADArticlesDatabase::initWithDatabaseFilePath(path, "bench", lunvex::RetentionStyle::SyncSystem);
        for (int first = 0; first < 99000; first += 1000) {
            if (!d::save(*db, d::batch(first, 1000))) {
                std::fprintf(stderr, "loading failed at %d\n", first);
                return 1;
            }
        }
        auto start = d::Clock::now();
        bool ok = d::save(*db, d::batch(99000, 1000));
        d::report("1,000 parsed items saved in one update", d::millisecondsSince(start), 1000);
        if (!ok) return 1;
    }
    auto db = lunvex::ADArticlesDatabase::initWithDatabaseFilePath(path, "bench", lunvex::RetentionStyle::SyncSystem);
    lunvex::WebFeedIDs feeds;
    for (int f = 0; f < 500; ++f) feeds.insert("feed-" + std::to_string(f));

    auto start = d::Clock::now();
    auto found = db->fetchArticlesMatching("token77777");
    d::report("word search over 100,000 articles", d::millisecondsSince(start), 50);
    if (found.size() != 1) std::fprintf(stderr, "search found %zu articles\n", found.size());

    // Let the start-up work of the open (migration, index pass) finish first.
    db->queue()->runInDatabaseSync([](lunvex::DatabaseResult&) {});
    pf::RunLoop::runUntil([] { return false; }, 0.05);
    db->queue()->runInDatabaseSync([](lunvex::DatabaseResult&) {});
    bool done = false;
    std::size_t feedsCounted = 0;
    start = d::Clock::now();
    db->fetchAllUnreadCounts([&](std::optional<lunvex::UnreadCounts> c, std::optional<lunvex::DatabaseError>) {
        feedsCounted = c ? c->size() : 0;
        done = true;
    });
    pf::RunLoop::runUntil([&] { return done; }, 30);
    const double countsMs = d::millisecondsSince(start);
    d::report("all unread counts (500 feeds)", countsMs, 50);
    if (feedsCounted != 500) std::fprintf(stderr, "counted %zu feeds\n", feedsCounted);
    // The statement alone in the sqlite3 shell: what SQLite itself needs for it.
    const double shellMs = bench_support::sqliteShellMs(
        path, "select distinct feedID, count(*) from articles natural join statuses where read=0 group by feedID;");
    std::printf("%-44s %9.1f ms   ratio to it %.2f\n", "  the same statement in the sqlite3 shell", shellMs,
                shellMs > 0 ? countsMs / shellMs : 0.0);

    lunvex::ArticleIDs ids;
    for (int n = 0; n < 100000; ++n) ids.insert(std::to_string(n));
    done = false;
    db->createStatusesIfNeeded(ids, [&](std::optional<lunvex::DatabaseError>) { done = true; });
    pf::RunLoop::runUntil([&] { return done; }, 60);
    std::printf("%-44s %9ld KB\n", "peak memory after loading 100,000 statuses", d::peakKilobytes());

    db.reset();
    std::error_code ec;
    if (!std::getenv("LUNVEX_KEEP_HOME")) fs::remove_all(home, ec);
    return 0;
}
