// The article body store (manews_content), the lookups of the article map
// and the search-index removals.
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/feeds/newsdb/QXNewsSpotlight.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace news_content_detail {

OptText textColumn(const pf::sql::DatabaseQueuePtr& q, const char* sql, std::int64_t id) {
    OptText out;
    if (!q) return out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(sql, {id});
        while (!out && rs && rs->next())
            if (!rs->isNull(0)) out = rs->string(0);
    });
    return out;
}

}  // namespace news_content_detail

OptText QXNewsManager::getAllDescFromModelContentId(const OptInt& id) {
    if (!id) return std::nullopt;
    return news_content_detail::textColumn(dataDB(), "select excontent from manews_content where idx=?", *id);
}

OptText QXNewsManager::getOExtractFromModelContentId(const OptInt& id) {
    if (!id) return std::nullopt;
    return news_content_detail::textColumn(dataDB(), "select oextract from manews_content where idx=?", *id);
}

pf::Dictionary QXNewsManager::getContentAndOExtractFromModelContentId(const OptInt& id) {
    pf::Dictionary out;
    auto q = dataDB();
    if (!id || !q) return out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select content,oextract from manews_content where idx=?", {*id});
        if (rs && rs->next()) {
            if (!rs->isNull(0)) out.set("content", rs->string(0));
            if (!rs->isNull(1)) out.set("oextract", rs->string(1));
        }
    });
    return out;
}

bool QXNewsManager::setContentToDB(const QXEModelContent& c, const pf::Dictionary& info, pf::sql::Database& db) {
    if (!c.idx() || info.empty()) return false;
    return updateTable("manews_content", "idx", static_cast<long long>(*c.idx()), info, db);
}

bool QXNewsManager::_setContentODataToDB(const QXEModelContent& c, pf::sql::Database& db) {
    if (!c.idx()) return false;
    return db.execute("UPDATE manews_content SET odata = ?, udate = ? WHERE idx = ?",
                      {c.odata() ? pf::Value(*c.odata()) : pf::Value(), pf::Date::now().secondsSince1970, *c.idx()});
}

bool QXNewsManager::synSetContentODataToDB(const QXEModelContent& c) {
    auto q = dataDB();
    bool ok = false;
    if (q) q->inDatabase([&](pf::sql::Database& db) { ok = _setContentODataToDB(c, db); });
    return ok;
}

bool QXNewsManager::synGetContentODataFromDB(QXEModelContent& c) {
    auto q = dataDB();
    if (!c.idx() || !q) return false;
    bool read = false;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select odata from manews_content where idx=? ", {*c.idx()});
        if (rs && rs->next()) {
            c._onlyUpdateFromResultSet(*rs);
            read = true;
        }
    });
    return read;
}

bool QXNewsManager::_synContentItemToDB(QXEModelContent& c, pf::sql::Database& db) {
    double now = pf::Date::now().secondsSince1970;
    std::vector<QXWhereEntry> where;
    if (c.mid()) where.push_back({"mid", static_cast<long long>(*c.mid()), "", ""});
    QXUpsertCallbacks cb;
    cb.fill = [&](const pf::Dictionary& stored, const std::vector<std::string>&, pf::sql::Database&) {
        return c._fillValueFromResultSet(stored);
    };
    cb.update = [&](pf::Dictionary& changes, pf::sql::Database&) {
        if (!changes.contains("udate")) changes.set("udate", now);
    };
    cb.insert = [&](pf::Dictionary& v, pf::sql::Database&) {
        if (!v.contains("cdate")) v.set("cdate", now);
    };
    cb.insertEnd = [&](std::int64_t rowId, pf::sql::Database&) { c.setIdx(rowId); };
    auto r = _autoSetOrUpdateTable("manews_content", c._updateDBKV(), c._updateKeysFromDB(), where, cb, db);
    if (r == 2) c.setCdate(now);
    else if (r == 1) c.setUdate(now);
    return r >= 0;
}

bool QXNewsManager::synContentItemToDB(QXEModelContent& c) {
    auto q = dataDB();
    bool ok = false;
    if (q) q->inDatabase([&](pf::sql::Database& db) { ok = _synContentItemToDB(c, db); });
    return ok;
}

namespace news_content_detail {
bool load(const pf::sql::DatabaseQueuePtr& q, QXEModelContent& c, const char* sql) {
    if (!q || !c.idx()) return false;
    bool read = false;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(sql, {*c.idx()});
        if (rs && rs->next()) {
            c._fillValueFromResultSet(rs->row(), true);
            read = true;
        }
    });
    return read;
}
}  // namespace news_content_detail

bool QXNewsManager::updateContentFromDB(QXEModelContent& c) {
    return news_content_detail::load(
        dataDB(), c,
        "select cateid,gid, mid, content, excontent, others, cdate,udate,contentLen,oLen,excontentlen,oextractlen,oextract "
        "from manews_content where idx=? ");
}

bool QXNewsManager::updateAllContentFromDB(QXEModelContent& c) {
    return news_content_detail::load(dataDB(), c, "select * from manews_content where idx=? ");
}

QXEModelContentPtr QXNewsManager::getContentFromModel(const QXEModelPtr& model) {
    if (!model) return nullptr;
    auto c = QXEModelContent::initWithModel(model);
    if (!c) return nullptr;
    if (c->idxValid() && !updateContentFromDB(*c)) return nullptr;
    return c;
}

// ---- article map lookups ---------------------------------------------------------

std::string QXNewsManager::manewsJoin1(bool plain) {
    return plain ? std::string() : ",manews_content.oextractlen,manews_content.oLen,manews_content.excontentlen ";
}

std::string QXNewsManager::manewsJoin2(bool plain, const std::optional<std::string>& table) {
    if (plain) return {};
    auto t = table && pf::sql::Database::isValidIdentifier(*table) ? *table : std::string("manews");
    return " LEFT JOIN manews_content ON " + t + ".ifcontentid=manews_content.idx ";
}

QXEModelPtr QXNewsManager::getModeFromMemeoryRid(const OptInt& rid) {
    if (!rid) return nullptr;
    QXEModelPtr out;
    _privateSynModeMapTable([&](std::map<std::int64_t, std::weak_ptr<QXEModel>>& map) {
        for (auto& [nid, weak] : map) {
            auto m = weak.lock();
            if (m && m->cacheDBObject() && m->cacheDBObject()->dbIfid() == rid) {
                out = m;
                return;
            }
        }
    });
    return out;
}

QXEModelPtr QXNewsManager::private_getModeFromDBSqlWhere(const std::string& where, const pf::sql::Params& params) {
    if (where.size() < 2) return nullptr;
    auto q = dataDB();
    if (!q) return nullptr;
    QXEModelPtr out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(modelSqlForWhere(where), params);
        while (!out && rs && rs->next()) out = private_itemForQueryResult(*rs);
    });
    return out;
}

OptText QXNewsManager::modeURLFromModelNid(const OptInt& nid) {
    if (!nid) return std::nullopt;
    if (auto m = getModeFromMemeory(nid)) return m->cacheDBObject()->dbUrl();
    return news_content_detail::textColumn(dataDB(), "select url from manews where nid=?  ", *nid);
}

QXEModelPtr QXNewsManager::randomModeFromModelNid(const OptInt& rid) {
    if (!rid) return nullptr;
    if (auto m = getModeFromMemeoryRid(rid)) return m;
    return private_getModeFromDBSqlWhere(" manews.ifid=? order by manews.nid desc limit 1 ", {*rid});
}

OptText QXNewsManager::randomModeURLFromModelNid(const OptInt& rid) {
    if (!rid) return std::nullopt;
    if (auto m = getModeFromMemeoryRid(rid)) return m->cacheDBObject()->dbUrl();
    return news_content_detail::textColumn(dataDB(), "select url from manews where ifid=? order by nid desc limit 1 ", *rid);
}

QXEModelPtr QXNewsManager::private_itemForQueryResult(const BTDBItem& source, const pf::sql::ResultSet& rs) {
    auto m = private_itemForQueryResult(rs);
    if (!m) return m;
    auto& r = *m->cacheDBObject();
    if (!r.dbIfid()) r.setDbIfid(source.rid);
    if (!r.dbIfgid()) r.setDbIfgid(source.gid);
    if (!r.dbIfcateid()) r.setDbIfcateid(source.cateid);
    return m;
}

// ---- search index ------------------------------------------------------------------

void QXNewsManager::_removeToSpotlight(const QXEModelPtr& model) {
    if (!model || !model->cacheDBObject()) return;
    _removeToSpotlightModel(model->cacheDBObject()->dbNid(), model->cacheDBObject()->dbIfid());
}

void QXNewsManager::_removeToSpotlightModel(const OptInt& nid, const OptInt& ifid) {
    auto s = spotlight_;
    auto key = QXNewsSpotlight::feedKey(ifid);
    auto id = QXNewsSpotlight::itemId(nid);
    if (!s || !s->isAvailable() || !key || !id) return;
    pf::DispatchQueue::global(pf::QoS::Background)->async([s, k = *key, i = *id] { s->removeItem(k, i); });
}

void QXNewsManager::_removeItemAllModelsToSpotlight(const BTDBItem& item) {
    auto s = spotlight_;
    auto key = QXNewsSpotlight::feedKey(item.rid);
    if (!s || !s->isAvailable() || !key) return;
    pf::DispatchQueue::global(pf::QoS::Background)->async([s, k = *key] { s->removeAllItems(k); });
}

}  // namespace lunvex
