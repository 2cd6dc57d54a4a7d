// Times the first-letter grouping of the feeds list: 2,000 feed rows, a third
// with Chinese titles, under the three header rows. The shared transliterator
// is built once per process (timed on its own, before the groupings); then
// the first grouping and the slowest of ten more, each against the budget.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/sources/manager/RBFirstLetter.h"
#include "YWKit/Category/NS_Category/NSString+QXChineseNumber.h"
#include "app/sources/manager/RBRSSheaderItem.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char* what, double ms, double budgetMs) {
    std::printf("%-48s %10.3f ms  budget %8.1f ms  ratio %.3f\n", what, ms, budgetMs, ms / budgetMs);
}

std::vector<lunvex::RBFirstLetter::Row> feeds(int count) {
    static const char* chinese[] = {"中国新闻", "北京日报", "科技前沿", "人民网", "新华社", "澄新闻", "阮一峰", "少数派"};
    static const char* latin[] = {"Ars Technica", "bbc news", "The Verge", "42 daily", "Élan", "zed", "Hacker News"};
    std::vector<lunvex::RBFirstLetter::Row> rows;
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<lunvex::RBRSSBase>();
        std::string title = i % 3 == 0 ? chinese[i % 8] : latin[i % 7];
        title.append(" ").append(std::to_string(i));
        row->setTitle(std::move(title));
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

int homeListBench();

int main() {
    const auto rows = feeds(2000);
    const auto h = lunvex::RBRSSheaderItem::RSSSourceHeaderItems();
    const std::vector<lunvex::RBFirstLetter::Row> headers(h.begin(), h.end());
    auto start = Clock::now();
    (void)yw::pinyin("中");
    const double transliterator = msSince(start);
    start = Clock::now();
    lunvex::RBFirstLetter first(rows, headers);
    const double cold = msSince(start);
    double worst = 0;
    std::size_t sections = 0;
    for (int run = 0; run < 10; ++run) {
        start = Clock::now();
        lunvex::RBFirstLetter grouping(rows, headers);
        worst = std::max(worst, msSince(start));
        sections = grouping.outDataSource().size();
    }
    std::printf("%-48s %10.3f ms  (once per process, off the main thread)\n", "build the Han-Latin transliterator",
                transliterator);
    report("group 2,000 feeds, first run", cold, 100);
    report("group 2,000 feeds (slowest of 10)", worst, 100);
    std::printf("%zu sections, %zu feeds\n", sections, first.outDataSourceRssCount());
    return homeListBench();
}
