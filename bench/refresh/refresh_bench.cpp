// Times whole refresh processes: this program re-run as a child that opens
// the news database under a given home and refreshes 200 stored feeds, and
// `newsboat -x reload` over the same feeds. Each child's wall time and peak
// RSS (wait4) are printed with the ratio against newsboat.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/update/QXAppSiteMg.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/dispatch/RunLoop.h"

extern char** environ;

namespace {

constexpr int kFeeds = 200;
constexpr int kItems = 50;
using Clock = std::chrono::steady_clock;

std::string feedBody(int feed) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>Feed " +
                    std::to_string(feed) + "</title><link>https://bench.example/</link><description>d</description>";
    for (int i = 0; i < kItems; ++i) {
        const std::string id = "https://bench.example/" + std::to_string(feed) + "/" + std::to_string(i);
        s += "<item><title>Item " + std::to_string(i) + "</title><link>" + id + "</link><guid>" + id +
             "</guid><pubDate>Tue, 10 Nov 2026 10:00:00 GMT</pubDate><description>" + std::string(400, 'x') +
             "</description></item>";
    }
    return s + "</channel></rss>";
}

// The child: refresh every stored feed once, then exit.
int runChild(const std::string& home, const std::string& base) {
    setenv("LUNVEX_HOME", home.c_str(), 1);
    auto defaults = std::make_shared<pf::UserDefaults>("bench-refresh");
    defaults->setBool(true, "_app_isFirstLaunch");
    auto mg = lunvex::QXNewsManager::makeForTesting(defaults);
    mg->queueDB();
    mg->dataDB();
    std::atomic<bool> ready{false};
    mg->readyLoading([&](bool, bool, std::int64_t) { ready = true; });
    pf::RunLoop::runUntil([&] { return ready.load() && mg->dbReadyFinished(); }, 30);
    auto engine = lunvex::QXAppSiteMg::initWithAppName("Lunvex", "9999999", "app_rss", mg);
    std::vector<lunvex::QXEItemPtr> feeds;
    for (int i = 0; i < kFeeds; ++i) {
        auto item = lunvex::QXEItem::RSSItemWithUrlString(base + "/f" + std::to_string(i));
        item->rid = 8000 + i;
        mg->synItemFromDB(*item);
        item->otherChanged();
        if (!item->gid) {
            item->gid = mg->userGroup()->gid;
            item->cateid = mg->userCategory()->cateid;
            item->bSubscribe = 1;
            item->setName("Feed " + std::to_string(i));
            mg->synItemToDB(*item);
        }
        feeds.push_back(item);
    }
    std::atomic<bool> done{false};
    std::int64_t saved = 0;
    lunvex::QXDownloadCategoryBlocks blocks;
    blocks.onEnd = [&](const auto&, const auto&, bool, bool, std::int64_t, std::int64_t, std::int64_t articles) {
        saved = articles;
        done = true;
    };
    engine->downloadSameCategoryItems(feeds, 8, nullptr, {}, std::move(blocks));
    pf::RunLoop::runUntil([&] { return done.load(); }, 600);
    std::fprintf(stderr, "  lunvex stored %lld articles\n", static_cast<long long>(saved));
    return done ? 0 : 1;
}

struct Result {
    double seconds = -1;
    long peakKB = 0;
};

Result timed(std::vector<std::string> args, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const auto& e : extraEnv) env.push_back(e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    auto t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return {};
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Result r;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    r.peakKB = usage.ru_maxrss;
    return r;
}

void print(const char* phase, const Result& ours, const Result& peer, double goal) {
    std::printf("%-10s lunvex %7.3f s %7ld KB | newsboat %7.3f s %7ld KB | ratio %.3f", phase, ours.seconds,
                ours.peakKB, peer.seconds, peer.peakKB, peer.seconds > 0 ? ours.seconds / peer.seconds : -1);
    if (goal > 0) std::printf(" (goal <= %.3f)", goal);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--child") return runChild(argv[2], argv[3]);
    lunvex::test::LoopbackServer server;
    std::atomic<bool> honourValidators{true};
    std::vector<std::string> bodies;
    for (int i = 0; i < kFeeds; ++i) bodies.push_back(feedBody(i));
    server.handle("/f*", [&](const lunvex::test::LoopbackServer::Request& req) {
        const int feed = std::atoi(req.path.c_str() + 2);
        const std::string etag = "\"e" + std::to_string(feed) + "\"";
        lunvex::test::LoopbackServer::Response r;
        if (honourValidators && (req.header("If-None-Match") == etag ||
                                 req.header("If-Modified-Since") == "Tue, 10 Nov 2026 10:00:00 GMT")) {
            r.status = 304;
            return r;
        }
        r.headers = {{"Content-Type", "application/rss+xml; charset=UTF-8"},
                     {"ETag", etag},
                     {"Last-Modified", "Tue, 10 Nov 2026 10:00:00 GMT"}};
        r.body = bodies[static_cast<std::size_t>(feed) % bodies.size()];
        return r;
    });
    const auto root = std::filesystem::temp_directory_path() / ("bench-refresh-" + std::to_string(getpid()));
    std::filesystem::create_directories(root / "lunvex");
    std::filesystem::create_directories(root / "newsboat");
    {
        std::ofstream urls(root / "newsboat" / "urls");
        for (int i = 0; i < kFeeds; ++i) urls << server.url("/f" + std::to_string(i)) << "\n";
        std::ofstream config(root / "newsboat" / "config");
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    auto ours = [&] { return timed({self, "--child", (root / "lunvex").string(), server.url("")}, {}); };
    const std::string nb = (root / "newsboat").string();
    auto peer = [&] {
        return timed({"newsboat", "-x", "reload", "-u", nb + "/urls", "-c", nb + "/cache.db", "-C", nb + "/config"},
                     {"HOME=" + nb, "XDG_CONFIG_HOME=" + nb, "XDG_DATA_HOME=" + nb});
    };
    std::printf("%d feeds x %d items on loopback\n", kFeeds, kItems);
    Result coldOurs = ours(), coldPeer = peer();
    print("cold", coldOurs, coldPeer, 1.0 / 3);
    Result warmOurs = ours(), warmPeer = peer();
    print("warm (304)", warmOurs, warmPeer, 0.1);
    honourValidators = false;
    Result sameOurs = ours(), samePeer = peer();
    print("unchanged", sameOurs, samePeer, 0);
    if (coldPeer.seconds < 0) std::printf("newsboat did not run (is it installed?)\n");
    std::filesystem::remove_all(root);
    return 0;
}
