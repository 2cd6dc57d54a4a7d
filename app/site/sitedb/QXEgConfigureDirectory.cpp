// The rest of the site database's lookups: site lists for the browser's start
// page and suggestions, pages without a viewport tag, and the feed directory.
// Values reach SQL only as bound parameters; LIKE patterns are made as text
// first and then bound.
#include <algorithm>

#include "YWKit/Category/NS_Category/NSURL+QXCommon.h"
#include "app/site/sitedb/QXEgConfigure.h"
#include "foundation/log/Log.h"
#include "foundation/sql/Database.h"
#include "foundation/url/URL.h"

namespace lunvex {

namespace {
namespace eg_directory_detail {

std::string edLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string edTrim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    auto e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string{} : s.substr(b, e - b + 1);
}

std::string edText(const pf::Value& v) { return v.isString() ? v.asString() : (v.isNull() ? std::string{} : v.description()); }

SiteDBItemPtr edItem(pf::sql::ResultSet& row) {
    auto item = std::make_shared<SiteDBItem>();
    item->name = row.optionalString("site_desc").value_or("");
    item->pname = edTrim(row.optionalString("site_parser").value_or(""));
    item->stype = static_cast<std::uint64_t>(row.integer("site_type"));
    item->sid = edText(row.value("site_id"));
    item->url = row.optionalString("site_host").value_or("");
    item->iconUrl = row.optionalString("site_icon").value_or("");
    return item;
}

std::vector<SiteDBItemPtr> edItems(pf::sql::Database& db, const std::string& sql, const pf::sql::Params& params, std::size_t cap = 0) {
    std::vector<SiteDBItemPtr> out;
    db.queryResult([&](pf::sql::Database&, pf::sql::ResultSet* row, int, const pf::Error*, bool& stop) {
        if (!row) return;
        out.push_back(edItem(*row));
        if (cap && out.size() >= cap) stop = true;
    }, sql, params);
    return out;
}

// The sites a query lists, none while no database is open.
std::vector<SiteDBItemPtr> edQueuedItems(const std::shared_ptr<pf::sql::DatabaseQueue>& q, const std::string& sql,
                                       const pf::sql::Params& params, std::size_t cap = 0) {
    std::vector<SiteDBItemPtr> out;
    if (!q) return out;
    q->inDatabase([&](pf::sql::Database& db) { out = edItems(db, sql, params, cap); });
    return out;
}

std::vector<pf::Dictionary> edRows(pf::sql::Database& db, const std::string& sql, const pf::sql::Params& params,
                                   const std::function<bool(const pf::Dictionary&)>& each = {}) {
    std::vector<pf::Dictionary> out;
    db.queryResult([&](pf::sql::Database&, pf::sql::ResultSet* row, int, const pf::Error*, bool& stop) {
        if (!row) return;
        out.push_back(row->row());
        if (each && each(out.back())) stop = true;
    }, sql, params);
    return out;
}

// The URL's site address: scheme, host, port and path, without the query.
std::string edSiteURL(const pf::URL& url) {
    std::string out = url.scheme().value_or("http") + "://" + url.host().value_or("");
    if (url.port()) out += ":" + std::to_string(*url.port());
    return out + url.path();
}

// The directory's join: every source column with its channel title and content description.
constexpr const char* kEdDirectory =
    "select a.*, b.rc_title, c.rs_content_desc from RSS_RSite a left join RSS_Channel b on a.channel = b.rc_id "
    "left join RSS_ContentDes c on a.rcd = c.rs_content_type";

}  // namespace eg_directory_detail
}  // namespace

using namespace eg_directory_detail;

std::optional<SiteDirectoryEntry> SiteDirectoryEntry::fromRow(const pf::Dictionary& row) {
    SiteDirectoryEntry e;
    e.name = edText(row.get("name"));
    e.url = edText(row.get("url"));
    if (e.name.empty() || e.url.empty()) return std::nullopt;
    e.row = row;
    if (auto title = edText(row.get("rc_title")); !title.empty()) e.siteChannelTitle = title;
    return e;
}

// ---- browser sites ----------------------------------------------------------------

void QXEgConfigure::getSiteNameItemFromURL(const std::vector<std::string>& urls,
                                           const std::function<void(const std::string&, const std::optional<std::string>&)>& result) {
    auto q = queue();
    if (!q || !result) return;
    q->inDatabase([&](pf::sql::Database& db) {
        for (const auto& text : urls) {
            std::optional<std::string> name;
            auto url = yw::URLWithCommonString(text);
            if (url && edLower(url->scheme().value_or("")).rfind("http", 0) == 0) {
                std::vector<std::string> candidates = urlCandidates(*url);
                if (url->host())
                    for (const auto& h : hostCandidates(*url->host())) candidates.push_back(h);
                for (const auto& c : candidates) {
                    name = db.stringForQuery(
                        "select site_desc from Browser_Site where site_host like ? and site_desc is not null limit 1",
                        {pf::Value("%" + c + "%")});
                    if (name) break;
                }
            }
            result(text, name);
        }
    });
}

std::int64_t QXEgConfigure::getSiteItemIdFromDes(const std::string& name) {
    auto q = queue();
    if (!q) return 0;
    std::int64_t id = 0;
    q->inDatabase([&](pf::sql::Database& db) {
        id = db.longForQuery("select site_id from Browser_Site where site_desc = ? limit 1", {pf::Value(name)}).value_or(0);
    });
    return id;
}

std::vector<SiteDBItemPtr> QXEgConfigure::getRecommendSite() {
    return edQueuedItems(queue(),
                         "select a.site_parser, a.site_host,b.site_desc,a.site_type,a.site_id,a.site_icon,b.site_order from "
                         "Browser_Site a , Browser_TopSite b where a.site_id = b.site_id and b.topsite_enable = 1 order by "
                         "b.site_order",
                         {}, 99999);
}

std::vector<SiteDBItemPtr> QXEgConfigure::getSiteWithSearchKeyword(const std::string& keyword) {
    pf::Value like("%" + keyword + "%");
    return edQueuedItems(queue(),
                         "select * from Browser_Site where site_disable = 0 and (site_host like ? or site_parser like ? or "
                         "site_desc like ? or site_keyword like ?) order by site_parser asc limit 100",
                         {like, like, like, like});
}

std::vector<SiteDBItemPtr> QXEgConfigure::getAllSites() { return edQueuedItems(queue(), "select * from Browser_Site", {}); }

std::vector<SiteDBItemPtr> QXEgConfigure::getAllNovelSite() {
    return edQueuedItems(queue(),
                         "select a.*,b.site_search from Browser_Site a,Browser_NovelSite b where a.site_id = b.site_id  and "
                         "b.site_display = 1 order by b.site_order",
                         {});
}

std::optional<pf::Array> QXEgConfigure::getViewportNOSETItemsFromHost(const std::string& host, pf::sql::Database& db) {
    if (host.empty()) return std::nullopt;
    pf::Array out;
    for (auto& row : edRows(db, "select * from Browser_viewport_noset where host like ?", {pf::Value("%" + host + "%")}))
        out.push_back(pf::Value(std::move(row)));
    return out;
}

std::optional<pf::Array> QXEgConfigure::getViewportNOSETItemsFromURL(const pf::URL& url) {
    if (url.isFileURL() || !url.host() || url.host()->empty()) return std::nullopt;
    auto q = queue();
    if (!q) return std::nullopt;
    std::vector<std::string> keys{url.absoluteString()};
    if (std::string site = edSiteURL(url); site != keys.front()) keys.push_back(site);
    keys.push_back(*url.host());
    pf::Array out;
    q->inDatabase([&](pf::sql::Database& db) {
        std::vector<pf::Dictionary> seen;
        for (const auto& key : keys)
            for (auto& row : edRows(db, "select * from Browser_viewport_noset where host = ?", {pf::Value(key)}))
                if (std::find(seen.begin(), seen.end(), row) == seen.end()) seen.push_back(std::move(row));
        if (seen.empty()) {
            for (const auto& candidate : hostCandidates(*url.host())) {
                auto rows = getViewportNOSETItemsFromHost(candidate, db);
                if (rows && !rows->empty()) {
                    pf::log::write("get:" + *url.host() + "-->" + candidate);
                    out = std::move(*rows);
                    return;
                }
            }
            return;
        }
        for (auto& row : seen) out.push_back(pf::Value(std::move(row)));
    });
    return out;
}

// ---- the feed directory ------------------------------------------------------------------

void QXEgConfigure::setEnableSitesProvider(std::function<bool()> provider) {
    std::lock_guard g(lock_);
    enableSites_ = std::move(provider);
}

std::vector<pf::Dictionary> QXEgConfigure::getRSSSiteChannels() {
    auto q = queue();
    std::vector<pf::Dictionary> out;
    if (!q) return out;
    q->inDatabase([&](pf::sql::Database& db) {
        for (const auto& row : edRows(db, "select * from RSS_Channel", {})) {
            std::string id = edText(row.get("rc_id")), title = edText(row.get("rc_title"));
            if (id.empty() || title.empty()) continue;
            pf::Dictionary one;
            one.set(id, pf::Value(title));
            out.push_back(std::move(one));
        }
    });
    return out;
}

pf::Array QXEgConfigure::getRSSSiteFromChannels(
    const std::function<void(const std::string&, const std::string&)>& channel,
    const std::function<void(const std::string&, const std::string&, const pf::Dictionary&)>& item,
    const std::function<void(const std::string&, const std::string&)>& channelEnd) {
    auto q = queue();
    pf::Array out;
    if (!q) return out;
    q->inDatabase([&](pf::sql::Database& db) {
        for (const auto& row : edRows(db, "select * from RSS_Channel", {})) {
            std::string id = edText(row.get("rc_id")), title = edText(row.get("rc_title"));
            if (id.empty() || title.empty()) continue;
            if (channel) channel(id, title);
            for (const auto& source :
                 edRows(db, std::string(kEdDirectory) + " where a.disable = 0 and a.channel = ?", {row.get("rc_id")})) {
                if (item) item(id, title, source);
                out.push_back(pf::Value(source));
            }
            if (channelEnd) channelEnd(id, title);
        }
    });
    return out;
}

std::vector<std::pair<std::string, std::vector<SiteDirectoryEntry>>> QXEgConfigure::getRssSite(const SubscribedTest& subscribed) {
    auto q = queue();
    std::vector<std::pair<std::string, std::vector<SiteDirectoryEntry>>> out;
    if (!q) return out;
    std::function<bool()> enable;
    {
        std::lock_guard g(lock_);
        enable = enableSites_;
    }
    const bool all = enable ? enable() : true;
    const std::string listed = all ? " where a.disable in (0, 2, 3)" : " where a.disable = 0";
    std::vector<pf::Dictionary> rows;
    q->inDatabase([&](pf::sql::Database& db) { rows = edRows(db, kEdDirectory + listed + " order by a.channel", {}); });
    for (const auto& row : rows) {
        auto entry = SiteDirectoryEntry::fromRow(row);
        if (!entry || !entry->siteChannelTitle) continue;
        entry->from = 3;
        if (subscribed) entry->isSubscribed = subscribed(*entry);
        auto group = std::find_if(out.begin(), out.end(), [&](const auto& g) { return g.first == *entry->siteChannelTitle; });
        if (group == out.end()) {
            out.emplace_back(*entry->siteChannelTitle, std::vector<SiteDirectoryEntry>{});
            group = std::prev(out.end());
        }
        group->second.push_back(std::move(*entry));
    }
    return out;
}

pf::Array QXEgConfigure::getRssTopSiteInfos(const std::function<void(const pf::Dictionary&)>& each) {
    auto q = queue();
    pf::Array out;
    if (!q) return out;
    q->inDatabase([&](pf::sql::Database& db) {
        for (const auto& row : edRows(db,
                                      std::string(kEdDirectory) +
                                          " join RSS_Top t on t.top_idx = a.idx where a.disable = 0 order by a.channel",
                                      {})) {
            if (each) each(row);
            out.push_back(pf::Value(row));
        }
    });
    return out;
}

std::vector<SiteDirectoryEntry> QXEgConfigure::getRssTopSite(const SubscribedTest& subscribed) {
    std::vector<SiteDirectoryEntry> out;
    for (const auto& v : getRssTopSiteInfos(nullptr)) {
        auto entry = SiteDirectoryEntry::fromRow(v.asDictionary());
        if (!entry) continue;
        entry->from = 2;
        if (subscribed) entry->isSubscribed = subscribed(*entry);
        out.push_back(std::move(*entry));
    }
    return out;
}

std::vector<SiteDirectoryEntry> QXEgConfigure::getRssSiteFromKeyword(const std::string& keyword, const SubscribedTest& subscribed,
                                                                     const std::function<bool(const SiteDirectoryEntry&)>& shouldValid,
                                                                     const std::function<bool(const std::string&)>& cancel) {
    auto q = queue();
    std::vector<SiteDirectoryEntry> out;
    if (!q) return out;
    std::function<bool()> enable;
    {
        std::lock_guard g(lock_);
        enable = enableSites_;
    }
    const bool all = enable ? enable() : true;
    const std::string listed = all ? "a.disable in (0, 2, 3)" : "a.disable = 0";
    pf::Value like("%" + keyword + "%");
    bool cancelled = false;
    q->inDatabase([&](pf::sql::Database& db) {
        edRows(db, std::string(kEdDirectory) + " where " + listed + " and (a.name like ? or a.url like ? or a.\"desc\" like ?) order by a.channel",
               {like, like, like}, [&](const pf::Dictionary& row) {
                   if (auto entry = SiteDirectoryEntry::fromRow(row)) {
                       if (subscribed) {
                           entry->from = 1;
                           entry->isSubscribed = subscribed(*entry);
                       }
                       if (!shouldValid || shouldValid(*entry)) out.push_back(std::move(*entry));
                   }
                   if (cancel && cancel(keyword)) {
                       cancelled = true;
                       return true;
                   }
                   return false;
               });
    });
    if (cancelled) out.clear();
    return out;
}

}  // namespace lunvex
