// Channel rows of feeds.db: the channel header of each source.
#include "app/feeds/newsdb/QXNewsManager.h"

#include "foundation/log/Log.h"

namespace lunvex {

namespace news_channels_detail {

pf::Value num(std::int64_t v) { return pf::Value(static_cast<long long>(v)); }

std::vector<QXWhereEntry> equal(std::initializer_list<std::pair<const char*, pf::Value>> entries) {
    std::vector<QXWhereEntry> out;
    for (const auto& [c, v] : entries) out.push_back(QXWhereEntry{c, v, "", ""});
    return out;
}

}  // namespace news_channels_detail

// ---- channels -------------------------------------------------------------------

bool QXNewsManager::synChannelToDB(QXEItemChannel& ch) {
    auto q = queueDB();
    if (!q) return false;
    double now = pf::Date::now().secondsSince1970;
    std::vector<QXWhereEntry> where;
    if (ch.rid()) where = news_channels_detail::equal({{"rid", news_channels_detail::num(*ch.rid())}});
    else if (ch.guid() && !ch.guid()->empty()) where = news_channels_detail::equal({{"guid", *ch.guid()}});
    else return false;
    auto values = ch._updateDBKV();
    auto keys = ch._updateKeysFromDB();
    QXUpsertCallbacks cb;
    cb.fill = [&](const pf::Dictionary& stored, const std::vector<std::string>&, pf::sql::Database&) {
        return ch._fillValueFromResultSet(stored);
    };
    cb.update = [&](pf::Dictionary& changes, pf::sql::Database&) {
        if (!changes.contains("udate")) changes.set("udate", now);
    };
    cb.insert = [&](pf::Dictionary& v, pf::sql::Database&) {
        if (!v.contains("cdate")) v.set("cdate", now);
    };
    cb.insertEnd = [&](std::int64_t rowId, pf::sql::Database&) { ch.setIdx(rowId); };
    std::int64_t r = -1;
    q->inDatabase([&](pf::sql::Database& db) { r = _autoSetOrUpdateTable("mg_channel_tb", values, keys, where, cb, db); });
    if (r == 1) ch.setUdate(now);
    else if (r == 2) ch.setCdate(now);
    return r >= 0;
}

QXEItemChannelPtr QXNewsManager::getChannelFromDB(const OptInt& rid, const OptText& guid) {
    auto q = queueDB();
    if (!q || (!rid && (!guid || guid->empty()))) return nullptr;
    QXEItemChannelPtr out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = rid ? db.query("select * from mg_channel_tb where rid=?", {*rid})
                      : db.query("select * from mg_channel_tb where guid=?", {*guid});
        while (rs && rs->next()) {
            auto c = QXEItemChannel::_DBResultSet(*rs);
            if (c && c->idx()) {
                out = c;
                break;
            }
        }
    });
    return out;
}

}  // namespace lunvex

namespace lunvex {

void QXNewsManager::synChannelFromDB(QXEItemChannel& ch) {
    auto q = queueDB();
    if (!q) return;
    std::string sql;
    pf::Value id;
    if (ch.idx()) sql = "select * from mg_channel_tb where idx=?", id = static_cast<long long>(*ch.idx());
    else if (ch.rid()) sql = "select * from mg_channel_tb where rid=?", id = static_cast<long long>(*ch.rid());
    else if (ch.guid()) sql = "select * from mg_channel_tb where guid=?", id = *ch.guid();
    else return;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(sql, {id});
        while (rs && rs->next()) ch._fillValueFromResultSet(rs->row(), true);
    });
}

bool QXNewsManager::synChannelRID(const OptInt& rid, const pf::Dictionary& info) {
    if (!rid || info.empty()) return false;
    return synItemTable("mg_channel_tb", "rid", static_cast<long long>(*rid), info);
}

}  // namespace lunvex
