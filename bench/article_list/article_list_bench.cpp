// The feed article list's paging over a full feed: 100,000 articles of one
// feed, ten to a download. Prints the median time of each step against its
// budget as a ratio.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBSourceItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "app/ui/articles/list/RBSCListController.h"
#include "app/ui/articles/model/RBFeedPaging.h"
#include "foundation/dispatch/RunLoop.h"

namespace article_list_bench_detail {

using clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double msSince(clock::time_point t) { return std::chrono::duration<double, std::milli>(clock::now() - t).count(); }

lunvex::QXEModelPtr article(std::int64_t nid, int group) {
    auto row = lunvex::QXEModelDb::make();
    row->setDbNid(nid);
    row->setDbDownloadDate(pf::Date{1.7e9 + 3600.0 * group});
    auto m = lunvex::QXEModel::make();
    m->setCacheDBObject(row);
    return m;
}

}  // namespace article_list_bench_detail

int main() {
    namespace fs = std::filesystem;
    namespace B = article_list_bench_detail;
    using namespace lunvex;
    fs::path home = fs::temp_directory_path() / ("bench_article_list_" + std::to_string(::getpid()));
    fs::create_directories(home);
    setenv("LUNVEX_HOME", home.c_str(), 1);
    auto defaults = std::make_shared<pf::UserDefaults>("bench-article-list");
    auto news = QXNewsManager::makeForTesting(defaults);
    auto ready = std::make_shared<std::atomic<bool>>(false);
    news->readyLoading([ready](bool, bool, std::int64_t) { *ready = true; });
    pf::RunLoop::runUntil([&] { return ready->load(); }, 30);
    if (news->needUpdateDataBase) {
        auto updated = std::make_shared<std::atomic<bool>>(false);
        news->backgroundUpdateDB([updated](bool) { *updated = true; });
        pf::RunLoop::runUntil([&] { return updated->load(); }, 60);
    }
    RBSourceManager::Environment env;
    env.news = news;
    env.setSubscribeAppRss = [](bool) {};
    env.subscribeAppRss = [] { return false; };
    auto mg = RBSourceManager::create(env);

    auto record = std::make_shared<BTDBItem>();
    record->gid = 1000;
    record->cateid = 1000;
    record->conf = 1;
    record->url = "https://bench.example/feed";
    record->title = "bench feed";
    record->bSubscribe = 1;
    news->synItemToDB(*record);
    const std::int64_t rid = record->rid.value_or(0);
    const int stored = 100000;
    auto t0 = B::clock::now();
    news->dataDB()->inTransaction([&](pf::sql::Database& db) {
        for (int i = 0; i < stored; ++i)
            db.execute("insert into manews (url,title,desc,ifid,ddate,subscribe) values (?,?,?,?,?,1)",
                       {"https://bench.example/a/" + std::to_string(i), "Article " + std::to_string(i),
                        std::string("A short description of the article."), rid, 1.7e9 + 3600.0 * (i / 10)});
        return true;
    });
    news->dataDB()->inDatabase([](pf::sql::Database& db) { db.execute("ANALYZE"); });
    mg->loadDataFromDB(true, false);
    auto feed = mg->getSourceItemFromRSSRId(rid);
    if (!feed) {
        std::printf("the feed did not load\n");
        return 1;
    }
    std::printf("stored %d articles of one feed in %.1f s\n", stored, B::msSince(t0) / 1000.0);

    // A page of 15 as the list asks for it: newest first, at the top and from
    // an anchor in the middle, grouped into download sections.
    std::vector<double> pageTimes;
    std::size_t rows = 0, sections = 0;
    for (int run = 0; run < 41; ++run) {
        const bool anchored = run % 2 == 1;
        const OptInt anchor = anchored ? OptInt(stored / 2 + run * 97) : std::nullopt;
        auto t = B::clock::now();
        feed->queryDBModels(15, anchor, anchored ? 2 : 0, true, std::nullopt, std::nullopt,
                            [&](const RBRssPtr&, const OptInt&, std::uint64_t, std::int64_t,
                                std::vector<QXEModelPtr>& page, std::int64_t, std::int64_t, bool) {
                                rows = page.size();
                                sections = ui::RBGroupConsecutive(page, ui::RBSCListController::relativeDateText).size();
                            });
        pageTimes.push_back(B::msSince(t));
    }
    const double page = B::median(pageTimes);
    std::printf("page of 15 from %d stored articles, grouped (%zu rows, %zu sections): %.2f ms; budget 10 ms; ratio %.2f\n",
                stored, rows, sections, page, page / 10.0);

    // Where the time goes: the news database's page query alone, and the
    // feed's recount of its after-count that a query that ran sets off.
    std::vector<double> rawTimes, recountTimes;
    auto item = feed->item();
    for (int run = 0; run < 21; ++run) {
        auto t = B::clock::now();
        news->queryLastDBModelsForItem(item, nullptr, std::nullopt, 0, true, 15, std::nullopt, true, std::nullopt,
                                       [](const BTDBItemPtr&, const QXEAggregatePtr&, const OptInt&, std::int64_t,
                                          std::uint64_t, std::vector<QXEModelPtr>&, std::int64_t, std::int64_t, bool) {});
        rawTimes.push_back(B::msSince(t));
        t = B::clock::now();
        feed->updateNextCountFromDB();
        recountTimes.push_back(B::msSince(t));
    }
    std::printf("  of which the news database's page with its counts: %.2f ms, the feed's recount: %.2f ms\n",
                B::median(rawTimes), B::median(recountTimes));

    // A later page of 10 merged into 2,000 rows (200 downloads of 10), five of
    // them joining the last section.
    ui::RBSections base;
    for (int g = 0; g < 200; ++g) {
        auto s = ui::RBLMSection::make("download " + std::to_string(g));
        for (int i = 0; i < 10; ++i) s->modes.push_back(B::article(100000 - g * 10 - i, 1000 - g));
        base.push_back(s);
    }
    std::vector<QXEModelPtr> later;
    for (int i = 0; i < 10; ++i) later.push_back(B::article(100000 - 2000 - i, i < 5 ? 801 : 800));
    std::vector<double> mergeTimes;
    std::size_t inserted = 0;
    for (int run = 0; run < 201; ++run) {
        ui::RBSections sectionsCopy;
        sectionsCopy.reserve(base.size() + 1);
        for (const auto& s : base) {
            auto c = ui::RBLMSection::make(s->desc);
            c->modes = s->modes;
            sectionsCopy.push_back(c);
        }
        auto t = B::clock::now();
        auto grouped = ui::RBGroupAnchored(later, sectionsCopy.back()->downloadDate(), sectionsCopy.back()->footerNid(),
                                           ui::RBSCListController::relativeDateText);
        auto changes = ui::RBMergeLaterPage(sectionsCopy, std::move(grouped), ui::RBSCListController::relativeDateText);
        mergeTimes.push_back(B::msSince(t));
        inserted = changes.insertedRows.size() + changes.insertedSections.size();
    }
    const double merge = B::median(mergeTimes);
    std::printf("later page of 10 merged into 2000 rows (%zu row and section inserts): %.3f ms; budget 5 ms; ratio %.3f\n",
                inserted, merge, merge / 5.0);
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}
