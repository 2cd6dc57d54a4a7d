// Times a reload of the home list over 200 sources of a news database under
// a temporary LUNVEX_HOME: the session read off the main thread and the rows
// replaced on the main queue, as the list does on every session change.
// Printed with the budget (50 ms) and the ratio.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/sources/home/RBMainViewController.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/dispatch/RunLoop.h"
#include "foundation/value/JSON.h"

namespace home_list_bench {

using Clock = std::chrono::steady_clock;

std::shared_ptr<lunvex::QXNewsManager> openNews(const std::shared_ptr<pf::UserDefaults>& defaults) {
    auto news = lunvex::QXNewsManager::makeForTesting(defaults);
    auto ready = std::make_shared<std::atomic<bool>>(false);
    news->readyLoading([ready](bool, bool, std::int64_t) { *ready = true; });
    pf::RunLoop::runUntil([&] { return ready->load(); }, 20);
    if (news->needUpdateDataBase) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        news->backgroundUpdateDB([done](bool) { *done = true; });
        pf::RunLoop::runUntil([&] { return done->load(); }, 20);
    }
    return news;
}

double reloadMs(lunvex::ui::RBMainViewController& list) {
    bool done = false;
    const auto start = Clock::now();
    list.private_backgroundReloadSessionSourceList([&] { done = true; });
    pf::RunLoop::runUntil([&] { return done; }, 20);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace home_list_bench

int homeListBench() {
    namespace hb = home_list_bench;
    const auto dir = std::filesystem::temp_directory_path() / ("lunvex-bench-home-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    setenv("LUNVEX_HOME", dir.c_str(), 1);
    auto defaults = std::make_shared<pf::UserDefaults>("bench-home");
    auto news = hb::openNews(defaults);
    pf::Array normal;
    for (int n = 1; n <= 200; ++n) {
        auto item = std::make_shared<lunvex::BTDBItem>();
        item->gid = 1000;
        item->cateid = 1000;
        item->conf = 1;
        item->url = "https://feeds.example/" + std::to_string(n) + ".xml";
        item->title = "Feed " + std::to_string(n);
        item->bSubscribe = 1;
        news->synItemToDB(*item);
        normal.emplace_back("s_" + std::to_string(item->rid.value_or(0)) + "_s");
    }
    news->setMGKV(lunvex::kRSMSessionNormalKey, *pf::jsonSerialize(pf::Value(normal)));
    pf::NotificationCenter center;
    lunvex::RBSourceManager::Environment env;
    env.news = news;
    env.center = &center;
    env.setSubscribeAppRss = [](bool) {};
    env.subscribeAppRss = [] { return false; };
    auto mg = lunvex::RBSourceManager::create(env);
    mg->loadDataFromDB(true, false);
    lunvex::ui::RBMainViewController::Environment listEnv;
    listEnv.manager = mg;
    listEnv.center = &center;
    listEnv.defaults = defaults;
    listEnv.dataReady = [] { return false; };
    auto list = lunvex::ui::RBMainViewController::make(listEnv);
    const double cold = hb::reloadMs(*list);
    double worst = 0;
    for (int run = 0; run < 10; ++run) worst = std::max(worst, hb::reloadMs(*list));
    std::printf("%-48s %10.3f ms  budget %8.1f ms  ratio %.3f\n", "home list reload, 200 sources, first", cold, 50.0,
                cold / 50.0);
    std::printf("%-48s %10.3f ms  budget %8.1f ms  ratio %.3f\n", "home list reload, 200 sources (slowest of 10)",
                worst, 50.0, worst / 50.0);
    std::printf("%ld rows\n", list->dataSourceCount());
    list.reset();
    mg.reset();
    news.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
