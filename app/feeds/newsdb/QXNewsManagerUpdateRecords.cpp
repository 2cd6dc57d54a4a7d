// Update records of feeds.db: one row per category download, one per source
// download, and one per refresh run.
#include "app/feeds/newsdb/QXNewsManager.h"
#include "foundation/log/Log.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace news_update_records_detail {

pf::Value textOrNull(const OptText& t) { return t ? pf::Value(*t) : pf::Value(); }
pf::Value intOrNull(const OptInt& n) { return n ? pf::Value(static_cast<long long>(*n)) : pf::Value(); }
pf::Value dateOrNull(const std::optional<pf::Date>& d) { return d ? pf::Value(d->secondsSince1970) : pf::Value(); }

// The JSON array text of an address list; NULL for an empty list.
pf::Value urlsJSON(const std::vector<std::string>& urls) {
    if (urls.empty()) return {};
    pf::Array a(urls.begin(), urls.end());
    auto text = jsonTextOf(pf::Value(std::move(a)));
    return text ? pf::Value(*text) : pf::Value();
}

std::optional<pf::Date> dateFrom(const pf::sql::ResultSet& rs, const char* column) {
    auto n = rs.numberForColumnName(column);
    if (!n) {
        // Text columns hold the seconds as text.
        auto t = rs.optionalString(column);
        if (!t) return std::nullopt;
        auto v = realFromValue(pf::Value(*t));
        if (!v) return std::nullopt;
        return pf::Date{*v};
    }
    return pf::Date{n->doubleValue()};
}

void logFailure(const char* table, pf::sql::Database& db) {
    pf::log::write(std::string("insert ") + table + " ERROR: " + std::to_string(db.lastErrorCode()) + " - " +
                   db.lastErrorMessage());
}

}  // namespace news_update_records_detail

bool QXNewsManager::addCategoryLoadInfo(const QXECateInfoPtr& info) {
    namespace d = news_update_records_detail;
    if (!info || !info->startLoadDate || !info->endLoadDate) return false;
    auto q = queueDB();
    if (!q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) {
        double now = pf::Date::now().secondsSince1970;
        ok = db.execute(
            "INSERT OR REPLACE INTO uprecord_category(type,name,value,requests,count,outcount,urls_json,out_urls_json,"
            "s_date,e_date,cdate)VALUES(?,?,?,?,?,?,?,?,?,?,?)",
            {d::intOrNull(info->cateid), d::textOrNull(info->name), d::textOrNull(info->cateval),
             static_cast<long long>(info->urls.size()), static_cast<long long>(info->count),
             static_cast<long long>(info->outCount), d::urlsJSON(info->urls), d::urlsJSON(info->outUrls),
             d::dateOrNull(info->startLoadDate), d::dateOrNull(info->endLoadDate), now});
        if (!ok) d::logFailure("uprecord_category", db);
    });
    return ok;
}

bool QXNewsManager::addCategoryRequestLoadInfo(const QXEItemInfoPtr& info) {
    namespace d = news_update_records_detail;
    if (!info || !info->startLoadDate || !info->endLoadDate) return false;
    auto q = queueDB();
    if (!q) return false;
    bool ok = false;
    q->inDatabase([&](pf::sql::Database& db) {
        double now = pf::Date::now().secondsSince1970;
        ok = db.execute(
            "INSERT OR REPLACE INTO uprecord_request(type,name,value,r_name,r_url,count,outcount,s_date,e_date,cdate)"
            "VALUES(?,?,?,?,?,?,?,?,?,?)",
            {d::intOrNull(info->cateid), d::textOrNull(info->name), d::textOrNull(info->cateval),
             d::textOrNull(info->r_name), d::textOrNull(info->r_url), static_cast<long long>(info->count),
             static_cast<long long>(info->outCount), d::dateOrNull(info->startLoadDate),
             d::dateOrNull(info->endLoadDate), now});
        if (!ok) d::logFailure("uprecord_request", db);
    });
    return ok;
}

bool QXNewsManager::upLatestUprecord(const QXECateListInfoPtr& info) {
    namespace d = news_update_records_detail;
    if (!info) return false;
    auto q = queueDB();
    if (!q) return false;
    bool ok = false;
    auto json = info->cateInfoListJSONString();
    q->inDatabase([&](pf::sql::Database& db) {
        double cdate = info->cdate ? info->cdate->secondsSince1970 : pf::Date::now().secondsSince1970;
        ok = db.execute(
            "INSERT OR REPLACE INTO uprecord_all(out_category_jsons,category,validcategory,out_category,count,"
            "out_count,s_date,e_date,cdate)VALUES(?,?,?,?,?,?,?,?,?)",
            {d::textOrNull(json), static_cast<long long>(info->category), static_cast<long long>(info->validcategory),
             static_cast<long long>(info->out_category), static_cast<long long>(info->count),
             static_cast<long long>(info->outCount), d::dateOrNull(info->startLoadDate),
             d::dateOrNull(info->endLoadDate), cdate});
        if (!ok) d::logFailure("uprecord_all", db);
    });
    return ok;
}

QXECateListInfoPtr QXNewsManager::getLatestUprecord() {
    namespace d = news_update_records_detail;
    auto q = queueDB();
    if (!q) return nullptr;
    QXECateListInfoPtr info;
    q->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select * from uprecord_all ORDER BY cdate desc LIMIT 1 OFFSET 0");
        if (!rs || !rs->next()) return;
        info = std::make_shared<QXECateListInfo>();
        if (auto text = rs->optionalString("out_category_jsons"))
            if (auto parsed = pf::jsonParse(*text); parsed && parsed->isArray()) info->cateInfoDbList = parsed->asArray();
        auto integer = [&](const char* column) {
            auto n = rs->numberForColumnName(column);
            if (n) return n->integerValue();
            // out_category is a text column: its integer is stored as text.
            auto t = rs->optionalString(column);
            return t ? integerFromValue(pf::Value(*t)).value_or(0) : std::int64_t{0};
        };
        info->category = integer("category");
        info->validcategory = integer("validcategory");
        info->out_category = integer("out_category");
        info->count = integer("count");
        info->outCount = integer("out_count");
        info->startLoadDate = d::dateFrom(*rs, "s_date");
        info->endLoadDate = d::dateFrom(*rs, "e_date");
        info->cdate = d::dateFrom(*rs, "cdate");
    });
    return info;
}

}  // namespace lunvex
