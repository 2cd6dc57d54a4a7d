#pragma once
// A loopback fake of the Feedbin REST API v2 with state, for sync tests:
// Basic authentication, tags, subscriptions, taggings, paged entries, unread
// and starred IDs, OPML imports, validators answered with 304, 415 for a
// write without the JSON content type, and failures on demand.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "LoopbackServer.h"

namespace lunvex::test {

class FakeFeedbin {
public:
    struct Subscription {
        std::int64_t id = 0, feedID = 0;
        std::string title, feedURL, siteURL;
    };
    struct Tagging {
        std::int64_t id = 0, feedID = 0;
        std::string name;
    };
    struct Entry {
        std::int64_t id = 0, feedID = 0;
        std::string title, url, content, published, createdAt;
    };
    struct Failure {
        int status = 500;
        std::string retryAfter;  // sent when not empty
        int remaining = 1;       // requests to fail
    };

    FakeFeedbin(std::string user, std::string password);

    // "http://127.0.0.1:<port>/v2/"
    std::string baseURL() const;
    LoopbackServer& server() { return server_; }

    // State, read and changed under the fake's lock.
    std::int64_t addSubscription(const std::string& title, const std::string& feedURL);
    void addTagging(std::int64_t feedID, const std::string& name);
    std::int64_t addEntry(std::int64_t feedID, const std::string& title, bool unread = true, bool starred = false);
    // An entry older than any "since" the client asks with.
    void setEntryCreatedAt(std::int64_t id, const std::string& createdAt);
    std::set<std::int64_t> unread() const;
    std::set<std::int64_t> starred() const;
    void setStarred(std::int64_t id, bool starred);
    std::vector<Subscription> subscriptions() const;
    std::vector<Tagging> taggings() const;
    // URLs the 300 answer offers choices for, and URLs that are not feeds.
    void setChoices(const std::string& feedURL, std::vector<std::pair<std::string, std::string>> titleAndURL);
    void setNotFound(const std::string& feedURL);
    // The next requests whose path starts with prefix fail so.
    void failNext(const std::string& pathPrefix, Failure failure);
    // Polls before an import reports complete.
    void setImportPolls(int polls);
    // Requests whose path is this are held until released (or the process dies).
    void holdPath(const std::string& path, int afterHits);

    // The request log: method and path (with query), in order.
    std::vector<std::string> log() const;

private:
    LoopbackServer::Response serve(const LoopbackServer::Request& request);
    LoopbackServer::Response list(const LoopbackServer::Request& request, const std::string& resource,
                                  const std::string& body);

    LoopbackServer server_;
    std::string user_, password_;
    mutable std::mutex mutex_;
    std::int64_t nextID_ = 1;
    std::map<std::string, std::int64_t> tags_;  // name -> id
    std::map<std::int64_t, Subscription> subscriptions_;
    std::map<std::int64_t, Tagging> taggings_;
    std::map<std::int64_t, Entry> entries_;
    std::set<std::int64_t> unread_, starred_;
    std::map<std::string, int> versions_;  // resource -> version (for validators)
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> choices_;
    std::set<std::string> notFound_;
    std::vector<std::pair<std::string, Failure>> failures_;
    int importPolls_ = 1;
    std::map<std::int64_t, int> imports_;  // id -> polls left
    std::string holdPath_;
    int holdAfter_ = -1, holdHits_ = 0;
    std::vector<std::string> log_;
};

}  // namespace lunvex::test
