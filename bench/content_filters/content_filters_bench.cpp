// Content filters and page loads of the web view host.
//
//   bench_content_filters [rules]     compile, then a child process loads and
//                                     attaches; then the page-load comparison
//   bench_content_filters --load DIR  (the child) load and attach, print ms
//
// Figures are printed as ratios to their budget or peer.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "LoopbackServer.h"
#include "app/webview/QXWebKitView.h"
#include "foundation/dispatch/RunLoop.h"
#include "ui/Application.h"
#include "ui/test/UITest.h"
#include "web/ContentFilterStore.h"

using Clock = std::chrono::steady_clock;

namespace {
namespace content_filters_bench_detail {

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::string rules(int n) {
    std::string json = "[";
    for (int i = 0; i < n; ++i) {
        if (i) json += ",";
        json += R"({"trigger":{"url-filter":"/ads/banner)" + std::to_string(i) + R"(\\.png"},"action":{"type":"block"}})";
    }
    return json + "]";
}

bool spin(const std::function<bool()>& done, double seconds) { return pf::RunLoop::runUntil(done, seconds); }

int loadChild(const std::string& dir) {
    auto start = Clock::now();
    pf::web::ContentFilterStore store(dir);
    pf::web::ContentFilterPtr filter;
    bool done = false;
    store.load("bench50k", [&](pf::web::ContentFilterPtr f, std::optional<pf::Error>) {
        filter = f;
        done = true;
    });
    spin([&] { return done; }, 30);
    if (!filter) {
        std::printf("load failed\n");
        return 1;
    }
    auto content = std::make_shared<pf::web::UserContentController>();
    content->addFilter(filter);
    double ms = msSince(start);
    std::printf("%.1f\n", ms);
    return 0;
}

struct PlainClient : pf::web::WebViewClient {
    bool finished = false;
    void webViewLoadChanged(pf::web::WebView&, pf::web::LoadEvent e) override {
        if (e == pf::web::LoadEvent::Finished) finished = true;
    }
};

struct HostDelegate : lunvex::QXWebKitViewDelegate {
    bool finished = false;
    void webViewLoadMainURLWithState(lunvex::QXWebKitView&, const lunvex::QXURL&, long s, bool, const std::optional<pf::Error>&) override {
        if (s == lunvex::BWEBLS_END) finished = true;
    }
};

// Milliseconds of one page load in an existing view.
double plainLoad(pf::web::WebView& view, PlainClient& client, const std::string& url) {
    client.finished = false;
    auto start = Clock::now();
    view.load(pf::URLRequest(*pf::URL::parse(url)));
    spin([&] { return client.finished; }, 30);
    return msSince(start);
}

double hostLoad(lunvex::QXWebKitView& view, HostDelegate& d, const std::string& url) {
    d.finished = false;
    auto start = Clock::now();
    view.loadURL(pf::URL::parse(url));
    spin([&] { return d.finished; }, 30);
    return msSince(start);
}

}  // namespace content_filters_bench_detail
}  // namespace

int main(int argc, char** argv) {
    namespace cfb = content_filters_bench_detail;
    setenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1", 0);
    if (argc == 3 && std::string(argv[1]) == "--load") return cfb::loadChild(argv[2]);
    int n = argc > 1 ? std::atoi(argv[1]) : 50000;
    auto dir = std::filesystem::temp_directory_path() / ("lunvex-bench-filters-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        pf::web::ContentFilterStore store(dir.string());
        std::string json = cfb::rules(n);
        auto start = Clock::now();
        bool done = false;
        bool ok = false;
        store.compile("bench50k", json, [&](pf::web::ContentFilterPtr f, std::optional<pf::Error> e) {
            ok = f && !e;
            done = true;
            if (e) std::printf("compile error: %s\n", e->localizedDescription().c_str());
        });
        cfb::spin([&] { return done; }, 600);
        std::printf("compile %d rules: %.0f ms (once)\n", n, cfb::msSince(start));
        if (!ok) return 1;
    }
    std::string cmd = std::string("'") + argv[0] + "' --load '" + dir.string() + "'";
    FILE* child = popen(cmd.c_str(), "r");
    char line[64] = {0};
    double loadMs = -1;
    if (child && std::fgets(line, sizeof line, child)) loadMs = std::atof(line);
    if (child) pclose(child);
    std::printf("fresh process load + attach: %.1f ms, ratio to the 100 ms budget %.2f\n", loadMs, loadMs / 100.0);

    pf::ui::test::startGtk();
    lunvex::test::LoopbackServer server;
    server.handle("/page", [](const auto&) {
        lunvex::test::LoopbackServer::Response r;
        r.headers = {{"Content-Type", "text/html"}};
        r.body = "<html><head><title>bench</title></head><body><p>bench page</p></body></html>";
        return r;
    });
    int rounds = 30;
    cfb::PlainClient client;
    auto plainView = pf::web::WebView::create(pf::makeRect(0, 0, 800, 600), {});
    plainView->setClient(&client);
    cfb::HostDelegate d;
    auto hostView = lunvex::QXWebKitView::create(pf::makeRect(0, 0, 800, 600), &d);
    cfb::plainLoad(*plainView, client, server.url("/page?warm"));
    cfb::hostLoad(*hostView, d, server.url("/page?warm"));
    // Interleaved, so neither side gets the quieter moments of the machine.
    double plain = 0, hosted = 0;
    for (int i = 0; i < rounds; ++i) {
        plain += cfb::plainLoad(*plainView, client, server.url("/page?p" + std::to_string(i))) / rounds;
        hosted += cfb::hostLoad(*hostView, d, server.url("/page?h" + std::to_string(i))) / rounds;
    }
    plainView->setClient(nullptr);
    std::printf("page load: plain web view %.1f ms, host %.1f ms, ratio %.2f\n", plain, hosted, hosted / plain);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
