#include "app/accounts/store/ADSearchTable.h"

#include "YWKit/Category/NS_Category/NSString+HTML.h"
#include "app/accounts/store/ADArticlesTable.h"
#include "app/accounts/store/db/DatabaseNames.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace ad_search_table_detail {

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string collapsed(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    bool pending = false;
    for (unsigned char c : s) {
        if (isSpace(c)) {
            pending = !out.empty();
            continue;
        }
        if (pending) out += ' ';
        pending = false;
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace ad_search_table_detail

ADArticleSearchInfo ADArticleSearchInfo::initWithArticle(const RBArticle& a) {
    return ADArticleSearchInfo{a.articleID, a.title, a.contentHTML, a.contentText, a.summary, std::nullopt};
}

std::string ADArticleSearchInfo::preferredText() const {
    if (contentHTML && !contentHTML->empty()) return *contentHTML;
    if (contentText && !contentText->empty()) return *contentText;
    return summary.value_or("");
}

std::string ADArticleSearchInfo::bodyForIndex() const {
    return ad_search_table_detail::collapsed(yw::stringByDecodingHTMLEntities(preferredText()));
}

std::string ADSearchTable::name() const { return ADDatabaseTableName::search; }

void ADSearchTable::fail(pf::sql::Database& db, std::optional<pf::Error>* error) {
    if (error && !*error)
        *error = db.lastError().value_or(pf::Error::make(kDatabaseQueueErrorDomain, 0, "search index write failed"));
}

std::optional<std::int64_t> ADSearchTable::insert(const ADArticleSearchInfo& info, pf::sql::Database& db) {
    pf::Dictionary row;
    row.set(ADDatabaseKey::body, pf::Value(info.bodyForIndex()));
    row.set(ADDatabaseKey::title, pf::Value(info.title.value_or("")));
    if (!insertRow(row, InsertType::Insert, db)) return std::nullopt;
    return db.lastInsertRowId();
}

void ADSearchTable::performInitialIndex(const ADArticleSearchInfo& info, pf::sql::Database& db,
                                        std::optional<pf::Error>* error) {
    auto rowID = insert(info, db);
    if (!rowID) {
        // No row: the article stays unindexed rather than linked to a stale row ID.
        fail(db, error);
        return;
    }
    if (!articlesTable_) return;
    if (!articlesTable_->updateRowsWithValue(pf::Value(*rowID), ADDatabaseKey::searchRowID, ADDatabaseKey::articleID,
                                             {pf::Value(info.articleID)}, db))
        fail(db, error);
}

void ADSearchTable::performInitialIndexForArticles(const std::vector<ADArticleSearchInfo>& infos,
                                                   pf::sql::Database& db, std::optional<pf::Error>* error) {
    for (const auto& info : infos) performInitialIndex(info, db, error);
}

void ADSearchTable::indexNewArticles(const RBArticles& articles, pf::sql::Database& db,
                                     std::optional<pf::Error>* error) {
    std::vector<ADArticleSearchInfo> infos;
    for (const auto& a : articles)
        if (a) infos.push_back(ADArticleSearchInfo::initWithArticle(*a));
    performInitialIndexForArticles(infos, db, error);
}

void ADSearchTable::indexUpdatedArticles(const RBArticles& articles, pf::sql::Database& db,
                                         std::optional<pf::Error>* error) {
    ensureIndexedArticles(articleIDs(articles), db, error);
}

void ADSearchTable::ensureIndexedArticles(const ArticleIDs& ids, pf::sql::Database& db,
                                          std::optional<pf::Error>* error) {
    if (!articlesTable_ || ids.empty()) return;
    auto infos = articlesTable_->fetchArticleSearchInfos(ids, db);
    if (!infos || infos->empty()) return;
    std::vector<ADArticleSearchInfo> fresh, linked;
    for (auto& info : *infos) (info.searchRowID ? linked : fresh).push_back(info);
    performInitialIndexForArticles(fresh, db, error);
    updateIndexForArticles(linked, db, error);
}

std::optional<std::map<std::int64_t, SearchInfo>> ADSearchTable::fetchSearchInfos(
    const std::vector<ADArticleSearchInfo>& infos, pf::sql::Database& db) {
    pf::sql::Params ids;
    for (const auto& i : infos)
        if (i.searchRowID && *i.searchRowID > 0) ids.emplace_back(*i.searchRowID);
    if (ids.empty()) return std::nullopt;
    auto rs = db.query("select rowid, title, body from search where rowid in " +
                           *rb_SQLValueListWithPlaceholders(ids.size()) + ";",
                       ids);
    if (!rs) return std::nullopt;
    std::map<std::int64_t, SearchInfo> out;
    while (rs->next()) {
        SearchInfo s{rs->integer(0), rs->isNull(1) ? "" : rs->string(1), rs->isNull(2) ? "" : rs->string(2)};
        out.emplace(s.rowID, std::move(s));
    }
    if (out.empty()) return std::nullopt;
    return out;
}

void ADSearchTable::updateIndexForArticles(const std::vector<ADArticleSearchInfo>& infos, pf::sql::Database& db,
                                           std::optional<pf::Error>* error) {
    if (infos.empty()) return;
    auto rows = fetchSearchInfos(infos, db);
    if (!rows) {
        performInitialIndexForArticles(infos, db, error);
        return;
    }
    for (const auto& info : infos) {
        if (!info.searchRowID) {
            pf::log::write("Expected article.searchRowID, got nil");
            continue;
        }
        auto it = rows->find(*info.searchRowID);
        if (it == rows->end()) {
            performInitialIndex(info, db, error);
            continue;
        }
        const std::string title = info.title.value_or("");
        const std::string body = info.bodyForIndex();
        pf::Dictionary changes;
        if (title != it->second.title) changes.set(ADDatabaseKey::title, pf::Value(title));
        if (body != it->second.body) changes.set(ADDatabaseKey::body, pf::Value(body));
        if (changes.empty()) continue;
        if (!updateRowsWithDictionary(changes, ADDatabaseKey::rowID, {pf::Value(*info.searchRowID)}, db))
            fail(db, error);
    }
}

}  // namespace lunvex
