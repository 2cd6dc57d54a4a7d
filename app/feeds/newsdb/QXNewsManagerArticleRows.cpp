// Article rows written from a record: the whole-row update, the site-rule
// save with its own existence test by address and title, and the lookups by
// address and nid.
#include "app/feeds/newsdb/QXNewsManager.h"
#include "foundation/log/Log.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace news_article_rows_detail {

pf::Value num(const OptInt& v) { return v ? pf::Value(static_cast<long long>(*v)) : pf::Value(); }

std::string table(const QXEModelPtr& m, const std::optional<std::string>& given) {
    return QXNewsManager::reportTableForItem(m).value_or(given.value_or("manews"));
}

}  // namespace news_article_rows_detail

bool QXNewsManager::private_updateItem(const QXEModelPtr& model, const std::string& table, pf::sql::Database& db) {
    if (!model || !model->cacheDBObject()) return false;
    auto& r = *model->cacheDBObject();
    if (!r.dbUrl() || !r.dbNid()) return false;
    using news_article_rows_detail::num;
    double now = pf::Date::now().secondsSince1970;
    pf::Dictionary kv;
    auto text = [&](const char* c, const OptText& v) {
        if (v) kv.set(c, *v);
    };
    auto integer = [&](const char* c, const OptInt& v) {
        if (v) kv.set(c, num(v));
    };
    auto real = [&](const char* c, const OptReal& v) {
        if (v) kv.set(c, *v);
    };
    auto date = [&](const char* c, const std::optional<pf::Date>& v) {
        if (v) kv.set(c, v->secondsSince1970);
    };
    kv.set("url", *r.dbUrl());
    text("title", r.dbTitle());
    text("desc", r.dbDesc());
    text("referer", r.dbReferer());
    text("source", r.dbSource());
    text("sourceid", r.dbSourceid());
    if (r.dbImages())
        if (auto json = pf::jsonSerialize(pf::Value(*r.dbImages()))) kv.set("images", *json);
    kv.set("image_count", static_cast<long long>(r.dbImages() ? r.dbImages()->size() : 0));
    integer("image_layout", r.dbImageLayoutType());
    text("pdate", r.dbPdate());
    text("updatestr", r.dbUpdate());
    real("ptime", r.dbPTime());
    real("uptime", r.dbUTime());
    date("ddate", r.dbDownloadDate());
    kv.set("udate", now);
    text("subDesc1", r.dbSubDesc1());
    text("subDesc2", r.dbSubDesc2());
    text("subDesc3", r.dbSubDesc3());
    integer("type", r.dbType());
    integer("disable", r.dbDisable());
    integer("del", r.dbDel());
    date("deltime", r.dbDelTime());
    integer("ifid", r.dbIfid());
    integer("ifgid", r.dbIfgid());
    integer("ifcateid", r.dbIfcateid());
    integer("ifcontentid", r.dbIfcontentid());
    integer("contentLen", r.dbcontentLen());
    integer("reveal", r.dbReveal());
    integer("access", r.dbAccess());
    date("lastread", r.dbLastread());
    integer("liked", r.dbLiked());
    date("likedtime", r.dbLikedTime());
    integer("modetype", r.dbModeItemType());
    text("guid", r.dbGuid());
    text("uuid", r.dbUUID());
    integer("permaLink", r.dbPermaLink());
    if (!updateTable(table, "nid", static_cast<long long>(*r.dbNid()), kv, db)) {
        pf::log::write("update " + table + " ERROR: " + std::to_string(db.lastErrorCode()) + " - " + db.lastErrorMessage());
        return false;
    }
    r.setDbUdate(pf::Date{now});
    return true;
}

OptInt QXNewsManager::private_existInModel(const QXEModelPtr& model, const std::optional<std::string>& given,
                                           pf::sql::Database& db) {
    if (!model || !model->cacheDBObject()) return std::nullopt;
    auto t = reportTableForItem(model);
    if (!t) t = given;
    if (!t) {
        pf::log::write("异常 QXEModel tableName is nil");
        return std::nullopt;
    }
    auto qt = pf::sql::Database::quoteIdentifier(*t);
    if (!qt) return std::nullopt;
    auto& r = *model->cacheDBObject();
    using news_article_rows_detail::num;
    pf::Value url = r.dbUrl() ? pf::Value(*r.dbUrl()) : pf::Value();
    pf::Value title = r.dbTitle() ? pf::Value(*r.dbTitle()) : pf::Value();
    pf::Value site;
    if (auto u = model->webURL(); u && u->scheme() && u->host()) site = *u->scheme() + "://" + *u->host();
    std::string sql = "select nid from " + *qt + " where url = ? or (title = ? and content_type = ?";
    pf::sql::Params p{url, title, num(r.dbContentType())};
    if (r.dbIfcateid()) {
        sql += " and ifcateid = ?";
        p.push_back(num(r.dbIfcateid()));
    }
    // The site address is found as text inside the url, never as a pattern.
    sql += ") or (title = ? and type = ?) or (title = ? and instr(url, ?) > 0) limit 1";
    p.insert(p.end(), {title, num(r.dbType()), title, site});
    auto nid = db.longForQuery(sql, p);
    if (nid) r.setDbNid(*nid);
    return nid;
}

bool QXNewsManager::private_addOrUpdateItem(const QXEModelPtr& model, const QXSaveSource* source,
                                            const std::string& table, bool update, bool* existed,
                                            const std::function<void(const QXEModelPtr&, bool)>& ready,
                                            pf::sql::Database& db) {
    if (!model || !model->cacheDBObject()) return false;
    OptInt nid = model->cacheDBObject()->dbNid();
    if (!nid) nid = private_existInModel(model, table, db);
    if (nid && *nid > 0) {
        if (existed) *existed = true;
        if (!update) return true;
        if (ready) ready(model, false);
        return private_updateItem(model, table, db);
    }
    if (existed) *existed = false;
    if (ready) ready(model, true);
    return private_insertItem(model, reportTableForItem(model).value_or(table), source, db);
}

std::optional<std::vector<QXEModelPtr>> QXNewsManager::addNews(const std::vector<QXEModelPtr>& items,
                                                               const QXSaveSource* source, QXSaveRange range,
                                                               const ItemStateBlock& state, const ReadyBlock& ready,
                                                               const std::optional<std::string>& table) {
    auto q = dataDB();
    if (!q) return std::nullopt;
    std::string given = table.value_or("manews");
    std::vector<QXEModelPtr> result;
    q->inTransaction([&](pf::sql::Database& db) {
        std::vector<QXEModelPtr> selected, unlabelled;
        std::uint64_t position = 0;
        for (const auto& m : items) {
            if (!m || !m->cacheDBObject() || !m->canDBCache()) {
                if (state) state(m, false, false, false);
                continue;
            }
            OptInt nid = m->cacheDBObject()->dbNid();
            if (!nid) nid = private_existInModel(m, given, db);
            if (nid && *nid > 0) {
                if (state) state(m, true, true, false);
                continue;
            }
            std::uint64_t p = position++;
            if (p < range.location) {
                if (state) state(m, false, true, false);
            } else if (p - range.location < range.length) {
                selected.push_back(m);
                auto label = m->cacheDBObject()->dbSubDesc1();
                if (!label || label->empty()) unlabelled.push_back(m);
                if (state) state(m, false, false, false);
            } else {
                if (state) state(m, false, true, false);
                break;
            }
        }
        if (!selected.empty()) {
            if (ready) ready(selected, unlabelled);
            for (const auto& m : selected) {
                bool inserted = _insertRssModelAndContent(m, source, db);
                if (inserted) result.push_back(m);
                if (state) state(m, false, false, inserted);
            }
        }
        return true;
    });
    if (result.empty()) return std::nullopt;
    return result;
}

OptInt QXNewsManager::private_itemNidForURL(const std::string& url, const std::string& table, pf::sql::Database& db) {
    auto qt = pf::sql::Database::quoteIdentifier(table);
    if (!qt) return std::nullopt;
    return db.longForQuery("select nid from " + *qt + " where url = ? limit 1", {url});
}

QXEModelPtr QXNewsManager::private_itemForURL(const std::string& url, const std::string& table, pf::sql::Database& db) {
    auto qt = pf::sql::Database::quoteIdentifier(table);
    if (!qt) return nullptr;
    auto rs = db.query("select * from " + *qt + " where url = ? limit 1", {url});
    return rs && rs->next() ? private_itemForQueryResult(*rs) : nullptr;
}

QXEModelPtr QXNewsManager::private_itemForDBNid(const OptInt& nid, const std::string& table, pf::sql::Database& db) {
    auto qt = pf::sql::Database::quoteIdentifier(table);
    if (!nid || !qt) return nullptr;
    auto rs = db.query("select * from " + *qt + " where nid = ? limit 1", {*nid});
    return rs && rs->next() ? private_itemForQueryResult(*rs) : nullptr;
}

QXEModelPtr QXNewsManager::private_dbItemForItem(const QXEModelPtr& model, const std::string& table,
                                                 pf::sql::Database& db) {
    if (!model || !model->cacheDBObject()) return nullptr;
    auto& r = *model->cacheDBObject();
    if (r.dbNid() && *r.dbNid() > 0) return private_itemForDBNid(r.dbNid(), table, db);
    auto qt = pf::sql::Database::quoteIdentifier(table);
    if (!qt) return nullptr;
    auto rs = db.query("select * from " + *qt + " where url = ? or (title = ? and content_type = ?) limit 1",
                       {r.dbUrl() ? pf::Value(*r.dbUrl()) : pf::Value(), r.dbTitle() ? pf::Value(*r.dbTitle()) : pf::Value(),
                        static_cast<long long>(r.contentType())});
    return rs && rs->next() ? private_itemForQueryResult(*rs) : nullptr;
}

// ---- recommendation tables ------------------------------------------------------

namespace news_article_rows_detail {
OptText versionOf(const pf::sql::DatabaseQueuePtr& q, const char* name) {
    OptText v;
    if (q)
        q->inDatabase([&](pf::sql::Database& db) {
            auto rs = db.query("select version from recommend_version where table_name=? ", {name});
            if (rs && rs->next()) v = rs->optionalString("version");
        });
    return v;
}

// logName: the name the failure lines give (the recommended list's row logs as its table).
bool writeVersion(const pf::sql::DatabaseQueuePtr& q, const char* name, const std::string& version, bool skipEqual,
                  const char* logName) {
    if (!q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select version from recommend_version where table_name=? ", {name});
        bool found = rs && rs->next();
        OptText stored = found ? rs->optionalString("version") : std::nullopt;
        rs.reset();
        double now = pf::Date::now().secondsSince1970;
        if (!found) {
            ok = db.execute("INSERT INTO  recommend_version(table_name,version,udate)VALUES(?,?,?)", {name, version, now});
            if (!ok)
                pf::log::write(std::string("insert ") + logName + " ERROR: " + std::to_string(db.lastErrorCode()) + " - " +
                               db.lastErrorMessage());
        } else if (skipEqual && stored == version) {
            ok = true;
        } else {
            ok = db.executeNamed("UPDATE recommend_version SET version = :version, udate = :udate WHERE table_name = :name",
                                 pf::Dictionary{{"version", version}, {"udate", now}, {"name", name}});
            if (!ok)
                pf::log::write(std::string("update ") + logName + " version ERROR: " + std::to_string(db.lastErrorCode()) +
                               " - " + db.lastErrorMessage());
        }
    });
    return ok;
}
}  // namespace news_article_rows_detail

OptText QXNewsManager::news_category_version() { return news_article_rows_detail::versionOf(queueDB(), "news_category"); }
OptText QXNewsManager::recommend_version() { return news_article_rows_detail::versionOf(queueDB(), "news_recommend"); }
OptText QXNewsManager::load_recommend_version() {
    return news_article_rows_detail::versionOf(queueDB(), "news_recommend_category");
}
bool QXNewsManager::update_category_version(const std::string& v) {
    return news_article_rows_detail::writeVersion(queueDB(), "news_category", v, true, "news_category");
}
bool QXNewsManager::update_recommend_version(const std::string& v) {
    return news_article_rows_detail::writeVersion(queueDB(), "news_recommend", v, false, "recommend_version");
}
bool QXNewsManager::update_recommend_category_version(const std::string& v) {
    return news_article_rows_detail::writeVersion(queueDB(), "news_recommend_category", v, true, "news_recommend_category");
}

std::int64_t QXNewsManager::recommendCount() {
    std::int64_t n = 0;
    if (auto q = dataReadDB())
        q->inDatabase([&](pf::sql::Database& db) { n = db.longForQuery("select count(*) from manews where modetype=?", {2}).value_or(0); });
    return n;
}

std::int64_t QXNewsManager::load_recommendCount() {
    std::int64_t n = 0;
    if (auto q = dataReadDB())
        q->inDatabase([&](pf::sql::Database& db) { n = db.longForQuery("select count(*) from manews where modetype=?", {3}).value_or(0); });
    return n;
}

std::optional<std::vector<QXEModelPtr>> QXNewsManager::addNewsRecommend(const std::vector<QXEModelPtr>& models) {
    if (models.empty()) return std::nullopt;
    auto q = dataDB();
    if (!q) return std::nullopt;
    std::vector<QXEModelPtr> fresh;
    q->inDatabase([&](pf::sql::Database& db) {
        for (const auto& m : models) {
            if (!m || !m->canDBCache() || !m->cacheDBObject()) continue;
            if (m->cacheDBObject()->modeItemType() != 2) {
                pf::log::write("recommend item modeItem error!");
                continue;
            }
            bool existed = false;
            if (private_addOrUpdateItem(m, nullptr, reportTableForItem(m).value_or("manews"), true, &existed, nullptr, db) &&
                !existed)
                fresh.push_back(m);
        }
    });
    if (fresh.empty()) return std::nullopt;
    return fresh;
}

namespace news_article_rows_detail {
std::int64_t deleteKindBefore(const pf::sql::DatabaseQueuePtr& q, std::int64_t kind, const std::optional<pf::Date>& date) {
    if (!date || !q) return -1;
    double t = date->secondsSince1970;
    std::int64_t result = -1;
    q->inDatabase([&](pf::sql::Database& db) {
        std::int64_t n = db.longForQuery("SELECT count(url) FROM manews WHERE modetype=? and udate < ? ", {kind, t}).value_or(0);
        if (n == 0) {
            result = 0;
            return;
        }
        if (db.execute("DELETE FROM manews WHERE modetype=? and udate < ?", {kind, t})) {
            result = n;
        } else {
            pf::log::write("DELETE FROM manews WHERE udate < " + std::to_string(t) + " ;rows:" + std::to_string(n) +
                           "; ERROR: " + std::to_string(db.lastErrorCode()) + " - " + db.lastErrorMessage());
        }
    });
    return result;
}
}  // namespace news_article_rows_detail

std::int64_t QXNewsManager::deletedRecommendForBeforeDate(const std::optional<pf::Date>& date) {
    return news_article_rows_detail::deleteKindBefore(dataDB(), 2, date);
}

std::int64_t QXNewsManager::deletedLoadRecommendForBeforeDate(const std::optional<pf::Date>& date) {
    return news_article_rows_detail::deleteKindBefore(dataDB(), 3, date);
}

std::vector<QXEModelPtr> QXNewsManager::getDBRecommendModelsRandom(std::int64_t count) {
    std::vector<QXEModelPtr> out;
    auto q = dataDB();
    if (!q || count <= 0) return out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("SELECT * FROM manews where modetype>=2 ORDER BY RANDOM() limit ?", {count});
        while (rs && rs->next())
            if (auto m = private_itemForQueryResult(*rs)) out.push_back(m);
    });
    return out;
}

}  // namespace lunvex
