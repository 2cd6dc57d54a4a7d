// List sessions and next-more counts: the articles above a list's max id
// that are live, unread and never opened, narrowed by the list's condition.
#include "app/feeds/newsdb/QXNewsManager.h"

namespace lunvex {

// ---- the filter model's answers -----------------------------------------------------------

void QXNewsManager::setFilterProvider(std::shared_ptr<QXNewsFilterProvider> provider) {
    std::lock_guard lk(stateMutex_);
    filterProvider_ = std::move(provider);
}

std::shared_ptr<QXNewsFilterProvider> QXNewsManager::filterProvider() const {
    std::lock_guard lk(stateMutex_);
    return filterProvider_;
}

std::optional<FilterFragment> QXNewsManager::itemDbLoadFilterConsider(const BTDBItem& item) {
    auto p = filterProvider();
    return p ? p->itemConsider(item) : std::nullopt;
}

std::optional<FilterFragment> QXNewsManager::aggregateDbLoadFilterConsider(const QXEAggregate& aggregate) {
    auto p = filterProvider();
    return p ? p->aggregateConsider(aggregate, aggregate.isSubscribed() ? 10 : 20) : std::nullopt;
}

// ---- first-session ids of the key-value table ----------------------------------------------

OptText QXNewsManager::queryListFirstSessionObjectSourceId(const std::string& sid) {
    if (sid.empty()) return std::nullopt;
    return getMGKV("list_first_session_nid_" + sid);
}

bool QXNewsManager::saveSourceId(const std::string& sid, const OptText& value) {
    if (sid.empty()) return false;
    std::string key = "list_first_session_nid_" + sid;
    return value ? setMGKV(key, value) : delMGKV(key);
}

// ---- the statement -----------------------------------------------------------------------

std::int64_t QXNewsManager::nextMoreCountInDB(const OptInt& ifid, bool inner, std::int64_t maxId,
                                              const FilterFragment& consider, pf::sql::Database& db) {
    std::string sql = "select count(*) from manews where nid > ? ";
    pf::sql::Params p{maxId < 0 ? 0 : maxId};
    if (inner) {
        sql += " and ifid < ? ";
        p.emplace_back(5000);
    } else if (ifid) {
        sql += " and ifid = ? ";
        p.emplace_back(*ifid);
    }
    // A fragment with its own equality test of a flag replaces the default one.
    if (!consider.testedValue("del")) sql += " and del = 0 ";
    if (!consider.testedValue("readed")) sql += " and readed = 0 ";
    if (!consider.testedValue("access")) sql += " and access < 1 ";
    sql += consider.sql();
    for (auto& v : consider.values()) p.push_back(std::move(v));
    auto n = db.longForQuery(sql, p);
    return n ? *n : -1;
}

std::int64_t QXNewsManager::pv_queryItemNextMoreCount(const std::string& sid, const OptInt& llsmaxid, const OptInt& rid,
                                                      const std::optional<FilterFragment>& consider,
                                                      pf::sql::Database& db) {
    if (sid.empty() || !rid || *rid < 0) return -1;
    std::int64_t maxId = llsmaxid && *llsmaxid > 0 ? *llsmaxid : 0;
    return nextMoreCountInDB(rid, false, maxId, consider.value_or(FilterFragment()), db);
}

std::int64_t QXNewsManager::queryItemNextMoreCount(const BTDBItemPtr& item, const QXEAggregatePtr& aggregate,
                                                   std::map<std::int64_t, std::int64_t>* nextInfo,
                                                   pf::sql::Database& db) {
    if (!item) return -1;
    auto sid = item->sourceIdString();
    if (!sid || sid->empty()) return -1;
    if (aggregate && !aggregate->containsIdString(*sid)) return -1;
    std::optional<FilterFragment> consider;
    auto provider = filterProvider();
    if (aggregate && provider && provider->aggregateFilterEnabled(*aggregate))
        consider = aggregateDbLoadFilterConsider(*aggregate);
    bool own = !consider || consider->empty();
    if (own) consider = itemDbLoadFilterConsider(*item);
    std::int64_t n = pv_queryItemNextMoreCount(*sid, item->llsmaxid, item->rid, consider, db);
    if (n < 0) return -1;
    if (own) item->setNextCount(n);
    else if (nextInfo) (*nextInfo)[*item->rid] = n;
    else aggregate->setItem(item->rid, n);
    return n;
}

std::int64_t QXNewsManager::queryItemNextMoreCount(const BTDBItemPtr& item, const QXEAggregatePtr& aggregate) {
    auto q = dataReadDB();
    if (!q) return -1;
    std::int64_t n = -1;
    q->inDatabase([&](pf::sql::Database& db) { n = queryItemNextMoreCount(item, aggregate, nullptr, db); });
    return n;
}

std::int64_t QXNewsManager::queryInnerNewsNextMoreCount() {
    auto a = innerNewsAggregate();
    auto q = dataReadDB();
    if (!a || !a->sourceIdString() || !q) return -1;
    std::int64_t maxId = a->llsmaxid && *a->llsmaxid > 0 ? *a->llsmaxid : 0;
    auto provider = filterProvider();
    FilterFragment consider = provider ? provider->aggregateConsider(*a, 0).value_or(FilterFragment()) : FilterFragment();
    std::int64_t n = -1;
    q->inDatabase([&](pf::sql::Database& db) { n = nextMoreCountInDB(std::nullopt, true, maxId, consider, db); });
    if (n < 0) return -1;
    a->setNextCount(n);
    return n;
}

std::int64_t QXNewsManager::queryAggerateOnlyFilterNextMoreCount(const QXEAggregatePtr& aggregate) {
    if (!aggregate || !aggregate->idlist().empty()) return -1;
    auto provider = filterProvider();
    FilterFragment consider =
        provider ? provider->filterStyleConsider(*aggregate).value_or(FilterFragment()) : FilterFragment();
    if (consider.empty()) {
        aggregate->cleanAllItemNextCount();
        aggregate->setNextCount(0);
        return 0;
    }
    auto q = dataReadDB();
    if (!q) return -1;
    std::int64_t maxId = aggregate->llsmaxid && *aggregate->llsmaxid > 0 ? *aggregate->llsmaxid : 0;
    std::int64_t n = -1;
    q->inDatabase([&](pf::sql::Database& db) { n = nextMoreCountInDB(std::nullopt, false, maxId, consider, db); });
    if (n < 0) return -1;
    aggregate->setNextCount(n);
    return n;
}

// ---- sources and aggregates ------------------------------------------------------------------

void QXNewsManager::refreshInitItemNextCount(const BTDBItemPtr& item) { queryItemNextMoreCount(item, nullptr); }

void QXNewsManager::initItem(const BTDBItemPtr& item) {
    refreshInitItemNextCount(item);
    queryModelCountMarks({3}, item, nullptr,
                         [&](const BTDBItemPtr&, const QXEAggregatePtr&, const std::vector<std::int64_t>&,
                             const std::vector<std::int64_t>& counts, bool ok) {
                             if (ok && counts[0] > 0 && item) item->collectCount = counts[0];
                         });
}

void QXNewsManager::refreshAggregateItemNextCount(const QXEAggregatePtr& aggregate,
                                                  const std::vector<BTDBItemPtr>& items) {
    if (!aggregate) return;
    if (aggregate->isInnerNews()) {
        queryInnerNewsNextMoreCount();
        return;
    }
    if (items.empty()) {
        if (aggregate->idlist().empty()) queryAggerateOnlyFilterNextMoreCount(aggregate);
        return;
    }
    auto q = dataReadDB();
    if (!q) return;
    aggregate->queryAllItemNextCount([&](std::map<std::int64_t, std::int64_t>& info) {
        std::int64_t total = 0;
        q->inDatabase([&](pf::sql::Database& db) {
            for (const auto& item : items) {
                std::int64_t n = queryItemNextMoreCount(item, aggregate, &info, db);
                if (n > 0) total += n;
            }
        });
        return total;
    });
}

void QXNewsManager::initAggregateItem(const QXEAggregatePtr& aggregate, const std::vector<BTDBItemPtr>& items) {
    if (!aggregate) return;
    if (!aggregate->isInnerNews() && items.empty()) queryAggerateOnlyFilterNextMoreCount(aggregate);
    else refreshAggregateItemNextCount(aggregate, items);
    if (aggregate->isInnerNews()) return;
    queryModelCountMarks({3}, nullptr, aggregate,
                         [&](const BTDBItemPtr&, const QXEAggregatePtr&, const std::vector<std::int64_t>&,
                             const std::vector<std::int64_t>& counts, bool ok) {
                             if (ok && counts[0] > 0) aggregate->collectCount = counts[0];
                         });
}

std::int64_t QXNewsManager::updateAggregateItemNextCount(const QXEAggregatePtr& aggregate,
                                                         const std::vector<BTDBItemPtr>& items) {
    if (!aggregate) return -1;
    if (aggregate->isInnerNews()) return queryInnerNewsNextMoreCount();
    if (items.empty())
        return aggregate->idlist().empty() ? queryAggerateOnlyFilterNextMoreCount(aggregate) : -1;
    auto q = dataReadDB();
    if (!q) return -1;
    bool counted = false;
    aggregate->updateAllItemNextCount([&](std::map<std::int64_t, std::int64_t>& info) {
        std::int64_t diff = 0;
        q->inDatabase([&](pf::sql::Database& db) {
            for (const auto& item : items) {
                if (!item || !item->rid) continue;
                auto it = info.find(*item->rid);
                std::int64_t previous = it == info.end() ? 0 : it->second;
                std::int64_t n = queryItemNextMoreCount(item, aggregate, &info, db);
                info[*item->rid] = n;
                if (n >= 0) {
                    diff += n - previous;
                    counted = true;
                }
            }
        });
        return diff;
    });
    return counted ? 1 : -1;
}

void QXNewsManager::refreshAggregateItemNextCount(const QXEAggregatePtr& aggregate, const BTDBItemPtr& item) {
    if (!item) return;
    updateAggregateItemNextCount(aggregate, {item});
}

}  // namespace lunvex
