// Subscribe flags of articles, the walk over live articles and the address
// prefix rewrite of a source's articles.
#include <chrono>
#include <thread>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace news_row_updates_detail {

// Every occurrence of prefix in text replaced by replacement.
std::string replaceAll(std::string text, const std::string& prefix, const std::string& replacement) {
    if (prefix.empty()) return text;
    std::size_t at = 0;
    while ((at = text.find(prefix, at)) != std::string::npos) {
        text.replace(at, prefix.size(), replacement);
        at += replacement.size();
    }
    return text;
}

}  // namespace news_row_updates_detail

void QXNewsManager::_private_enumeratorModes(const std::function<void(const QXEModelPtr&)>& block,
                                             const BTDBItem* source, const QXEAggregate* aggregate) {
    if (!block) return;
    _privateSynModeMapTable([&](std::map<std::int64_t, std::weak_ptr<QXEModel>>& map) {
        for (auto& [nid, weak] : map) {
            auto m = weak.lock();
            if (!m || !m->cacheDBObject() || !m->cacheDBObject()->dbIfid()) continue;
            std::int64_t ifid = *m->cacheDBObject()->dbIfid();
            bool match;
            if (source) match = source->rid && *source->rid == ifid;
            else if (!aggregate) match = true;
            else if (aggregate->isInnerNews()) match = ifid <= 4999;
            else match = aggregate->containsIdString("s_" + std::to_string(ifid) + "_s");
            if (match) block(m);
        }
    });
}

std::vector<std::int64_t> QXNewsManager::queryDelOrNoSubscribeItemRids() {
    std::vector<std::int64_t> rids;
    if (auto q = queueDB())
        q->inDatabase([&](pf::sql::Database& db) {
            auto rs = db.query("select rid from mg_item_tb where (rid>=5000) and ((del>0) or (subscribe <0))  ");
            while (rs && rs->next())
                if (auto n = rs->numberForColumnName("rid")) rids.push_back(n->integerValue());
        });
    return rids;
}

std::vector<std::int64_t> QXNewsManager::updateModelsSubscribe(bool subscribed, const std::vector<std::int64_t>& rids) {
    std::vector<std::int64_t> failed;
    auto q = dataDB();
    if (!q) return rids;
    std::int64_t value = subscribed ? 1 : 0;
    q->inTransaction([&](pf::sql::Database& db) {
        for (auto rid : rids) {
            if (!db.execute("UPDATE manews SET subscribe = ? WHERE ifid = ?;", {value, rid})) {
                failed.push_back(rid);
                continue;
            }
            _private_enumeratorModes(
                [&](const QXEModelPtr& m) {
                    if (m->cacheDBObject()->dbIfid() == rid) m->cacheDBObject()->setDbSubscribe(value);
                },
                nullptr, nullptr);
        }
        return true;
    });
    return failed;
}

void QXNewsManager::updateInnerModelsSubscribe(bool subscribed) {
    auto q = dataDB();
    if (!q) return;
    std::int64_t value = subscribed ? 1 : 0;
    q->inTransaction([&](pf::sql::Database& db) {
        if (!db.execute("UPDATE manews SET subscribe = ? WHERE ifid < 5000;", {value})) return true;
        _private_enumeratorModes(
            [&](const QXEModelPtr& m) {
                if (*m->cacheDBObject()->dbIfid() <= 4999) m->cacheDBObject()->setDbSubscribe(value);
            },
            nullptr, nullptr);
        return true;
    });
}

std::int64_t QXNewsManager::synItemRid(const OptInt& rid, const std::string& prefix, const std::string& replacement,
                                       std::optional<std::int64_t> perLimit) {
    auto q = dataDB();
    if (!rid || prefix.empty() || !q) return 0;
    std::int64_t limit = perLimit && *perLimit > 0 ? *perLimit : 200;
    std::int64_t cursor = 0, updated = 0;
    for (;;) {
        bool readAny = false, changedAny = false;
        std::int64_t before = updated;
        q->inTransaction([&](pf::sql::Database& db) {
            std::vector<std::pair<std::int64_t, pf::Dictionary>> changes;
            // The prefix is compared as text, not as a pattern.
            auto rs = db.query(
                "select nid,url,referer from manews where nid > ? and ifid = ? and substr(url,1,length(?)) = ? "
                "order by nid limit ?",
                {cursor, *rid, prefix, prefix, limit});
            while (rs && rs->next()) {
                auto nid = rs->numberForColumnName("nid");
                if (!nid) continue;
                readAny = true;
                cursor = std::max(cursor, nid->integerValue());
                pf::Dictionary c;
                for (const char* col : {"url", "referer"}) {
                    auto v = rs->optionalString(col);
                    if (v && v->compare(0, prefix.size(), prefix) == 0)
                        c.set(col, news_row_updates_detail::replaceAll(*v, prefix, replacement));
                }
                if (!c.empty()) changes.emplace_back(nid->integerValue(), std::move(c));
            }
            rs.reset();
            changedAny = !changes.empty();
            for (const auto& [nid, c] : changes)
                if (updateTable("manews", "nid", static_cast<long long>(nid), c, db)) ++updated;
            return true;
        });
        // A short pause lets other work of the queue run between batches.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!readAny || (changedAny && updated == before && updated == 0)) break;
    }
    return updated;
}

}  // namespace lunvex
