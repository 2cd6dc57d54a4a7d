// The lookups of the site database: every value reaches SQL as a bound
// parameter, table names only from the known list, on the read-only queue.
#include <algorithm>

#include "app/site/sitedb/QXEgConfigure.h"
#include "foundation/http/PublicSuffix.h"
#include "foundation/sql/Database.h"
#include "foundation/url/URL.h"

namespace lunvex {

namespace {
namespace eg_lookups_detail {

std::string lkLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string lkTrim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    auto e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string{} : s.substr(b, e - b + 1);
}

SiteDBItemPtr lkItemFromRow(pf::sql::ResultSet& row) {
    auto item = std::make_shared<SiteDBItem>();
    item->name = row.optionalString("site_desc").value_or("");
    item->pname = lkTrim(row.optionalString("site_parser").value_or(""));
    item->stype = static_cast<std::uint64_t>(row.integer("site_type"));
    item->sid = row.value("site_id").isString() ? row.string("site_id") : row.value("site_id").description();
    item->url = row.optionalString("site_host").value_or("");
    item->iconUrl = row.optionalString("site_icon").value_or("");
    return item;
}

std::vector<SiteDBItemPtr> lkItems(pf::sql::Database& db, const std::string& sql, const pf::sql::Params& params, std::size_t cap = 0) {
    std::vector<SiteDBItemPtr> out;
    db.queryResult([&](pf::sql::Database&, pf::sql::ResultSet* row, int, const pf::Error*, bool& stop) {
        if (!row) return;
        out.push_back(lkItemFromRow(*row));
        if (cap && out.size() >= cap) stop = true;
    }, sql, params);
    return out;
}

std::string lkOrigin(const pf::URL& url) {
    std::string out = url.scheme().value_or("http") + "://" + url.host().value_or("");
    const std::string& text = url.absoluteString();
    // Keep an explicit port as written.
    auto hostAt = text.find(url.host().value_or(""), text.find("//"));
    if (hostAt != std::string::npos) {
        std::size_t after = hostAt + url.host()->size();
        if (after < text.size() && text[after] == ':') {
            std::size_t end = text.find_first_of("/?#", after);
            out += text.substr(after, end == std::string::npos ? std::string::npos : end - after);
        }
    }
    return out;
}

const char* const lkKGroupTables[] = {"Browser_TopSite", "Browser_NovelSite", "Browser_ForumSite", "Browser_NewsSite",
                                    "Browser_VideoSite"};

}  // namespace eg_lookups_detail
}  // namespace

using namespace eg_lookups_detail;

std::vector<std::string> QXEgConfigure::hostCandidates(const std::string& hostIn) {
    std::vector<std::string> out;
    std::string host = lkLower(hostIn);
    if (host.empty()) return out;
    out.push_back(host);
    for (std::size_t dot = host.find('.'); dot != std::string::npos; dot = host.find('.', dot + 1)) {
        std::string parent = host.substr(dot + 1);
        if (parent.empty() || pf::http::isPublicSuffix(parent)) break;
        out.push_back(parent);
    }
    return out;
}

std::string QXEgConfigure::pageKey(const pf::URL& url) {
    std::string path = url.encodedPath();
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
    return lkOrigin(url) + path;
}

std::vector<std::string> QXEgConfigure::urlCandidates(const pf::URL& url) {
    std::vector<std::string> out;
    auto add = [&](std::string s) {
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        if (!s.empty() && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    };
    add(url.absoluteString());
    std::string base = lkOrigin(url);
    std::string path = url.encodedPath();
    std::vector<std::string> cuts;
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) cuts.push_back(path.substr(0, at));
    if (path.size() > 1) cuts.push_back(path);
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) add(base + *it);
    add(base);
    return out;
}

std::vector<std::string> QXEgConfigure::urlSiteMap(const std::string& id) const {
    std::lock_guard g(lock_);
    auto it = urlSiteMaps_.find(id);
    return it == urlSiteMaps_.end() ? std::vector<std::string>{} : it->second;
}

void QXEgConfigure::cleanMemoryURLSiteMapsCache() {
    std::lock_guard g(lock_);
    urlSiteMaps_.clear();
}

void QXEgConfigure::learn(const std::string& id, const std::vector<std::string>& texts) {
    if (id.empty()) return;
    std::lock_guard g(lock_);
    auto& list = urlSiteMaps_[id];
    for (const auto& t : texts) {
        if (!t.empty() && std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
    }
}

SiteDBItemPtr QXEgConfigure::siteFromHostIn(pf::sql::Database& db, const std::string& text) {
    auto found = lkItems(db,
                       "select site_parser, site_host, site_desc, site_type, site_id, site_icon from Browser_Site "
                       "where site_host like ? or site_host like ?",
                       {pf::Value("%//" + text + "%"), pf::Value("%." + text + "%")}, 1);
    return found.empty() ? nullptr : found.front();
}

SiteDBItemPtr QXEgConfigure::getSiteItemFromURL(const pf::URL& url, const SiteDBItemPtr& current) {
    if (!url.host() || url.host()->empty() || lkLower(url.scheme().value_or("")).rfind("http", 0) != 0) return nullptr;
    auto q = queue();
    if (!q) return nullptr;
    const std::string key = pageKey(url);
    std::vector<std::string> known = current ? urlSiteMap(current->siteIdentifier()) : std::vector<std::string>{};
    auto inKnown = [&](const std::string& t) { return std::find(known.begin(), known.end(), t) != known.end(); };
    if (current && inKnown(key)) return current;
    SiteDBItemPtr result;
    std::string matched;
    bool throughList = false;
    std::vector<std::string> candidates = urlCandidates(url);
    // Host candidates come after the URL candidates; texts are compared after the scheme.
    for (const auto& h : hostCandidates(*url.host())) candidates.push_back(h);
    q->inDatabase([&](pf::sql::Database& db) {
        for (const auto& c : candidates) {
            if (current && inKnown(c)) {
                result = current;
                throughList = true;
                return;
            }
            std::string text = c;
            if (auto p = text.find("://"); p != std::string::npos) text = text.substr(p + 3);
            if (auto item = siteFromHostIn(db, text)) {
                result = item;
                matched = c;
                return;
            }
        }
    });
    if (!result) return nullptr;
    if (throughList) {
        learn(current->siteIdentifier(), {key});
    } else {
        learn(result->siteIdentifier(), {matched, key});
    }
    return result;
}

SiteDBItemPtr QXEgConfigure::getSiteItemFromHost(const std::string& hostIn) {
    std::string host = hostIn;
    for (const char* prefix : {"https://", "http://"}) {
        if (host.rfind(prefix, 0) == 0) host = host.substr(std::char_traits<char>::length(prefix));
    }
    if (!host.empty() && host.back() == '/') host.pop_back();
    for (std::size_t at; (at = host.find("www.")) != std::string::npos;) host.erase(at, 4);
    auto q = queue();
    if (!q || host.empty()) return nullptr;
    SiteDBItemPtr out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto found = lkItems(db, "select * from Browser_Site where site_host like ?", {pf::Value("%" + host + "%")}, 1);
        if (!found.empty()) out = found.front();
    });
    return out;
}

SiteDBItemPtr QXEgConfigure::getSiteItemFromID(const std::string& sid) {
    auto q = queue();
    if (!q) return nullptr;
    SiteDBItemPtr out;
    q->inDatabase([&](pf::sql::Database& db) {
        auto found = lkItems(db, "select * from Browser_Site where site_id=?", {pf::Value(sid)}, 1);
        if (!found.empty()) out = found.front();
    });
    return out;
}

std::optional<std::string> QXEgConfigure::getSiteNameItemFromURL(const pf::URL& url) {
    if (!url.host() || lkLower(url.scheme().value_or("")).rfind("http", 0) != 0) return std::nullopt;
    auto q = queue();
    if (!q) return std::nullopt;
    std::vector<std::string> candidates = urlCandidates(url);
    for (const auto& h : hostCandidates(*url.host())) candidates.push_back(h);
    std::optional<std::string> name;
    q->inDatabase([&](pf::sql::Database& db) {
        for (const auto& c : candidates) {
            name = db.stringForQuery(
                "select site_desc from Browser_Site where site_host like ? and site_desc is not null limit 1",
                {pf::Value("%" + c + "%")});
            if (name) return;
        }
    });
    return name;
}

std::optional<std::string> QXEgConfigure::getSiteHomeUrlFromID(const std::string& sid, bool desktop) {
    auto q = queue();
    if (!q || sid.empty()) return std::nullopt;
    std::optional<std::string> out;
    const std::string column = desktop ? "site_home_pc" : "site_home";
    q->inDatabase([&](pf::sql::Database& db) {
        out = db.stringForQuery("select " + column + " from Browser_SiteHome where site_id=? and " + column +
                                    " is not null and " + column + " != '' limit 1",
                                {pf::Value(sid)});
    });
    return out;
}

std::vector<SiteDBItemPtr> QXEgConfigure::getSiteWithKeyword(const std::string& keyword) {
    auto q = queue();
    std::vector<SiteDBItemPtr> out;
    if (!q) return out;
    pf::Value like("%" + keyword + "%");
    q->inDatabase([&](pf::sql::Database& db) {
        out = lkItems(db,
                    "select * from Browser_Site where site_disable = 0 and site_parser is not null and site_parser != '' "
                    "and (site_parser like ? or site_keyword like ? or site_host like ? or site_desc like ?) limit 50",
                    {like, like, like, like});
    });
    return out;
}

std::vector<SiteDBItemPtr> QXEgConfigure::getSiteWithGroup(const std::string& group) {
    auto q = queue();
    std::vector<SiteDBItemPtr> out;
    if (!q) return out;
    q->inDatabase([&](pf::sql::Database& db) {
        out = lkItems(db, "select * from Browser_Site where site_disable = 0 and site_group = ?", {pf::Value(group)});
    });
    return out;
}

std::optional<std::vector<SiteDBItemPtr>> QXEgConfigure::getSiteFromTable(const std::string& table) {
    if (table.empty()) return std::nullopt;
    std::vector<SiteDBItemPtr> out;
    auto known = std::find_if(std::begin(lkKGroupTables), std::end(lkKGroupTables), [&](const char* t) { return table == t; });
    auto q = queue();
    if (known == std::end(lkKGroupTables) || !q) return out;
    auto quoted = pf::sql::Database::quoteIdentifier(table);
    if (!quoted) return out;
    q->inDatabase([&](pf::sql::Database& db) {
        if (!db.tableExists(table)) return;
        out = lkItems(db, "select a.* from Browser_Site a, " + *quoted + " b where a.site_id = b.site_id order by b.site_order", {});
    });
    return out;
}

std::optional<std::vector<std::string>> QXEgConfigure::wordkeys(int level) {
    {
        std::lock_guard g(lock_);
        auto& cached = level == 0 ? fadeTitleWordkeys_ : fadeWordkeys_;
        if (cached) return cached;
    }
    std::vector<std::string> words;
    bool failed = false;
    if (auto q = queue()) {
        q->inDatabase([&](pf::sql::Database& db) {
            db.queryResult([&](pf::sql::Database&, pf::sql::ResultSet* row, int, const pf::Error* error, bool&) {
                if (error) failed = true;
                if (!row) return;
                std::string keys = row->optionalString("keys").value_or("");
                std::size_t start = 0;
                while (start <= keys.size()) {
                    std::size_t end = keys.find('|', start);
                    if (end == std::string::npos) end = keys.size();
                    std::string w = keys.substr(start, end - start);
                    if (!w.empty() && std::find(words.begin(), words.end(), w) == words.end()) words.push_back(w);
                    start = end + 1;
                }
            }, "select * from FadeWordkeys where level=?", {pf::Value(level)});
        });
    }
    if (failed) return std::nullopt;
    std::lock_guard g(lock_);
    auto& cached = level == 0 ? fadeTitleWordkeys_ : fadeWordkeys_;
    if (!cached) cached = words;
    return cached;
}

std::optional<std::vector<std::string>> QXEgConfigure::fadeTitleWordkeys() { return wordkeys(0); }
std::optional<std::vector<std::string>> QXEgConfigure::fadeWordkeys() { return wordkeys(1); }

std::optional<std::string> QXEgConfigure::queryPathExtensionFromMIMEType(const std::string& mimeType) {
    auto q = queue();
    if (!q) return std::nullopt;
    std::optional<std::string> out;
    q->inDatabase([&](pf::sql::Database& db) {
        out = db.stringForQuery("select extension from MIMETYPE_MAP where mimetype=?", {pf::Value(mimeType)});
    });
    return out;
}

std::optional<std::string> QXEgConfigure::getRSSSiteChannelTitleFromID(const std::optional<std::string>& channelId) {
    auto q = queue();
    if (!q || !channelId) return std::nullopt;
    std::optional<std::string> out;
    q->inDatabase([&](pf::sql::Database& db) {
        out = db.stringForQuery("select rc_title from RSS_Channel where rc_id =? ", {pf::Value(*channelId)});
    });
    return out;
}

}  // namespace lunvex
