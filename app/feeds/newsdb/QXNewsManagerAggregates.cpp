// Aggregate rows of feeds.db: interest folders, filter sets and the in-app news aggregate.
#include "app/feeds/newsdb/QXNewsManager.h"

#include "foundation/log/Log.h"

namespace lunvex {

namespace news_aggregates_detail {

pf::Value num(std::int64_t v) { return pf::Value(static_cast<long long>(v)); }

std::vector<QXWhereEntry> equal(std::initializer_list<std::pair<const char*, pf::Value>> entries) {
    std::vector<QXWhereEntry> out;
    for (const auto& [c, v] : entries) out.push_back(QXWhereEntry{c, v, "", ""});
    return out;
}

}  // namespace news_aggregates_detail

// ---- aggregates -------------------------------------------------------------------

std::vector<QXEAggregatePtr> QXNewsManager::userAggregates() {
    std::lock_guard lk(stateMutex_);
    return userAggregateArray_;
}

QXEAggregatePtr QXNewsManager::innerNewsAggregate() {
    std::lock_guard lk(stateMutex_);
    return innerNewsAggregate_;
}

bool QXNewsManager::synAggregateToDB(const QXEAggregatePtr& a) {
    if (!a) return false;
    auto q = queueDB();
    if (!q) return false;
    double now = pf::Date::now().secondsSince1970;
    auto values = a->_updateDBKV();
    auto keys = a->_updateKeysFromDB();
    std::vector<QXWhereEntry> where;
    if (a->aggid) where = news_aggregates_detail::equal({{"aggid", news_aggregates_detail::num(*a->aggid)}});
    OptInt newId;
    bool filled = false;
    QXUpsertCallbacks cb;
    cb.fill = [&](const pf::Dictionary& stored, const std::vector<std::string>&, pf::sql::Database&) {
        filled = a->_fillValueFromResultSet(stored);
        return filled;
    };
    cb.update = [&](pf::Dictionary& changes, pf::sql::Database&) {
        if (!changes.contains("udate")) changes.set("udate", now);
    };
    cb.insert = [&](pf::Dictionary& v, pf::sql::Database& db) {
        if (!v.contains("cdate")) v.set("cdate", now);
        if (!v.contains("aggid")) {
            std::int64_t m = db.longForQuery("select max(aggid) from mg_aggregate_tb").value_or(0);
            std::int64_t id = m <= 0 ? 1000 : (m >= 1000 ? m + 1 : (a->defaultConfig() == 1 ? 1000 : m + 1));
            newId = id;
            v.set("aggid", news_aggregates_detail::num(id));
            v.set("rsid", "a_" + std::to_string(id) + "_a");
        }
    };
    cb.insertEnd = [&](std::int64_t rowId, pf::sql::Database&) { a->idx = rowId; };
    std::int64_t r = -1;
    q->inDatabase([&](pf::sql::Database& db) {
        r = _autoSetOrUpdateTable("mg_aggregate_tb", values, keys, where, cb, db);
    });
    if (r == 2) {
        a->cdate = now;
        if (newId) {
            a->aggid = newId;
            a->rsid();
        }
        if (!a->isInnerNews()) {
            std::lock_guard lk(stateMutex_);
            bool listed = false;
            for (const auto& e : userAggregateArray_) listed |= e == a;
            if (!listed) userAggregateArray_.push_back(a);
        }
        return true;
    }
    if (r == 1 || r == 4) {
        if (r == 1) a->udate = now;
        return true;
    }
    return r == 3;
}

void QXNewsManager::private_initUserGroupAggregate() {
    auto q = queueDB();
    if (!q) return;
    std::vector<QXEAggregatePtr> list;
    QXEAggregatePtr inner;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select * from mg_aggregate_tb");
        while (rs && rs->next()) {
            auto conf = rs->numberForColumnName("conf");
            QXEAggregatePtr a;
            if (conf && conf->integerValue() == 0 && !inner) {
                a = std::make_shared<QXEAggregateAppNews>();
                a->_updateFromResultSet(*rs);
                inner = a;
            } else {
                a = QXEAggregate::_DBResultSet(*rs);
            }
            if (!a->aggid) break;
            list.push_back(a);
        }
    });
    {
        std::lock_guard lk(stateMutex_);
        userAggregateArray_ = list;
    }
    if (!inner) {
        auto a = createInnerNewsAggregate();
        if (synAggregateToDB(a)) {
            std::lock_guard lk(stateMutex_);
            userAggregateArray_.push_back(a);
            inner = a;
        }
    }
    std::lock_guard lk(stateMutex_);
    innerNewsAggregate_ = inner;
}

}  // namespace lunvex
