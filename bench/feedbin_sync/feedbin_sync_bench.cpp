// bench_feedbin_sync: see CMakeLists.txt.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FakeFeedbin.h"
#include "app/accounts/account/RBAccountManager.h"
#include "app/accounts/credentials/RBCredentialsManager.h"
#include "app/accounts/feedbin/RBFeedbinAccountDelegate.h"
#include "foundation/dispatch/RunLoop.h"

namespace feedbin_sync_bench_detail {
using Clock = std::chrono::steady_clock;

long currentKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::char_traits<char>::length(field), nullptr, 10);
    return 0;
}

// Resets the peak so each run reports its own.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Run {
    double seconds = 0;
    long peakKB = 0;
    bool ok = false;
    std::size_t articles = 0;
};

Run syncOnce(const std::filesystem::path& home, int run) {
    using namespace lunvex::accounts;
    Run out;
    auto manager = RBAccountManager::initWithAccountsFolder((home / ("accounts" + std::to_string(run))).string());
    auto account = manager->createAccountType(kAccountTypeFeedbin);
    account->storeCredentials(RBCredentials{0, "bench@example.com", "bench"});
    pf::RunLoop::runUntil([&] { return account->isUnreadCountsInitialized(); }, 30);
    resetPeak();
    auto start = Clock::now();
    bool done = false;
    account->refreshAll([&](bool ok, const TransportError&) {
        out.ok = ok;
        done = true;
    });
    pf::RunLoop::runUntil([&] { return done; }, 600);
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    out.peakKB = currentKilobytes("VmHWM:");
    out.articles = account->fetchUnreadArticles().size();
    return out;
}
}  // namespace feedbin_sync_bench_detail

int main() {
    namespace d = feedbin_sync_bench_detail;
    namespace fs = std::filesystem;
    using namespace lunvex::accounts;
    fs::path home = fs::temp_directory_path() / ("bench_feedbin_sync_" + std::to_string(::getpid()));
    fs::create_directories(home);
    setenv("LUNVEX_HOME", home.c_str(), 1);
    RBCredentialsManager::setStore(makeMemorySecretStore());

    lunvex::test::FakeFeedbin fake("bench@example.com", "bench");
    RBFeedbinSettings::setBaseURL(fake.baseURL());
    std::vector<std::int64_t> feeds;
    for (int i = 0; i < 1000; ++i) {
        feeds.push_back(fake.addSubscription("Feed " + std::to_string(i), "https://feed" + std::to_string(i) + ".example/rss"));
        if (i % 10 == 0) fake.addTagging(feeds.back(), "Folder " + std::to_string(i / 100));
    }
    auto addEntries = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            fake.addEntry(feeds[static_cast<std::size_t>(i) % feeds.size()], "Entry " + std::to_string(i), i % 3 == 0, i % 50 == 0);
    };
    addEntries(0, 5000);
    auto small = d::syncOnce(home, 1);
    addEntries(5000, 20000);
    auto large = d::syncOnce(home, 2);

    std::printf("%-52s %8.2f s   budget %5.1f s   ratio %.2f %s\n", "full refresh, 1,000 subscriptions, 5,000 entries",
                small.seconds, 20.0, small.seconds / 20.0, small.ok && small.seconds <= 20.0 ? "ok" : "OVER");
    std::printf("%-52s %8.2f s   budget %5.1f s   ratio %.2f %s\n", "full refresh, 1,000 subscriptions, 20,000 entries",
                large.seconds, 20.0, large.seconds / 20.0, large.ok && large.seconds <= 20.0 ? "ok" : "OVER");
    std::printf("%-52s %8ld KB (%zu unread stored)\n", "peak memory, 5,000 entries", small.peakKB, small.articles);
    std::printf("%-52s %8ld KB (%zu unread stored)\n", "peak memory, 20,000 entries", large.peakKB, large.articles);
    double ratio = small.peakKB ? static_cast<double>(large.peakKB) / static_cast<double>(small.peakKB) : 0;
    std::printf("%-52s %8.2f      budget  1.25        %s\n", "peak memory ratio 20,000 / 5,000", ratio,
                ratio <= 1.25 ? "ok" : "OVER");
    fs::remove_all(home);
    return small.ok && large.ok ? 0 : 1;
}
