// Mark lists (favourites, trash, history), clearing or purging them, batch
// read marks, the mark counter, and the single-article marks.
#include "app/feeds/newsdb/QXNewsManager.h"

#include <algorithm>

#include "foundation/log/Log.h"

namespace lunvex {

namespace news_marks_detail {

struct MarkInfo {
    const char* rows;
    const char* timeColumn;
};

MarkInfo markInfo(std::uint64_t mark) {
    switch (mark) {
        case 0: return {" manews.del = 0 and manews.liked > 0 ", "likedtime"};
        case 1: return {" manews.del > 0 ", "deltime"};
        default: return {" manews.del = 0 and manews.readed > 0 ", "lastread"};
    }
}

std::optional<double> markTime(const QXEModelPtr& m, std::uint64_t mark) {
    if (!m || !m->cacheDBObject()) return std::nullopt;
    const auto& r = *m->cacheDBObject();
    std::optional<pf::Date> d = mark == 0 ? r.dbLikedTime() : mark == 1 ? r.dbDelTime() : r.dbLastread();
    if (!d) return std::nullopt;
    return d->secondsSince1970;
}

const char* countCondition(std::int64_t code) {
    switch (code) {
        case 0: return "";
        case 1: return " and del = 0 ";
        case 2: return " and liked > 0 ";
        case 3: return " and del = 0 and liked > 0 ";
        case 4: return " and access > 0 ";
        case 5: return " and del = 0 and access > 0 ";
        case 6: return " and access = 0 ";
        case 7: return " and del = 0 and access < 1 ";
        case 8: return " and del > 0 ";
        default: return nullptr;
    }
}

void appendFragment(std::string& sql, pf::sql::Params& p, const FilterFragment& f) {
    sql += f.sql();
    for (auto& v : f.values()) p.push_back(std::move(v));
}

bool hasMembers(const QXEAggregatePtr& a) { return a && a->ids && a->ids->size() >= 5; }

}  // namespace news_marks_detail

// ---- mark lists ---------------------------------------------------------------------

std::vector<QXEModelPtr> QXNewsManager::_queryDBModelsFroMark(std::uint64_t mark, const OptReal& offsetTime,
                                                              const OptInt& notNid, std::uint64_t pageSize,
                                                              bool preOrNext, bool countFlag, pf::sql::Database& db,
                                                              std::int64_t* count) {
    std::vector<QXEModelPtr> out;
    if (mark > 2) return out;
    auto info = news_marks_detail::markInfo(mark);
    std::string col = std::string("manews.") + info.timeColumn;
    std::string sql = countFlag ? std::string("select count(*) from manews where ")
                                : "select manews.* " + manewsJoin1(true) + " from manews " +
                                      manewsJoin2(true, std::nullopt) + " where ";  // rows only, no bodies
    sql += info.rows;
    pf::sql::Params p;
    if (notNid) {
        sql += " and manews.nid <> ? ";
        p.emplace_back(*notNid);
    }
    bool front = false;
    if (offsetTime) {
        sql += " and " + col + (preOrNext ? " > ? " : " < ? ");
        p.emplace_back(*offsetTime);
        if (!countFlag) sql += preOrNext ? " order by " + col + " asc" : " order by " + col + " desc";
        front = preOrNext;
    } else if (!countFlag) {
        sql += " order by " + col + " desc";
    }
    if (countFlag) {
        auto n = db.longForQuery(sql, p);
        if (count) *count = n && *n > 0 ? *n : 0;
        return out;
    }
    sql += " limit ?";
    p.emplace_back(static_cast<long long>(std::min<std::uint64_t>(pageSize, INT64_MAX)));
    auto rs = db.query(sql, p);
    while (rs && rs->next()) {
        auto m = private_itemForQueryResult(*rs);
        if (!m || std::find(out.begin(), out.end(), m) != out.end()) continue;
        if (front) out.insert(out.begin(), m);
        else out.push_back(m);
    }
    return out;
}

void QXNewsManager::queryDBModelsFroMark(std::uint64_t mark, const OptReal& offsetTime, const OptInt& notNid,
                                         std::uint64_t pageSize, bool preOrNext, const MarkPageBlock& resultBlock) {
    if (mark > 2 || !resultBlock) return;
    std::vector<QXEModelPtr> page;
    std::int64_t before = 0, after = 0;
    if (auto q = dataReadDB())
        q->inDatabase([&](pf::sql::Database& db) {
            page = _queryDBModelsFroMark(mark, offsetTime, notNid, pageSize, preOrNext, false, db, nullptr);
            if (page.empty()) return;
            bool towardsNewer = offsetTime && preOrNext;
            const auto& ref = towardsNewer ? page.front() : page.back();
            auto t = news_marks_detail::markTime(ref, mark);
            if (!t) return;
            OptInt leaveOut = ref->cacheDBObject()->dbNid() ? ref->cacheDBObject()->dbNid() : notNid;
            std::int64_t n = 0;
            _queryDBModelsFroMark(mark, *t, leaveOut, 0, towardsNewer, true, db, &n);
            (towardsNewer ? before : after) = n;
        });
    resultBlock(mark, offsetTime, pageSize, preOrNext, page, before, after);
}

void QXNewsManager::batchModelsMark(std::uint64_t mark, bool option,
                                    const std::function<void(std::uint64_t, bool, std::int64_t, bool)>& resultBlock) {
    if (mark > 2) return;
    static const char* rows[] = {" del = 0 and liked > 0 ", " del > 0 ", " del = 0 and readed = 1 "};
    static const char* sets[] = {"liked = 0", "del = 0", "readed = 0"};
    std::int64_t count = 0;
    bool ok = false;
    if (auto q = dataDB())
        q->inTransaction([&](pf::sql::Database& db) {
            count = db.longForQuery(std::string("select count(*) from manews where ") + rows[mark]).value_or(0);
            ok = option ? db.execute(std::string("update manews set ") + sets[mark] + " where " + rows[mark])
                        : db.execute(std::string("delete from manews where ") + rows[mark]);
            return ok;
        });
    if (!ok) count = 0;
    if (ok) {
        std::vector<QXEModelPtr> purged;
        _privateSynModeMapTable([&](std::map<std::int64_t, std::weak_ptr<QXEModel>>& map) {
            for (auto& [nid, weak] : map) {
                auto m = weak.lock();
                if (!m || !m->cacheDBObject()) continue;
                auto& r = *m->cacheDBObject();
                bool del = r.dbDel().value_or(0) > 0;
                bool inList = mark == 0 ? (!del && r.dbLiked().value_or(0) > 0)
                              : mark == 1 ? del
                                          : (!del && r.dbReaded().value_or(0) == 1);
                if (!inList) continue;
                if (!option) {
                    r.setExistenceInDb(false);
                    purged.push_back(m);
                } else if (mark == 0) {
                    r.setDbLiked(0);
                } else if (mark == 1) {
                    r.setDbDel(0);
                } else {
                    r.setDbReaded(0);
                }
            }
        });
        for (const auto& m : purged) _removeToSpotlight(m);
    }
    if (resultBlock) resultBlock(mark, option, count, ok);
}

// ---- batch read marks ---------------------------------------------------------------

void QXNewsManager::batchModelsMarkToReaded(bool readed, const OptInt& fromNid, bool toMaxNid,
                                            const BTDBItemPtr& item, const QXEAggregatePtr& aggregate,
                                            const std::optional<FilterFragment>& otherSqlConsider,
                                            const MarkReadBlock& resultBlock) {
    namespace D = news_marks_detail;
    bool inApp = aggregate && aggregate->isInnerNews();
    bool itemScope = item && item->rid;
    std::int64_t ownerNext = item ? item->nextMoreCount() : (aggregate ? aggregate->nextMoreCount() : 0);
    OptInt ownerMax;
    // 0 (a reset history) and -1 both mean no list max id.
    if (item && item->llsmaxid && *item->llsmaxid > 0) ownerMax = item->llsmaxid;
    else if (aggregate && aggregate->llsmaxid && *aggregate->llsmaxid > 0) ownerMax = aggregate->llsmaxid;
    OptInt start = fromNid && *fromNid > 0 ? fromNid : ownerMax;
    if (start && *start < 0) start = 0;
    const std::int64_t target = readed ? 1 : 0, sourceState = 1 - target;
    FilterFragment consider = otherSqlConsider.value_or(FilterFragment());
    if (!itemScope && !inApp && consider.empty()) {
        if (resultBlock) resultBlock(item, aggregate, readed, 0, false, std::nullopt, std::nullopt);
        return;
    }

    // Scope and range.
    std::string scope;
    pf::sql::Params scopeParams;
    bool useRange = false;
    if (inApp) {
        scope = " and ifid < ? ";
        scopeParams.emplace_back(5000);
    } else if (itemScope) {
        scope = " and ifid = ? ";
        scopeParams.emplace_back(*item->rid);
        useRange = start.has_value();
    } else if (D::hasMembers(aggregate)) {
        scope = " and instr(?, 's_' || ifid || '_s') > 0 ";
        scopeParams.emplace_back(*aggregate->ids);
    } else if (aggregate) {
        useRange = start.has_value();
    }
    if (useRange) {
        scope += toMaxNid ? " and nid >= ? " : " and nid <= ? ";
        scopeParams.emplace_back(*start);
    }

    // The base condition, fitted to what the fragment already tests.
    enum class Base { Full, ReadedOnly, DelReaded, AccessReaded, None } base = Base::Full;
    bool restricted = false;
    if (!consider.tests().empty()) {
        auto tD = consider.testedValue("del"), tA = consider.testedValue("access"), tR = consider.testedValue("readed");
        auto is = [&](std::int64_t v) { return tR && tR->isNumber() && tR->integerValue() == v; };
        if (tD && tA) {
            if (is(sourceState)) base = Base::None;
            else if (is(target)) restricted = true;
            else if (!tR) base = Base::ReadedOnly;
        } else if (tD) {
            if (!tR) base = Base::DelReaded;
            else if (is(sourceState)) base = Base::None;
            else if (is(target)) restricted = true;
        } else if (tA) {
            if (!tR) base = Base::AccessReaded;
            else if (is(sourceState)) base = Base::None;
            else if (is(target)) consider.replaceTestedValue("readed", sourceState);
        }
    }
    std::string baseSql;
    pf::sql::Params baseParams;
    switch (base) {
        case Base::Full: baseSql = " del = 0 and access = 0 and readed = ? "; break;
        case Base::ReadedOnly: baseSql = " readed = ? "; break;
        case Base::DelReaded: baseSql = " del = 0 and readed = ? "; break;
        case Base::AccessReaded: baseSql = " access = 0 and readed = ? "; break;
        case Base::None: baseSql = " 1 "; break;
    }
    if (base != Base::None) baseParams.emplace_back(sourceState);

    auto where = [&](bool withBase, const char* extraBase, pf::sql::Params& p) {
        std::string w = " where ";
        if (extraBase) w += extraBase;
        else if (withBase) {
            w += baseSql;
            p.insert(p.end(), baseParams.begin(), baseParams.end());
        } else {
            w += " 1 ";
        }
        w += scope;
        p.insert(p.end(), scopeParams.begin(), scopeParams.end());
        w += consider.sql();
        for (auto& v : consider.values()) p.push_back(std::move(v));
        return w;
    };

    std::int64_t count = 0;
    bool success = false;
    OptInt newMax;
    std::optional<std::vector<std::int64_t>> sourceIds;
    bool takeMax = readed && (toMaxNid || !ownerMax);
    auto raise = [&](std::optional<std::int64_t> n) {
        if (n && (!start || *n > *start)) newMax = n;
    };
    if (auto q = dataDB()) {
        q->inTransaction([&](pf::sql::Database& db) {
            if (restricted) {
                success = true;
                if (toMaxNid) {
                    pf::sql::Params p;
                    std::string w = where(false, nullptr, p);
                    raise(db.longForQuery("select max(nid) from manews" + w, p));
                }
                return true;
            }
            pf::sql::Params p;
            std::string w = where(true, nullptr, p);
            std::int64_t matching = db.longForQuery("select count(*) from manews" + w, p).value_or(-1);
            if (matching < 0) return false;
            if (matching == 0) {
                success = true;
                if (ownerNext > 0 && takeMax) {
                    pf::sql::Params p2;
                    std::string w2 = where(false, " del = 0 and access = 0 and readed = 1 ", p2);
                    raise(db.longForQuery("select max(nid) from manews" + w2, p2));
                }
                return true;
            }
            if (takeMax) raise(db.longForQuery("select max(nid) from manews" + w, p));
            if (!D::hasMembers(aggregate)) {
                std::vector<std::int64_t> ids;
                auto rs = db.query("select distinct ifid from manews" + w, p);
                while (rs && rs->next())
                    if (auto n = rs->numberForColumnName("ifid")) ids.push_back(n->integerValue());
                sourceIds = std::move(ids);
            }
            pf::sql::Params up{target};
            up.insert(up.end(), p.begin(), p.end());
            success = db.execute("update manews set readed = ?" + w, up);
            if (success) count = db.changes();
            else newMax.reset(), sourceIds.reset();
            return success;
        });
    }
    if (success && count > 0) {
        std::optional<std::int64_t> low = useRange && toMaxNid ? start : std::nullopt;
        std::optional<std::int64_t> high = useRange && !toMaxNid ? start : std::nullopt;
        _privateSynModeMapTable([&](std::map<std::int64_t, std::weak_ptr<QXEModel>>& map) {
            for (auto& [nid, weak] : map) {
                auto m = weak.lock();
                if (!m || !m->cacheDBObject() || !m->cacheDBObject()->dbIfid()) continue;
                auto& r = *m->cacheDBObject();
                // Already in the new state: nothing to mirror.
                if ((r.dbReaded().value_or(0) > 0) == readed) continue;
                if (base == Base::Full && (r.dbDel().value_or(0) != 0 || r.dbAccess().value_or(0) != 0)) continue;
                std::int64_t ifid = *r.dbIfid();
                std::string sid = "s_" + std::to_string(ifid) + "_s";
                bool match;
                if (inApp) match = ifid < 5000;
                else if (itemScope) match = ifid == *item->rid;
                else if (D::hasMembers(aggregate)) match = aggregate->ids->find(sid) != std::string::npos;
                else match = true;
                if (!match) continue;
                if ((low && nid < *low) || (high && nid > *high)) continue;
                r.setDbReaded(target);
            }
        });
    }
    if (success && newMax) {
        if (itemScope) {
            if (ownerNext > 0 && (!item->llsmaxid || *item->llsmaxid < *newMax)) setItemObjectListMaxId(*item, newMax, true);
        } else if (aggregate && (!aggregate->llsmaxid || *aggregate->llsmaxid < *newMax)) {
            setAggregateToDBListMaxId(aggregate, newMax, true);
        }
    }
    if (resultBlock) resultBlock(item, aggregate, readed, count, success, sourceIds, newMax);
}

// ---- mark counts --------------------------------------------------------------------

void QXNewsManager::queryModelCountMarks(const std::vector<std::int64_t>& codes, const BTDBItemPtr& item,
                                         const QXEAggregatePtr& aggregate, const MarkCountBlock& resultBlock) {
    if (codes.empty()) return;
    std::string scope;
    pf::sql::Params scopeParams;
    if (aggregate && aggregate->isInnerNews()) {
        scope = " ifid < ? ";
        scopeParams.emplace_back(5000);
    } else if (item && item->rid) {
        scope = " ifid = ? ";
        scopeParams.emplace_back(*item->rid);
    } else if (news_marks_detail::hasMembers(aggregate)) {
        scope = " instr(?, 's_' || ifid || '_s') > 0 ";
        scopeParams.emplace_back(*aggregate->ids);
    } else {
        scope = " 1 ";
    }
    std::optional<FilterFragment> filter;
    if (aggregate) filter = aggregateDbLoadFilterConsider(*aggregate);
    else if (item) filter = itemDbLoadFilterConsider(*item);
    std::vector<std::int64_t> counts;
    bool any = false;
    if (auto q = dataReadDB())
        q->inDatabase([&](pf::sql::Database& db) {
            for (auto code : codes) {
                const char* cond = news_marks_detail::countCondition(code);
                if (!cond) {
                    counts.push_back(-1);
                    continue;
                }
                std::string sql = std::string("select count(*) from manews where ") + scope + cond;
                pf::sql::Params p = scopeParams;
                if (filter) news_marks_detail::appendFragment(sql, p, *filter);
                auto n = db.longForQuery(sql, p);
                std::int64_t v = n && *n >= 0 ? *n : -1;
                any |= v >= 0;
                counts.push_back(v);
            }
        });
    else
        counts.assign(codes.size(), -1);
    if (resultBlock) resultBlock(item, aggregate, codes, counts, any);
}

void QXNewsManager::queryModelBaseCountItem(
    const BTDBItemPtr& item, const QXEAggregatePtr& aggregate,
    const std::function<void(const BTDBItemPtr&, const QXEAggregatePtr&, std::int64_t, std::int64_t, bool)>&
        resultBlock) {
    queryModelCountMarks({1, 7}, item, aggregate,
                         [&](const BTDBItemPtr& i, const QXEAggregatePtr& a, const std::vector<std::int64_t>&,
                             const std::vector<std::int64_t>& counts, bool ok) {
                             if (resultBlock) resultBlock(i, a, counts[0], counts[1], ok);
                         });
}

// ---- single-article marks ---------------------------------------------------------------

namespace news_marks_detail {
bool writeMark(QXNewsManager& mg, const QXEModelPtr& model, const pf::Dictionary& info, const char* what) {
    if (!model || !model->cacheDBObject() || !model->cacheDBObject()->dbNid()) return false;
    auto q = mg.dataDB();
    if (!q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) {
        ok = mg.updateTable("manews", "nid", static_cast<long long>(*model->cacheDBObject()->dbNid()), info, db);
        if (!ok)
            pf::log::write(std::string("update manews ") + what + " ERROR: " + std::to_string(db.lastErrorCode()) +
                           " - " + db.lastErrorMessage());
    });
    return ok;
}
}  // namespace news_marks_detail

bool QXNewsManager::updateDBModel(const QXEModelPtr& model, std::int64_t access) {
    double now = pf::Date::now().secondsSince1970;
    std::int64_t r = access > 0 ? 1 : 0;
    if (!news_marks_detail::writeMark(
            *this, model,
            pf::Dictionary{{"access", static_cast<long long>(access)}, {"readed", r}, {"lastread", now}, {"udate", now}},
            "access"))
        return false;
    auto& row = *model->cacheDBObject();
    row.setDbLastread(pf::Date{now});
    row.setDbUdate(pf::Date{now});
    row.setDbReaded(r);
    row.setDbAccess(access);
    return true;
}

bool QXNewsManager::updateDBModelMarkReaded(const QXEModelPtr& model, bool readed) {
    double now = pf::Date::now().secondsSince1970;
    if (!news_marks_detail::writeMark(*this, model, pf::Dictionary{{"readed", readed ? 1 : 0}, {"udate", now}},
                                      "readed"))
        return false;
    model->cacheDBObject()->setDbReaded(readed ? 1 : 0);
    model->cacheDBObject()->setDbUdate(pf::Date{now});
    return true;
}

bool QXNewsManager::updateDBModelFavor(const QXEModelPtr& model, bool favor) {
    double now = pf::Date::now().secondsSince1970;
    if (!news_marks_detail::writeMark(
            *this, model, pf::Dictionary{{"liked", favor ? 1 : 0}, {"likedtime", now}, {"udate", now}}, "liked"))
        return false;
    auto& row = *model->cacheDBObject();
    row.setDbLiked(favor ? 1 : 0);
    row.setDbLikedTime(pf::Date{now});
    row.setDbUdate(pf::Date{now});
    return true;
}

bool QXNewsManager::updateDBModelDelete(const QXEModelPtr& model, bool deleted) {
    double now = pf::Date::now().secondsSince1970;
    if (!news_marks_detail::writeMark(
            *this, model, pf::Dictionary{{"del", deleted ? 1 : 0}, {"deltime", now}, {"udate", now}}, "del"))
        return false;
    model->cacheDBObject()->setDbDel(deleted ? 1 : 0);
    model->cacheDBObject()->setDbUdate(pf::Date{now});
    if (deleted) _removeToSpotlight(model);
    return true;
}

std::int64_t QXNewsManager::updateDBModelsDelete(const std::vector<QXEModelPtr>& models, bool deleted) {
    auto q = dataDB();
    if (!q) return 0;
    double now = pf::Date::now().secondsSince1970;
    std::vector<QXEModelPtr> written;
    q->inDatabase([&](pf::sql::Database& db) {
        for (const auto& m : models) {
            if (!m || !m->cacheDBObject() || !m->cacheDBObject()->dbNid()) continue;
            if (updateTable("manews", "nid", static_cast<long long>(*m->cacheDBObject()->dbNid()),
                            pf::Dictionary{{"del", deleted ? 1 : 0}, {"deltime", now}, {"udate", now}}, db))
                written.push_back(m);
        }
    });
    for (const auto& m : written) {
        m->cacheDBObject()->setDbDel(deleted ? 1 : 0);
        m->cacheDBObject()->setDbUdate(pf::Date{now});
        if (deleted) _removeToSpotlight(m);
    }
    return static_cast<std::int64_t>(written.size());
}

bool QXNewsManager::updateDBModelAccess(const QXEModelPtr& model) {
    if (!model || !model->cacheDBObject() || !model->cacheDBObject()->dbAccess()) return false;
    return updateDBModel(model, *model->cacheDBObject()->dbAccess());
}

bool QXNewsManager::updateDBModelReveal(const QXEModelPtr& model) {
    if (!model || !model->cacheDBObject() || !model->cacheDBObject()->dbReveal()) return false;
    double now = pf::Date::now().secondsSince1970;
    if (!news_marks_detail::writeMark(
            *this, model,
            pf::Dictionary{{"reveal", static_cast<long long>(*model->cacheDBObject()->dbReveal())}, {"udate", now}},
            "reveal"))
        return false;
    model->cacheDBObject()->setDbUdate(pf::Date{now});
    return true;
}

bool QXNewsManager::updateDBModelDisable(const QXEModelPtr& model, bool disable) {
    if (!model || !model->cacheDBObject()) return false;
    auto& row = *model->cacheDBObject();
    double now = pf::Date::now().secondsSince1970;
    pf::Dictionary info{{"disable", disable ? 1 : 0}, {"udate", now}};
    bool ok = false;
    if (row.dbNid()) {
        ok = news_marks_detail::writeMark(*this, model, info, "disable");
    } else if (row.dbUrl()) {
        auto q = dataDB();
        if (!q) return false;
        q->inDatabase([&](pf::sql::Database& db) { ok = updateTable("manews", "url", *row.dbUrl(), info, db); });
    }
    if (!ok) return false;
    row.setDbDisable(disable ? 1 : 0);
    row.setDbUdate(pf::Date{now});
    return true;
}

bool QXNewsManager::updateDBModelLastReadDate(const QXEModelPtr& model, const pf::Date& date) {
    double now = pf::Date::now().secondsSince1970;
    if (!news_marks_detail::writeMark(*this, model,
                                      pf::Dictionary{{"lastread", date.secondsSince1970}, {"udate", now}}, "lastread"))
        return false;
    model->cacheDBObject()->setDbLastread(date);
    model->cacheDBObject()->setDbUdate(pf::Date{now});
    return true;
}

bool QXNewsManager::deleteDBModel(const QXEModelPtr& model) {
    if (!model || !model->cacheDBObject() || !model->cacheDBObject()->dbNid()) return false;
    _removeToSpotlight(model);
    auto q = dataDB();
    if (!q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) {
        ok = db.execute("delete from manews where nid=?", {*model->cacheDBObject()->dbNid()});
        if (!ok)
            pf::log::write("delete manews ERROR: " + std::to_string(db.lastErrorCode()) + " - " + db.lastErrorMessage());
    });
    if (ok) {
        model->cacheDBObject()->setDbDel(1);
        model->cacheDBObject()->setExistenceInDb(false);
    }
    return ok;
}

}  // namespace lunvex
