// Times the refresh side of the source manager in one process under a
// temporary LUNVEX_HOME: a timer tick with nothing due, the choice of due
// feeds among 5,000 live sources, and the export and re-read of 1,100 feeds
// in 25 folders as OPML, each printed with its budget and the ratio.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/feeds/opml/QXEOPMLDocument.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/sources/refresh/RBSourceManagerOPMLExport.h"
#include "app/sources/refresh/RBSourceManagerRefreshHost.h"
#include "app/sources/refresh/RBSourceRefresh.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/dispatch/RunLoop.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char* what, double ms, double budgetMs) {
    std::printf("%-48s %10.3f ms  budget %8.1f ms  ratio %.3f\n", what, ms, budgetMs, ms / budgetMs);
}

// A news database of its own in a folder of home, ready to use.
std::shared_ptr<lunvex::QXNewsManager> openNews(const std::string& home, const std::string& name) {
    const std::string dir = home + "/" + name;
    std::filesystem::create_directories(dir);
    setenv("LUNVEX_HOME", dir.c_str(), 1);
    auto news = lunvex::QXNewsManager::makeForTesting(std::make_shared<pf::UserDefaults>(name));
    auto ready = std::make_shared<std::atomic<bool>>(false);
    news->readyLoading([ready](bool, bool, std::int64_t) { *ready = true; });
    pf::RunLoop::runUntil([&] { return ready->load(); }, 60);
    if (news->needUpdateDataBase) {
        auto updated = std::make_shared<std::atomic<bool>>(false);
        news->backgroundUpdateDB([updated](bool) { *updated = true; });
        pf::RunLoop::runUntil([&] { return updated->load(); }, 60);
    }
    return news;
}

std::int64_t storeFeed(lunvex::QXNewsManager& news, const std::string& url, bool autoUpdate) {
    auto item = std::make_shared<lunvex::BTDBItem>();
    item->gid = 1000;
    item->cateid = 1000;
    item->conf = 1;
    item->url = url;
    item->title = "T " + url;
    item->ttl = 30;
    item->bSubscribe = 1;
    item->bAutoupdate = autoUpdate ? 1 : 0;
    news.synItemToDB(*item);
    return item->rid.value_or(0);
}

// A manager over news with its sources built.
std::shared_ptr<lunvex::RBSourceManager> loadedManager(const std::shared_ptr<lunvex::QXNewsManager>& news,
                                                       pf::NotificationCenter& center, std::size_t feeds) {
    lunvex::RBSourceManager::Environment env;
    env.news = news;
    env.center = &center;
    env.setSubscribeAppRss = [](bool) {};
    env.subscribeAppRss = [] { return false; };
    auto mg = lunvex::RBSourceManager::create(env);
    mg->loadDataFromDB(true, false);
    pf::RunLoop::runUntil([&] { return mg->sourceItemList().size() >= feeds; }, 120);
    return mg;
}

// Flags that let every tick condition but the interval pass.
class IdleHost : public lunvex::RBRefreshHost {
public:
    bool appInBackground() const override { return false; }
    bool isPauseFetchTask() const override { return false; }
    bool isAppWillExit() const override { return false; }
    bool dbReadyFinished() const override { return true; }
    bool netChecked() const override { return true; }
    bool netNoOpen() const override { return false; }
    bool haveNet() const override { return true; }
    lunvex::RBRefreshCandidates getAllUpdateItems(bool, bool, std::int64_t, std::int64_t,
                                                  const std::optional<pf::Date>&) override {
        return {};
    }
    std::uint64_t downloadPriority(const lunvex::BTDBItemPtr&) const override { return 0; }
    void addRSSSourceDownloadQueue(bool, const std::vector<lunvex::BTDBItemPtr>&,
                                   const std::vector<lunvex::RBSourceAggregateItemPtr>&, bool,
                                   lunvex::RBRefreshCancelBlock, lunvex::RBRefreshStepDone done) override {
        done({});
    }
    void updateAllAccounts(const std::vector<lunvex::RBSourceCommonItemPtr>&, bool, lunvex::RBRefreshCancelBlock,
                           lunvex::RBRefreshStepDone done) override {
        done({});
    }
    void updateInnerNews(const std::shared_ptr<lunvex::RBSourceAggregateItemAppNews>&, lunvex::RBRefreshCancelBlock,
                         lunvex::RBRefreshStepDone done) override {
        done({});
    }
};

}  // namespace

int main() {
    char templ[] = "/tmp/bench-source-refresh-XXXXXX";
    const char* home = mkdtemp(templ);
    if (!home) return 1;
    setenv("LUNVEX_HOME", home, 1);
    // The database schemas are shipped resources.
    setenv("LUNVEX_RESOURCES", LUNVEX_SOURCE_RESOURCES, 0);
    auto defaults = std::make_shared<pf::UserDefaults>("bench-source-refresh");

    {
        lunvex::RBSourceRefresh::Options o;
        o.defaults = defaults;
        auto refresh = lunvex::RBSourceRefresh::create(std::make_shared<IdleHost>(), o);
        refresh->setLastfetchTime(pf::Date::now().secondsSince1970);
        auto timer = yw::QXTimer::init();
        constexpr int kTicks = 10000;
        const auto start = Clock::now();
        for (int i = 0; i < kTicks; ++i) refresh->handleFetchTimer(*timer);
        report("tick with nothing due (mean)", msSince(start) / kTicks, 1);
    }

    {
        // Every other feed has automatic update on, so the choice tests all
        // 5,000 and takes half.
        auto news = openNews(home, "bench-source-refresh-choice");
        for (int i = 0; i < 5000; ++i) storeFeed(*news, "https://c.example/feed" + std::to_string(i), i % 2 == 0);
        pf::NotificationCenter center;
        auto mg = loadedManager(news, center, 5000);
        auto host = std::make_shared<lunvex::RBSourceManagerRefreshHost>(mg);
        constexpr int kChoices = 20;
        std::size_t taken = 0;
        const auto start = Clock::now();
        for (int i = 0; i < kChoices; ++i) taken = host->getAllUpdateItems(true, false, 0, 1, std::nullopt).records.size();
        report(("choice among 5,000 live sources (mean, " + std::to_string(taken) + " due)").c_str(),
               msSince(start) / kChoices, 5);
    }

    {
        auto news = openNews(home, "bench-source-refresh-export");
        for (int f = 0; f < 25; ++f) {
            std::string ids;
            for (int i = 0; i < 40; ++i) {
                auto rid = storeFeed(*news, "https://f" + std::to_string(f) + ".example/feed" + std::to_string(i), true);
                ids += (ids.empty() ? "" : ",") + ("s_" + std::to_string(rid) + "_s");
            }
            auto folder = lunvex::QXEAggregate::make();
            folder->name = "Folder " + std::to_string(f);
            folder->setIds(ids);
            folder->bSubscribe = 1;
            news->synAggregateToDB(folder);
        }
        for (int i = 0; i < 100; ++i) storeFeed(*news, "https://loose.example/feed" + std::to_string(i), true);
        pf::NotificationCenter center;
        auto mg = loadedManager(news, center, 1100);
        pf::RunLoop::runUntil([&] { return mg->sourceAgItemList().size() >= 25; }, 60);
        const std::string path = std::string(home) + "/all.opml";
        std::atomic<bool> exported{false}, read{false};
        std::int64_t written = 0;
        std::size_t outlines = 0;
        const auto start = Clock::now();
        lunvex::asynExportAllSubscribeSourceToOPMLUrl(mg, path, [&](const std::string&, bool, std::int64_t count) {
            written = count;
            exported = true;
        });
        pf::RunLoop::runUntil([&] { return exported.load(); }, 60);
        news->_paserOPMLFiles({path}, nullptr,
                              [&](const std::vector<std::shared_ptr<lunvex::QXEOPMLDocument>>& documents, long, long,
                                  bool) {
                                  for (const auto& d : documents) outlines += d->outlines.size();
                                  read = true;
                              });
        pf::RunLoop::runUntil([&] { return read.load(); }, 60);
        report(("export and re-read of " + std::to_string(written) + " feeds (" + std::to_string(outlines) +
                " top outlines)")
                   .c_str(),
               msSince(start), 1000);
    }

    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
