// Times the page downloader on loopback: one page that links 50
// sub-resources (25 images, 25 style sheets), fetched with its sub-resources
// into the disk cache, against `wget -p` (page requisites) on the same
// server. Two server settings: answers at once, and answers after 10 ms (a
// near server). Prints the median of 5 runs each and downloader / wget ratios.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "YWKit/Network/QXWebRequest.h"
#include "foundation/dispatch/RunLoop.h"

namespace {

using Clock = std::chrono::steady_clock;
using lunvex::test::LoopbackServer;

constexpr int kResources = 50;
constexpr int kRuns = 5;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

struct Waiter : yw::QXWebDownloadDelegate {
    std::atomic<int> pageDone{0}, subDone{0}, subFailed{0};
    void webRequestFinished(const yw::QXWebRequestPtr&) override { ++pageDone; }
    void webSubRequestFinished(const yw::QXWebRequestPtr&, const yw::QXWebURLProtocolPtr&) override { ++subDone; }
    void webSubRequestFailed(const yw::QXWebRequestPtr&, const yw::QXWebURLProtocolPtr&, const pf::Error&) override {
        ++subFailed;
    }
};

// Seconds for the page and its sub-resources; negative on failure.
double downloaderRun(const LoopbackServer& server, int run) {
    auto t0 = Clock::now();
    std::string query = "?run=" + std::to_string(run);
    auto record = yw::QXWebURL::MainWebURLFromString(server.url("/page.html" + query));
    record->setCacheDomain(std::string("bench"));
    record->setCacheItemFolder("run" + std::to_string(run));
    auto page = yw::QXWebRequestDownloadCache::addRequestQXWebURL(record);
    auto waiter = std::make_shared<Waiter>();
    page->setDelegate(waiter);
    if (!page->start()) return -1;
    pf::RunLoop::runUntil([&] { return waiter->pageDone > 0; }, 30);
    auto html = record->responseAbleString();
    if (!html || record->responseStatusCode() != 200) return -1;
    // The site engine finds the sub-resources in the page; here a plain scan.
    pf::Array list;
    static const std::regex kLink(R"re((?:src|href)="([^"]+)")re");
    for (std::sregex_iterator it(html->begin(), html->end(), kLink), end; it != end; ++it)
        list.push_back(pf::Value(server.url("/" + (*it)[1].str())));
    if (static_cast<int>(list.size()) != kResources) return -1;
    page->addSubResourceListToCacheQueue(list, true);
    pf::RunLoop::runUntil([&] { return waiter->subDone + waiter->subFailed >= kResources; }, 60);
    page->setDelegate(nullptr);
    if (waiter->subFailed > 0 || waiter->subDone != kResources) return -1;
    return since(t0);
}

double wgetRun(const LoopbackServer& server, int run, const std::string& dir) {
    std::string out = dir + "/wget" + std::to_string(run);
    std::string cmd = "wget -q -p -e robots=off -P '" + out + "' '" + server.url("/page.html?run=" + std::to_string(run)) +
                      "' >/dev/null 2>&1";
    auto t0 = Clock::now();
    int rc = std::system(cmd.c_str());
    double t = since(t0);
    return rc == 0 ? t : -1;
}

void serve(LoopbackServer& server, int delayMs) {
    server.handle("/page.html", [](const LoopbackServer::Request& req) {
        LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "max-age=60"}};
        std::string q = req.query.empty() ? "" : "?" + req.query;
        r.body = "<html><head>";
        for (int i = 0; i < kResources; i += 2)
            r.body += "<link rel=\"stylesheet\" href=\"res/" + std::to_string(i) + ".css" + q + "\">";
        r.body += "</head><body>";
        for (int i = 1; i < kResources; i += 2)
            r.body += "<img src=\"res/" + std::to_string(i) + ".png" + q + "\">";
        r.body += "</body></html>";
        return r;
    });
    for (int i = 0; i < kResources; ++i) {
        bool css = i % 2 == 0;
        std::string path = "/res/" + std::to_string(i) + (css ? ".css" : ".png");
        std::string body(static_cast<std::size_t>(2000 + 300 * i), css ? 'c' : 'p');
        server.handle(path, [css, body, delayMs](const LoopbackServer::Request&) {
            LoopbackServer::Response r;
            r.delayMs = delayMs;
            r.headers = {{"Content-Type", css ? "text/css" : "image/png"}, {"Cache-Control", "max-age=60"}};
            r.body = body;
            return r;
        });
    }
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("bench_pagedl_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    if (!std::getenv("LUNVEX_HOME")) setenv("LUNVEX_HOME", (dir / "home").c_str(), 1);
    bool haveWget = std::system("wget --version >/dev/null 2>&1") == 0;

    int run = 0;
    for (int delayMs : {0, 10}) {
        LoopbackServer server;
        serve(server, delayMs);
        downloaderRun(server, ++run);  // warm-up: session, user agent, folders
        if (haveWget) wgetRun(server, run, dir.string());
        std::vector<double> ours, theirs;
        for (int i = 0; i < kRuns; ++i) {
            double a = downloaderRun(server, ++run);
            if (a < 0) {
                std::fprintf(stderr, "page downloader run failed\n");
                return 1;
            }
            ours.push_back(a);
            if (haveWget) {
                double b = wgetRun(server, run, dir.string());
                if (b >= 0) theirs.push_back(b);
            }
        }
        double a = median(ours);
        std::printf("server delay %2d ms: page + %d sub-resources: downloader %.1f ms", delayMs, kResources, a * 1000);
        if (!theirs.empty()) {
            double b = median(theirs);
            std::printf(", wget -p %.1f ms, ratio downloader/wget %.2f\n", b * 1000, a / b);
        } else {
            std::printf(", wget not found: no comparison\n");
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
