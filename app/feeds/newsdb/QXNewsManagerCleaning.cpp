// The two cleaning passes: the cache clean (sources deleted a week ago, their
// articles, orphan bodies and orphan articles, then vacuum) and the article
// clean (the trash and old non-favourites before a cut-off date).
#include <algorithm>
#include <set>

#include "app/feeds/newsdb/QXNewsManager.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace news_cleaning_detail {
constexpr const char* kDeletedRids = "del_item_rids";
constexpr const char* kCleanCondition = "del=1 or (liked=0 and (ddate<? or cdate<?))";
}  // namespace news_cleaning_detail

void QXNewsManager::cleanEasyCache(const std::function<void()>&) {
    using namespace news_cleaning_detail;
    std::vector<std::int64_t> rids;
    if (auto a = defaults_->arrayForKey(kDeletedRids))
        for (const auto& v : *a)
            if (v.isNumber()) rids.push_back(v.integerValue());
    pf::sql::DatabaseQueuePtr feeds, data;
    {
        std::lock_guard p(ptrMutex_);
        feeds = queueDB_;
        data = dataDB_;
    }
    double cutoff = pf::Date::now().secondsSince1970 - 604800;
    if (feeds) {
        feeds->inTransaction([&](pf::sql::Database& db) {
            auto rs = db.query("select rid from mg_item_tb where del=1 and udate<?", {cutoff});
            while (rs && rs->next())
                if (auto n = rs->numberForColumnName("rid"))
                    if (std::find(rids.begin(), rids.end(), n->integerValue()) == rids.end())
                        rids.push_back(n->integerValue());
            rs.reset();
            if (!rids.empty() && db.execute("delete from mg_item_tb where del=1 and udate<?", {cutoff})) {
                defaults_->setObject(pf::Array(rids.begin(), rids.end()), kDeletedRids);
                defaults_->synchronize();
            }
            return true;
        });
        feeds->inDatabase([](pf::sql::Database& db) { db.vacuum(); });
    }
    if (!data) return;
    std::vector<std::int64_t> present;
    data->inTransaction([&](pf::sql::Database& db) {
        db.execute(
            "delete from manews_content WHERE idx in (select manews_content.idx FROM manews_content LEFT JOIN manews ON "
            "manews_content.idx=manews.ifcontentid WHERE manews.ifcontentid IS NULL )");
        if (!rids.empty()) {
            for (auto rid : rids) db.execute("delete from manews where ifid=?", {rid});
            defaults_->removeObjectForKey(kDeletedRids);
            defaults_->synchronize();
        }
        auto rs = db.query("select DISTINCT ifid  from manews");
        while (rs && rs->next())
            if (auto n = rs->numberForColumnName("ifid")) present.push_back(n->integerValue());
        return true;
    });
    // Without feeds.db no source can be told orphaned; the step waits for a later clean.
    if (!present.empty() && feeds) {
        std::vector<std::int64_t> orphans;
        feeds->inDatabase([&](pf::sql::Database& db) {
            for (auto id : present)
                if (db.longForQuery("select count(rid) from mg_item_tb where rid=?", {id}).value_or(1) <= 0)
                    orphans.push_back(id);
        });
        if (!orphans.empty())
            data->inTransaction([&](pf::sql::Database& db) {
                for (auto id : orphans) db.execute("delete from manews where ifid=?", {id});
                return true;
            });
    }
    data->inDatabase([](pf::sql::Database& db) { db.vacuum(); });
}

void QXNewsManager::cleanDBArticleBeforeDate(
    const pf::Date& date,
    const std::function<void(const std::optional<std::vector<std::int64_t>>&, std::int64_t, std::int64_t)>&
        completion) {
    using namespace news_cleaning_detail;
    pf::sql::DatabaseQueuePtr data;
    {
        std::lock_guard p(ptrMutex_);
        data = dataDB_;
    }
    if (!data) {
        if (completion) completion(std::nullopt, 0, 0);
        return;
    }
    double t = date.secondsSince1970;
    std::vector<std::int64_t> ids;
    std::int64_t outside = 0, all = 0;
    bool ok = false;
    data->inTransaction([&](pf::sql::Database& db) {
        auto rs = db.query(std::string("select DISTINCT ifid  from manews where ") + kCleanCondition, {t, t});
        while (rs && rs->next())
            if (auto n = rs->numberForColumnName("ifid")) ids.push_back(n->integerValue());
        rs.reset();
        outside = db.longForQuery("select count(*) from manews where del=0 and (liked=0 and (ddate<? or cdate<?))", {t, t})
                      .value_or(0);
        all = db.longForQuery(std::string("select count(*) from manews where ") + kCleanCondition, {t, t}).value_or(0);
        ok = all <= 0 || db.execute(std::string("delete from manews where ") + kCleanCondition, {t, t});
        return ok;
    });
    data->inDatabase([](pf::sql::Database& db) { db.vacuum(); });
    if (!ok) {
        if (completion) completion(ids, 0, 0);
        return;
    }
    std::set<std::int64_t> idSet(ids.begin(), ids.end());
    _privateSynModeMapTable([&](std::map<std::int64_t, std::weak_ptr<QXEModel>>& map) {
        for (auto& [nid, weak] : map) {
            auto m = weak.lock();
            if (!m || !m->cacheDBObject() || !m->isOnDB()) continue;
            auto& r = *m->cacheDBObject();
            if (!r.dbIfid() || !idSet.count(*r.dbIfid())) continue;
            auto before = [&](const std::optional<pf::Date>& d) { return d && d->secondsSince1970 < t; };
            bool matches = r.dbDel().value_or(0) == 1 ||
                           (r.dbLiked().value_or(0) != 1 && (before(r.dbDownloadDate()) || before(r.dbCdate())));
            if (matches) r.setDbDel(1);
        }
    });
    if (completion) completion(ids, all, outside);
}

}  // namespace lunvex
