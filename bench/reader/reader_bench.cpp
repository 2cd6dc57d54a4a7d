// The reader's page build: template, sanitised body and extracted block,
// links, colours and players for one article held in memory. Prints the
// best of 50 builds against the 5 ms goal.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/feeds/model/QXEModel.h"
#include "app/ui/reader/RBReadModel.h"

int main() {
    if (!std::getenv("LUNVEX_SOURCE_DIR")) setenv("LUNVEX_SOURCE_DIR", LUNVEX_BENCH_SOURCE_DIR, 1);
    const auto home = std::filesystem::temp_directory_path() / "lunvex-bench-reader";
    std::filesystem::create_directories(home);
    setenv("LUNVEX_HOME", home.c_str(), 1);

    auto model = lunvex::QXEModel::make();
    auto row = lunvex::QXEModelDb::make();
    row->setDbUrl(std::string("https://news.example/2026/12/article.html"));
    row->setDbTitle(std::string("A headline of ordinary length for the bench"));
    row->setDbSource(std::string("Example News"));
    std::string body;
    for (int i = 0; i < 16; ++i)
        body += "<p>Paragraph " + std::to_string(i) + " with <a href=\"/link/" + std::to_string(i) +
                "\">a link</a>, <b>bold</b> text and an image <img src=\"//img.example/" + std::to_string(i) +
                ".jpg\" alt=\"x\"> in it.</p>";
    row->setDbContent(body);
    model->setCacheDBObject(row);
    auto reader = lunvex::reader::RBReadModel::initWithModel(model);
    std::string extract = "<div>";
    while (extract.size() < 2000) extract += "<p>Extracted sentence of the article's full text.</p>";
    extract += "</div>";

    double best = 1e9;
    std::size_t size = 0;
    for (int round = 0; round < 50; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        auto page = reader->_pageHtmlForNormal(body, 0);
        auto extracted = lunvex::reader::RBReadModel::initWithModel(model)->_pageHtmlForNormal(extract, 1);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 2;
        if (!page || !extracted) {
            std::printf("no template found\n");
            return 1;
        }
        size = page->size();
        if (ms < best) best = ms;
    }
    std::printf("reader page build (%zu bytes): %.3f ms (goal 5 ms, ratio %.3f)\n", size, best, best / 5.0);
    return 0;
}
