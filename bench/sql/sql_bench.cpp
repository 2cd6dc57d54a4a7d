// Reading rows by column name against reading them by index, on one table of
// 100,000 rows in a temporary file.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/sql/Database.h"

namespace sql_bench_detail {

double seconds(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace sql_bench_detail

int main() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("bench_sql_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto db = pf::sql::Database::open((dir / "bench.db").string());
    if (!db) return 1;
    db->executeScript("CREATE TABLE manews(nid integer PRIMARY KEY, ifid integer, title text, readed integer, ptime double);");
    db->transaction([](pf::sql::Database& d) {
        for (int i = 0; i < 100000; ++i)
            d.execute("INSERT INTO manews(ifid,title,readed,ptime) VALUES (?,?,?,?)",
                      {i % 50, "title " + std::to_string(i), i % 2, i * 1.5});
        return true;
    });
    const std::string sql = "SELECT nid, ifid, title, readed, ptime FROM manews";
    long long sink = 0;
    auto byIndex = [&] {
        auto rs = db->query(sql);
        while (rs->next()) {
            sink += rs->integer(0) + rs->integer(1) + static_cast<long long>(rs->string(2).size()) + rs->integer(3) +
                    static_cast<long long>(rs->real(4));
        }
    };
    auto byName = [&] {
        auto rs = db->query(sql);
        while (rs->next()) {
            sink += rs->integer("nid") + rs->integer("ifid") + static_cast<long long>(rs->string("title").size()) +
                    rs->integer("readed") + static_cast<long long>(rs->real("ptime"));
        }
    };
    byIndex();  // warm the page cache
    double best[2] = {1e9, 1e9};
    for (int round = 0; round < 5; ++round) {
        best[0] = std::min(best[0], sql_bench_detail::seconds(byIndex));
        best[1] = std::min(best[1], sql_bench_detail::seconds(byName));
    }
    std::printf("100000 rows x 5 columns: by index %.1f ms, by name %.1f ms, ratio %.2f (goal <= 1.50) [%lld]\n",
                best[0] * 1000, best[1] * 1000, best[1] / best[0], sink % 7);
    db.reset();
    fs::remove_all(dir);
    return best[1] / best[0] <= 1.5 ? 0 : 2;
}
