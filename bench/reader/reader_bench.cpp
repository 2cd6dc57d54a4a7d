// The reader's page build: template, sanitised body and extracted block,
// links, colours and players for one article held in memory (best of 50
// against 5 ms). With a display (run under xvfb-run with
// WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1): the article stored in a news
// database opened in the reader that shows articles one after another, to
// its first paint (window ready, 300 ms) and to its extracted text accepted
// by the page (500 ms), best of 5.
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/feeds/model/QXEModel.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/shell/router/RBReaderSource.h"
#include "app/ui/reader/RBBaseWebViewController.h"
#include "app/ui/reader/RBReadModel.h"
#include "foundation/defaults/UserDefaults.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

namespace reader_bench_detail {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::string body() {
    std::string b;
    for (int i = 0; i < 16; ++i)
        b += "<p>Paragraph " + std::to_string(i) + " with <a href=\"/link/" + std::to_string(i) +
             "\">a link</a>, <b>bold</b> text and an image <img src=\"//img.example/" + std::to_string(i) +
             ".jpg\" alt=\"x\"> in it.</p>";
    return b;
}

std::string extract() {
    std::string e = "<div>";
    while (e.size() < 2000) e += "<p>Extracted sentence of the article's full text.</p>";
    return e + "</div>";
}

lunvex::QXEModelPtr article(const std::string& url, const std::string& content) {
    auto model = lunvex::QXEModel::make();
    auto row = lunvex::QXEModelDb::make();
    row->setDbIfid(7200);
    row->setDbUrl(url);
    row->setDbTitle(std::string("A headline of ordinary length for the bench"));
    row->setDbSource(std::string("Example News"));
    row->setDbPermaLink(1);
    row->setDbContent(content);
    model->setCacheDBObject(row);
    row->setDbUUID(row->makeUUID());
    return model;
}

void pageBuild() {
    auto reader = lunvex::reader::RBReadModel::initWithModel(article("https://news.example/a.html", body()));
    const std::string text = extract();
    double best = 1e9;
    std::size_t size = 0;
    for (int round = 0; round < 50; ++round) {
        auto t0 = Clock::now();
        auto page = reader->_pageHtmlForNormal(body(), 0);
        auto extracted = reader->_pageHtmlForNormal(text, 1);
        const double ms = msSince(t0) / 2;
        if (!page || !extracted) {
            std::printf("no template found\n");
            std::exit(1);
        }
        size = page->size();
        if (ms < best) best = ms;
    }
    std::printf("reader page build (%zu bytes): %.3f ms (goal 5 ms, ratio %.3f)\n", size, best, best / 5.0);
}

bool waitUntil(const std::function<bool()>& done, double seconds) {
    auto t0 = Clock::now();
    while (!done()) {
        if (msSince(t0) > seconds * 1000) return false;
        g_main_context_iteration(nullptr, FALSE);
    }
    return true;
}

void shownArticle(const std::filesystem::path& home) {
    namespace fs = std::filesystem;
    // The shipped resources with the build's enciphered web view bundle.
    const fs::path resources = home / "resources";
    fs::create_directories(resources);
    for (const auto& e : fs::directory_iterator(fs::path(LUNVEX_BENCH_SOURCE_DIR) / "resources"))
        if (e.path().filename() != "webview" && !fs::exists(resources / e.path().filename()))
            fs::create_directory_symlink(e.path(), resources / e.path().filename());
    if (!fs::exists(resources / "webview"))
        fs::create_directory_symlink(fs::path(LUNVEX_BENCH_BUILD_RESOURCES) / "webview", resources / "webview");
    setenv("LUNVEX_RESOURCES", resources.c_str(), 1);
    pf::ui::test::startGtk();
    auto news = lunvex::QXNewsManager::makeForTesting(std::make_shared<pf::UserDefaults>("bench-reader"));
    lunvex::reader::RBReadModel::setServices({news, nullptr, false, nullptr});
    double paint = 1e9, injected = 1e9;
    // One reader for successive articles, as the detail column keeps it; the
    // first article warms the web process up and is not counted.
    auto reader = std::make_shared<lunvex::reader::RBWebViewController>();
    auto window = pf::ui::Window::create(pf::makeRect(0, 0, 800, 600));
    window->setRootViewController(reader);
    window->makeKeyAndVisible();
    waitUntil([&] { return reader->webReadyFinished() && !reader->webView()->isLoading(); }, 20);
    for (int round = 0; round < 6; ++round) {
        lunvex::QXSaveSource source;
        source.rid = 7200;
        auto stored = news->addRssNews({article("https://news.example/r" + std::to_string(round), std::string(40, 's'))},
                                       source, {}, false);
        if (stored.empty()) break;
        const auto& row = stored.front()->cacheDBObject();
        lunvex::QXEModelContent bodyRecord;
        bodyRecord.setMid(row->dbNid());
        bodyRecord.updateOExtract(extract());
        news->dataDB()->inDatabase(
            [&](pf::sql::Database& db) { news->_updateOrInsertContentItemToDB(bodyRecord, false, db); });
        row->setDbOExtractLen(std::int64_t(extract().size()));
        auto model = lunvex::reader::RBReadModel::initWithModel(stored.front());
        auto t0 = Clock::now();
        reader->resetToSource(lunvex::shell::readerSource(model));
        if (!waitUntil([&] { return reader->webHtmlReady() >= 2; }, 20)) break;
        const double painted = msSince(t0);
        if (!waitUntil([&] { return reader->webHtmlExtractResult() == 2; }, 20)) break;
        const double done = msSince(t0);
        waitUntil([&] { return !reader->webView()->isLoading(); }, 20);
        if (round == 0) continue;
        paint = std::min(paint, painted);
        injected = std::min(injected, done);
    }
    window->close();
    std::printf("reader first paint: %.1f ms (goal 300 ms, ratio %.3f)\n", paint, paint / 300.0);
    std::printf("reader extracted text injected: %.1f ms (goal 500 ms, ratio %.3f)\n", injected, injected / 500.0);
}

}  // namespace reader_bench_detail

int main() {
    namespace d = reader_bench_detail;
    if (!std::getenv("LUNVEX_SOURCE_DIR")) setenv("LUNVEX_SOURCE_DIR", LUNVEX_BENCH_SOURCE_DIR, 1);
    const auto home = std::filesystem::temp_directory_path() / ("lunvex-bench-reader-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("LUNVEX_HOME", home.c_str(), 1);
    d::pageBuild();
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) d::shownArticle(home);
    std::filesystem::remove_all(home);
    return 0;
}
