// Source tags (mg_tag_tb). Membership is tested with instr() on the id
// string between commas, so "_" in an id is no wildcard and source 5001 never
// matches 50011.
#include "app/feeds/newsdb/QXNewsManager.h"

namespace lunvex {

namespace news_tags_detail {

std::vector<QXETagPtr> read(QXNewsManager& mg, const std::string& sql, const pf::sql::Params& p, bool firstOnly) {
    std::vector<QXETagPtr> out;
    auto q = mg.queueDB();
    if (!q) return out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(sql, p);
        while (rs && rs->next()) {
            auto t = QXETag::_DBResultSet(*rs);
            if (!t->tagid) continue;
            out.push_back(t);
            if (firstOnly) break;
        }
    });
    return out;
}

const char* kMemberSql = "select * from mg_tag_tb where instr(ids, ?) > 0";

}  // namespace news_tags_detail

std::vector<QXETagPtr> QXNewsManager::userTags() { return news_tags_detail::read(*this, "select * from mg_tag_tb", {}, false); }

std::vector<QXETagPtr> QXNewsManager::tagsForItemIdString(const OptText& sid) {
    if (!sid || sid->empty()) return {};
    return news_tags_detail::read(*this, news_tags_detail::kMemberSql, {"," + *sid + ","}, false);
}

std::vector<pf::Dictionary> QXNewsManager::tagBaseInfoForItemIdString(const OptText& sid) {
    std::vector<pf::Dictionary> out;
    for (const auto& t : tagsForItemIdString(sid))
        if (t->name) out.push_back(pf::Dictionary{{"tagid", static_cast<long long>(*t->tagid)}, {"name", *t->name}});
    return out;
}

std::vector<std::string> QXNewsManager::tagNamesForItemIdString(const OptText& sid) {
    std::vector<std::string> out;
    if (!sid || sid->empty()) return out;
    auto q = queueDB();
    if (!q) return out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select name from mg_tag_tb where instr(ids, ?) > 0", {"," + *sid + ","});
        while (rs && rs->next())
            if (auto n = rs->optionalString("name")) out.push_back(*n);
    });
    return out;
}

QXETagPtr QXNewsManager::tagForItemTagid(const OptInt& tagid) {
    if (!tagid) return nullptr;
    auto l = news_tags_detail::read(*this, "select * from mg_tag_tb where tagid = ?", {*tagid}, true);
    return l.empty() ? nullptr : l.front();
}

QXETagPtr QXNewsManager::tagForName(const OptText& name) {
    if (!name) return nullptr;
    auto l = news_tags_detail::read(*this, "select * from mg_tag_tb where name = ?", {*name}, true);
    return l.empty() ? nullptr : l.front();
}

OptInt QXNewsManager::tagIdForName(const OptText& name) {
    auto q = queueDB();
    if (!name || !q) return std::nullopt;
    OptInt out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select tagid from mg_tag_tb where name = ?", {*name});
        if (rs && rs->next())
            if (auto n = rs->numberForColumnName("tagid")) out = n->integerValue();
    });
    return out;
}

bool QXNewsManager::synTag(const QXETagPtr& tag, const pf::Dictionary& info) {
    if (!tag || !tag->tagid || info.empty()) return false;
    return updateQueueDBTable("mg_tag_tb", "tagid", static_cast<long long>(*tag->tagid), info);
}

bool QXNewsManager::synTagToDB(const QXETagPtr& tag) {
    auto q = queueDB();
    if (!tag || !q) return false;
    double now = pf::Date::now().secondsSince1970;
    auto values = tag->_updateDBKV();
    auto keys = tag->_updateKeysFromDB();
    std::vector<QXWhereEntry> where;
    if (tag->tagid) where.push_back(QXWhereEntry{"tagid", static_cast<long long>(*tag->tagid), "", ""});
    else if (tag->name && !tag->name->empty()) where.push_back(QXWhereEntry{"name", *tag->name, "", ""});
    OptInt newId;
    bool filled = false;
    QXUpsertCallbacks cb;
    cb.fill = [&](const pf::Dictionary& stored, const std::vector<std::string>&, pf::sql::Database&) {
        filled = tag->_fillValueFromResultSet(stored);
        return filled;
    };
    cb.update = [&](pf::Dictionary& changes, pf::sql::Database&) {
        if (!changes.contains("udate")) changes.set("udate", now);
    };
    cb.insert = [&](pf::Dictionary& v, pf::sql::Database& db) {
        if (!v.contains("cdate")) v.set("cdate", now);
        if (!v.contains("tagid")) {
            std::int64_t m = db.longForQuery("select max(tagid) from mg_tag_tb").value_or(0);
            newId = m < 0 ? 1 : m + 1;
            v.set("tagid", static_cast<long long>(*newId));
        }
    };
    cb.insertEnd = [&](std::int64_t rowId, pf::sql::Database&) { tag->idx = rowId; };
    std::int64_t r = -1;
    q->inDatabase([&](pf::sql::Database& db) { r = _autoSetOrUpdateTable("mg_tag_tb", values, keys, where, cb, db); });
    if (r == 2) {
        tag->cdate = now;
        if (newId) tag->tagid = newId;
        return true;
    }
    if (r == 1) {
        tag->udate = now;
        return true;
    }
    return r == 4 || r == 3;
}

bool QXNewsManager::synTagIds(const QXETagPtr& tag) {
    if (!tag || !tag->tagid) return false;
    return synTag(tag, pf::Dictionary{{"ids", tag->ids().value_or("")}, {"udate", pf::Date::now().secondsSince1970}});
}

QXETagPtr QXNewsManager::synTag(const QXETagPtr& tag, const std::string& newName) {
    if (!tag) return nullptr;
    if (auto existing = tagForName(newName)) return existing;
    double now = pf::Date::now().secondsSince1970;
    if (!synTag(tag, pf::Dictionary{{"name", newName}, {"udate", now}})) return nullptr;
    tag->udate = now;
    return tag;
}

bool QXNewsManager::removeNoApplicationTags() {
    auto q = queueDB();
    if (!q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) { ok = db.execute("delete from mg_tag_tb where instr(ids, ',') = 0"); });
    return ok;
}

}  // namespace lunvex
