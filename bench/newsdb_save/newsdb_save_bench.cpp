// The batch save of one feed of 1,000 articles with 2 KB bodies, against the
// same rows inserted by the sqlite3 tool from one script in one transaction.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/feeds/newsdb/QXNewsManager.h"

namespace newsdb_save_bench_detail {

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

}  // namespace newsdb_save_bench_detail

int main() {
    namespace fs = std::filesystem;
    using clock = std::chrono::steady_clock;
    fs::path home = fs::temp_directory_path() / ("bench_newsdb_" + std::to_string(::getpid()));
    fs::create_directories(home);
    setenv("LUNVEX_HOME", home.c_str(), 1);
    auto defaults = std::make_shared<pf::UserDefaults>("bench-newsdb-save");
    defaults->setBool(true, "_app_isFirstLaunch");
    auto mg = lunvex::QXNewsManager::makeForTesting(defaults);

    const int n = 1000;
    std::vector<lunvex::QXEModelPtr> items;
    for (int i = 0; i < n; ++i) {
        auto m = lunvex::QXEModel::make();
        auto r = lunvex::QXEModelDb::make();
        r->setDbIfid(5000);
        r->setDbUrl("https://bench.example/articles/" + std::to_string(i));
        r->setDbTitle("Article number " + std::to_string(i));
        r->setDbDesc(std::string("A short description of the article."));
        r->setDbContent("<p>" + std::string(2041, static_cast<char>('a' + i % 26)) + "</p>");
        r->setDbUUID(r->makeUUID());
        m->setCacheDBObject(r);
        items.push_back(m);
    }
    lunvex::QXSaveSource source;
    source.rid = 5000;
    lunvex::QXSaveCounters counters;
    auto t0 = clock::now();
    auto written = mg->addRssNews(items, source, {}, false, &counters);
    double ours = std::chrono::duration<double>(clock::now() - t0).count();

    // The same rows and bodies as one script for the sqlite3 tool.
    fs::path script = home / "inserts.sql";
    {
        std::ofstream out(script);
        out << "PRAGMA journal_mode=WAL;PRAGMA synchronous=NORMAL;\n" << lunvex::QXNewsManager::_sqlTableDataNews("manews")
            << "\nCREATE TABLE manews_content (idx integer PRIMARY KEY AUTOINCREMENT,rid integer, mid integer, content text, "
               "cdate double,udate double,contentLen integer);\nBEGIN;\n";
        for (int i = 0; i < n; ++i) {
            const auto& r = *items[static_cast<std::size_t>(i)]->cacheDBObject();
            out << "INSERT INTO manews (url,title,desc,ifid,uuid,cdate,udate,contentLen) VALUES ("
                << newsdb_save_bench_detail::quoted(*r.dbUrl()) << "," << newsdb_save_bench_detail::quoted(*r.dbTitle())
                << ",'A short description of the article.',5000," << newsdb_save_bench_detail::quoted(*r.dbUUID())
                << ",0,0,2048);\nINSERT INTO manews_content (rid,mid,content,cdate,udate,contentLen) VALUES (5000,"
                << (i + 1) << ",'<p>" << std::string(2041, static_cast<char>('a' + i % 26)) << "</p>',0,0,2048);\n";
        }
        out << "COMMIT;\n";
    }
    std::string cmd = "sqlite3 '" + (home / "cli.db").string() + "' < '" + script.string() + "' > /dev/null";
    auto t1 = clock::now();
    int rc = std::system(cmd.c_str());
    double cli = std::chrono::duration<double>(clock::now() - t1).count();

    std::printf("batch save of %d articles (2 KB bodies): %.1f ms, %llu written; sqlite3 script: %.1f ms%s; ratio %.2f "
                "(goal: save under 1000 ms)\n",
                n, ours * 1000, static_cast<unsigned long long>(counters.success), cli * 1000,
                rc == 0 ? "" : " (sqlite3 failed)", ours / cli);
    mg.reset();
    fs::remove_all(home);
    return ours < 1.0 ? 0 : 2;
}
