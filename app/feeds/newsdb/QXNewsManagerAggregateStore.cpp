// Aggregate rows beyond the whole-record save: deletion, single-column
// stores, list positions and count, and the in-app news aggregate's record.
#include "app/feeds/newsdb/QXNewsManager.h"

#include "foundation/log/Log.h"

namespace lunvex {

namespace news_aggregate_store_detail {
pf::Value textOrNull(const OptText& t) { return t ? pf::Value(*t) : pf::Value(); }
pf::Value numberOrMinus1(const OptInt& v) { return pf::Value(static_cast<long long>(v.value_or(-1))); }
}  // namespace news_aggregate_store_detail

QXEAggregatePtr QXNewsManager::createInnerNewsAggregate() { return QXEAggregateAppNews::makeNew(); }

std::vector<pf::ObjectPtr> QXNewsManager::userAllItems() {
    std::vector<pf::ObjectPtr> out;
    for (const auto& a : userAggregates()) out.push_back(a);
    for (const auto& i : userItems()) out.push_back(i);
    return out;
}

bool QXNewsManager::delAggregateToDB(const QXEAggregatePtr& a) {
    auto q = queueDB();
    if (!a || !q || (!a->idx && !a->aggid)) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) {
        ok = a->idx ? db.execute("delete from mg_aggregate_tb where idx = ?", {*a->idx})
                    : db.execute("delete from mg_aggregate_tb where aggid = ?", {*a->aggid});
    });
    if (ok) {
        std::lock_guard lk(stateMutex_);
        std::erase(userAggregateArray_, a);
    }
    return ok;
}

bool QXNewsManager::synAggregateItemId(const OptInt& aggid, const pf::Dictionary& info, pf::sql::Database& db) {
    if (!aggid || info.empty()) return false;
    return updateTable("mg_aggregate_tb", "aggid", static_cast<long long>(*aggid), info, db);
}

bool QXNewsManager::synAggregateItemId(const OptInt& aggid, const pf::Dictionary& info) {
    if (!aggid || info.empty()) return false;
    return updateQueueDBTable("mg_aggregate_tb", "aggid", static_cast<long long>(*aggid), info);
}

bool QXNewsManager::synAggregateColumns(const OptInt& aggid, const pf::Dictionary& info) {
    pf::Dictionary all = info;
    if (!all.contains("udate")) all.set("udate", pf::Date::now().secondsSince1970);
    return synAggregateItemId(aggid, all);
}

namespace news_aggregate_store_detail {
// Writes the columns plus udate; true only when the row was written.
bool store(QXNewsManager& mg, const QXEAggregatePtr& a, pf::Dictionary info, double now) {
    if (!a || !a->aggid || info.empty()) return false;
    info.set("udate", now);
    return mg.synAggregateItemId(a->aggid, info);
}
}  // namespace news_aggregate_store_detail

bool QXNewsManager::synAggregateItem(const QXEAggregatePtr& a, bool subscribe) {
    double now = pf::Date::now().secondsSince1970;
    if (!news_aggregate_store_detail::store(*this, a, pf::Dictionary{{"subscribe", subscribe ? 1 : 0}, {"subscribedate", now}}, now))
        return false;
    a->bSubscribe = subscribe ? 1 : 0;
    a->fSubscribeDate = now;
    return true;
}

bool QXNewsManager::setAggregateToDBRemarks(const QXEAggregatePtr& a, const OptText& remarks) {
    double now = pf::Date::now().secondsSince1970;
    if (!news_aggregate_store_detail::store(*this, a, pf::Dictionary{{"remarks", news_aggregate_store_detail::textOrNull(remarks)}}, now))
        return false;
    a->setRemarks(remarks);
    return true;
}

bool QXNewsManager::setAggregateToDBName(const QXEAggregatePtr& a, const OptText& name) {
    double now = pf::Date::now().secondsSince1970;
    if (!news_aggregate_store_detail::store(*this, a, pf::Dictionary{{"name", news_aggregate_store_detail::textOrNull(name)}}, now))
        return false;
    a->name = name;
    return true;
}

bool QXNewsManager::setAggregateToDBIds(const QXEAggregatePtr& a, const OptText& ids) {
    double now = pf::Date::now().secondsSince1970;
    if (!news_aggregate_store_detail::store(*this, a, pf::Dictionary{{"ids", news_aggregate_store_detail::textOrNull(ids)}}, now))
        return false;
    a->setIds(ids);
    return true;
}

bool QXNewsManager::setAggregateToDBOthers(const QXEAggregatePtr& a, const OptText& others) {
    double now = pf::Date::now().secondsSince1970;
    if (!news_aggregate_store_detail::store(*this, a, pf::Dictionary{{"others", news_aggregate_store_detail::textOrNull(others)}}, now))
        return false;
    a->setOthersString(others);
    return true;
}

bool QXNewsManager::setAggregateToDBIdsOthers(const QXEAggregatePtr& a, const OptText& ids, const OptText& others) {
    double now = pf::Date::now().secondsSince1970;
    namespace D = news_aggregate_store_detail;
    if (!D::store(*this, a, pf::Dictionary{{"ids", D::textOrNull(ids)}, {"others", D::textOrNull(others)}}, now))
        return false;
    a->setIds(ids);
    a->setOthersString(others);
    return true;
}

bool QXNewsManager::setAggregateToDBTop(const QXEAggregatePtr& a, bool top) {
    double now = pf::Date::now().secondsSince1970;
    if (!news_aggregate_store_detail::store(*this, a, pf::Dictionary{{"topflag", top ? 1 : 0}, {"topdate", now}}, now))
        return false;
    a->udate = now;
    a->ftopDate = now;
    a->btopFlag = top ? 1 : 0;
    return true;
}

bool QXNewsManager::saveAggregateOthersToDB(const QXEAggregatePtr& a) {
    if (!a) return false;
    double now = pf::Date::now().secondsSince1970;
    return news_aggregate_store_detail::store(
        *this, a, pf::Dictionary{{"others", news_aggregate_store_detail::textOrNull(a->getOthersString())}}, now);
}

bool QXNewsManager::setAggregateToDBListFirstId(const QXEAggregatePtr& a, const OptInt& id, bool force) {
    if (!a || !a->aggid) return false;
    if (!force && id == a->llsid) return false;
    double now = pf::Date::now().secondsSince1970;
    if (!synAggregateItemId(a->aggid, pf::Dictionary{{"llsid", news_aggregate_store_detail::numberOrMinus1(id)}, {"udate", now}}))
        return false;
    a->udate = now;
    if (!force) a->llsid = id;
    return true;
}

bool QXNewsManager::setAggregateToDBListMaxId(const QXEAggregatePtr& a, const OptInt& id, pf::sql::Database& db,
                                              bool force) {
    if (!a || !a->aggid) return false;
    if (!force && id == a->llsmaxid) return false;
    double now = pf::Date::now().secondsSince1970;
    if (!synAggregateItemId(a->aggid, pf::Dictionary{{"llsmaxid", news_aggregate_store_detail::numberOrMinus1(id)}, {"udate", now}}, db))
        return false;
    a->udate = now;
    if (!force) a->setLlsmaxid(id);
    return true;
}

bool QXNewsManager::setAggregateToDBListMaxId(const QXEAggregatePtr& a, const OptInt& id, bool force) {
    auto q = queueDB();
    if (!q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) { ok = setAggregateToDBListMaxId(a, id, db, force); });
    return ok;
}

bool QXNewsManager::setAggregateToDBListNextCount(const QXEAggregatePtr& a, const OptInt& count, bool force) {
    if (!a || !a->aggid) return false;
    if (!force && count == a->nextCount) return false;
    double now = pf::Date::now().secondsSince1970;
    if (!synAggregateItemId(a->aggid, pf::Dictionary{{"nextCount", news_aggregate_store_detail::numberOrMinus1(count)}, {"udate", now}}))
        return false;
    a->udate = now;
    if (a->nextCount != count) a->setNextCount(count);
    return true;
}

}  // namespace lunvex
