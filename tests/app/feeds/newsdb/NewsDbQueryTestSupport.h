#pragma once
// Rows for the query tests: articles written straight into data.db, a source
// row in feeds.db, and a filter provider the tests fill by hand.
#include <map>
#include <string>
#include <vector>

#include "NewsDbTestSupport.h"

namespace lunvex::newsdb_query_test {

struct Row {
    std::int64_t ifid = 5001;
    std::string title;
    std::int64_t del = 0, liked = 0, readed = 0, access = 0, subscribe = 1;
    double cdate = 0, ddate = 0, likedtime = 0, deltime = 0, lastread = 0;
};

// Inserts the rows in one transaction; answers their nids in order.
inline std::vector<std::int64_t> insert(QXNewsManager& mg, const std::vector<Row>& rows) {
    std::vector<std::int64_t> nids;
    static int serial = 0;
    mg.dataDB()->inTransaction([&](pf::sql::Database& db) {
        for (const auto& r : rows) {
            pf::Value title = r.title.empty() ? pf::Value() : pf::Value(r.title);
            db.execute(
                "insert into manews (url,title,ifid,del,liked,readed,access,subscribe,cdate,ddate,likedtime,deltime,"
                "lastread) values (?,?,?,?,?,?,?,?,?,?,?,?,?)",
                {"https://t.example/" + std::to_string(++serial), title, r.ifid, r.del, r.liked, r.readed, r.access,
                 r.subscribe, r.cdate, r.ddate, r.likedtime, r.deltime, r.lastread});
            nids.push_back(db.lastInsertRowId());
        }
        return true;
    });
    return nids;
}

inline std::vector<std::int64_t> insertMany(QXNewsManager& mg, std::int64_t ifid, int n, Row proto = {}) {
    std::vector<Row> rows(static_cast<std::size_t>(n), proto);
    for (int i = 0; i < n; ++i) {
        rows[static_cast<std::size_t>(i)].ifid = ifid;
        if (proto.title.empty()) rows[static_cast<std::size_t>(i)].title = "t" + std::to_string(i);
    }
    return insert(mg, rows);
}

inline std::int64_t scalar(const pf::sql::DatabaseQueuePtr& q, const std::string& sql, const pf::sql::Params& p = {}) {
    std::int64_t n = -1;
    q->inDatabase([&](pf::sql::Database& db) { n = db.longForQuery(sql, p).value_or(-1); });
    return n;
}

// A subscribed source stored in feeds.db with the given rid.
inline BTDBItemPtr storedSource(QXNewsManager& mg, std::int64_t rid) {
    auto item = std::make_shared<BTDBItem>();
    item->rid = rid;
    item->gid = 1000;
    item->cateid = 1000;
    item->conf = 1;
    item->bSubscribe = 1;
    item->name = "source " + std::to_string(rid);
    item->url = "https://s.example/" + std::to_string(rid);
    mg.synItemToDB(*item);
    return item;
}

inline std::vector<std::int64_t> nidsOf(const std::vector<QXEModelPtr>& list) {
    std::vector<std::int64_t> out;
    for (const auto& m : list) out.push_back(m->cacheDBObject()->dbNid().value_or(-1));
    return out;
}

// Conditions set by hand, keyed by source rid or aggregate aggid.
class HandFilters : public QXNewsFilterProvider {
public:
    std::map<std::int64_t, FilterFragment> items, aggregates, styles;
    std::map<std::int64_t, bool> enabled;
    std::optional<FilterFragment> itemConsider(const BTDBItem& i) override { return find(items, i.rid); }
    bool aggregateFilterEnabled(const QXEAggregate& a) override {
        return a.aggid && enabled.count(*a.aggid) && enabled[*a.aggid];
    }
    bool aggregateFilterValid(const QXEAggregate& a) override { return aggregateFilterEnabled(a); }
    std::optional<FilterFragment> aggregateConsider(const QXEAggregate& a, int) override {
        return find(aggregates, a.aggid);
    }
    std::optional<FilterFragment> filterStyleConsider(const QXEAggregate& a) override { return find(styles, a.aggid); }

private:
    static std::optional<FilterFragment> find(const std::map<std::int64_t, FilterFragment>& m, const OptInt& id) {
        if (!id) return std::nullopt;
        auto it = m.find(*id);
        return it == m.end() ? std::nullopt : std::optional<FilterFragment>(it->second);
    }
};

}  // namespace lunvex::newsdb_query_test
