// Source-tree rows of feeds.db (groups, categories, sources) and their removal.
#include "app/feeds/newsdb/QXNewsManager.h"

#include "foundation/log/Log.h"

namespace lunvex {

namespace news_tree_detail {

pf::Value num(std::int64_t v) { return pf::Value(static_cast<long long>(v)); }

std::vector<QXWhereEntry> equal(std::initializer_list<std::pair<const char*, pf::Value>> entries) {
    std::vector<QXWhereEntry> out;
    for (const auto& [c, v] : entries) out.push_back(QXWhereEntry{c, v, "", ""});
    return out;
}

bool countAbove0(pf::sql::Database& db, const char* sql, const pf::sql::Params& params) {
    auto n = db.longForQuery(sql, params);
    return n && *n > 0;
}

// The order of a new group (in the table) or category (in its group).
std::int64_t nextOrder(pf::sql::Database& db, const char* countSql, const char* maxSql, const pf::sql::Params& params) {
    auto c = db.longForQuery(countSql, params).value_or(0);
    if (c <= 0) return 0;
    auto m = db.longForQuery(maxSql, params);
    std::int64_t n = m.value_or(-1);
    return n >= 0 ? n + 1 : c;
}

}  // namespace news_tree_detail

std::int64_t QXNewsManager::assignId(pf::sql::Database& db, const char* maxSql, std::int64_t base,
                                     std::int64_t userLimit, bool isUser) {
    std::int64_t m = db.longForQuery(maxSql).value_or(0);
    if (m <= 0) return base;
    if (m <= userLimit && isUser) return base;
    return m + 1;
}

bool QXNewsManager::existGroupForId(const OptInt& gid) {
    auto q = queueDB();
    if (!gid || !q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) {
        ok = news_tree_detail::countAbove0(db, "select count(*) from mg_group_tb where gid=?", {*gid});
    });
    return ok;
}

bool QXNewsManager::existCategoryForId(const OptInt& cateid) {
    auto q = queueDB();
    if (!cateid || !q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) {
        ok = news_tree_detail::countAbove0(db, "select count(*) from mg_category_tb where cateid=?", {*cateid});
    });
    return ok;
}

bool QXNewsManager::existItemForId(const OptInt& rid) {
    auto q = queueDB();
    if (!rid || !q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) {
        ok = news_tree_detail::countAbove0(db, "select count(*) from mg_item_tb where rid=?", {*rid});
    });
    return ok;
}

bool QXNewsManager::validItemForId(const OptInt& rid) {
    auto q = queueDB();
    if (!rid || !q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) {
        ok = news_tree_detail::countAbove0(db, "select count(*) from mg_item_tb where rid=? and del=0 ", {*rid});
    });
    return ok;
}

bool QXNewsManager::synGroupToDB(BTDBGroup& g) {
    if (!g.name) return false;
    auto q = queueDB();
    if (!q) return false;
    double now = pf::Date::now().secondsSince1970;
    auto values = g._updateDBKV();
    auto keys = g._updateKeysFromDB();
    auto where = g.gid ? news_tree_detail::equal({{"gid", news_tree_detail::num(*g.gid)}})
                       : news_tree_detail::equal({{"name", pf::Value(*g.name)}});
    OptInt newGid, newOrder;
    QXUpsertCallbacks cb;
    cb.fill = [&](const pf::Dictionary& stored, const std::vector<std::string>&, pf::sql::Database&) {
        return g._fillValueFromResultSet(stored);
    };
    cb.update = [&](pf::Dictionary& changes, pf::sql::Database&) {
        if (!changes.contains("udate")) changes.set("udate", now);
    };
    cb.insert = [&](pf::Dictionary& v, pf::sql::Database& db) {
        if (!v.contains("cdate")) v.set("cdate", now);
        if (!v.contains("gid")) {
            newGid = assignId(db, "select max(gid) from mg_group_tb", 1000, 999, g.defaultConfig() == 1);
            v.set("gid", news_tree_detail::num(*newGid));
        }
        if (!v.contains("orderby")) {
            newOrder = news_tree_detail::nextOrder(db, "select count(*) from mg_group_tb",
                                                   "select max(orderby) from mg_group_tb", {});
            v.set("orderby", news_tree_detail::num(*newOrder));
        }
    };
    cb.insertEnd = [&](std::int64_t rowId, pf::sql::Database&) { g.idx = rowId; };
    std::int64_t r = -1;
    q->inDatabase([&](pf::sql::Database& db) { r = _autoSetOrUpdateTable("mg_group_tb", values, keys, where, cb, db); });
    if (r == 2) {
        g.cdate = now;
        if (newGid) g.gid = newGid;
        if (newOrder) g.orderby = newOrder;
    } else if (r == 1) {
        g.udate = now;
    }
    return r >= 0;
}

bool QXNewsManager::synCatetoryToDB(BTDBCategory& c) {
    if (!c.name) {
        pf::log::write("分类名称为nil");
        return false;
    }
    if (!c.gid || *c.gid < 0) {
        pf::log::write("分类组id为nil");
        return false;
    }
    auto q = queueDB();
    if (!q) return false;
    double now = pf::Date::now().secondsSince1970;
    auto values = c._updateDBKV();
    auto keys = c._updateKeysFromDB();
    auto where = c.cateid ? news_tree_detail::equal({{"cateid", news_tree_detail::num(*c.cateid)},
                                                     {"gid", news_tree_detail::num(*c.gid)}})
                          : news_tree_detail::equal({{"name", pf::Value(*c.name)}, {"gid", news_tree_detail::num(*c.gid)}});
    OptInt newId, newOrder;
    QXUpsertCallbacks cb;
    cb.fill = [&](const pf::Dictionary& stored, const std::vector<std::string>&, pf::sql::Database&) {
        return c._fillValueFromResultSet(stored);
    };
    cb.update = [&](pf::Dictionary& changes, pf::sql::Database&) {
        if (!changes.contains("udate")) changes.set("udate", now);
    };
    cb.insert = [&](pf::Dictionary& v, pf::sql::Database& db) {
        if (!v.contains("cateval")) v.set("cateval", *c.name);
        if (!v.contains("cdate")) v.set("cdate", now);
        if (!v.contains("cateid")) {
            newId = assignId(db, "select max(cateid) from mg_category_tb", 1000, 999, c.defaultConfig() == 1);
            v.set("cateid", news_tree_detail::num(*newId));
        }
        if (!v.contains("orderby")) {
            newOrder = news_tree_detail::nextOrder(db, "select count(*) from mg_category_tb where  gid=? ",
                                                   "select max(orderby) from mg_category_tb where gid=? ", {*c.gid});
            v.set("orderby", news_tree_detail::num(*newOrder));
        }
    };
    cb.insertEnd = [&](std::int64_t rowId, pf::sql::Database&) { c.idx = rowId; };
    std::int64_t r = -1;
    q->inDatabase([&](pf::sql::Database& db) { r = _autoSetOrUpdateTable("mg_category_tb", values, keys, where, cb, db); });
    if (r == 2) {
        c.cdate = now;
        if (newId) c.cateid = newId;
        if (newOrder) c.orderby = newOrder;
        if (!c.cateval) c.cateval = c.name;
    } else if (r == 1) {
        c.udate = now;
    }
    return r >= 0;
}

std::int64_t QXNewsManager::synItemToDB(BTDBItem& item) {
    if (!item.gid || *item.gid < 0) {
        pf::log::write("组id为nil");
        return -1;
    }
    if (!item.cateid || *item.cateid < 0) {
        pf::log::write("分类id为nil");
        return -1;
    }
    auto q = queueDB();
    if (!q) return -1;
    double now = pf::Date::now().secondsSince1970;
    auto values = item._updateDBKV();
    auto keys = item._updateKeysFromDB();
    auto where = news_tree_detail::equal(
        {{"cateid", news_tree_detail::num(*item.cateid)}, {"gid", news_tree_detail::num(*item.gid)}});
    if (item.rid) where.push_back({"rid", news_tree_detail::num(*item.rid), "", ""});
    else if (item.url) where.push_back({"url", *item.url, "", ""});
    else if (item.name) where.push_back({"name", *item.name, "", ""});
    else where.push_back({"rid", pf::Value(-1LL), "", ""});  // no identity: never matches another source's row
    OptInt newRid;
    QXUpsertCallbacks cb;
    cb.fill = [&](const pf::Dictionary& stored, const std::vector<std::string>&, pf::sql::Database&) {
        return item._fillValueFromResultSet(stored);
    };
    cb.update = [&](pf::Dictionary& changes, pf::sql::Database&) {
        if (!changes.contains("udate")) changes.set("udate", now);
    };
    cb.insert = [&](pf::Dictionary& v, pf::sql::Database& db) {
        if (!v.contains("cdate")) v.set("cdate", now);
        if (!v.contains("rid")) {
            newRid = assignId(db, "select max(rid) from mg_item_tb", 5000, 4999, item.defaultConfig() == 1);
            v.set("rid", news_tree_detail::num(*newRid));
            // The owner key of the source's avatar and style rows follows the new id.
            v.set("rsid", "s_" + std::to_string(*newRid) + "_s");
        }
    };
    cb.insertEnd = [&](std::int64_t rowId, pf::sql::Database&) { item.idx = rowId; };
    std::int64_t r = -1;
    q->inDatabase([&](pf::sql::Database& db) { r = _autoSetOrUpdateTable("mg_item_tb", values, keys, where, cb, db); });
    auto self = std::dynamic_pointer_cast<BTDBItem>(item.weak_from_this().lock());
    if (r == 2) {
        item.cdate = now;
        if (newRid) {
            item.rid = newRid;
            item.rsid();
        }
        if (userCATE && self) userCATE->tryAddItem(self);
    } else if (r == 1) {
        item.udate = now;
        if (item.isDeletedFromDB() && userCATE && self) userCATE->tryRemoveItem(self);
    }
    return r;
}

void QXNewsManager::synItemFromDB(BTDBItem& item) {
    auto q = queueDB();
    if (!item.rid || !q) return;
    std::string sql = "select * from mg_item_tb where rid=?";
    pf::sql::Params p{*item.rid};
    if (item.cateid) sql += " and cateid=?", p.emplace_back(*item.cateid);
    if (item.gid) sql += " and gid=?", p.emplace_back(*item.gid);
    if (item.conf) sql += " and conf=?", p.emplace_back(*item.conf);
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(sql, p);
        while (rs && rs->next()) item._fillValueFromResultSet(rs->row());
    });
}

BTDBGroupPtr QXNewsManager::createGroupName(const std::string& name, std::int64_t conf) {
    if (name.empty()) return nullptr;
    auto g = std::make_shared<BTDBGroup>();
    g->name = name;
    g->conf = conf;
    return synGroupToDB(*g) ? g : nullptr;
}

std::shared_ptr<QXECategory> QXNewsManager::createCategoryName(const std::string& name, const OptInt& gid,
                                                               std::int64_t conf) {
    if (name.empty()) return nullptr;
    auto c = std::make_shared<QXECategory>();
    c->name = name;
    c->gid = gid;
    c->conf = conf;
    return synCatetoryToDB(*c) ? c : nullptr;
}

bool QXNewsManager::synItemRID(const OptInt& rid, const pf::Dictionary& info) {
    if (!rid) return false;
    return updateQueueDBTable("mg_item_tb", "rid", news_tree_detail::num(*rid), info);
}

bool QXNewsManager::synItem(BTDBItem& item, const pf::Dictionary& info) {
    if (!item.rid || info.empty()) return false;
    pf::Dictionary copy = info;
    if (!copy.contains("udate")) copy.set("udate", pf::Date::now().secondsSince1970);
    return synItemRID(item.rid, copy);
}

std::vector<BTDBItemPtr> QXNewsManager::userItems() {
    if (userCATE) return userCATE->items();
    std::vector<BTDBItemPtr> out;
    if (auto q = queueDB())
        q->inDatabase([&](pf::sql::Database& db) {
            auto rs = db.query("select * from mg_item_tb where conf=?", {1});
            while (rs && rs->next()) out.push_back(BTDBBase::_DBResultSet<BTDBItem>(*rs));
        });
    return out;
}

void QXNewsManager::private_initUserGroup() {
    auto q = queueDB();
    if (!q) return;
    BTDBGroupPtr group;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select * from mg_group_tb where name=? and conf=?", {"USER_GROUP", 1});
        if (rs && rs->next()) group = BTDBBase::_DBResultSet<BTDBGroup>(*rs);
    });
    if (!group) group = createGroupName("USER_GROUP", 1);
    userGP = group;
    if (!group) return;
    std::shared_ptr<QXECategory> cate;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select * from mg_category_tb where name=? and conf=?", {"USER_CATEGORY", 1});
        if (rs && rs->next()) cate = BTDBBase::_DBResultSet<QXECategory>(*rs);
    });
    if (!cate) cate = createCategoryName("USER_CATEGORY", group->gid, 1);
    if (!cate) return;
    QXECategory::ItemList items;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select * from mg_item_tb where gid=? and cateid=?", {*cate->gid, *cate->cateid});
        while (rs && rs->next()) items.push_back(BTDBBase::_DBResultSet<BTDBItem>(*rs));
    });
    cate->buildItems(items);
    userCATE = cate;
}

void QXNewsManager::private_resetHistoryFeedDB() {
    if (!dataDBRebuild) return;
    if (auto q = queueDB()) {
        bool ok = q->inTransaction([](pf::sql::Database& db) {
            return db.execute(
                "UPDATE mg_item_tb SET lastdate=0,llsmaxid=0,llsid=0,lupdateFirstId=0,lupdateLastId=0,lupdateTitle=NULL,"
                "luptime=-1");
        });
        pf::log::write(ok ? "update feed db success" : "update feed db failed");
    }
    for (const auto& item : userCATE ? userCATE->items() : std::vector<BTDBItemPtr>{}) {
        item->lastdate = 0.0;
        item->llsmaxid = item->llsid = item->lupdateFirstId = item->lupdateLastId = 0;
        item->lupdateTitle.reset();
        item->luptime = -1.0;
    }
    dataDBRebuild = false;
}

bool QXNewsManager::existGroupForId(const OptInt& gid, pf::sql::Database& db) {
    return gid && news_tree_detail::countAbove0(db, "select count(*) from mg_group_tb where gid=?", {*gid});
}

bool QXNewsManager::validGroupForId(const OptInt& gid) {
    auto q = queueDB();
    if (!gid || !q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) {
        ok = news_tree_detail::countAbove0(db, "select count(*) from mg_category_tb where gid=? and del=0", {*gid});
    });
    return ok;
}

bool QXNewsManager::validCategoryForId(const OptInt& cateid) {
    auto q = queueDB();
    if (!cateid || !q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) {
        ok = news_tree_detail::countAbove0(db, "select count(*) from mg_category_tb where cateid=? and del=0", {*cateid});
    });
    return ok;
}

void QXNewsManager::synGroupFromDB(BTDBGroup& g) {
    auto q = queueDB();
    if (!g.gid || !q) return;
    std::string sql = "select * from mg_group_tb where gid=?";
    pf::sql::Params p{*g.gid};
    if (g.conf) sql += " and conf=?", p.emplace_back(*g.conf);
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(sql, p);
        while (rs && rs->next()) g._fillValueFromResultSet(rs->row());
    });
}

void QXNewsManager::synCatetoryFromDB(BTDBCategory& c) {
    auto q = queueDB();
    if (!c.cateid || !q) return;
    std::string sql = "select * from mg_category_tb where cateid=?";
    pf::sql::Params p{*c.cateid};
    if (c.gid) sql += " and gid=?", p.emplace_back(*c.gid);
    if (c.conf) sql += " and conf=?", p.emplace_back(*c.conf);
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(sql, p);
        while (rs && rs->next()) c._fillValueFromResultSet(rs->row());
    });
}

BTDBItemPtr QXNewsManager::createItemName(const std::string& name, const OptText& url, const OptText& icon,
                                          std::int64_t conftype, const OptInt& cateid, const OptInt& gid,
                                          std::int64_t conf, const std::optional<pf::Dictionary>& others) {
    if (name.empty()) return nullptr;
    auto item = std::make_shared<BTDBItem>();
    item->name = name;
    item->url = url;
    item->icon = icon;
    item->gid = gid;
    item->cateid = cateid;
    item->conf = conf;
    item->conftype = conftype;
    item->others = others;
    if (synItemToDB(*item) < 0 || !item->rid) return nullptr;
    return item;
}

bool QXNewsManager::synItemTable(const std::string& table, const std::string& idKey, const pf::Value& id,
                                 const pf::Dictionary& info) {
    return updateQueueDBTable(table, idKey, id, info);
}

bool QXNewsManager::setItemFromFlag(const OptInt& rid, std::int64_t fromId) {
    return synItemRID(rid, pf::Dictionary{{"fromId", static_cast<long long>(fromId)}});
}

bool QXNewsManager::setItemSubscribe(const OptInt& rid, bool subscribed) {
    double now = pf::Date::now().secondsSince1970;
    return synItemRID(rid, pf::Dictionary{{"subscribe", subscribed ? 1 : 0}, {"subscribedate", now}, {"udate", now}});
}

namespace news_tree_detail {
BTDBItemPtr firstItem(pf::sql::Database& db, const std::string& sql, const pf::sql::Params& p) {
    auto rs = db.query(sql, p);
    while (rs && rs->next()) {
        auto item = BTDBBase::_DBResultSet<BTDBItem>(*rs);
        if (item->rid) return item;
    }
    return nullptr;
}
}  // namespace news_tree_detail

BTDBItemPtr QXNewsManager::getItemUrl(const OptText& url, const OptInt& cateid, const OptInt& gid,
                                      std::optional<std::int64_t> conftype) {
    auto q = queueDB();
    if (!url || !cateid || !gid || !q) return nullptr;
    std::string sql = " select * from mg_item_tb where gid=? and cateid=? and url=? and conf=? ";
    pf::sql::Params p{*gid, *cateid, *url, 1};
    if (conftype) sql += "and conftype=? ", p.emplace_back(*conftype);
    BTDBItemPtr out;
    q->inDatabase([&](pf::sql::Database& db) { out = news_tree_detail::firstItem(db, sql, p); });
    return out;
}

BTDBItemPtr QXNewsManager::getUserItemUrl(const OptText& url, std::optional<std::int64_t> conftype) {
    if (!userGP || !userCATE) return nullptr;
    return getItemUrl(url, userCATE->cateid, userGP->gid, conftype);
}

BTDBItemPtr QXNewsManager::getUserItemNotScribteFromUrl(const OptText& url, std::optional<std::int64_t> conftype) {
    auto q = queueDB();
    if (!url || !userGP || !userCATE || !userGP->gid || !userCATE->cateid || !q) return nullptr;
    std::string sql =
        " select * from mg_item_tb where (del=1 or (subscribe=0 and disable=1)) and gid=? and cateid=? and url=? and conf=? ";
    pf::sql::Params p{*userGP->gid, *userCATE->cateid, *url, 1};
    if (conftype) sql += "and conftype=? ", p.emplace_back(*conftype);
    BTDBItemPtr out;
    q->inDatabase([&](pf::sql::Database& db) { out = news_tree_detail::firstItem(db, sql, p); });
    return out;
}

}  // namespace lunvex
