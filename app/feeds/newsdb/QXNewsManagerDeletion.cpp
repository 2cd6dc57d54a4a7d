// Bulk article deletion: every article, all but the favourites, or repeated
// titles, of one source or of the in-app news channel; the articles matching
// a filter condition; and the duplicate-title housekeeping. Each removal is
// one statement per scope inside one transaction.
#include <algorithm>
#include <set>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/feeds/newsdb/QXNewsSpotlight.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace news_deletion_detail {

struct Scope {
    std::string sql;  // " ifid = ? " or " ifid < ? "
    pf::sql::Params params;
};

// Rows of the scope that are not the newest of their title within it.
std::string sameTitleDoomed(const std::string& scope) {
    return "(" + scope + ") and rowid not in (select max(rowid) from manews where " + scope + " group by title)";
}

std::int64_t count(pf::sql::Database& db, const std::string& where, const pf::sql::Params& p) {
    return db.longForQuery("select count(*) from manews where " + where, p).value_or(-1);
}

pf::sql::Params twice(const pf::sql::Params& p) {
    pf::sql::Params out = p;
    out.insert(out.end(), p.begin(), p.end());
    return out;
}

void markDeleted(const QXEModelPtr& m) {
    m->cacheDBObject()->setDbDel(1);
    m->cacheDBObject()->setDbNid(std::nullopt);
}

}  // namespace news_deletion_detail

void QXNewsManager::markModelsDeleted(const BTDBItem* item, const QXEAggregate* aggregate,
                                      const std::function<bool(const QXEModelPtr&)>& test) {
    std::vector<QXEModelPtr> hits;
    _private_enumeratorModes(
        [&](const QXEModelPtr& m) {
            auto ifid = m->cacheDBObject()->dbIfid();
            if (item && ifid != item->rid) return;
            if (aggregate && aggregate->isInnerNews() && (!ifid || *ifid > 4999)) return;
            if (test(m)) hits.push_back(m);
        },
        item, aggregate);
    for (const auto& m : hits) news_deletion_detail::markDeleted(m);
}

namespace news_deletion_detail {

struct Outcome {
    std::int64_t deleted = 0, remaining = -1, unread = -1, unaccess = -1;
    std::vector<std::int64_t> nids;
    std::vector<std::pair<std::int64_t, std::int64_t>> nidIfids;
    pf::Dictionary lastUpdateChanges;
};

// Kinds 1 (all but favourites) and 10 (repeated titles) over one scope.
Outcome removeKind(QXNewsManager& mg, pf::sql::Database& db, const Scope& s, bool sameTitle, bool collectNids,
                   bool collectIfids, BTDBItem* item) {
    Outcome o;
    std::string doomedWhere;
    pf::sql::Params doomedParams;
    if (sameTitle) {
        doomedWhere = sameTitleDoomed(s.sql);
        doomedParams = twice(s.params);
    } else {
        doomedWhere = "(" + s.sql + ") and (del <> 0 or liked = 0)";
        doomedParams = s.params;
    }
    std::int64_t total = count(db, s.sql, s.params);
    std::int64_t doomed = count(db, doomedWhere, doomedParams);
    if (doomed <= 0) {
        o.deleted = doomed < 0 ? -1 : 0;
        return o;
    }
    if (collectNids || collectIfids) {
        auto rs = db.query("select nid, ifid from manews where " + doomedWhere, doomedParams);
        while (rs && rs->next()) {
            auto nid = rs->numberForColumnName("nid");
            auto ifid = rs->numberForColumnName("ifid");
            if (!nid) continue;
            o.nids.push_back(nid->integerValue());
            if (ifid) o.nidIfids.emplace_back(nid->integerValue(), ifid->integerValue());
        }
    }
    if (!db.execute("delete from manews where " + doomedWhere, doomedParams)) {
        o.deleted = -1;
        o.nids.clear();
        o.nidIfids.clear();
        return o;
    }
    o.deleted = db.changes();
    if (doomed >= total) return o;
    o.remaining = count(db, s.sql, s.params);
    if (o.remaining > 0) {
        o.unread = count(db, "(" + s.sql + ") and readed < 1", s.params);
        o.unaccess = count(db, "(" + s.sql + ") and access < 1", s.params);
        if (item) {
            bool cleared = false;
            auto gone = [&](const OptInt& id) {
                pf::sql::Params p = s.params;
                p.emplace_back(*id);
                return count(db, "(" + s.sql + ") and nid = ?", p) == 0;
            };
            if (item->lupdateFirstId && *item->lupdateFirstId > 0 && gone(item->lupdateFirstId)) {
                item->lupdateFirstId.reset();
                o.lastUpdateChanges.set("lupdateFirstId", -1);
                cleared = true;
            }
            if (item->lupdateLastId && *item->lupdateLastId > 0 && gone(item->lupdateLastId)) {
                item->lupdateLastId.reset();
                o.lastUpdateChanges.set("lupdateLastId", -1);
                cleared = true;
            }
            bool anySet = (item->lupdateFirstId && *item->lupdateFirstId > 0) ||
                          (item->lupdateLastId && *item->lupdateLastId > 0);
            if (cleared && !anySet) {
                item->setLupdateTitle(std::nullopt);
                o.lastUpdateChanges.set("lupdateTitle", pf::Value());
            }
        }
    }
    (void)mg;
    return o;
}

}  // namespace news_deletion_detail

// ---- one source ------------------------------------------------------------------------

namespace news_deletion_detail {
bool indexFlag(QXNewsManager& mg, BTDBItem& item) {
    auto s = mg.spotlight();
    if (!s || !s->isAvailable()) return false;
    auto cs = item.configStyles();
    return !cs || cs->enableSpotlight;
}

void saveItemChanges(QXNewsManager& mg, BTDBItem& item, std::int64_t deleted, std::int64_t remaining,
                     std::int64_t unread, std::int64_t unaccess, std::int64_t state, const pf::Dictionary& extra) {
    item.updateDeletedArticles(deleted, remaining, unread, unaccess, state,
                               [&](BTDBItem& rec, const pf::Dictionary& changes) {
                                   pf::Dictionary all = extra;
                                   for (const auto& [k, v] : changes) all.set(k, v);
                                   if (!all.empty()) mg.synItem(rec, all);
                               });
}
}  // namespace news_deletion_detail

std::int64_t QXNewsManager::deleteArticle(std::int64_t type, const BTDBItemPtr& item, const TypedDeleteBlock& block) {
    auto wrap = [&](std::int64_t d, std::int64_t r, std::int64_t u, std::int64_t a) {
        if (block) block(type, d, r, u, a);
    };
    if (type == 0) return deleteItemAllArticle(item, wrap);
    if (type == 1) return deleteArticleInAdditionToFavorites(item, wrap);
    if (type == 10) return deleteItemSameTitleArticle(item, wrap);
    wrap(-1, -1, -1, -1);
    return -1;
}

std::int64_t QXNewsManager::deleteItemAllArticle(const BTDBItemPtr& item, const DeleteBlock& block) {
    auto q = dataDB();
    if (!item || !item->rid || !q) {
        if (block) block(-1, -1, -1, -1);
        return -1;
    }
    std::int64_t n = 0;
    q->inTransaction([&](pf::sql::Database& db) {
        n = news_deletion_detail::count(db, "ifid = ?", {*item->rid});
        if (n > 0 && !db.execute("delete from manews where ifid = ?", {*item->rid})) n = -1;
        return n >= 0;
    });
    if (n < 0) {
        if (block) block(-1, -1, -1, -1);
        return -1;
    }
    if (n > 0) {
        markModelsDeleted(item.get(), nullptr, [](const QXEModelPtr&) { return true; });
        _removeItemAllModelsToSpotlight(*item);
    }
    news_deletion_detail::saveItemChanges(*this, *item, n, 0, 0, 0, 0, {});
    if (block) block(n, -1, -1, -1);
    return n;
}

namespace news_deletion_detail {
std::int64_t removeFromItem(QXNewsManager& mg, const BTDBItemPtr& item, bool sameTitle,
                            const QXNewsManager::DeleteBlock& block) {
    auto q = mg.dataDB();
    if (!item || !item->rid || !q) {
        if (block) block(-1, -1, -1, -1);
        return -1;
    }
    bool index = indexFlag(mg, *item);
    Scope s{" ifid = ? ", {*item->rid}};
    Outcome o;
    q->inTransaction([&](pf::sql::Database& db) {
        o = removeKind(mg, db, s, sameTitle, sameTitle || index, false, item.get());
        return o.deleted >= 0;
    });
    if (o.deleted < 0) {
        if (block) block(-1, -1, -1, -1);
        return -1;
    }
    if (o.deleted == 0) {
        if (block) block(0, -1, -1, -1);
        return 0;
    }
    if (index) {
        if (o.remaining < 0) mg._removeItemAllModelsToSpotlight(*item);
        else
            for (auto nid : o.nids) mg._removeToSpotlightModel(nid, item->rid);
    }
    std::set<std::int64_t> removed(o.nids.begin(), o.nids.end());
    bool none = o.remaining <= 0;
    std::vector<QXEModelPtr> hits;
    mg._private_enumeratorModes(
        [&](const QXEModelPtr& m) {
            if (m->cacheDBObject()->dbIfid() != item->rid) return;
            auto nid = m->cacheDBObject()->dbNid();
            bool hit = sameTitle ? (none || m->deleted() || (nid && removed.count(*nid)))
                                 : (none || m->deleted() || !m->favored());
            if (hit) hits.push_back(m);
        },
        item.get(), nullptr);
    for (const auto& m : hits) markDeleted(m);
    saveItemChanges(mg, *item, o.deleted, o.remaining, o.unread, o.unaccess, sameTitle ? 2 : 1, o.lastUpdateChanges);
    if (block) block(o.deleted, o.remaining, o.unread, o.unaccess);
    return o.deleted;
}
}  // namespace news_deletion_detail

std::int64_t QXNewsManager::deleteArticleInAdditionToFavorites(const BTDBItemPtr& item, const DeleteBlock& block) {
    return news_deletion_detail::removeFromItem(*this, item, false, block);
}

std::int64_t QXNewsManager::deleteItemSameTitleArticle(const BTDBItemPtr& item, const DeleteBlock& block) {
    return news_deletion_detail::removeFromItem(*this, item, true, block);
}

// ---- the in-app news channel ------------------------------------------------------------

void QXNewsManager::updateAppNewsDeletedArticles(const QXEAggregatePtr& appNews, std::int64_t deleted,
                                                 std::int64_t remaining, std::int64_t unread, std::int64_t unaccess,
                                                 std::int64_t state) {
    auto a = std::dynamic_pointer_cast<QXEAggregateAppNews>(appNews);
    if (!a) return;
    a->updateDeletedArticles(deleted, remaining, unread, unaccess, state,
                             [&](QXEAggregate& rec, const pf::Dictionary& changes) {
                                 if (!changes.empty()) synAggregateItemId(rec.aggid, changes);
                             });
}

std::int64_t QXNewsManager::deleteArticleFromAppNews(std::int64_t type, const QXEAggregatePtr& appNews,
                                                     const TypedDeleteBlock& block) {
    auto wrap = [&](std::int64_t d, std::int64_t r, std::int64_t u, std::int64_t a) {
        if (block) block(type, d, r, u, a);
    };
    if (type == 0) return deleteAppNewsAllArticle(appNews, wrap);
    if (type == 1) return deleteArticleAppNewsInAdditionToFavorites(appNews, wrap);
    if (type == 10) return deleteAppNewsSameTitleArticle(appNews, wrap);
    wrap(-1, -1, -1, -1);
    return -1;
}

std::int64_t QXNewsManager::deleteAppNewsAllArticle(const QXEAggregatePtr& appNews, const DeleteBlock& block) {
    auto q = dataDB();
    if (!q) {
        if (block) block(-1, -1, -1, -1);
        return -1;
    }
    std::int64_t n = 0;
    q->inTransaction([&](pf::sql::Database& db) {
        n = news_deletion_detail::count(db, "ifid < ?", {5000});
        if (n > 0 && !db.execute("delete from manews where ifid < ?", {5000})) n = -1;
        return n >= 0;
    });
    if (n < 0) {
        if (block) block(-1, -1, -1, -1);
        return -1;
    }
    if (n > 0) {
        std::vector<QXEModelPtr> hits;
        _private_enumeratorModes(
            [&](const QXEModelPtr& m) {
                if (*m->cacheDBObject()->dbIfid() <= 4999) hits.push_back(m);
            },
            nullptr, nullptr);
        for (const auto& m : hits) news_deletion_detail::markDeleted(m);
    }
    updateAppNewsDeletedArticles(appNews, n, 0, 0, 0, 0);
    if (block) block(n, -1, -1, -1);
    return n;
}

namespace news_deletion_detail {
std::int64_t removeFromAppNews(QXNewsManager& mg, const QXEAggregatePtr& appNews, bool sameTitle,
                               const QXNewsManager::DeleteBlock& block) {
    auto q = mg.dataDB();
    if (!q) {
        if (block) block(-1, -1, -1, -1);
        return -1;
    }
    Scope s{" ifid < ? ", {5000}};
    Outcome o;
    q->inTransaction([&](pf::sql::Database& db) {
        o = removeKind(mg, db, s, sameTitle, sameTitle, sameTitle, nullptr);
        return o.deleted >= 0;
    });
    if (o.deleted < 0) {
        if (block) block(-1, -1, -1, -1);
        return -1;
    }
    if (o.deleted == 0) {
        if (block) block(0, -1, -1, -1);
        return 0;
    }
    for (const auto& [nid, ifid] : o.nidIfids) mg._removeToSpotlightModel(nid, ifid);
    std::set<std::int64_t> removed(o.nids.begin(), o.nids.end());
    bool none = o.remaining <= 0;
    std::vector<QXEModelPtr> hits;
    mg._private_enumeratorModes(
        [&](const QXEModelPtr& m) {
            if (*m->cacheDBObject()->dbIfid() > 4999) return;
            auto nid = m->cacheDBObject()->dbNid();
            bool hit = sameTitle ? (none || m->deleted() || (nid && removed.count(*nid)))
                                 : (none || m->deleted() || !m->favored());
            if (hit) hits.push_back(m);
        },
        nullptr, nullptr);
    for (const auto& m : hits) markDeleted(m);
    mg.updateAppNewsDeletedArticles(appNews, o.deleted, o.remaining, o.unread, o.unaccess, sameTitle ? 2 : 1);
    if (block) block(o.deleted, o.remaining, o.unread, o.unaccess);
    return o.deleted;
}
}  // namespace news_deletion_detail

std::int64_t QXNewsManager::deleteArticleAppNewsInAdditionToFavorites(const QXEAggregatePtr& appNews,
                                                                      const DeleteBlock& block) {
    return news_deletion_detail::removeFromAppNews(*this, appNews, false, block);
}

std::int64_t QXNewsManager::deleteAppNewsSameTitleArticle(const QXEAggregatePtr& appNews, const DeleteBlock& block) {
    return news_deletion_detail::removeFromAppNews(*this, appNews, true, block);
}

// ---- a filter condition -------------------------------------------------------------------------

std::int64_t QXNewsManager::deleteArticle(std::int64_t type, const std::optional<FilterFragment>& consider,
                                          const TypedFilterDeleteBlock& block) {
    if (type != 0) {
        if (block) block(type, -1, {});
        return -1;
    }
    return deleteAggAllArticle(consider, true, [&](std::int64_t d, const std::vector<std::int64_t>& ids) {
        if (block) block(type, d, ids);
    });
}

std::int64_t QXNewsManager::deleteAggAllArticle(const std::optional<FilterFragment>& consider, bool notContains,
                                                const FilterDeleteBlock& block) {
    auto q = dataDB();
    if (!consider || consider->empty() || !q) {
        if (block) block(-1, {});
        return -1;
    }
    // Favourites are kept by a test of the statement's own, whatever the fragment says.
    std::string where = " 1 " + consider->sql() + (notContains ? " and liked = 0 " : "");
    pf::sql::Params p = consider->values();
    std::int64_t n = 0;
    std::vector<std::int64_t> ids;
    std::set<std::int64_t> removed;
    q->inTransaction([&](pf::sql::Database& db) {
        n = news_deletion_detail::count(db, where, p);
        if (n <= 0) return n == 0;
        auto rs = db.query("select nid, ifid from manews where " + where, p);
        while (rs && rs->next()) {
            if (auto nid = rs->numberForColumnName("nid")) removed.insert(nid->integerValue());
            if (auto ifid = rs->numberForColumnName("ifid"))
                if (std::find(ids.begin(), ids.end(), ifid->integerValue()) == ids.end())
                    ids.push_back(ifid->integerValue());
        }
        rs.reset();
        if (!db.execute("delete from manews where " + where, p)) {
            n = -1;
            ids.clear();
            removed.clear();
            return false;
        }
        return true;
    });
    if (n > 0) {
        std::vector<QXEModelPtr> hits;
        _private_enumeratorModes(
            [&](const QXEModelPtr& m) {
                auto nid = m->cacheDBObject()->dbNid();
                if (nid && removed.count(*nid)) hits.push_back(m);
            },
            nullptr, nullptr);
        for (const auto& m : hits) {
            m->cacheDBObject()->setDbDel(1);
            _removeToSpotlightModel(m->cacheDBObject()->dbNid(), m->cacheDBObject()->dbIfid());
            m->cacheDBObject()->setDbNid(std::nullopt);
        }
    }
    if (block) block(n, ids);
    return n;
}

std::int64_t QXNewsManager::deleteAggSameTitleArticle(const std::optional<FilterFragment>& consider,
                                                      const FilterDeleteBlock& block) {
    auto q = dataDB();
    if (!consider || consider->empty() || !q) {
        if (block) block(-1, {});
        return -1;
    }
    std::string match = " 1 " + consider->sql();
    std::string where = "(" + match + ") and rowid not in (select max(rowid) from manews where " + match +
                        " group by title)";
    pf::sql::Params p = news_deletion_detail::twice(consider->values());
    std::int64_t n = 0;
    std::vector<std::int64_t> nids;
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    q->inTransaction([&](pf::sql::Database& db) {
        auto rs = db.query("select nid, ifid from manews where " + where, p);
        while (rs && rs->next()) {
            auto nid = rs->numberForColumnName("nid");
            auto ifid = rs->numberForColumnName("ifid");
            if (!nid) continue;
            nids.push_back(nid->integerValue());
            pairs.emplace_back(nid->integerValue(), ifid ? ifid->integerValue() : -1);
        }
        rs.reset();
        if (nids.empty()) return true;
        if (!db.execute("delete from manews where " + where, p)) {
            n = -1;
            nids.clear();
            pairs.clear();
            return false;
        }
        n = db.changes();
        return true;
    });
    if (n <= 0) {
        if (block) block(n < 0 ? -1 : 0, {});
        return n < 0 ? -1 : 0;
    }
    for (const auto& [nid, ifid] : pairs) _removeToSpotlightModel(nid, ifid);
    std::set<std::int64_t> removed(nids.begin(), nids.end());
    std::vector<QXEModelPtr> hits;
    _private_enumeratorModes(
        [&](const QXEModelPtr& m) {
            auto nid = m->cacheDBObject()->dbNid();
            if (m->deleted() || (nid && removed.count(*nid))) hits.push_back(m);
        },
        nullptr, nullptr);
    for (const auto& m : hits) news_deletion_detail::markDeleted(m);
    if (block) block(n, nids);
    return n;
}

// ---- housekeeping ------------------------------------------------------------------------

std::int64_t QXNewsManager::synDeleteDuplicateTitleArticle() {
    auto q = dataDB();
    if (!q) return 0;
    std::int64_t removed = 0;
    q->inTransaction([&](pf::sql::Database& db) {
        std::int64_t before = db.longForQuery("select count(*) from manews").value_or(0);
        if (before <= 0) return true;
        if (!db.execute("delete from manews where rowid not in (select max(rowid) from manews group by title)"))
            return false;
        removed = before - db.longForQuery("select count(*) from manews").value_or(before);
        return true;
    });
    return removed;
}

std::int64_t QXNewsManager::sortOutRepeatArticleItem(const BTDBItemPtr& item) {
    auto q = dataDB();
    if (!item || !item->rid || !q) return 0;
    std::int64_t removed = 0;
    q->inTransaction([&](pf::sql::Database& db) {
        std::int64_t before = db.longForQuery("select count(*) from manews where ifid = ?", {*item->rid}).value_or(0);
        if (before <= 0) return true;
        if (!db.execute(
                "delete from manews where ifid = ? and rowid not in (select max(rowid) from manews where ifid = ? "
                "group by title)",
                {*item->rid, *item->rid}))
            return false;
        removed = before - db.longForQuery("select count(*) from manews where ifid = ?", {*item->rid}).value_or(before);
        return true;
    });
    return removed;
}

}  // namespace lunvex
