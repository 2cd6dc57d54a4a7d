// The first-letter groupings of the source pickers and the deleted-sources
// view: each reads a copy of a registry list and builds outside the locker.
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/sources/manager/RBRSSheaderItem.h"
#include "app/sources/manager/RBSourceManager.h"
#include "foundation/value/Date.h"

namespace lunvex {

namespace source_manager_groupings_detail {
template <class T>
std::vector<RBFirstLetter::Row> rowsOf(const std::vector<T>& list, const RBSourceManager::SourceTest& leaveOut) {
    std::vector<RBFirstLetter::Row> rows;
    for (const auto& s : list)
        if (s && !(leaveOut && leaveOut(s))) rows.push_back(s);
    return rows;
}
}  // namespace source_manager_groupings_detail

namespace smg = source_manager_groupings_detail;

RBFirstLetter RBSourceManager::allSourceItemFirstLetter() {
    const auto headers = RBRSSheaderItem::RSSSourceHeaderItems();
    return allSourceItemFirstLetter(std::vector<RBFirstLetter::Row>(headers.begin(), headers.end()));
}

RBFirstLetter RBSourceManager::allSourceItemFirstLetter(const std::vector<RBFirstLetter::Row>& headerItems) {
    return RBFirstLetter(smg::rowsOf(sourceItemList(), nullptr), headerItems);
}

RBFirstLetter RBSourceManager::interestSourceItemFirstLetter(const SourceTest& test) {
    return RBFirstLetter(smg::rowsOf(sourceItemList(), test), {});
}

RBFirstLetter RBSourceManager::interestClipAgItemFirstLetter(const SourceTest& test) {
    std::vector<RBSourceAggregateItemPtr> folders;
    for (const auto& a : sourceAgItemList())
        if (a && !a->isAppInnerNews()) folders.push_back(a);
    return RBFirstLetter(smg::rowsOf(folders, test), {});
}

RBFirstLetter RBSourceManager::allSourceAccountsFirstLetter() {
    return RBFirstLetter(smg::rowsOf(sourceCommonItemList(), nullptr), {});
}

RBSourceManager::ModelList RBSourceManager::todayWidgetRowsInfo() {
    const double cutoff = pf::Date::now().secondsSince1970 - 108000.0;
    FilterFragment recent(" and (del = 0) and (access <1) and (manews.ddate > ? or manews.cdate> ? )  ",
                          std::vector<pf::Value>{pf::Value(cutoff), pf::Value(cutoff)},
                          {FilterTest{"del", "=", pf::Value(0)}, FilterTest{"access", "<", pf::Value(1)}});
    ModelList rows;
    env_.news->queryAllDBModelsPageSize(6, false, std::nullopt, recent,
                                        [&](std::uint64_t, ModelList& page, std::int64_t, std::int64_t, bool) {
                                            rows.insert(rows.end(), page.begin(), page.end());
                                        });
    return rows;
}

std::optional<std::vector<RBSourceItemPtr>> RBSourceManager::allDeletedSources() {
    auto records = env_.news->getDBDeletedItems();
    if (records.empty()) return std::nullopt;
    std::vector<RBSourceItemPtr> out;
    out.reserve(records.size());
    for (const auto& r : records)
        if (r) out.push_back(RBSourceItem::make(r));
    return out;
}

}  // namespace lunvex
