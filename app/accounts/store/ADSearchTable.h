#pragma once
// ADSearchTable: the full-text index "search(title, body)" (FTS5 with the
// store's ICU tokenizer) of an account's data.db, linked from
// "articles.searchRowID"; a trigger removes an index row with its article.
// Every operation runs on the account's database queue worker, inside the
// caller's block; the articles table owns this object.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/accounts/store/ADStatusesTable.h"

namespace lunvex {

class ADArticlesTable;

struct ADArticleSearchInfo {
    std::string articleID;
    std::optional<std::string> title, contentHTML, contentText, summary;
    std::optional<std::int64_t> searchRowID;

    static ADArticleSearchInfo initWithArticle(const RBArticle& article);
    // HTML content, else plain text, else summary, else "".
    std::string preferredText() const;
    // preferredText with entities decoded, trimmed, white-space runs made one blank.
    std::string bodyForIndex() const;
};

struct SearchInfo {
    std::int64_t rowID = 0;
    std::string title, body;
};

class ADSearchTable : public DatabaseTable {
public:
    ADSearchTable(DatabaseQueuePtr queue, ADArticlesTable* articlesTable)
        : queue_(std::move(queue)), articlesTable_(articlesTable) {}
    std::string name() const override;

    // Statement failures go to *error (the caller's transaction then rolls back).
    void ensureIndexedArticles(const ArticleIDs& ids, pf::sql::Database& db, std::optional<pf::Error>* error = nullptr);
    void indexNewArticles(const RBArticles& articles, pf::sql::Database& db, std::optional<pf::Error>* error = nullptr);
    void indexUpdatedArticles(const RBArticles& articles, pf::sql::Database& db,
                              std::optional<pf::Error>* error = nullptr);

private:
    void performInitialIndexForArticles(const std::vector<ADArticleSearchInfo>& infos, pf::sql::Database& db,
                                        std::optional<pf::Error>* error);
    void performInitialIndex(const ADArticleSearchInfo& info, pf::sql::Database& db, std::optional<pf::Error>* error);
    std::optional<std::int64_t> insert(const ADArticleSearchInfo& info, pf::sql::Database& db);
    void updateIndexForArticles(const std::vector<ADArticleSearchInfo>& infos, pf::sql::Database& db,
                                std::optional<pf::Error>* error);
    std::optional<std::map<std::int64_t, SearchInfo>> fetchSearchInfos(const std::vector<ADArticleSearchInfo>& infos,
                                                                       pf::sql::Database& db);
    void fail(pf::sql::Database& db, std::optional<pf::Error>* error);

    DatabaseQueuePtr queue_;
    ADArticlesTable* articlesTable_;  // owns this object
};

}  // namespace lunvex
