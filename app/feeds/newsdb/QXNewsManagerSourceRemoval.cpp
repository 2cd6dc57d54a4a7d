// Removing groups, categories and sources with the rows that belong to them,
// and the setters that store a few columns of a source row.
#include "app/feeds/newsdb/QXNewsManager.h"

#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace news_removal_detail {

struct RowTable {
    const char* lookup;
    const char* lookupFailed;
    const char* del;
    const char* delFailed;
    const char* forcedFailed;  // nullptr: no forced form
    const char* flag;
    const char* flagFailed;
};

const RowTable kGroup{"select conf, del from mg_group_tb where gid=? ", "select table mg_group_tb gid(%) error:",
                      "DELETE FROM mg_group_tb WHERE gid = ?; ", "DELETE table:mg_group_tb row gid(%) failed!", nullptr,
                      "UPDATE mg_group_tb SET del = 1 WHERE gid = ?; ", "update table:mg_group_tb del flag failed!"};
const RowTable kCategory{"select conf, del from mg_category_tb where cateid=? ",
                         "select table:mg_category_tb cateid(%) error:", "DELETE FROM mg_category_tb WHERE cateid = ?; ",
                         "DELETE table:mg_category_tb row cateid(%) failed!", nullptr,
                         "UPDATE mg_category_tb SET del = 1 WHERE cateid = ?; ",
                         "update table:mg_category_tb cateid flag failed!"};
const RowTable kItem{"select conf, del from mg_item_tb where rid=? ", "select table:mg_item_tb rid(%) error:",
                     "DELETE FROM mg_item_tb WHERE rid = ?; ", "DELETE table:mg_item_tb row rid(%) failed!",
                     "force DELETE table:mg_item_tb row rid(%) failed!", "UPDATE mg_item_tb SET del = 1 WHERE rid = ?; ",
                     "update table:mg_item_tb rid flag failed!"};

std::string withId(const char* text, std::int64_t id) {
    std::string s = text;
    auto at = s.find('%');
    if (at != std::string::npos) s.replace(at, 1, std::to_string(id));
    return s;
}

// conf 0 and 1 rows are flagged, others deleted; force deletes whatever the conf.
bool removeRow(const RowTable& t, bool force, const OptInt& id, pf::sql::Database& db) {
    if (!id) return true;
    bool found = false;
    std::int64_t conf = 0, del = 0;
    auto rs = db.query(t.lookup, {*id});
    if (!rs) pf::log::write(withId(t.lookupFailed, *id) + db.lastErrorMessage());
    while (rs && rs->next()) {
        found = true;
        conf = rs->integer(0);
        del = rs->integer(1);
    }
    rs.reset();
    if (!found) return true;
    if (conf != 0 && conf != 1) {
        if (db.execute(t.del, {*id})) return true;
        pf::log::write(withId(t.delFailed, *id));
        return del != 0;
    }
    if (force && t.forcedFailed) {
        if (db.execute(t.del, {*id})) return true;
        pf::log::write(withId(t.forcedFailed, *id));
        return false;
    }
    if (db.execute(t.flag, {*id})) return true;
    pf::log::write(t.flagFailed);
    return false;
}

// The source ids of a category's rows, less the flagged configuration and recommendation rows.
std::vector<std::int64_t> liveRids(pf::sql::Database& db, std::int64_t cateid) {
    std::vector<std::int64_t> out;
    auto rs = db.query("select rid ,conf, del from mg_item_tb where cateid =?", {cateid});
    while (rs && rs->next()) {
        std::int64_t conf = rs->integer(1), del = rs->integer(2);
        if (del != 0 && (conf == 0 || conf == 9)) continue;
        if (!rs->isNull(0)) out.push_back(rs->integer(0));
    }
    return out;
}

}  // namespace news_removal_detail

bool QXNewsManager::_removeGroup(const OptInt& gid, pf::sql::Database& db) {
    return news_removal_detail::removeRow(news_removal_detail::kGroup, false, gid, db);
}

bool QXNewsManager::_removeCategory(const OptInt& cateid, pf::sql::Database& db) {
    return news_removal_detail::removeRow(news_removal_detail::kCategory, false, cateid, db);
}

bool QXNewsManager::_removeItem(bool force, const OptInt& rid, pf::sql::Database& db) {
    return news_removal_detail::removeRow(news_removal_detail::kItem, force, rid, db);
}

bool QXNewsManager::_removeItemChannel(const OptInt& rid, pf::sql::Database& db) {
    if (!rid) return false;
    return db.execute("DELETE FROM mg_channel_tb WHERE rid = ?", {*rid});
}

bool QXNewsManager::_removeItemRelatedContents(const OptInt& rid, pf::sql::Database& db,
                                               const std::function<void(bool, bool)>& finished) {
    if (!rid) return false;
    bool articles = db.execute("DELETE FROM manews WHERE ifid = ?", {*rid});
    bool contents = db.execute("DELETE FROM manews_content WHERE rid = ?", {*rid});
    if (finished) finished(articles, contents);
    return articles || contents;
}

bool QXNewsManager::_removeRelatedCategory(const OptInt& cateid, pf::sql::Database& db,
                                           const std::function<void(const std::vector<std::int64_t>&)>& ridsBlock) {
    if (!cateid || !_removeCategory(cateid, db)) return false;
    auto rids = news_removal_detail::liveRids(db, *cateid);
    for (auto rid : rids) {
        _removeItem(false, rid, db);
        _removeItemChannel(rid, db);
    }
    if (ridsBlock) ridsBlock(rids);
    return true;
}

bool QXNewsManager::removeGroup(const OptInt& gid) {
    auto q = queueDB();
    bool ok = false;
    if (q) q->inDatabase([&](pf::sql::Database& db) { ok = _removeGroup(gid, db); });
    return ok;
}

bool QXNewsManager::removeCategory(const OptInt& cateid) {
    auto q = queueDB();
    bool ok = false;
    if (q) q->inDatabase([&](pf::sql::Database& db) { ok = _removeCategory(cateid, db); });
    return ok;
}

bool QXNewsManager::removeItem(const OptInt& rid) {
    auto q = queueDB();
    bool ok = false;
    if (q) q->inDatabase([&](pf::sql::Database& db) { ok = _removeItem(false, rid, db); });
    return ok;
}

bool QXNewsManager::_removeItemContent(const OptInt& rid) {
    auto q = dataDB();
    if (!rid || !q) return false;
    return q->updateResult("DELETE FROM manews_content WHERE rid = ?", {*rid});
}

bool QXNewsManager::removeContentItem(const QXEModelContent& c) {
    auto q = dataDB();
    if (!q) return false;
    if (c.idx()) return q->updateResult("DELETE FROM manews_content WHERE idx = ?", {*c.idx()});
    if (c.mid()) return q->updateResult("DELETE FROM manews_content WHERE mid = ?", {*c.mid()});
    return false;
}

bool QXNewsManager::removeAndCleanItemObject(BTDBItem& item) {
    if (!item.rid) return true;
    // Every value is bound: the source id never becomes part of the text.
    std::int64_t rid = *item.rid;
    int count = 0;
    if (auto q = queueDB())
        q->inDatabase([&](pf::sql::Database& db) {
            if (_removeItem(true, rid, db)) ++count;
            if (_removeItemChannel(rid, db)) ++count;
        });
    if (auto d = dataDB())
        d->inDatabase([&](pf::sql::Database& db) {
            _removeItemRelatedContents(rid, db, [&](bool a, bool c) { count += a + c; });
        });
    if (count == 0) return false;
    item.del = 1;
    item.bSubscribe = 0;
    if (userCATE)
        if (auto self = std::dynamic_pointer_cast<BTDBItem>(item.weak_from_this().lock())) userCATE->removeItem(self);
    return true;
}

void QXNewsManager::asynRemoveItemAndRelatedContents(const OptInt& rid, std::function<void(bool)> itemFinished,
                                                     std::function<void(bool, bool, bool, bool)> allFinished) {
    std::weak_ptr<QXNewsManager> weak = shared_from_this();
    pf::DispatchQueue::global(pf::QoS::Default)->async([weak, rid, itemFinished, allFinished] {
        auto self = weak.lock();
        if (!self) return;
        bool item = false, channel = false, articles = false, contents = false;
        if (auto q = self->queueDB())
            q->inDatabase([&](pf::sql::Database& db) {
                item = self->_removeItem(false, rid, db);
                channel = self->_removeItemChannel(rid, db);
            });
        if (itemFinished) itemFinished(item);
        if (auto d = self->dataDB())
            d->inDatabase([&](pf::sql::Database& db) {
                self->_removeItemRelatedContents(rid, db, [&](bool a, bool c) {
                    articles = a;
                    contents = c;
                });
            });
        if (allFinished)
            pf::DispatchQueue::main()->async([=] { allFinished(item, articles, contents, channel); });
    });
}

bool QXNewsManager::removeRelatedCategory(const OptInt& cateid) {
    auto q = queueDB();
    if (!q) return false;
    bool ok = false;
    std::vector<std::int64_t> rids;
    q->inDatabase([&](pf::sql::Database& db) {
        ok = _removeRelatedCategory(cateid, db, [&](const std::vector<std::int64_t>& r) { rids = r; });
    });
    if (!rids.empty())
        if (auto d = dataDB())
            d->inDatabase([&](pf::sql::Database& db) {
                for (auto rid : rids) _removeItemRelatedContents(rid, db, nullptr);
            });
    return ok;
}

bool QXNewsManager::removeRelatedGroup(const OptInt& gid) {
    auto q = queueDB();
    if (!gid || !q) return false;
    bool ok = false;
    std::vector<std::int64_t> rids;
    q->inDatabase([&](pf::sql::Database& db) {
        ok = _removeGroup(gid, db);
        std::vector<std::int64_t> cateids;
        auto rs = db.query("select cateid ,conf, del from mg_category_tb where gid =?", {*gid});
        while (rs && rs->next()) {
            std::int64_t conf = rs->integer(1), del = rs->integer(2);
            if (del != 0 && (conf == 0 || conf == 9)) continue;
            if (!rs->isNull(0)) cateids.push_back(rs->integer(0));
        }
        rs.reset();
        for (auto c : cateids)
            _removeRelatedCategory(c, db, [&](const std::vector<std::int64_t>& r) { rids.insert(rids.end(), r.begin(), r.end()); });
    });
    if (!rids.empty())
        if (auto d = dataDB())
            d->inDatabase([&](pf::sql::Database& db) {
                for (auto rid : rids) _removeItemRelatedContents(rid, db, nullptr);
            });
    return ok;
}

bool QXNewsManager::removeRelatedRowsNotAppConfigVersion(const std::string& version) {
    auto q = queueDB();
    if (version.empty() || !q) return false;
    q->inDatabase([&](pf::sql::Database& db) {
        for (const char* sql : {"DELETE FROM mg_group_tb WHERE ver IS NOT NULL AND ver != ? AND (conf = ? OR conf = ?)",
                                "DELETE FROM mg_category_tb WHERE ver IS NOT NULL AND ver != ? AND (conf = ? OR conf = ?)",
                                "DELETE FROM mg_item_tb WHERE ver IS NOT NULL AND ver != ? AND (conf = ? OR conf = ?)"})
            if (!db.execute(sql, {version, 0, 9}))
                pf::log::write("removeRelatedRowsNotAppConfigVersion:" + version + " " + db.lastErrorMessage());
    });
    return true;
}

// ---- setters ----------------------------------------------------------------------

bool QXNewsManager::setItemDeleteFlag(const OptInt& rid, bool deleted) {
    return synItemRID(rid, pf::Dictionary{{"del", deleted ? 1 : 0}});
}

bool QXNewsManager::setItemDeleteFlag(const OptInt& rid, bool deleted, bool subscribed) {
    double now = pf::Date::now().secondsSince1970;
    pf::Dictionary d{{"del", deleted ? 1 : 0}, {"subscribe", subscribed ? 1 : 0}, {"subscribedate", now}, {"udate", now}};
    if (deleted) d.set("lastdate", -1);
    return synItemRID(rid, d);
}

bool QXNewsManager::setItemObjectDeleteFlag(BTDBItem& item, bool deleted, bool subscribed) {
    if (!setItemDeleteFlag(item.rid, deleted, subscribed)) return false;
    if (deleted) {
        item.setLastdate(std::nullopt);
        item.del = 1;
        item.bSubscribe = 0;
        if (userCATE)
            if (auto self = std::dynamic_pointer_cast<BTDBItem>(item.weak_from_this().lock())) userCATE->removeItem(self);
    }
    return true;
}

namespace news_removal_detail {
pf::Value textOrNull(const OptText& t) { return t ? pf::Value(*t) : pf::Value(); }
pf::Value numberOrMinus1(const OptInt& v) { return pf::Value(static_cast<long long>(v.value_or(-1))); }
}  // namespace news_removal_detail

bool QXNewsManager::setItemObjectRemarks(BTDBItem& item, const OptText& remarks) {
    double now = pf::Date::now().secondsSince1970;
    if (!synItemRID(item.rid, pf::Dictionary{{"remarks", news_removal_detail::textOrNull(remarks)}, {"udate", now}})) return false;
    item.setRemarks(remarks);
    return true;
}

bool QXNewsManager::setItemObjectName(BTDBItem& item, const OptText& name) {
    double now = pf::Date::now().secondsSince1970;
    if (!synItemRID(item.rid, pf::Dictionary{{"name", news_removal_detail::textOrNull(name)}, {"udate", now}})) return false;
    item.setName(name);
    return true;
}

bool QXNewsManager::setItemObjectTop(BTDBItem& item, bool top) {
    double now = pf::Date::now().secondsSince1970;
    if (!synItemRID(item.rid, pf::Dictionary{{"topflag", top ? 1 : 0}, {"topdate", now}, {"udate", now}})) return false;
    item.udate = now;
    item.ftopDate = now;
    item.btopFlag = top ? 1 : 0;
    return true;
}

bool QXNewsManager::setItemObjectDisable(BTDBItem& item, bool disable) {
    double now = pf::Date::now().secondsSince1970;
    if (!synItemRID(item.rid, pf::Dictionary{{"disable", disable ? 1 : 0}, {"udate", now}})) return false;
    item.udate = now;
    item.disable = disable ? 1 : 0;
    return true;
}

bool QXNewsManager::setItemObjectListFirstId(BTDBItem& item, const OptInt& id, bool force) {
    if (!force && id == item.llsid) return false;
    double now = pf::Date::now().secondsSince1970;
    if (!synItemRID(item.rid, pf::Dictionary{{"llsid", news_removal_detail::numberOrMinus1(id)}, {"udate", now}})) return false;
    item.udate = now;
    item.llsid = id;
    return true;
}

bool QXNewsManager::setItemObjectListMaxId(BTDBItem& item, const OptInt& id, bool force) {
    if (!force && id == item.llsmaxid) return false;
    double now = pf::Date::now().secondsSince1970;
    if (!synItemRID(item.rid, pf::Dictionary{{"llsmaxid", news_removal_detail::numberOrMinus1(id)}, {"udate", now}}))
        return false;
    item.udate = now;
    item.setLlsmaxid(id);
    return true;
}

bool QXNewsManager::setItemObjectListNextCount(BTDBItem& item, const OptInt& count, bool force) {
    if (!force && count == item.nextCount) return false;
    double now = pf::Date::now().secondsSince1970;
    if (!synItemRID(item.rid, pf::Dictionary{{"nextCount", news_removal_detail::numberOrMinus1(count)}, {"udate", now}})) {
        pf::log::write("save listNextCount failed!");
        return false;
    }
    item.udate = now;
    if (count != item.nextCount) item.setNextCount(count);
    return true;
}

bool QXNewsManager::setItemObjectFlsessionDate(BTDBItem& item, const OptReal& date) {
    double now = pf::Date::now().secondsSince1970;
    if (!synItemRID(item.rid, pf::Dictionary{{"flsessionDate", pf::Value(date.value_or(-1.0))}, {"udate", now}}))
        return false;
    item.udate = now;
    item.flsessionDate = date;
    return true;
}

bool QXNewsManager::saveItemObjectOthers(BTDBItem& item) {
    double now = pf::Date::now().secondsSince1970;
    OptText text = item.others ? jsonTextOf(pf::Value(*item.others)) : std::nullopt;
    return synItemRID(item.rid, pf::Dictionary{{"others", news_removal_detail::textOrNull(text)}, {"udate", now}});
}

bool QXNewsManager::saveItemOthersTitle(BTDBItem& item, const std::optional<pf::Dictionary>& others, const OptText& title) {
    double now = pf::Date::now().secondsSince1970;
    OptText text = others ? jsonTextOf(pf::Value(*others)) : std::nullopt;
    if (!synItemRID(item.rid, pf::Dictionary{{"others", news_removal_detail::textOrNull(text)},
                                             {"title", news_removal_detail::textOrNull(title)},
                                             {"udate", now}}))
        return false;
    item.setTitle(title);
    if (text) item.setOthers(*others);
    else item.setOthers(pf::Dictionary());
    return true;
}

bool QXNewsManager::setItemObjectConftype(BTDBItem& item, std::int64_t conftype) {
    if (item.conftype && *item.conftype == conftype) return false;
    double now = pf::Date::now().secondsSince1970;
    if (!synItemRID(item.rid, pf::Dictionary{{"conftype", static_cast<long long>(conftype)}, {"udate", now}})) return false;
    item.udate = now;
    item.conftype = conftype;
    return true;
}

}  // namespace lunvex
