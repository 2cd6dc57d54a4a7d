// The screens' article questions over a full database: 100,000 articles in
// 500 sources. Prints the median time of each against its budget, and the
// query plans of the statements behind them.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/feeds/newsdb/QXNewsManager.h"

namespace newsdb_query_bench_detail {

using clock = std::chrono::steady_clock;

// This thread's CPU time in ms: what the work costs on a busy machine.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void plan(lunvex::QXNewsManager& mg, const char* label, const std::string& sql, const pf::sql::Params& p) {
    std::printf("  plan of %s:\n", label);
    mg.dataReadDB()->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("EXPLAIN QUERY PLAN " + sql, p);
        while (rs && rs->next()) std::printf("    %s\n", rs->string("detail").c_str());
    });
}

}  // namespace newsdb_query_bench_detail

int main() {
    namespace fs = std::filesystem;
    namespace B = newsdb_query_bench_detail;
    fs::path home = fs::temp_directory_path() / ("bench_newsdb_query_" + std::to_string(::getpid()));
    fs::create_directories(home);
    setenv("LUNVEX_HOME", home.c_str(), 1);
    auto defaults = std::make_shared<pf::UserDefaults>("bench-newsdb-query");
    defaults->setBool(true, "_app_isFirstLaunch");
    auto mg = lunvex::QXNewsManager::makeForTesting(defaults);

    const int sources = 500, perSource = 200;
    std::vector<lunvex::BTDBItemPtr> items;
    auto t0 = B::clock::now();
    for (int s = 0; s < sources; ++s) {
        std::int64_t rid = 5000 + s;
        auto item = std::make_shared<lunvex::BTDBItem>();
        item->rid = rid;
        item->bSubscribe = 1;
        item->llsmaxid = -1;
        items.push_back(item);
        std::vector<lunvex::QXEModelPtr> batch;
        for (int i = 0; i < perSource; ++i) {
            auto m = lunvex::QXEModel::make();
            auto r = lunvex::QXEModelDb::make();
            r->setDbIfid(rid);
            r->setDbUrl("https://bench.example/" + std::to_string(rid) + "/" + std::to_string(i));
            r->setDbTitle("Article " + std::to_string(i) + " of source " + std::to_string(rid));
            r->setDbDesc(std::string("A short description of the article."));
            r->setDbContent("<p>" + std::string(400, static_cast<char>('a' + i % 26)) + "</p>");
            r->setDbUUID(r->makeUUID());
            m->setCacheDBObject(r);
            batch.push_back(m);
        }
        lunvex::QXSaveSource source;
        source.rid = rid;
        mg->addRssNews(batch, source, {}, true);
    }
    double fill = std::chrono::duration<double>(B::clock::now() - t0).count();
    // A third read, some opened, some trashed.
    mg->dataDB()->inDatabase([](pf::sql::Database& db) {
        db.execute("update manews set readed=1 where nid % 3 = 0");
        db.execute("update manews set access=1 where nid % 7 = 0");
        db.execute("update manews set del=1 where nid % 50 = 0");
        db.execute("ANALYZE");
    });
    std::int64_t stored = 0;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) { stored = db.longForQuery("select count(*) from manews").value_or(0); });
    std::printf("filled %lld articles in %d sources through the batch save in %.1f s\n",
                static_cast<long long>(stored), sources, fill);

    // A page of 20 of one source with the body join, opened in the middle of the list.
    std::vector<double> pageTimes, pageCpu;
    std::size_t got = 0;
    for (int run = 0; run < 41; ++run) {
        auto item = items[static_cast<std::size_t>(run * 12 % sources)];
        item->llsmaxid = *item->rid * 0 + (run * 12 % sources) * perSource + 100;
        auto t = B::clock::now();
        double c0 = B::cpuMs();
        mg->queryLastDBModelsForItem(item, nullptr, std::nullopt, 0, false, 20, std::nullopt, std::nullopt, false, false,
                                     false, false, std::nullopt, nullptr,
                                     [&](const lunvex::BTDBItemPtr&, const lunvex::QXEAggregatePtr&, const lunvex::OptInt&,
                                         std::int64_t, std::uint64_t, std::vector<lunvex::QXEModelPtr>& list,
                                         std::int64_t, std::int64_t, bool) { got = list.size(); });
        pageTimes.push_back(std::chrono::duration<double, std::milli>(B::clock::now() - t).count());
        pageCpu.push_back(B::cpuMs() - c0);
    }
    double page = B::median(pageTimes);
    std::printf("page of 20 with the body join (and its before/after counts): %.2f ms (cpu %.2f ms), %zu rows; budget 10 ms; "
                "ratio %.2f\n",
                page, B::median(pageCpu), got, page / 10.0);

    // The unread and next-more counts of every source.
    std::vector<double> countTimes, countCpu;
    std::int64_t total = 0;
    for (int run = 0; run < 11; ++run) {
        total = 0;
        auto t = B::clock::now();
        double c0 = B::cpuMs();
        mg->dataReadDB()->inDatabase([&](pf::sql::Database& db) {
            for (const auto& item : items) {
                total += mg->queryItemNextMoreCount(item, nullptr, nullptr, db);
                total += db.longForQuery("select count(*) from manews where ifid = ? and del = 0 and readed = 0",
                                         {*item->rid})
                             .value_or(0);
            }
        });
        countTimes.push_back(std::chrono::duration<double, std::milli>(B::clock::now() - t).count());
        countCpu.push_back(B::cpuMs() - c0);
    }
    double counts = B::median(countTimes);
    std::printf("unread and next-more counts of all %d sources: %.2f ms (cpu %.2f ms, sum %lld); budget 20 ms; ratio %.2f\n",
                sources, counts, B::median(countCpu), static_cast<long long>(total), counts / 20.0);

    // The same statements alone, for the share of the manager's own work.
    std::vector<double> rawCpu;
    for (int run = 0; run < 11; ++run) {
        double c0 = B::cpuMs();
        mg->dataReadDB()->inDatabase([&](pf::sql::Database& db) {
            for (const auto& item : items) {
                db.longForQuery("select count(*) from manews where nid > ? and ifid = ? and del = 0 and readed = 0 and access < 1",
                                {0, *item->rid});
                db.longForQuery("select count(*) from manews where ifid = ? and del = 0 and readed = 0", {*item->rid});
            }
        });
        rawCpu.push_back(B::cpuMs() - c0);
    }
    std::printf("  the 1,000 count statements alone: cpu %.2f ms\n", B::median(rawCpu));
    B::plan(*mg, "the page",
            "select manews.* " + lunvex::QXNewsManager::manewsJoin1(false) + " from manews " +
                lunvex::QXNewsManager::manewsJoin2(false, std::nullopt) +
                " where manews.ifid = ? and manews.nid >= ? and subscribe = ? order by manews.nid asc limit ?",
            {5001, 300, 1, 20});
    B::plan(*mg, "the next-more count",
            "select count(*) from manews where nid > ? and ifid = ? and del = 0 and readed = 0 and access < 1",
            {0, 5001});
    B::plan(*mg, "the unread count", "select count(*) from manews where ifid = ? and del = 0 and readed = 0", {5001});
    fs::remove_all(home);
    return 0;
}
