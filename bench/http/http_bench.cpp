// Times the network facade on loopback: the latency of 1,000 small GETs one
// after the other, and the throughput of a 100 MB download to a file; then
// `curl` on the same URLs (one process for all GETs, so it reuses its
// connection as the facade does) and prints facade / curl ratios.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "LoopbackServer.h"
#include "YWKit/Network/QXAFNetworkCenter.h"
#include "foundation/dispatch/RunLoop.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

constexpr int kGets = 1000;
constexpr long long kBigBytes = 100LL * 1024 * 1024;

// Seconds for kGets sequential GETs through the facade; negative on failure.
double facadeGets(const lunvex::test::LoopbackServer& server) {
    auto t0 = Clock::now();
    for (int i = 0; i < kGets; ++i) {
        bool done = false, ok = false;
        yw::QXAFNetworkCenter::GET(
            server.url("/small?i=" + std::to_string(i)), pf::Value(), nullptr,
            [&](const pf::Value&) { ok = done = true; }, [&](const pf::Error&) { done = true; });
        pf::RunLoop::runUntil([&] { return done; }, 30);
        if (!ok) return -1;
    }
    return since(t0);
}

double facadeDownload(const lunvex::test::LoopbackServer& server, const std::string& dir) {
    auto t0 = Clock::now();
    bool done = false, ok = false;
    yw::QXAFNetworkCenter::downloadWithURL(
        server.url("/big"), true, dir, std::string("facade.bin"), false, true, std::nullopt, nullptr, nullptr,
        [&](const yw::URLSessionTaskPtr&, const std::string&) { ok = done = true; },
        [&](const yw::URLSessionTaskPtr&, const pf::Error& e) {
            std::fprintf(stderr, "download failed: %s\n", e.localizedDescription().c_str());
            done = true;
        });
    pf::RunLoop::runUntil([&] { return done; }, 300);
    if (!ok || std::filesystem::file_size(dir + "/facade.bin") != static_cast<std::uintmax_t>(kBigBytes)) return -1;
    return since(t0);
}

double timedShell(const std::string& cmd) {
    auto t0 = Clock::now();
    if (std::system(cmd.c_str()) != 0) return -1;
    return since(t0);
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "bench_http";
    fs::create_directories(dir);
    if (!std::getenv("LUNVEX_HOME")) setenv("LUNVEX_HOME", (dir / "home").c_str(), 1);

    lunvex::test::LoopbackServer server;
    server.handle("/small", [](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.body = std::string(512, 'a');
        return r;
    });
    server.handle("/big", [](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.streamBytes = kBigBytes;
        return r;
    });

    facadeGets(server);  // warm-up: connection, user agent, serializers
    double gets = facadeGets(server);
    double big = facadeDownload(server, dir.string());
    if (gets < 0 || big < 0) {
        std::fprintf(stderr, "facade run failed\n");
        return 1;
    }
    std::printf("facade: %d GETs %.3f s (%.1f us each), 100 MB download %.3f s (%.0f MB/s)\n", kGets, gets,
                gets / kGets * 1e6, big, 100.0 / big);

    if (std::system("command -v curl >/dev/null 2>&1") != 0) {
        std::printf("curl not found: no comparison\n");
        return 0;
    }
    fs::path config = dir / "urls.curl";
    {
        std::ofstream out(config);
        for (int i = 0; i < kGets; ++i)
            out << "url = \"" << server.url("/small?i=" + std::to_string(i)) << "\"\noutput = \"/dev/null\"\n";
    }
    timedShell("curl -s -K " + config.string());  // warm-up
    double curlGets = timedShell("curl -s -K " + config.string());
    double curlBig = timedShell("curl -s -o " + (dir / "curl.bin").string() + " " + server.url("/big"));
    if (curlGets < 0 || curlBig < 0) {
        std::fprintf(stderr, "curl run failed\n");
        return 1;
    }
    std::printf("curl:   %d GETs %.3f s (%.1f us each), 100 MB download %.3f s (%.0f MB/s)\n", kGets, curlGets,
                curlGets / kGets * 1e6, curlBig, 100.0 / curlBig);
    std::printf("ratio facade/curl: GET latency %.2fx, download time %.2fx\n", gets / curlGets, big / curlBig);
    fs::remove_all(dir);
    return 0;
}
