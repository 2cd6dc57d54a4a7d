// The filtered article questions over a full database: 100,000 articles of
// one source and a set of five conditions. Prints the median time of the
// count and of the first page of 20 against the 50 ms budget, and the time of
// the same hand-written statements in the sqlite3 shell.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/feeds/model/QXEFilterStyle.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "bench/support/SqliteShell.h"
#include "foundation/value/JSON.h"

namespace filters_bench_detail {

using clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <typename F>
double timeMs(F&& f) {
    std::vector<double> runs;
    for (int i = 0; i < 15; ++i) {
        auto t = clock::now();
        f();
        runs.push_back(std::chrono::duration<double, std::milli>(clock::now() - t).count());
    }
    return median(runs);
}

// The shell's own timing of a statement ("Run Time: real X"), the best of
// five runs, in ms; -1 when unavailable.
}  // namespace filters_bench_detail

int main() {
    namespace fs = std::filesystem;
    namespace B = filters_bench_detail;
    fs::path home = fs::temp_directory_path() / ("bench_filters_" + std::to_string(::getpid()));
    fs::create_directories(home);
    setenv("LUNVEX_HOME", home.c_str(), 1);
    auto defaults = std::make_shared<pf::UserDefaults>("bench-filters");
    defaults->setBool(true, "_app_isFirstLaunch");
    auto mg = lunvex::QXNewsManager::makeForTesting(defaults);

    const int n = 100000;
    const double now = static_cast<double>(std::time(nullptr));
    mg->dataDB()->inTransaction([&](pf::sql::Database& db) {
        for (int i = 0; i < n; ++i)
            db.execute(
                "insert into manews (url,title,desc,ifid,ddate,del,readed,contentLen) values (?,?,?,?,?,?,?,?)",
                {"https://bench.example/" + std::to_string(i), "Article " + std::to_string(i) + " news",
                 std::string(i % 7 == 0 ? "spam offer" : "a plain description"), 5000, now - (i % 48) * 1800.0,
                 i % 11 == 0 ? 1 : 0, i % 3 == 0 ? 1 : 0, (i % 5) * 100});
        return true;
    });

    auto set = lunvex::QXEFilterStyle::initWithStyleDictionary(
        pf::jsonParse(R"({"e":1,"de":1,"dfw":[{"e":1,"fjo":0,"nm":"bench","df":[)"
                      R"({"c":1,"k":[1],"o":0,"v":"news","e":1,"fjo":0},)"
                      R"({"c":1,"k":[2],"o":4,"v":"spam","e":1,"fjo":0},)"
                      R"({"c":3,"k":[0],"o":0,"v":43200,"e":1,"fjo":0},)"
                      R"({"c":4,"k":[0,3],"o":0,"v":0,"ifjo":0,"e":1,"fjo":0},)"
                      R"({"c":5,"k":[0],"o":3,"v":200,"e":1,"fjo":0}]}]})")
            ->asDictionary());
    auto f = set->dbLoadFilterConsider(0);
    std::printf("fragment: %s\n", f.text().c_str());

    std::string countSql = "select count(*) from manews where ifid=?" + f.sql();
    std::string pageSql = "select nid,title,ddate from manews where ifid=?" + f.sql() + "order by nid desc limit 20";
    auto params = [&] {
        pf::sql::Params p{5000};
        for (auto& v : f.values()) p.push_back(v);
        return p;
    };
    std::int64_t count = -1;
    double countMs = B::timeMs([&] {
        mg->dataReadDB()->inDatabase([&](pf::sql::Database& db) { count = db.longForQuery(countSql, params()).value_or(-1); });
    });
    int rows = 0;
    double pageMs = B::timeMs([&] {
        mg->dataReadDB()->inDatabase([&](pf::sql::Database& db) {
            rows = 0;
            auto rs = db.query(pageSql, params());
            while (rs && rs->next()) ++rows;
        });
    });

    std::string since = std::to_string(static_cast<long long>(std::floor(now / 60) * 60 - 43200));
    std::string hand = " from manews where ifid=5000 and title like '%news%' and desc not like '%spam%' and ddate >= " +
                       since + " and del = 0 and readed = 0 and manews.contentLen >= 200";
    std::string dbPath;
    for (const auto& e : fs::recursive_directory_iterator(home))
        if (e.path().filename() == "data.db") dbPath = e.path().string();
    double shellCount = bench_support::sqliteShellMs(dbPath, "select count(*)" + hand + ";");
    double shellPage = bench_support::sqliteShellMs(dbPath, "select nid,title,ddate" + hand + " order by nid desc limit 20;");

    std::printf("count %lld rows: %.2f ms (budget 50 ms, %.2fx of it; sqlite3 shell %.2f ms, ratio %.2f)\n",
                static_cast<long long>(count), countMs, countMs / 50.0, shellCount,
                shellCount > 0 ? countMs / shellCount : 0.0);
    std::printf("first page %d rows: %.2f ms (budget 50 ms, %.2fx of it; sqlite3 shell %.2f ms, ratio %.2f)\n", rows,
                pageMs, pageMs / 50.0, shellPage, shellPage > 0 ? pageMs / shellPage : 0.0);
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}
