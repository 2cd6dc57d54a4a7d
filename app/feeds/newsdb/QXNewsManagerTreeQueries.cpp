// Read-only queries of the source tree: groups and categories by
// configuration kind, the sources of a category, the deleted sources, and
// the way from an article to its source or aggregate.
#include "app/feeds/newsdb/QXNewsManager.h"

namespace lunvex {

namespace news_tree_queries_detail {

// The option's restriction on conf: 1 = kinds 0 and 9 only, 2 = every other kind.
void appendOption(std::string& sql, pf::sql::Params& p, std::int64_t option) {
    if (option == 1) sql += " and (conf = ? or conf = ?) ";
    else if (option == 2) sql += " and (conf <> ? and conf <> ?) ";
    else return;
    p.emplace_back(0);
    p.emplace_back(9);
}

}  // namespace news_tree_queries_detail

std::vector<BTDBGroupPtr> QXNewsManager::getDBGroups(std::int64_t option) {
    std::vector<BTDBGroupPtr> out;
    auto q = queueDB();
    if (!q) return out;
    std::string sql = "select * from mg_group_tb where 1 ";
    pf::sql::Params p;
    news_tree_queries_detail::appendOption(sql, p, option);
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(sql, p);
        while (rs && rs->next()) {
            auto g = BTDBBase::_DBResultSet<BTDBGroup>(*rs);
            if (g->gid && *g->gid > 0) out.push_back(g);
        }
    });
    return out;
}

std::vector<std::shared_ptr<QXECategory>> QXNewsManager::getDBCategoryInGroup(const OptInt& gid, std::int64_t option) {
    std::vector<std::shared_ptr<QXECategory>> out;
    auto q = queueDB();
    if (!q) return out;
    std::string sql = "select * from mg_category_tb where 1 ";
    pf::sql::Params p;
    if (gid) {
        sql += " and gid = ? ";
        p.emplace_back(*gid);
    }
    news_tree_queries_detail::appendOption(sql, p, option);
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(sql, p);
        while (rs && rs->next()) {
            auto c = BTDBBase::_DBResultSet<QXECategory>(*rs);
            if (c->cateid && *c->cateid > 0) out.push_back(c);
        }
    });
    return out;
}

std::vector<BTDBItemPtr> QXNewsManager::getDBCategoryItems(const BTDBCategory* category, std::int64_t option,
                                                           const OptInt& delFlag, const OptInt& subscribe,
                                                           const OptInt& disable, std::optional<bool> orderBySort,
                                                           const OptInt& limit) {
    std::vector<BTDBItemPtr> out;
    auto q = queueDB();
    if (!q) return out;
    std::string sql = "select * from mg_item_tb where ";
    pf::sql::Params p;
    bool withCategory = category && category->cateid;
    if (withCategory) {
        sql += " cateid = ? ";
        p.emplace_back(*category->cateid);
        if (delFlag) sql += " and del = ? ", p.emplace_back(*delFlag);
        if (category->gid) sql += " and gid = ? ", p.emplace_back(*category->gid);
    } else {
        sql += " del = 0 ";
    }
    if (subscribe) sql += " and subscribe = ? ", p.emplace_back(*subscribe);
    if (disable) sql += " and disable = ? ", p.emplace_back(*disable);
    news_tree_queries_detail::appendOption(sql, p, option);
    if (withCategory) {
        if (orderBySort) sql += *orderBySort ? " order by orderby asc " : " order by orderby desc ";
        if (limit) sql += " limit ? ", p.emplace_back(*limit);
    }
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(sql, p);
        while (rs && rs->next()) {
            auto item = BTDBBase::_DBResultSet<BTDBItem>(*rs);
            if (item->rid) out.push_back(item);
        }
    });
    return out;
}

std::vector<BTDBItemPtr> QXNewsManager::getDBCategoryItems(const BTDBCategory* category, std::int64_t option,
                                                           const OptInt& subscribe, const OptInt& disable) {
    return getDBCategoryItems(category, option, 0, subscribe, disable, true, std::nullopt);
}

std::vector<BTDBItemPtr> QXNewsManager::getDBDeletedItems() {
    std::vector<BTDBItemPtr> out;
    auto q = queueDB();
    if (!q) return out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select * from mg_item_tb where del > 0 order by udate desc");
        while (rs && rs->next()) {
            auto item = BTDBBase::_DBResultSet<BTDBItem>(*rs);
            if (item->rid) out.push_back(item);
        }
    });
    return out;
}

BTDBItemPtr QXNewsManager::getItemFromModel(const QXEModelPtr& model, bool dbCheck) {
    if (!model || !model->cacheDBObject()) return nullptr;
    auto rid = model->cacheDBObject()->dbIfid();
    if (!rid || isAppNewsAggregateId(rid)) return nullptr;
    for (const auto& item : userItems())
        if (item->rid == rid) return item;
    if (!dbCheck) return nullptr;
    auto item = std::make_shared<BTDBItem>();
    item->rid = rid;
    item->gid = model->cacheDBObject()->dbIfgid();
    item->cateid = model->cacheDBObject()->dbIfcateid();
    synItemFromDB(*item);
    return item->url && item->name ? item : nullptr;
}

QXEAggregatePtr QXNewsManager::getAggregateItemFromModel(const QXEModelPtr& model) {
    if (!model || !model->cacheDBObject()) return nullptr;
    return isAppNewsAggregateId(model->cacheDBObject()->dbIfid()) ? appNewsAggregate() : nullptr;
}

}  // namespace lunvex
