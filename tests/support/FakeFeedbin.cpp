#include "FakeFeedbin.h"

#include <glib.h>

#include <algorithm>
#include <cctype>

#include "foundation/value/JSON.h"

namespace lunvex::test {

namespace fake_feedbin_detail {
using Response = LoopbackServer::Response;

Response json(int status, const pf::Value& value) {
    Response r;
    r.status = status;
    r.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    r.body = pf::jsonSerialize(value).value_or("");
    return r;
}

Response empty(int status) {
    Response r;
    r.status = status;
    return r;
}

std::string queryItem(const std::string& query, const std::string& name) {
    std::size_t start = 0;
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string item = query.substr(start, end - start);
        if (item.rfind(name + "=", 0) == 0) {
            gchar* decoded = g_uri_unescape_string(item.substr(name.size() + 1).c_str(), nullptr);
            std::string out = decoded ? decoded : "";
            g_free(decoded);
            return out;
        }
        start = end + 1;
    }
    return "";
}

std::vector<std::int64_t> idsIn(const std::string& body, const std::string& key) {
    std::vector<std::int64_t> ids;
    auto parsed = pf::jsonParse(body);
    if (!parsed || !parsed->isDictionary()) return ids;
    const auto& list = parsed->asDictionary().get(key);
    if (!list.isArray()) return ids;
    for (const auto& v : list.asArray())
        if (v.isInteger()) ids.push_back(v.integerValue());
    return ids;
}

std::string bodyText(const std::string& body, const std::string& key) {
    auto parsed = pf::jsonParse(body);
    if (!parsed || !parsed->isDictionary()) return "";
    const auto& v = parsed->asDictionary().get(key);
    return v.isString() ? v.asString() : "";
}

std::int64_t bodyNumber(const std::string& body, const std::string& key) {
    auto parsed = pf::jsonParse(body);
    if (!parsed || !parsed->isDictionary()) return 0;
    const auto& v = parsed->asDictionary().get(key);
    return v.isInteger() ? v.integerValue() : 0;
}

// The number in ".../<prefix><n>.json" or ".../<prefix><n>/update.json".
std::int64_t idAfter(const std::string& path, const std::string& prefix) {
    auto at = path.find(prefix);
    if (at == std::string::npos) return -1;
    std::string rest = path.substr(at + prefix.size());
    std::size_t n = 0;
    while (n < rest.size() && std::isdigit(static_cast<unsigned char>(rest[n]))) ++n;
    if (n == 0) return -1;
    return std::stoll(rest.substr(0, n));
}
}  // namespace fake_feedbin_detail

FakeFeedbin::FakeFeedbin(std::string user, std::string password) : user_(std::move(user)), password_(std::move(password)) {
    server_.handle("/v2/*", [this](const LoopbackServer::Request& request) { return serve(request); });
}

std::string FakeFeedbin::baseURL() const { return server_.url("/v2/"); }

std::int64_t FakeFeedbin::addSubscription(const std::string& title, const std::string& feedURL) {
    std::lock_guard lock(mutex_);
    Subscription s;
    s.id = nextID_++;
    s.feedID = nextID_++;
    s.title = title;
    s.feedURL = feedURL;
    s.siteURL = feedURL + "/site";
    subscriptions_[s.id] = s;
    ++versions_["subscriptions"];
    return s.feedID;
}

void FakeFeedbin::addTagging(std::int64_t feedID, const std::string& name) {
    std::lock_guard lock(mutex_);
    if (!tags_.count(name)) tags_[name] = nextID_++;
    Tagging t{nextID_++, feedID, name};
    taggings_[t.id] = t;
    ++versions_["taggings"];
    ++versions_["tags"];
}

std::int64_t FakeFeedbin::addEntry(std::int64_t feedID, const std::string& title, bool isUnread, bool isStarred) {
    std::lock_guard lock(mutex_);
    Entry e;
    e.id = nextID_++;
    e.feedID = feedID;
    e.title = title;
    e.url = "https://example.com/entries/" + std::to_string(e.id);
    e.content = "<p>" + title + "</p>";
    e.published = "2026-12-01T10:00:00.000000Z";
    e.createdAt = "2026-12-01T10:00:01.000000Z";
    entries_[e.id] = e;
    if (isUnread) unread_.insert(e.id);
    if (isStarred) starred_.insert(e.id);
    ++versions_["unread_entries"];
    ++versions_["starred_entries"];
    return e.id;
}

void FakeFeedbin::setEntryCreatedAt(std::int64_t id, const std::string& createdAt) {
    std::lock_guard lock(mutex_);
    if (auto it = entries_.find(id); it != entries_.end()) it->second.createdAt = createdAt;
}

std::set<std::int64_t> FakeFeedbin::unread() const {
    std::lock_guard lock(mutex_);
    return unread_;
}
std::set<std::int64_t> FakeFeedbin::starred() const {
    std::lock_guard lock(mutex_);
    return starred_;
}
void FakeFeedbin::setStarred(std::int64_t id, bool isStarred) {
    std::lock_guard lock(mutex_);
    if (isStarred) starred_.insert(id);
    else starred_.erase(id);
    ++versions_["starred_entries"];
}
std::vector<FakeFeedbin::Subscription> FakeFeedbin::subscriptions() const {
    std::lock_guard lock(mutex_);
    std::vector<Subscription> out;
    for (const auto& [id, s] : subscriptions_) out.push_back(s);
    return out;
}
std::vector<FakeFeedbin::Tagging> FakeFeedbin::taggings() const {
    std::lock_guard lock(mutex_);
    std::vector<Tagging> out;
    for (const auto& [id, t] : taggings_) out.push_back(t);
    return out;
}
void FakeFeedbin::setChoices(const std::string& feedURL, std::vector<std::pair<std::string, std::string>> titleAndURL) {
    std::lock_guard lock(mutex_);
    choices_[feedURL] = std::move(titleAndURL);
}
void FakeFeedbin::setNotFound(const std::string& feedURL) {
    std::lock_guard lock(mutex_);
    notFound_.insert(feedURL);
}
void FakeFeedbin::failNext(const std::string& pathPrefix, Failure failure) {
    std::lock_guard lock(mutex_);
    failures_.emplace_back(pathPrefix, failure);
}
void FakeFeedbin::setImportPolls(int polls) {
    std::lock_guard lock(mutex_);
    importPolls_ = polls;
}
void FakeFeedbin::holdPath(const std::string& path, int afterHits) {
    std::lock_guard lock(mutex_);
    holdPath_ = path;
    holdAfter_ = afterHits;
    holdHits_ = 0;
}
std::vector<std::string> FakeFeedbin::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

LoopbackServer::Response FakeFeedbin::list(const LoopbackServer::Request& request, const std::string& resource,
                                           const std::string& body) {
    // Validators follow the resource's version, so an unchanged list answers 304.
    std::string etag = "\"" + resource + "-" + std::to_string(versions_[resource]) + "\"";
    std::string lastModified = "Sun, 06 Nov 1994 08:49:" + std::to_string(10 + versions_[resource] % 50) + " GMT";
    if (request.header("If-None-Match") == etag) {
        auto r = fake_feedbin_detail::empty(304);
        r.headers.emplace_back("ETag", etag);
        return r;
    }
    LoopbackServer::Response r;
    r.status = 200;
    r.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    r.headers.emplace_back("ETag", etag);
    r.headers.emplace_back("Last-Modified", lastModified);
    r.body = body;
    return r;
}

LoopbackServer::Response FakeFeedbin::serve(const LoopbackServer::Request& request) {
    namespace d = fake_feedbin_detail;
    std::lock_guard lock(mutex_);
    std::string path = request.path;
    log_.push_back(request.method + " " + path + (request.query.empty() ? "" : "?" + request.query));

    gchar* expected = nullptr;
    {
        std::string pair = user_ + ":" + password_;
        expected = g_base64_encode(reinterpret_cast<const guchar*>(pair.data()), pair.size());
    }
    bool authorized = request.header("Authorization") == std::string("Basic ") + expected;
    g_free(expected);
    if (!authorized) {
        auto r = d::empty(401);
        r.headers.emplace_back("WWW-Authenticate", "Basic realm=\"Feedbin\"");
        return r;
    }
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (path.rfind(it->first, 0) != 0) continue;
        auto r = d::empty(it->second.status);
        if (!it->second.retryAfter.empty()) r.headers.emplace_back("Retry-After", it->second.retryAfter);
        if (--it->second.remaining <= 0) failures_.erase(it);
        return r;
    }
    if (!holdPath_.empty() && path == holdPath_ && ++holdHits_ > holdAfter_) {
        LoopbackServer::Response r = d::empty(504);
        r.delayMs = 600000;
        return r;
    }
    bool write = request.method == "POST" || (request.method == "DELETE" && !request.body.empty());
    bool isImport = path == "/v2/imports.json";
    if (write && !isImport && request.header("Content-Type") != "application/json; charset=utf-8")
        return d::empty(415);

    if (path == "/v2/authentication.json") return d::empty(200);

    if (path == "/v2/tags.json") {
        if (request.method == "GET") {
            pf::Array out;
            for (const auto& [name, id] : tags_) out.emplace_back(pf::Dictionary{{"id", pf::Value(id)}, {"name", pf::Value(name)}});
            return list(request, "tags", pf::jsonSerialize(pf::Value(out)).value_or("[]"));
        }
        std::string oldName = d::bodyText(request.body, "old_name"), newName = d::bodyText(request.body, "new_name");
        if (request.method == "POST") {
            if (!tags_.count(oldName)) return d::empty(404);
            tags_[newName] = tags_[oldName];
            tags_.erase(oldName);
            for (auto& [id, t] : taggings_)
                if (t.name == oldName) t.name = newName;
        } else if (request.method == "DELETE") {
            std::string name = d::bodyText(request.body, "name");
            tags_.erase(name);
            for (auto it = taggings_.begin(); it != taggings_.end();)
                it = it->second.name == name ? taggings_.erase(it) : std::next(it);
        }
        ++versions_["tags"];
        ++versions_["taggings"];
        return d::json(200, pf::Value(pf::Array{}));
    }

    if (path == "/v2/subscriptions.json") {
        if (request.method == "GET") {
            pf::Array out;
            for (const auto& [id, s] : subscriptions_)
                out.emplace_back(pf::Dictionary{{"id", pf::Value(s.id)},
                                                {"feed_id", pf::Value(s.feedID)},
                                                {"title", pf::Value(s.title)},
                                                {"feed_url", pf::Value(s.feedURL)},
                                                {"site_url", pf::Value(s.siteURL)}});
            return list(request, "subscriptions", pf::jsonSerialize(pf::Value(out)).value_or("[]"));
        }
        std::string url = d::bodyText(request.body, "feed_url");
        if (notFound_.count(url)) return d::empty(404);
        if (auto it = choices_.find(url); it != choices_.end()) {
            pf::Array out;
            for (const auto& [title, feed] : it->second)
                out.emplace_back(pf::Dictionary{{"feed_url", pf::Value(feed)}, {"title", pf::Value(title)}});
            return d::json(300, pf::Value(out));
        }
        for (const auto& [id, s] : subscriptions_) {
            if (s.feedURL != url) continue;
            auto r = d::empty(302);
            r.headers.emplace_back("Location", server_.url("/v2/subscriptions/" + std::to_string(id) + ".json"));
            return r;
        }
        Subscription s{nextID_++, nextID_++, "Feed " + url, url, url + "/site"};
        subscriptions_[s.id] = s;
        ++versions_["subscriptions"];
        auto r = d::json(201, pf::Value(pf::Dictionary{{"id", pf::Value(s.id)},
                                                       {"feed_id", pf::Value(s.feedID)},
                                                       {"title", pf::Value(s.title)},
                                                       {"feed_url", pf::Value(s.feedURL)},
                                                       {"site_url", pf::Value(s.siteURL)}}));
        r.headers.emplace_back("Location", server_.url("/v2/subscriptions/" + std::to_string(s.id) + ".json"));
        return r;
    }
    if (path.rfind("/v2/subscriptions/", 0) == 0) {
        std::int64_t id = d::idAfter(path, "/v2/subscriptions/");
        auto it = subscriptions_.find(id);
        if (it == subscriptions_.end()) return d::empty(404);
        if (request.method == "DELETE") {
            subscriptions_.erase(it);
            ++versions_["subscriptions"];
            return d::empty(204);
        }
        if (request.method == "POST" && path.find("/update.json") != std::string::npos) {
            it->second.title = d::bodyText(request.body, "title");
            ++versions_["subscriptions"];
            return d::empty(200);
        }
        return d::empty(405);
    }

    if (path == "/v2/taggings.json") {
        if (request.method == "GET") {
            pf::Array out;
            for (const auto& [id, t] : taggings_)
                out.emplace_back(pf::Dictionary{{"id", pf::Value(t.id)}, {"feed_id", pf::Value(t.feedID)}, {"name", pf::Value(t.name)}});
            return list(request, "taggings", pf::jsonSerialize(pf::Value(out)).value_or("[]"));
        }
        std::int64_t feedID = d::bodyNumber(request.body, "feed_id");
        std::string name = d::bodyText(request.body, "name");
        for (const auto& [id, t] : taggings_) {
            if (t.feedID != feedID || t.name != name) continue;
            auto r = d::empty(302);
            r.headers.emplace_back("Location", server_.url("/v2/taggings/" + std::to_string(id) + ".json"));
            return r;
        }
        if (!tags_.count(name)) tags_[name] = nextID_++;
        Tagging t{nextID_++, feedID, name};
        taggings_[t.id] = t;
        ++versions_["taggings"];
        ++versions_["tags"];
        auto r = d::json(201, pf::Value(pf::Dictionary{{"id", pf::Value(t.id)}, {"feed_id", pf::Value(feedID)}, {"name", pf::Value(name)}}));
        r.headers.emplace_back("Location", server_.url("/v2/taggings/" + std::to_string(t.id) + ".json"));
        return r;
    }
    if (path.rfind("/v2/taggings/", 0) == 0 && request.method == "DELETE") {
        std::int64_t id = d::idAfter(path, "/v2/taggings/");
        if (!taggings_.erase(id)) return d::empty(404);
        ++versions_["taggings"];
        return d::empty(204);
    }

    if (path == "/v2/entries.json" || path.rfind("/v2/feeds/", 0) == 0) {
        std::string ids = d::queryItem(request.query, "ids");
        std::vector<const Entry*> chosen;
        if (!ids.empty()) {
            std::size_t count = 0, start = 0;
            while (start <= ids.size()) {
                std::size_t end = ids.find(',', start);
                if (end == std::string::npos) end = ids.size();
                ++count;
                auto it = entries_.find(std::atoll(ids.substr(start, end - start).c_str()));
                if (it != entries_.end()) chosen.push_back(&it->second);
                start = end + 1;
            }
            if (count > 100) return d::empty(400);
        } else {
            std::int64_t feedID = path == "/v2/entries.json" ? -1 : d::idAfter(path, "/v2/feeds/");
            // Entries the service received after "since" (same text format, so text order is time order).
            std::string since = d::queryItem(request.query, "since");
            for (const auto& [id, e] : entries_)
                if ((feedID < 0 || e.feedID == feedID) && (since.empty() || e.createdAt > since)) chosen.push_back(&e);
        }
        std::size_t perPage = 100;
        std::size_t page = 1;
        if (std::string p = d::queryItem(request.query, "page"); !p.empty()) page = std::max<std::size_t>(1, std::stoul(p));
        std::size_t pages = std::max<std::size_t>(1, (chosen.size() + perPage - 1) / perPage);
        pf::Array out;
        for (std::size_t i = (page - 1) * perPage; i < chosen.size() && i < page * perPage; ++i) {
            const Entry& e = *chosen[i];
            out.emplace_back(pf::Dictionary{{"id", pf::Value(e.id)},
                                            {"feed_id", pf::Value(e.feedID)},
                                            {"title", pf::Value(e.title)},
                                            {"url", pf::Value(e.url)},
                                            {"author", pf::Value("Writer")},
                                            {"content", pf::Value(e.content)},
                                            {"summary", pf::Value(e.title)},
                                            {"published", pf::Value(e.published)},
                                            {"created_at", pf::Value(e.createdAt)}});
        }
        auto r = d::json(200, pf::Value(out));
        r.headers.emplace_back("X-Feedbin-Record-Count", std::to_string(chosen.size()));
        r.headers.emplace_back("Date", "Thu, 17 Dec 2026 08:00:00 GMT");
        if (ids.empty() && pages > 1) {
            std::string base = server_.url(path) + "?";
            std::string rest;
            for (const char* key : {"mode", "per_page", "since"})
                if (std::string v = d::queryItem(request.query, key); !v.empty()) {
                    gchar* escaped = g_uri_escape_string(v.c_str(), nullptr, FALSE);
                    rest += std::string("&") + key + "=" + escaped;
                    g_free(escaped);
                }
            std::string links;
            if (page < pages) links += "<" + base + "page=" + std::to_string(page + 1) + rest + ">; rel=\"next\", ";
            links += "<" + base + "page=" + std::to_string(pages) + rest + ">; rel=\"last\"";
            r.headers.emplace_back("Links", links);
        }
        return r;
    }

    for (const char* resource : {"unread_entries", "starred_entries"}) {
        if (path != std::string("/v2/") + resource + ".json") continue;
        auto& set = std::string(resource) == "unread_entries" ? unread_ : starred_;
        if (request.method == "GET") {
            pf::Array out;
            for (auto id : set) out.emplace_back(id);
            return list(request, resource, pf::jsonSerialize(pf::Value(out)).value_or("[]"));
        }
        auto ids = d::idsIn(request.body, resource);
        if (ids.size() > 1000) return d::empty(400);
        pf::Array done;
        for (auto id : ids) {
            if (!entries_.count(id)) continue;
            if (request.method == "POST") set.insert(id);
            else set.erase(id);
            done.emplace_back(id);
        }
        ++versions_[resource];
        return d::json(200, pf::Value(done));
    }

    if (path == "/v2/imports.json" && request.method == "POST") {
        std::int64_t id = nextID_++;
        imports_[id] = importPolls_;
        return d::json(200, pf::Value(pf::Dictionary{{"id", pf::Value(id)}, {"complete", pf::Value(false)}}));
    }
    if (path.rfind("/v2/imports/", 0) == 0) {
        std::int64_t id = d::idAfter(path, "/v2/imports/");
        auto it = imports_.find(id);
        if (it == imports_.end()) return d::empty(404);
        bool complete = --it->second <= 0;
        return d::json(200, pf::Value(pf::Dictionary{{"id", pf::Value(id)}, {"complete", pf::Value(complete)}}));
    }
    return d::empty(404);
}

}  // namespace lunvex::test
