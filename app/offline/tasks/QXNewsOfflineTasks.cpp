#include "app/offline/tasks/QXNewsOfflineTasks.h"

#include <chrono>

#include "foundation/value/JSON.h"

namespace lunvex {

namespace {

double offlineNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

pf::Value othersText(const std::optional<pf::Dictionary>& others) {
    if (!others) return pf::Value();
    auto text = pf::jsonSerialize(pf::Value(*others));
    return text ? pf::Value(*text) : pf::Value();
}

}  // namespace

std::optional<QXENOLTask> QXNewsOfflineTasks::_olTaskFor(std::optional<std::int64_t> idx,
                                                         std::optional<std::int64_t> nid, pf::sql::Database& db) {
    std::unique_ptr<pf::sql::ResultSet> rs;
    if (idx)
        rs = db.query("select * from manews_oltask where olidx=?", {*idx});
    else if (nid)
        rs = db.query("select * from manews_oltask where mdid=?", {*nid});
    else
        return std::nullopt;
    std::optional<QXENOLTask> task;
    while (rs && rs->next()) task = QXENOLTask::_DBResultSet(*rs);
    return task;
}

std::optional<QXENOLTask> QXNewsOfflineTasks::olTaskFor(std::optional<std::int64_t> idx,
                                                        std::optional<std::int64_t> nid) {
    std::optional<QXENOLTask> task;
    auto q = mg_->dataDB();
    if (!q) return task;
    q->inDatabase([&](pf::sql::Database& db) { task = _olTaskFor(idx, nid, db); });
    return task;
}

std::optional<std::int64_t> QXNewsOfflineTasks::olTaskIdxForNid(std::int64_t nid) {
    std::optional<std::int64_t> idx;
    auto q = mg_->dataDB();
    if (!q) return idx;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select olidx from manews_oltask where mdid=?", {nid});
        std::optional<std::int64_t> last;
        while (rs && rs->next()) last = rs->isNull("olidx") ? std::nullopt : std::optional(rs->integer("olidx"));
        if (last && *last > 0) idx = last;
    });
    return idx;
}

bool QXNewsOfflineTasks::updateInfo(const pf::Dictionary& info, std::int64_t idx, pf::sql::Database& db) {
    return mg_->updateTable("manews_oltask", "olidx", pf::Value(idx), info, db);
}

bool QXNewsOfflineTasks::updateInfo(const pf::Dictionary& info, std::int64_t idx) {
    bool ok = false;
    auto q = mg_->dataDB();
    if (!q) return false;
    q->inTransaction([&](pf::sql::Database& db) {
        ok = updateInfo(info, idx, db);
        return ok;
    });
    return ok;
}

bool QXNewsOfflineTasks::insertOLTask(QXENOLTask& task, pf::sql::Database& db) {
    if (!task.mrid || !task.mdid || *task.mrid < 1 || *task.mdid < 1) return false;
    const double now = offlineNow();
    const bool ok = db.execute(
        "INSERT OR REPLACE INTO manews_oltask (contentid,mdid,mrid,olstate,dcount,ecount,oldisable,ollevel,olurl,"
        "olothers,oludate,olcdate)VALUES(?,?,?,?,?,?,?,?,?,?,?,?)",
        {task.contentid ? pf::Value(*task.contentid) : pf::Value(), *task.mdid, *task.mrid, task.state, task.dcount,
         task.errorCount, task.disable ? 1 : 0, task.olLevel,
         task.url ? pf::Value(task.url->absoluteString()) : pf::Value(), othersText(task.others), now,
         task.cdate.value_or(now)});
    if (!ok) return false;
    task.idx = db.lastInsertRowId();
    return true;
}

bool QXNewsOfflineTasks::insertOLTask(QXENOLTask& task) {
    bool ok = false;
    auto q = mg_->dataDB();
    if (!q) return false;
    q->inDatabase([&](pf::sql::Database& db) { ok = insertOLTask(task, db); });
    return ok;
}

bool QXNewsOfflineTasks::updateOLTask(const QXENOLTask& task, pf::sql::Database& db) {
    if (!task.idx || !task.mrid || !task.mdid || *task.idx < 1 || *task.mrid < 1 || *task.mdid < 1) return false;
    pf::Dictionary info{{"olstate", task.state},
                        {"dcount", task.dcount},
                        {"ecount", task.errorCount},
                        {"oldisable", task.disable ? 1 : 0},
                        {"ollevel", task.olLevel},
                        {"olurl", task.url ? pf::Value(task.url->absoluteString()) : pf::Value()},
                        {"olothers", othersText(task.others)}};
    if (task.contentid) info.set("contentid", *task.contentid);
    info.set("oludate", offlineNow());
    return updateInfo(info, *task.idx, db);
}

bool QXNewsOfflineTasks::updateOLTask(const QXENOLTask& task) {
    bool ok = false;
    auto q = mg_->dataDB();
    if (!q) return false;
    q->inDatabase([&](pf::sql::Database& db) { ok = updateOLTask(task, db); });
    return ok;
}

std::optional<QXENOLTask> QXNewsOfflineTasks::addOLTaskFromModel(const QXEModel& model, pf::sql::Database& db) {
    const auto& row = model.cacheDBObject();
    if (!row || !row->dbNid() || !row->dbIfid()) return std::nullopt;
    if (auto task = _olTaskFor(std::nullopt, row->dbNid(), db)) {
        auto changes = task->pv_updateOLTaskFromModel(model);
        if (!changes.empty() && !updateInfo(changes, task->idx.value_or(0), db)) return std::nullopt;
        return task;
    }
    QXENOLTask task = QXENOLTask::OLTaskFromModel(model);
    if (!insertOLTask(task, db)) return std::nullopt;
    return task;
}

std::optional<QXENOLTask> QXNewsOfflineTasks::addOLTaskFromModel(const QXEModel& model) {
    std::optional<QXENOLTask> task;
    auto q = mg_->dataDB();
    if (!q) return task;
    q->inTransaction([&](pf::sql::Database& db) {
        task = addOLTaskFromModel(model, db);
        return true;
    });
    return task;
}

std::vector<QXENOLTask> QXNewsOfflineTasks::addOLTasksFromModels(const std::vector<QXEModelPtr>& models) {
    std::vector<QXENOLTask> tasks;
    auto q = mg_->dataDB();
    if (!q) return tasks;
    q->inTransaction([&](pf::sql::Database& db) {
        for (const auto& m : models)
            if (m)
                if (auto t = addOLTaskFromModel(*m, db)) tasks.push_back(*t);
        return true;
    });
    return tasks;
}

std::optional<QXENOLTask> QXNewsOfflineTasks::addOLTaskFromArticle(const OfflineNewArticle& article,
                                                                   pf::sql::Database& db) {
    if (article.nid < 1 || article.rid < 1) return std::nullopt;
    auto rs = db.query(
        "select manews.ifcontentid as ifcontentid, manews.cdate as cdate, manews_content.idx as cidx, "
        "manews_content.contentLen as clen, manews_content.oLen as olen, manews_content.oextractlen as elen "
        "from manews left join manews_content on manews_content.idx=manews.ifcontentid where manews.nid=?",
        {article.nid});
    if (!rs || !rs->next()) return std::nullopt;
    auto number = [&](const char* name) -> std::optional<std::int64_t> {
        auto v = rs->numberForColumnName(name);
        return v ? std::optional(v->integerValue()) : std::nullopt;
    };
    std::optional<std::int64_t> contentId = number("cidx");
    if (contentId && *contentId <= 0) contentId.reset();
    const auto url = fetchableAddress(article.link);
    const std::int64_t level =
        QXENOLTask::OLLeveFrom(url.has_value(), contentId, number("clen"), number("olen"), number("elen"));
    std::optional<double> cdate;
    if (auto v = rs->numberForColumnName("cdate")) cdate = v->doubleValue();
    rs.reset();

    if (auto task = _olTaskFor(std::nullopt, article.nid, db)) {
        pf::Dictionary changes;
        const auto stored = url ? url : pf::URL::parse(article.link);
        if (stored != task->url) {
            task->url = stored;
            changes.set("olurl", stored ? pf::Value(stored->absoluteString()) : pf::Value());
        }
        if (level != task->olLevel) {
            task->olLevel = level;
            changes.set("ollevel", level);
        }
        if (!changes.empty()) {
            changes.set("oludate", offlineNow());
            if (!updateInfo(changes, task->idx.value_or(0), db)) return std::nullopt;
        }
        return task;
    }
    QXENOLTask task;
    task.mdid = article.nid;
    task.mrid = article.rid;
    task.contentid = contentId;
    task.url = url ? url : pf::URL::parse(article.link);
    task.olLevel = level;
    task.cdate = cdate;
    if (!insertOLTask(task, db)) return std::nullopt;
    return task;
}

std::vector<QXENOLTask> QXNewsOfflineTasks::addOLTasksFromArticles(const std::vector<OfflineNewArticle>& articles) {
    std::vector<QXENOLTask> tasks;
    auto q = mg_->dataDB();
    if (!q) return tasks;
    q->inTransaction([&](pf::sql::Database& db) {
        for (const auto& a : articles)
            if (auto t = addOLTaskFromArticle(a, db)) tasks.push_back(*t);
        return true;
    });
    return tasks;
}

void QXNewsOfflineTasks::checkAllModelOLTask() {
    auto q = mg_->dataDB();
    if (!q) return;
    q->inTransaction([&](pf::sql::Database& db) {
        std::vector<OfflineNewArticle> missing;
        auto rs = db.query(
            "select manews.nid as nid, manews.url as url, manews.ifid as ifid from manews left join manews_oltask on "
            "manews.nid=manews_oltask.mdid where manews_oltask.mdid IS NULL");
        while (rs && rs->next())
            missing.push_back(OfflineNewArticle{rs->integer("nid"), rs->string("url"), rs->integer("ifid")});
        rs.reset();
        for (const auto& a : missing) addOLTaskFromArticle(a, db);
        return true;
    });
}

std::vector<QXENOLTask> QXNewsOfflineTasks::queryOLTasksFromDB(std::int64_t rid, std::int64_t pageSize,
                                                               std::optional<std::int64_t> startTaskid,
                                                               const std::vector<std::int64_t>& levels, double cdate,
                                                               std::int64_t dCountMax, std::int64_t errorCountMax,
                                                               const QXEItOfflineStyle& style) {
    std::vector<QXENOLTask> tasks;
    std::string sql =
        "select manews_oltask.*, manews.contentLen from manews_oltask left join manews on "
        "manews_oltask.mdid=manews.nid where manews_oltask.oldisable = 0 and manews_oltask.mrid = ?";
    pf::sql::Params params{rid};
    params.reserve(levels.size() + 8);
    if (!levels.empty()) {
        sql += " and (";
        for (std::size_t i = 0; i < levels.size(); ++i) sql += i ? " or manews_oltask.ollevel = ?" : "manews_oltask.ollevel = ?";
        sql += ")";
        params.insert(params.end(), levels.begin(), levels.end());
    }
    sql += " and manews_oltask.olidx > ? and manews_oltask.olcdate > ? and manews_oltask.ecount <= ? and "
           "manews_oltask.dcount <= ?";
    params.push_back(startTaskid.value_or(0));
    params.push_back(cdate);
    params.push_back(errorCountMax);
    params.push_back(dCountMax);
    if (style.bOnlyNoRead) sql += " and manews.access = 0";
    if (style.iSummaryMinLen > 0) {
        sql += " and (manews.contentLen is null or manews.contentLen <= ?)";
        params.push_back(style.iSummaryMinLen);
    }
    if (style.timeAgo > 0) {
        sql += " and manews.cdate > ?";
        params.push_back(cdate);
    }
    sql += " order by manews_oltask.mdid asc limit ?";
    params.push_back(pageSize);
    auto q = mg_->dataDB();
    if (!q) return tasks;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(sql, params);
        while (rs && rs->next()) tasks.push_back(QXENOLTask::_DBResultSet(*rs));
    });
    return tasks;
}

}  // namespace lunvex
