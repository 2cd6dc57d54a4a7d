// Article counts by type and kind, the newest-rows floor, the weekly clean-up
// of a type, the feed page with recommended picks and their mixing.
#include <algorithm>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace news_model_counts_detail {

pf::Value num(std::int64_t v) { return pf::Value(static_cast<long long>(v)); }

// The quoted table name when it names a table of data.db with the columns asked; nullopt otherwise.
std::optional<std::string> checkedTable(const std::optional<std::string>& table, pf::sql::Database& db,
                                        std::initializer_list<const char*> columns = {}) {
    std::string name = table.value_or("manews");
    auto quoted = pf::sql::Database::quoteIdentifier(name);
    if (!quoted) return std::nullopt;
    auto have = db.columnsForTable(name);
    if (have.empty()) return std::nullopt;
    for (const char* c : columns)
        if (std::find(have.begin(), have.end(), c) == have.end()) return std::nullopt;
    return quoted;
}

// "(column=? or column=? ...)" with the values appended to params; empty for no values.
std::string anyOf(const char* column, const std::vector<std::int64_t>& values, pf::sql::Params& params) {
    std::string out;
    for (auto v : values) {
        out += out.empty() ? std::string(column) + "=?" : std::string(" or ") + column + "=?";
        params.push_back(num(v));
    }
    return out;
}

std::uint64_t count(const pf::sql::DatabaseQueuePtr& q, const std::optional<std::string>& table,
                    const std::vector<std::int64_t>& types, const std::vector<std::int64_t>& modeTypes) {
    std::uint64_t n = 0;
    if (!q) return n;
    q->inDatabase([&](pf::sql::Database& db) {
        auto t = checkedTable(table, db, {"type", "modetype"});
        if (!t) return;
        pf::sql::Params params;
        std::string kinds = anyOf("modetype", modeTypes, params);
        std::string typeTest = anyOf("type", types, params);
        std::string sql = "select count(*) from " + *t;
        std::string where;
        if (!kinds.empty()) where = "(" + kinds + ")";
        if (!typeTest.empty()) where += (where.empty() ? "(" : " and (") + typeTest + ")";
        if (!where.empty()) sql += " where " + where;
        auto v = db.longForQuery(sql, params).value_or(0);
        n = v > 0 ? static_cast<std::uint64_t>(v) : 0;
    });
    return n;
}

}  // namespace news_model_counts_detail

// The lists are spelled out: braces alone would pick the nid-floor form.
std::uint64_t QXNewsManager::modelCount() { return modelCountForTable(std::nullopt); }

std::uint64_t QXNewsManager::modelCountForTable(const std::optional<std::string>& table) {
    return news_model_counts_detail::count(dataReadDB(), table, {}, {});
}

std::uint64_t QXNewsManager::modelCountForTypes(const std::vector<std::int64_t>& types) {
    return news_model_counts_detail::count(dataReadDB(), std::nullopt, types, {});
}

std::uint64_t QXNewsManager::modelCountForTypes(const std::vector<std::int64_t>& types,
                                                const std::vector<std::int64_t>& modeTypes) {
    return news_model_counts_detail::count(dataReadDB(), std::nullopt, types, modeTypes);
}

std::uint64_t QXNewsManager::modelCountForTypes(const std::vector<std::int64_t>& types,
                                                const std::vector<std::int64_t>& modeTypes,
                                                const std::optional<std::string>& table) {
    return news_model_counts_detail::count(dataReadDB(), table, types, modeTypes);
}

std::uint64_t QXNewsManager::modelCountForTypes(std::int64_t type, double fromNid,
                                                const std::optional<std::string>& table) {
    using namespace news_model_counts_detail;
    std::uint64_t n = 0;
    auto q = dataReadDB();
    if (!q) return n;
    q->inDatabase([&](pf::sql::Database& db) {
        auto t = checkedTable(table, db, {"type", "nid"});
        if (!t) return;
        auto v = db.longForQuery("select count(*) from " + *t + " where type = ? and nid > ?", {num(type), fromNid})
                     .value_or(0);
        n = v > 0 ? static_cast<std::uint64_t>(v) : 0;
    });
    return n;
}

std::int64_t QXNewsManager::nidOfTodayForTypes(const OptInt& type) {
    std::int64_t last = 0;
    auto q = dataReadDB();
    if (!type || !q) return last;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select nid from manews where type = ? order by nid desc limit 50",
                           {news_model_counts_detail::num(*type)});
        while (rs && rs->next()) last = rs->integer("nid");
    });
    return last;
}

void QXNewsManager::removeOldModelBeforeToday(const OptInt& type) {
    auto q = dataDB();
    if (!type || !q) return;
    double before = pf::Date::now().addingSeconds(-7 * 24 * 3600.0).secondsSince1970;
    q->inDatabase([&](pf::sql::Database& db) {
        if (!db.execute("delete from manews where type = ? and cdate < ?", {news_model_counts_detail::num(*type), before}))
            pf::log::write("dateWithDaysBeforeNow 7  error");
    });
}

namespace news_model_counts_detail {

bool containsEqual(const std::vector<QXEModelPtr>& list, const QXEModelPtr& m) {
    return std::any_of(list.begin(), list.end(), [&](const QXEModelPtr& o) { return o == m || (o && o->isEqual(m.get())); });
}

}  // namespace news_model_counts_detail

QXNewsManager::QXModelPage QXNewsManager::getDBModelsForTable(const std::optional<std::string>& table,
                                                              std::int64_t offset, std::int64_t maxCount,
                                                              const std::vector<std::int64_t>& types,
                                                              const std::optional<std::string>& sortKey, bool sortDESC,
                                                              std::int64_t recommend) {
    using namespace news_model_counts_detail;
    QXModelPage page;
    auto q = dataReadDB();
    if (!q) return page;
    q->inDatabase([&](pf::sql::Database& db) {
        auto t = checkedTable(table, db, {"nid", "type", "modetype", "disable", "del", "ifcontentid"});
        if (!t) return;
        // The sort column is a caller's name: only a column of the table is accepted.
        std::string sort = sortKey.value_or("cdate");
        auto columns = db.columnsForTable(table.value_or("manews"));
        auto quotedSort = pf::sql::Database::quoteIdentifier(sort);
        bool sortValid = quotedSort && std::find(columns.begin(), columns.end(), sort) != columns.end();
        const std::string join1 = manewsJoin1(false);
        const std::string join2 = manewsJoin2(false, table.value_or("manews"));
        if (sortValid && maxCount > 0) {
            pf::sql::Params params;
            std::string sql = "select " + *t + ".* " + join1 + " from " + *t + " " + join2 + " where (" + *t +
                              ".disable=0 and " + *t + ".del=0 and " + *t + ".modetype=1) ";
            std::string typeTest;
            for (auto type : types) {
                typeTest += typeTest.empty() ? " and ((" + *t + ".type=?) " : " or (" + *t + ".type=?) ";
                params.push_back(num(type));
            }
            if (!typeTest.empty()) sql += typeTest + " ) ";
            sql += " and (" + *t + ".nid > ?) ORDER BY " + *t + "." + *quotedSort + (sortDESC ? " desc" : " asc") +
                   " LIMIT ?";
            params.push_back(num(offset));
            params.push_back(num(maxCount));
            auto rs = db.query(sql, params);
            while (rs && rs->next()) {
                auto m = private_itemForQueryResult(*rs);
                if (m && !containsEqual(page.m, m)) page.m.push_back(m);
            }
            if (!page.m.empty() && page.m.back()->cacheDBObject()) page.cid = page.m.back()->cacheDBObject()->dbNid();
        }
        if (recommend > 0) {
            auto rs = db.query("select " + *t + ".* " + join1 + " from " + *t + " " + join2 + " where (" + *t +
                                   ".disable=0 and " + *t + ".del=0 and " + *t + ".modetype>=2) ORDER BY RANDOM() limit ?",
                               {num(recommend)});
            while (rs && rs->next()) {
                auto m = private_itemForQueryResult(*rs);
                if (!m) continue;
                if (m->cacheDBObject()) m->cacheDBObject()->setModeItemType(2);
                if (!containsEqual(page.r, m)) page.r.push_back(m);
            }
        }
    });
    return page;
}

void QXNewsManager::asynGetDBModelsForTable(const std::optional<std::string>& table, std::int64_t offset,
                                            std::int64_t maxCount, const std::vector<std::int64_t>& types,
                                            const std::optional<std::string>& sortKey, bool sortDESC,
                                            std::int64_t recommend, ModelPageBlock completion) {
    auto self = shared_from_this();
    pf::DispatchQueue::global(pf::QoS::Default)->async(
        [self, table, offset, maxCount, types, sortKey, sortDESC, recommend, completion = std::move(completion)] {
            auto page = self->getDBModelsForTable(table, offset, maxCount, types, sortKey, sortDESC, recommend);
            if (completion) completion(offset, maxCount, page.m, page.r, page.cid);
        });
}

void QXNewsManager::asynGetDBModelsForOffset(std::int64_t offset, std::int64_t maxCount,
                                             const std::vector<std::int64_t>& types, std::int64_t recommend,
                                             ModelPageBlock completion) {
    asynGetDBModelsForTable(std::string("manews"), offset, maxCount, types, std::string("cdate"), false, recommend,
                            std::move(completion));
}

std::vector<QXEModelPtr> QXNewsManager::mixA(const std::vector<QXEModelPtr>& a, const std::vector<QXEModelPtr>& b) {
    using news_model_counts_detail::containsEqual;
    std::vector<QXEModelPtr> out = a;
    std::vector<QXEModelPtr> extras;
    for (const auto& x : b)
        if (x && !containsEqual(a, x) && !containsEqual(extras, x)) extras.push_back(x);
    if (extras.empty()) return out;
    const std::size_t n = a.size();
    const std::size_t e = extras.size();
    std::size_t step = 1;
    if (n > e) step = std::max<std::size_t>((n - 1) / e, 1);
    std::size_t next = 0;
    if (n >= 2) {
        // Positions count in the growing list; the walk stops at a's own length.
        for (std::size_t pos = 1; pos < n && next < e; pos += step)
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(pos), extras[next++]);
    }
    out.insert(out.end(), extras.begin() + static_cast<std::ptrdiff_t>(next), extras.end());
    return out;
}

}  // namespace lunvex
