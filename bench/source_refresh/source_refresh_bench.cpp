// Times the refresh timer of the source manager in one process under a
// temporary LUNVEX_HOME: a timer tick with nothing due, printed with its
// budget and the ratio.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

    // FIXME: the choice among 5,000 live feeds (budget 5 ms) and the export
    // and re-read of 1,100 feeds (budget 1 s): the manager built here sees
    // no stored feeds yet, so those two figures are not measured.
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
