// Paged article queries: the statement builder, the planner over it, and the
// keyword search. Every page and count runs on data.db's read connection.
#include "app/feeds/newsdb/QXNewsManager.h"

#include <algorithm>

#include "foundation/log/Log.h"

namespace lunvex {

namespace news_pages_detail {

// Scope rules of a list, in the order they are tested.
enum class Scope { Members = 1, Source = 2, InApp = 3, AllFeeds = 4 };

std::optional<std::int64_t> nidOf(const QXEModelPtr& m) {
    if (!m || !m->cacheDBObject()) return std::nullopt;
    return m->cacheDBObject()->dbNid();
}

std::int64_t maxNid(const std::vector<QXEModelPtr>& list) {
    std::int64_t best = -1;
    for (const auto& m : list)
        if (auto n = nidOf(m)) best = std::max(best, *n);
    return best;
}

// The scope condition and its values.
void appendScope(const QXNewsManager::QXPageQuery& q, std::string& sql, pf::sql::Params& p) {
    if (q.itemIds && q.itemIds->size() >= 5) {
        sql += " instr(?, 's_' || manews.ifid || '_s') > 0 ";
        p.emplace_back(*q.itemIds);
    } else if (q.ifid) {
        sql += q.innerFlag ? " manews.ifid < ? " : " manews.ifid = ? ";
        p.emplace_back(*q.ifid);
    } else {
        sql += " manews.ifid >= ? ";
        p.emplace_back(5000);
    }
}

struct Order {
    const char* op = nullptr;  // offset comparison, nullptr without offset
    bool ascending = true;
    bool insertFront = false;
};

Order orderFor(const QXNewsManager::QXPageQuery& q) {
    Order o;
    bool incl = q.containOffset;
    if (q.offsetNid) {
        bool greater = q.before == q.reverseOrder;  // after+asc or before+desc
        o.op = greater ? (incl ? ">=" : ">") : (incl ? "<=" : "<");
        o.ascending = greater;
        o.insertFront = q.before;
    } else if (!q.autoLast) {
        o.ascending = !q.reverseOrder;
    } else {
        o.ascending = q.reverseOrder;
        o.insertFront = true;
    }
    return o;
}

std::string selectExtra(const OptText& sqlSelect) {
    if (!sqlSelect) return {};
    std::string t = *sqlSelect;
    auto b = t.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return t[b] == ',' ? " " + t + " " : ", " + t + " ";
}

}  // namespace news_pages_detail

std::vector<QXEModelPtr> QXNewsManager::_queryDBModelListForIfid(const QXPageQuery& q, pf::sql::Database& db,
                                                                 const CancelBlock& cancel) {
    namespace D = news_pages_detail;
    std::vector<QXEModelPtr> out;
    if (q.pageSize == 0) return out;
    auto o = D::orderFor(q);
    // List rows carry the article row only, the description length included: bodies are
    // read by the reader, so scrolling a long list never touches manews_content.
    std::string sql = "select manews.* " + manewsJoin1(true) + D::selectExtra(q.sqlSelect) + " from manews " +
                      manewsJoin2(true, std::nullopt) + " where ";
    pf::sql::Params p;
    D::appendScope(q, sql, p);
    if (o.op) {
        sql += std::string(" and manews.nid ") + o.op + " ? ";
        p.emplace_back(*q.offsetNid);
    }
    sql += q.consider.sql();
    for (auto& v : q.consider.values()) p.push_back(std::move(v));
    sql += o.ascending ? " order by manews.nid asc limit ?" : " order by manews.nid desc limit ?";
    p.emplace_back(static_cast<long long>(std::min<std::uint64_t>(q.pageSize, INT64_MAX)));
    auto rs = db.query(sql, p);
    while (rs) {
        if (cancel && cancel(q.consider)) break;
        if (!rs->next()) break;
        auto m = private_itemForQueryResult(*rs);
        if (!m || std::find(out.begin(), out.end(), m) != out.end()) continue;
        if (o.insertFront) out.insert(out.begin(), m);
        else out.push_back(m);
    }
    return out;
}

std::int64_t QXNewsManager::_queryDBModelCountForIfid(const QXPageQuery& q, pf::sql::Database& db) {
    namespace D = news_pages_detail;
    auto o = D::orderFor(q);
    std::string sql = "select count(*) from manews where ";
    pf::sql::Params p;
    D::appendScope(q, sql, p);
    if (o.op) {
        sql += std::string(" and manews.nid ") + o.op + " ? ";
        p.emplace_back(*q.offsetNid);
    }
    sql += q.consider.sql();
    for (auto& v : q.consider.values()) p.push_back(std::move(v));
    auto n = db.longForQuery(sql, p);
    return n && *n > 0 ? *n : 0;
}

void QXNewsManager::queryLastDBModelsForItem(const BTDBItemPtr& item, const QXEAggregatePtr& aggregate,
                                             const OptInt& offsetModelNid, std::int64_t preLastOrNext,
                                             bool reverseOrder, std::uint64_t pageSize, const OptText& sqlSelect,
                                             const std::optional<FilterFragment>& otherSqlConsider, bool autoOffset,
                                             bool autoLast, bool, bool search,
                                             const std::optional<pf::Dictionary>& userInfo, const CancelBlock& cancel,
                                             const PageResultBlock& resultBlock) {
    namespace D = news_pages_detail;
    bool forceNew = false;
    if ((preLastOrNext == 0 || preLastOrNext == 2) && userInfo) {
        const pf::Value& v = userInfo->get("force_new");
        forceNew = v.isNumber() && v.boolValue();
    }
    OptInt offset = offsetModelNid && *offsetModelNid > 0 ? offsetModelNid : std::nullopt;

    QXPageQuery base;
    base.pageSize = pageSize;
    base.autoLast = autoLast;
    base.reverseOrder = reverseOrder;
    base.sqlSelect = sqlSelect;
    D::Scope scope;
    if (aggregate && !aggregate->isInnerNews()) {
        scope = D::Scope::Members;
        if (aggregate->ids && aggregate->ids->size() >= 5) base.itemIds = aggregate->ids;
    } else if (item && item->rid) {
        scope = D::Scope::Source;
        base.ifid = item->rid;
    } else if (aggregate && aggregate->isInnerNews()) {
        scope = D::Scope::InApp;
        base.ifid = 5000;
        base.innerFlag = true;
    } else {
        scope = D::Scope::AllFeeds;
    }
    OptInt stored;
    if (scope == D::Scope::Source) stored = item->llsmaxid;
    else if (scope != D::Scope::AllFeeds) stored = aggregate->llsmaxid;
    OptInt openPos = !autoLast && !search && stored && *stored > 0 ? stored : std::nullopt;

    std::vector<QXEModelPtr> empty;
    if ((preLastOrNext == 1 || preLastOrNext == 2) && !offset) {
        if (resultBlock) resultBlock(item, aggregate, std::nullopt, preLastOrNext, pageSize, empty, 0, 0, false);
        return;
    }
    OptInt start;
    bool incl = false, before = autoLast;
    if (preLastOrNext == 1) start = offset, before = true;
    else if (preLastOrNext == 2) start = offset, before = false;
    else if (preLastOrNext == 0 && offset) start = offset, incl = true, before = autoLast;
    else if (preLastOrNext == 0 && openPos) start = openPos, incl = true, before = true;

    bool subscribed = (!item || item->isSubscribed()) && (!aggregate || aggregate->isSubscribed());
    FilterFragment subscribeTest = FilterFragment::test("subscribe", "=", subscribed ? 1 : 0);
    FilterFragment consider;
    if (!otherSqlConsider) consider = subscribeTest;
    else if (!otherSqlConsider->testsColumn("subscribe")) consider = *otherSqlConsider + subscribeTest;
    else consider = *otherSqlConsider;
    base.consider = consider;

    // Once the caller's block has said stop, every later question of the request does.
    auto stopped = std::make_shared<bool>(false);
    CancelBlock wrapped;
    if (cancel)
        wrapped = [cancel, stopped](const FilterFragment& f) {
            if (!*stopped && cancel(f)) *stopped = true;
            return *stopped;
        };

    std::vector<QXEModelPtr> page;
    std::int64_t beforeCount = -1, afterCount = -1;
    OptInt candidate;
    auto reader = dataReadDB();
    if (reader) {
        reader->inDatabase([&](pf::sql::Database& db) {
            if (start) {
                auto seq = db.seqFromTable("manews");
                if (!seq || *start > *seq) {
                    pf::log::write("db seq rebuild,offset invalid...");
                    start.reset();
                }
            }
            auto query = [&](OptInt from, bool inclusive, bool dirBefore, bool reverse, std::uint64_t size) {
                QXPageQuery q = base;
                q.offsetNid = from;
                q.containOffset = inclusive;
                q.before = dirBefore;
                q.reverseOrder = reverse;
                q.pageSize = size;
                return _queryDBModelListForIfid(q, db, wrapped);
            };
            auto countFrom = [&](const QXEModelPtr& m, bool dirBefore, bool reverse) -> std::int64_t {
                auto n = D::nidOf(m);
                if (!n) return 0;
                QXPageQuery q = base;
                q.offsetNid = n;
                q.containOffset = false;
                q.before = dirBefore;
                q.reverseOrder = reverse;
                q.pageSize = 0;
                return _queryDBModelCountForIfid(q, db);
            };
            if (forceNew) {
                // Always ascending, whatever the caller asked.
                if (preLastOrNext == 2) {
                    page = query(start, true, false, false, pageSize);
                    if (page.size() < pageSize) afterCount = 0;
                    else afterCount = countFrom(page.back(), false, false);
                } else {
                    if (start) page = query(start, true, true, false, pageSize);
                    std::vector<QXEModelPtr> more;
                    if (page.size() < pageSize) {
                        OptInt from = page.empty() ? start : D::nidOf(page.back());
                        more = query(from, false, from ? false : autoLast, false, pageSize);
                        for (const auto& m : more)
                            if (std::find(page.begin(), page.end(), m) == page.end()) page.push_back(m);
                    }
                    afterCount = page.empty() ? 0 : countFrom(page.back(), false, false);
                    if (autoOffset && !more.empty()) candidate = D::nidOf(more.back());
                }
                if (autoOffset && preLastOrNext == 2 && !page.empty()) candidate = D::maxNid(page);
                return;
            }
            page = query(start, incl, before, reverseOrder, pageSize);
            bool isShort = page.size() < pageSize;
            bool takeCandidate = true;
            if (preLastOrNext == 2) {
                afterCount = page.empty() || isShort ? 0 : countFrom(page.back(), false, reverseOrder);
            } else if (preLastOrNext == 1) {
                beforeCount = page.empty() || isShort ? 0 : countFrom(page.front(), true, reverseOrder);
            } else if (preLastOrNext == 0 && start && !page.empty()) {
                beforeCount = before && isShort ? 0 : countFrom(page.front(), true, reverseOrder);
                if (before || !isShort) {
                    std::int64_t t = countFrom(page.back(), false, reverseOrder);
                    std::int64_t room = static_cast<std::int64_t>(pageSize) - static_cast<std::int64_t>(page.size());
                    if (t > 0 && room > 0) {
                        auto more = query(D::nidOf(page.back()), false, false, reverseOrder,
                                          static_cast<std::uint64_t>(std::min(t, room)));
                        std::int64_t added = 0;
                        for (const auto& m : more)
                            if (std::find(page.begin(), page.end(), m) == page.end()) page.push_back(m), ++added;
                        afterCount = t - added;
                    } else {
                        afterCount = t;
                    }
                } else {
                    afterCount = 0;
                    takeCandidate = false;  // read after a start and came back short
                }
            } else if (preLastOrNext == 0 && start) {
                (before ? beforeCount : afterCount) = 0;
                page = query(start, false, !before, reverseOrder, pageSize);
                bool readBefore = !before;
                std::int64_t side = 0;
                if (!page.empty() && page.size() >= pageSize)
                    side = readBefore ? countFrom(page.front(), true, reverseOrder)
                                      : countFrom(page.back(), false, reverseOrder);
                (readBefore ? beforeCount : afterCount) = side;
            } else if (preLastOrNext == 0 && page.empty()) {
                beforeCount = 0;
                afterCount = 0;
            } else if (preLastOrNext == 0 && autoLast) {
                afterCount = 0;
                beforeCount = before && isShort ? 0 : countFrom(page.front(), true, reverseOrder);
            } else if (preLastOrNext == 0) {
                beforeCount = 0;
                afterCount = !before && isShort ? 0 : countFrom(page.back(), false, reverseOrder);
            }
            if (autoOffset && takeCandidate && !page.empty()) candidate = D::maxNid(page);
        });
    }
    OptInt raised;
    if (candidate && *candidate >= 0) {
        bool toItem = item && (scope == D::Scope::Source || scope == D::Scope::InApp);
        OptInt old = toItem ? item->llsmaxid : (aggregate ? aggregate->llsmaxid : std::nullopt);
        if (!old || *candidate > *old) {
            if (toItem) {
                setItemObjectListMaxId(*item, candidate, false);
                raised = candidate;
            } else if (aggregate) {
                setAggregateToDBListMaxId(aggregate, candidate, false);
                raised = candidate;
            }
        }
    }
    if (resultBlock)
        resultBlock(item, aggregate, raised, preLastOrNext, pageSize, page, beforeCount, afterCount, reader != nullptr);
}

void QXNewsManager::queryLastDBModelsForItem(const BTDBItemPtr& item, const QXEAggregatePtr& aggregate,
                                             const OptInt& offsetModelNid, std::int64_t preLastOrNext,
                                             bool reverseOrder, std::uint64_t pageSize,
                                             const std::optional<FilterFragment>& otherSqlConsider, bool autoOffset,
                                             const std::optional<pf::Dictionary>& userInfo,
                                             const PageResultBlock& resultBlock) {
    queryLastDBModelsForItem(item, aggregate, offsetModelNid, preLastOrNext, reverseOrder, pageSize, std::nullopt,
                             otherSqlConsider, autoOffset, false, true, false, userInfo, nullptr, resultBlock);
}

void QXNewsManager::queryLastDBModelsForItem(const BTDBItemPtr& item, const QXEAggregatePtr& aggregate,
                                             std::uint64_t pageSize, bool reverseOrder,
                                             const std::optional<FilterFragment>& otherSqlConsider,
                                             const ShortPageBlock& resultBlock) {
    queryLastDBModelsForItem(
        item, aggregate, std::nullopt, 0, reverseOrder, pageSize, std::nullopt, otherSqlConsider, true, true, false,
        false, std::nullopt, nullptr,
        [&](const BTDBItemPtr& i, const QXEAggregatePtr& a, const OptInt& maxId, std::int64_t, std::uint64_t size,
            std::vector<QXEModelPtr>& list, std::int64_t before, std::int64_t after, bool ran) {
            if (resultBlock) resultBlock(i, a, maxId, size, list, before, after, ran);
        });
}

void QXNewsManager::queryAllDBModelsPageSize(std::uint64_t pageSize, bool reverseOrder, const OptText& sqlSelect,
                                             const std::optional<FilterFragment>& otherSqlConsider,
                                             const AllPageBlock& resultBlock) {
    queryLastDBModelsForItem(
        nullptr, nullptr, std::nullopt, 0, reverseOrder, pageSize, sqlSelect, otherSqlConsider, false, true, false,
        false, std::nullopt, nullptr,
        [&](const BTDBItemPtr&, const QXEAggregatePtr&, const OptInt&, std::int64_t, std::uint64_t size,
            std::vector<QXEModelPtr>& list, std::int64_t before, std::int64_t after, bool ran) {
            if (resultBlock) resultBlock(size, list, before, after, ran);
        });
}

FilterFragment QXNewsManager::keywordConsider(const std::string& keyword) {
    std::string like = "%" + keyword + "%";
    return FilterFragment(
        "and (manews.title like ? or manews.desc like ? or manews.subDesc1 like ? or manews.subDesc2 like ? or "
        "manews.subDesc3 like ?)",
        std::vector<pf::Value>{like, like, like, like, like},
        {FilterTest{"title", "like", like}, FilterTest{"desc", "like", like}, FilterTest{"subDesc1", "like", like},
         FilterTest{"subDesc2", "like", like}, FilterTest{"subDesc3", "like", like}});
}

void QXNewsManager::queryDBModelsKeyword(const std::string& keyword, const BTDBItemPtr& item,
                                         const QXEAggregatePtr& aggregate, const OptInt& offsetModelNid,
                                         std::int64_t preLastOrNext, bool reverseOrder, std::uint64_t pageSize,
                                         std::optional<bool> autoLast,
                                         const std::optional<FilterFragment>& otherSqlConsider,
                                         const std::function<bool(const std::string&)>& cancel,
                                         const KeywordPageBlock& resultBlock) {
    FilterFragment condition = keywordConsider(keyword);
    if (otherSqlConsider && !otherSqlConsider->empty()) condition = condition + *otherSqlConsider;
    // The caller's block is asked with the keyword for the questions of this search.
    CancelBlock wrapped;
    if (cancel) wrapped = [cancel, keyword](const FilterFragment&) { return cancel(keyword); };
    queryLastDBModelsForItem(
        item, aggregate, offsetModelNid, preLastOrNext, reverseOrder, pageSize, std::nullopt, condition, false,
        autoLast.value_or(false), false, true, std::nullopt, wrapped,
        [&](const BTDBItemPtr& i, const QXEAggregatePtr& a, const OptInt&, std::int64_t pre, std::uint64_t size,
            std::vector<QXEModelPtr>& list, std::int64_t before, std::int64_t after, bool ran) {
            if (resultBlock) resultBlock(keyword, i, a, pre, size, list, before, after, ran);
        });
}

}  // namespace lunvex
