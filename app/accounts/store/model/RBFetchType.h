#pragma once
// RBFetchType: one request for articles of an account (starred, unread,
// today, a folder's, a web feed's, given IDs, a search, a search within IDs).
// A plain record with identity equality.
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace lunvex {

class RBFolder;
class RBWebFeed;

struct RBFetchType {
    enum Code : std::int64_t {
        Starred = 0,
        Unread = 1,
        Today = 2,
        Folder = 3,
        WebFeed = 4,
        ArticleIDs = 5,
        Search = 6,
        SearchWithArticleIDs = 7,
    };
    std::int64_t fetchType = Starred;
    std::shared_ptr<RBFolder> folder;
    bool readFilter = false;
    std::shared_ptr<RBWebFeed> webFeed;
    std::optional<std::set<std::string>> articleIDs;
    std::optional<std::string> search;
    std::optional<std::set<std::string>> searchWithArticleIDs;

    static RBFetchType FetchTypeStarred() { return make(Starred); }
    static RBFetchType FetchTypeUnread() { return make(Unread); }
    static RBFetchType FetchTypeToday() { return make(Today); }
    static RBFetchType FolderType(std::shared_ptr<RBFolder> f, bool unreadOnly) {
        RBFetchType t = make(Folder);
        t.folder = std::move(f);
        t.readFilter = unreadOnly;
        return t;
    }
    static RBFetchType WebFeedType(std::shared_ptr<RBWebFeed> feed) {
        RBFetchType t = make(WebFeed);
        t.webFeed = std::move(feed);
        return t;
    }
    static RBFetchType ArticleIDsType(std::set<std::string> ids) {
        RBFetchType t = make(ArticleIDs);
        t.articleIDs = std::move(ids);
        return t;
    }
    static RBFetchType SearchType(std::string text) {
        RBFetchType t = make(Search);
        t.search = std::move(text);
        return t;
    }
    // A search within article IDs carries both its text and its IDs.
    static RBFetchType SearchWithArticleIDsType(std::string text, std::set<std::string> ids) {
        RBFetchType t = make(SearchWithArticleIDs);
        t.search = std::move(text);
        t.articleIDs = ids;
        t.searchWithArticleIDs = std::move(ids);
        return t;
    }

private:
    static RBFetchType make(std::int64_t code) {
        RBFetchType t;
        t.fetchType = code;
        return t;
    }
};

}  // namespace lunvex
