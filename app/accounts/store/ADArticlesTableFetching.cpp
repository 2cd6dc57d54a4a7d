// The reading side of the articles table: fetches, search, ID sets and counts.
#include "app/accounts/store/ADArticlesTable.h"

#include <future>

#include "app/accounts/store/ADAuthorsTable.h"
#include "app/accounts/store/SearchTokenizer.h"
#include "app/accounts/store/db/DatabaseNames.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace ad_articles_fetching_detail {

// "%@" in a where clause stands for the placeholder list of the values.
std::string withList(const std::string& clause, std::size_t count) {
    auto at = clause.find("%@");
    if (at == std::string::npos) return clause;
    return clause.substr(0, at) + rb_SQLValueListWithPlaceholders(count).value_or("()") + clause.substr(at + 2);
}

RBArticles filtered(const RBArticles& articles, const std::set<std::string>& keep, bool byFeed) {
    RBArticles out;
    for (const auto& a : articles) {
        if (!a) continue;
        const std::string key = byFeed ? a->webFeedID.value_or("") : a->articleID;
        if (keep.count(key)) out.push_back(a);
    }
    return out;
}

}  // namespace ad_articles_fetching_detail

void mainQueueAsync(std::function<void()> block) { pf::DispatchQueue::main()->async(std::move(block)); }

std::shared_ptr<ADArticlesTable> ADArticlesTable::initWithName(std::string name, std::string accountID,
                                                               DatabaseQueuePtr queue, RetentionStyle retentionStyle) {
    return std::shared_ptr<ADArticlesTable>(
        new ADArticlesTable(std::move(name), std::move(accountID), std::move(queue), retentionStyle));
}

ADArticlesTable::ADArticlesTable(std::string name, std::string accountID, DatabaseQueuePtr queue,
                                 RetentionStyle retentionStyle)
    : name_(std::move(name)),
      accountID_(std::move(accountID)),
      queue_(queue),
      statusesTable_(queue),
      retentionStyle_(retentionStyle) {
    auto authors = std::make_shared<ADAuthorsTable>(ADDatabaseTableName::authors);
    authorsLookupTable_ = std::make_shared<DatabaseLookupTable>(ADDatabaseTableName::authorsLookup,
                                                                ADDatabaseKey::articleID, ADDatabaseKey::authorID,
                                                                authors, ADRelationshipName::authors);
}

ADArticlesTable::~ADArticlesTable() = default;

pf::Date ADArticlesTable::articleCutoffDate() { return pf::Date::now().addingSeconds(-7776000); }

ADSearchTable& ADArticlesTable::searchTable() {
    if (!searchTable_) searchTable_ = std::make_unique<ADSearchTable>(queue_, this);
    return *searchTable_;
}

void ADArticlesTable::setIndexBatchObserver(std::function<void(std::size_t)> observer) {
    queue_->runInDatabaseSync([&](DatabaseResult&) { indexBatchObserver_ = std::move(observer); });
}

std::size_t ADArticlesTable::cachedArticleCount() {
    std::size_t n = 0;
    queue_->runInDatabaseSync([&](DatabaseResult&) { n = articlesCache_.size(); });
    return n;
}

RBArticles ADArticlesTable::articlesWithResultSet(pf::sql::ResultSet& rs, pf::sql::Database& db) {
    RBArticles cached, built;
    while (rs.next()) {
        auto id = rs.optionalString(ADDatabaseKey::articleID);
        if (!id) {
            pf::log::write("Expected articleID.");
            continue;
        }
        auto hit = articlesCache_.find(*id);
        if (hit != articlesCache_.end()) {
            cached.push_back(hit->second);
            continue;
        }
        auto status = statusesTable_.statusWithRow(rs, *id);
        if (!status) {
            pf::log::write("Expected status.");
            continue;
        }
        if (auto a = RBArticle::initWithRow(accountID_, rs, status)) built.push_back(a);
    }
    if (!built.empty()) {
        if (auto map = authorsLookupTable_->fetchRelatedObjectsFor(articleIDs(built), db)) {
            for (auto& a : built) {
                if (auto related = map->relatedObjects(a->articleID)) a = a->byAdding(databaseObject_asAuthors(*related));
            }
        }
        for (const auto& a : built) articlesCache_[a->articleID] = a;
    }
    cached.insert(cached.end(), built.begin(), built.end());
    return cached;
}

RBArticles ADArticlesTable::articlesWithSQL(const std::string& sql, const pf::sql::Params& params,
                                            pf::sql::Database& db) {
    auto rs = db.query(sql, params);
    if (!rs) return {};
    return articlesWithResultSet(*rs, db);
}

RBArticles ADArticlesTable::articlesWithWhereClause(pf::sql::Database& db, const std::string& whereClause,
                                                    const pf::sql::Params& params) {
    return articlesWithSQL("select * from articles natural join statuses where " + whereClause + ";", params, db);
}

RBArticles ADArticlesTable::fetchArticlesForIDs(const std::string& whereClause, const ArticleIDs& ids,
                                                pf::sql::Database& db) {
    if (ids.empty()) return {};
    return articlesWithWhereClause(db, ad_articles_fetching_detail::withList(whereClause, ids.size()), idParams(ids));
}

RBArticles ADArticlesTable::fetchSync(const FetchBlock& block) {
    RBArticles out;
    queue_->runInDatabaseSync([&](DatabaseResult& r) {
        if (r.database) out = block(*this, *r.database);
    });
    return out;
}

void ADArticlesTable::fetchAsync(FetchBlock block, ArticlesCompletion completion) {
    std::weak_ptr<ADArticlesTable> weak = weak_from_this();
    queue_->runInDatabase([weak, block = std::move(block), completion = std::move(completion)](DatabaseResult& r) {
        RBArticles articles;
        auto self = weak.lock();
        if (self && r.database) articles = block(*self, *r.database);
        auto error = r.error;
        mainQueueAsync([completion, articles = std::move(articles), error] {
            if (completion) completion(articles, error);
        });
    });
}

RBArticles ADArticlesTable::fetchArticlesFromWebFeedID(const std::string& webFeedID) {
    return fetchSync([webFeedID](ADArticlesTable& t, pf::sql::Database& db) {
        return t.articlesWithWhereClause(db, "articles.feedID = ?", {pf::Value(webFeedID)});
    });
}

RBArticles ADArticlesTable::fetchArticlesFromWebFeedIDs(const WebFeedIDs& ids) {
    return fetchSync([ids](ADArticlesTable& t, pf::sql::Database& db) { return t.fetchArticlesForIDs("feedID in %@", ids, db); });
}

RBArticles ADArticlesTable::fetchArticlesFromArticleIDs(const ArticleIDs& ids) {
    return fetchSync(
        [ids](ADArticlesTable& t, pf::sql::Database& db) { return t.fetchArticlesForIDs("articleID in %@", ids, db); });
}

RBArticles ADArticlesTable::fetchUnreadArticles(const WebFeedIDs& ids) {
    return fetchSync([ids](ADArticlesTable& t, pf::sql::Database& db) {
        return t.fetchArticlesForIDs("feedID in %@ and read=0", ids, db);
    });
}

namespace ad_articles_fetching_detail {
RBArticles since(ADArticlesTable& t, pf::sql::Database& db, const WebFeedIDs& ids, pf::Date cutoff,
                 const std::function<RBArticles(pf::sql::Database&, const std::string&, const pf::sql::Params&)>& run) {
    (void)t;
    if (ids.empty()) return {};
    pf::sql::Params p = idParams(ids);
    p.emplace_back(cutoff);
    p.emplace_back(cutoff);
    return run(db,
               withList("feedID in %@ and (datePublished > ? or (datePublished is null and dateArrived > ?))",
                        ids.size()),
               p);
}
}  // namespace ad_articles_fetching_detail

RBArticles ADArticlesTable::fetchArticlesSince(const WebFeedIDs& ids, pf::Date cutoff) {
    return fetchSync([ids, cutoff](ADArticlesTable& t, pf::sql::Database& db) {
        return ad_articles_fetching_detail::since(
            t, db, ids, cutoff, [&t](pf::sql::Database& d, const std::string& w, const pf::sql::Params& p) {
                return t.articlesWithWhereClause(d, w, p);
            });
    });
}

RBArticles ADArticlesTable::fetchStarredArticles(const WebFeedIDs& ids) {
    return fetchSync([ids](ADArticlesTable& t, pf::sql::Database& db) {
        return t.fetchArticlesForIDs("feedID in %@ and starred=1", ids, db);
    });
}

void ADArticlesTable::fetchArticlesAsyncFromWebFeedID(const std::string& webFeedID, ArticlesCompletion completion) {
    fetchAsync(
        [webFeedID](ADArticlesTable& t, pf::sql::Database& db) {
            return t.articlesWithWhereClause(db, "articles.feedID = ?", {pf::Value(webFeedID)});
        },
        std::move(completion));
}

void ADArticlesTable::fetchArticlesAsyncFromWebFeedIDs(const WebFeedIDs& ids, ArticlesCompletion completion) {
    fetchAsync([ids](ADArticlesTable& t, pf::sql::Database& db) { return t.fetchArticlesForIDs("feedID in %@", ids, db); },
               std::move(completion));
}

void ADArticlesTable::fetchArticlesAsyncFromArticleIDs(const ArticleIDs& ids, ArticlesCompletion completion) {
    fetchAsync(
        [ids](ADArticlesTable& t, pf::sql::Database& db) { return t.fetchArticlesForIDs("articleID in %@", ids, db); },
        std::move(completion));
}

void ADArticlesTable::fetchUnreadArticlesAsync(const WebFeedIDs& ids, ArticlesCompletion completion) {
    fetchAsync([ids](ADArticlesTable& t,
                     pf::sql::Database& db) { return t.fetchArticlesForIDs("feedID in %@ and read=0", ids, db); },
               std::move(completion));
}

void ADArticlesTable::fetchArticlesSinceAsync(const WebFeedIDs& ids, pf::Date cutoff, ArticlesCompletion completion) {
    fetchAsync(
        [ids, cutoff](ADArticlesTable& t, pf::sql::Database& db) {
            return ad_articles_fetching_detail::since(
                t, db, ids, cutoff, [&t](pf::sql::Database& d, const std::string& w, const pf::sql::Params& p) {
                    return t.articlesWithWhereClause(d, w, p);
                });
        },
        std::move(completion));
}

void ADArticlesTable::fetchStarredArticlesAsync(const WebFeedIDs& ids, ArticlesCompletion completion) {
    fetchAsync([ids](ADArticlesTable& t,
                     pf::sql::Database& db) { return t.fetchArticlesForIDs("feedID in %@ and starred=1", ids, db); },
               std::move(completion));
}

RBArticles ADArticlesTable::fetchArticlesMatchingInDatabase(const std::string& searchText, pf::sql::Database& db) {
    const std::string expression = searchMatchExpression(searchText);
    if (expression.empty()) return {};
    auto rs = db.query("select rowid from search where search match ?;", {pf::Value(expression)});
    if (!rs) return {};
    pf::sql::Params rowIDs;
    while (rs->next()) rowIDs.emplace_back(rs->integer(0));
    if (rowIDs.empty()) return {};
    return articlesWithWhereClause(db, ad_articles_fetching_detail::withList("searchRowID in %@", rowIDs.size()), rowIDs);
}

std::optional<RBArticles> ADArticlesTable::fetchArticlesMatching(const std::string& searchText) {
    std::optional<RBArticles> out;
    queue_->runInDatabaseSync([&](DatabaseResult& r) {
        if (r.database) out = fetchArticlesMatchingInDatabase(searchText, *r.database);
    });
    return out;
}

RBArticles ADArticlesTable::fetchArticlesMatchingInWebFeeds(const std::string& searchText, const WebFeedIDs& ids) {
    return ad_articles_fetching_detail::filtered(fetchArticlesMatching(searchText).value_or(RBArticles{}), ids, true);
}

RBArticles ADArticlesTable::fetchArticlesMatchingArticleIDs(const std::string& searchText, const ArticleIDs& ids) {
    return ad_articles_fetching_detail::filtered(fetchArticlesMatching(searchText).value_or(RBArticles{}), ids, false);
}

void ADArticlesTable::fetchArticlesMatchingAsync(const std::string& searchText, const WebFeedIDs& ids,
                                                 ArticlesCompletion completion) {
    fetchAsync(
        [searchText, ids](ADArticlesTable& t, pf::sql::Database& db) {
            return ad_articles_fetching_detail::filtered(t.fetchArticlesMatchingInDatabase(searchText, db), ids, true);
        },
        std::move(completion));
}

void ADArticlesTable::fetchArticlesMatchingWithArticleIDsAsync(const std::string& searchText, const ArticleIDs& ids,
                                                               ArticlesCompletion completion) {
    fetchAsync(
        [searchText, ids](ADArticlesTable& t, pf::sql::Database& db) {
            return ad_articles_fetching_detail::filtered(t.fetchArticlesMatchingInDatabase(searchText, db), ids, false);
        },
        std::move(completion));
}

void ADArticlesTable::fetchIDs(std::string sql, pf::sql::Params params, ArticleIDsCompletion completion) {
    queue_->runInDatabase([sql = std::move(sql), params = std::move(params),
                           completion = std::move(completion)](DatabaseResult& r) {
        std::optional<ArticleIDs> ids;
        if (r.database) {
            ArticleIDs set;
            auto rs = r.database->query(sql, params);
            for (auto& id : rs_stringsForSingleColumnResultSet(rs.get())) set.insert(std::move(id));
            ids = std::move(set);
        }
        auto error = r.error;
        mainQueueAsync([completion, ids, error] {
            if (completion) completion(ids, error);
        });
    });
}

void ADArticlesTable::fetchArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion completion) {
    if (ids.empty()) {
        if (completion) completion(ArticleIDs{}, std::nullopt);
        return;
    }
    fetchIDs(ad_articles_fetching_detail::withList(
                 "select articleID from articles natural join statuses where feedID in %@ ", ids.size()),
             idParams(ids), std::move(completion));
}

void ADArticlesTable::fetchAllArticleIDsAsync(ArticleIDsCompletion completion) {
    fetchIDs("select articleID from articles natural join statuses", {}, std::move(completion));
}

void ADArticlesTable::fetchStatusIDs(const std::string& column, bool value, const WebFeedIDs& ids,
                                     ArticleIDsCompletion completion) {
    if (ids.empty()) {
        if (completion) completion(ArticleIDs{}, std::nullopt);
        return;
    }
    // column is one of the two status names; the flag is a fixed digit.
    fetchIDs(ad_articles_fetching_detail::withList("select articleID from articles natural join statuses where feedID in "
                                                   "%@ and " +
                                                       column + "=" + (value ? "1" : "0") + ";",
                                                   ids.size()),
             idParams(ids), std::move(completion));
}

void ADArticlesTable::fetchUnreadArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion c) {
    fetchStatusIDs(ADDatabaseKey::read, false, ids, std::move(c));
}
void ADArticlesTable::fetchReadArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion c) {
    fetchStatusIDs(ADDatabaseKey::read, true, ids, std::move(c));
}
void ADArticlesTable::fetchStarredArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion c) {
    fetchStatusIDs(ADDatabaseKey::starred, true, ids, std::move(c));
}
void ADArticlesTable::fetchUnstarredArticleIDsAsync(const WebFeedIDs& ids, ArticleIDsCompletion c) {
    fetchStatusIDs(ADDatabaseKey::starred, false, ids, std::move(c));
}

void ADArticlesTable::fetchArticleIDsForStatusesWithoutArticlesNewerThanCutoffDate(ArticleIDsCompletion completion) {
    statusesTable_.fetchArticleIDsForStatusesWithoutArticlesNewerThan(articleCutoffDate(), std::move(completion));
}

void ADArticlesTable::count(std::string sql, pf::sql::Params params, IntResultCompletion completion) {
    queue_->runInDatabase([sql = std::move(sql), params = std::move(params),
                           completion = std::move(completion)](DatabaseResult& r) {
        DatabaseIntResult result;
        result.error = r.error;
        if (r.database) {
            std::optional<pf::Error> error;
            auto rs = r.database->query(sql, params, &error);
            if (rs && rs->next()) {
                result.code = rs->integer(0);
            } else if (!rs || rs->error()) {
                const pf::Error& e = rs && rs->error() ? *rs->error() : error.value_or(pf::Error());
                result.error = DatabaseError::fromSQL(e);
            }
        }
        mainQueueAsync([completion, result] {
            if (completion) completion(result);
        });
    });
}

void ADArticlesTable::fetchUnreadCount(const WebFeedIDs& ids, pf::Date since, IntResultCompletion completion) {
    if (ids.empty()) {
        if (completion) completion(DatabaseIntResult{});
        return;
    }
    pf::sql::Params p = idParams(ids);
    p.emplace_back(since);
    p.emplace_back(since);
    count(ad_articles_fetching_detail::withList(
              "select count(*) from articles natural join statuses where feedID in %@ and (datePublished > ? or "
              "(datePublished is null and dateArrived > ?)) and read=0;",
              ids.size()),
          std::move(p), std::move(completion));
}

void ADArticlesTable::fetchStarredAndUnreadCount(const WebFeedIDs& ids, IntResultCompletion completion) {
    if (ids.empty()) {
        if (completion) completion(DatabaseIntResult{});
        return;
    }
    count(ad_articles_fetching_detail::withList(
              "select count(*) from articles natural join statuses where feedID in %@ and read=0 and starred=1;",
              ids.size()),
          idParams(ids), std::move(completion));
}

std::optional<std::vector<ADArticleSearchInfo>> ADArticlesTable::fetchArticleSearchInfos(const ArticleIDs& ids,
                                                                                         pf::sql::Database& db) {
    if (ids.empty()) return std::nullopt;
    auto rs = db.query(ad_articles_fetching_detail::withList("select articleID, title, contentHTML, contentText, "
                                                             "summary, searchRowID from articles where articleID in %@;",
                                                             ids.size()),
                       idParams(ids));
    if (!rs) return std::nullopt;
    std::vector<ADArticleSearchInfo> out;
    while (rs->next()) {
        ADArticleSearchInfo info;
        info.articleID = rs->string(0);
        info.title = rs->optionalString(ADDatabaseKey::title);
        info.contentHTML = rs->optionalString(ADDatabaseKey::contentHTML);
        info.contentText = rs->optionalString(ADDatabaseKey::contentText);
        info.summary = rs->optionalString(ADDatabaseKey::summary);
        if (auto n = rs->numberForColumnName(ADDatabaseKey::searchRowID)) info.searchRowID = n->integerValue();
        out.push_back(std::move(info));
    }
    return out;
}

}  // namespace lunvex
