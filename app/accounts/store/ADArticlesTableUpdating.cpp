// The writing side of the articles table: updates from parsed items,
// deleting, marking statuses, the search-index pass and retention cleanup.
#include "app/accounts/store/ADArticlesTable.h"

#include <chrono>

#include "app/accounts/store/ADAuthorsTable.h"
#include "app/accounts/store/db/DatabaseNames.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace ad_articles_updating_detail {

constexpr double kPerFeedDeletionAge = 2592000;      // 30 days
constexpr double kSyncStatusRetention = 15552000;    // 180 days
constexpr double kPerFeedStatusRetention = 2592000;  // 30 days

pf::Error lastError(pf::sql::Database& db, const char* what) {
    return db.lastError().value_or(pf::Error::make(kDatabaseQueueErrorDomain,
                                                   static_cast<std::int64_t>(DatabaseQueueErrorCode::Statement), what));
}

}  // namespace ad_articles_updating_detail

struct ADArticlesTable::UpdateState {
    std::optional<RBArticles> newArticles;
    std::optional<RBArticles> updatedArticles;
    std::optional<RBArticles> deletedArticles;
    ArticleIDs createdStatusIDs;
    std::optional<pf::Error> error;
};

void ADArticlesTable::addArticlesToCache(const RBArticles& articles) {
    for (const auto& a : articles)
        if (a) articlesCache_[a->articleID] = a;
}

void ADArticlesTable::removeArticleIDsFromCache(const ArticleIDs& ids) {
    for (const auto& id : ids) articlesCache_.erase(id);
}

bool ADArticlesTable::removeArticles(const ArticleIDs& ids, pf::sql::Database& db) {
    return deleteRowsWhere(ADDatabaseKey::articleID, idParams(ids), db);
}

bool ADArticlesTable::articleIsIgnorable(const RBArticle& a) const {
    if (!a.status || a.status->starred() || !a.status->read()) return false;
    return a.status->dateArrived && a.status->dateArrived->secondsSince1970 < articleCutoffDate().secondsSince1970;
}

void ADArticlesTable::saveNewAndUpdated(UpdateState& state, const RBArticles& incoming,
                                        const std::map<std::string, RBArticlePtr>& stored, pf::sql::Database& db) {
    RBArticles fresh, changed;
    for (const auto& a : incoming) {
        if (!a || a->articleID.empty()) continue;
        auto it = stored.find(a->articleID);
        if (it == stored.end()) {
            fresh.push_back(a);
        } else if (!a->isAllEqual(*it->second)) {
            changed.push_back(a);
        }
    }
    if (!fresh.empty()) {
        authorsLookupTable_->saveRelatedObjectsFor(ElementArticle_databaseObjects(fresh), db, &state.error);
        auto rows = ElementArticle_databaseDictionaries(fresh);
        insertRows(rows, InsertType::InsertOrReplace, db, &state.error);
        state.newArticles = fresh;
    }
    if (state.error) return;
    if (!changed.empty()) {
        RBArticles authorsChanged;
        for (const auto& a : changed)
            if (!sameAuthors(a->authors, stored.at(a->articleID)->authors)) authorsChanged.push_back(a);
        if (!authorsChanged.empty())
            authorsLookupTable_->saveRelatedObjectsFor(ElementArticle_databaseObjects(authorsChanged), db, &state.error);
        for (const auto& a : changed) {
            auto columns = a->changesFrom(*stored.at(a->articleID));
            if (!columns) continue;
            if (!updateRowsWithDictionary(*columns, ADDatabaseKey::articleID, {pf::Value(a->articleID)}, db) &&
                !state.error)
                state.error = ad_articles_updating_detail::lastError(db, "article update failed");
        }
        state.updatedArticles = changed;
    }
}

void ADArticlesTable::finishUpdate(const std::shared_ptr<UpdateState>& state, const std::optional<DatabaseError>& error,
                                   ChangesCompletion completion) {
    if (error) {
        // Rolled back: forget what the transaction cached but the file lost.
        statusesTable_.forgetStatuses(state->createdStatusIDs);
        auto authors = std::make_shared<ADAuthorsTable>(ADDatabaseTableName::authors);
        authorsLookupTable_ = std::make_shared<DatabaseLookupTable>(ADDatabaseTableName::authorsLookup,
                                                                    ADDatabaseKey::articleID, ADDatabaseKey::authorID,
                                                                    authors, ADRelationshipName::authors);
        auto e = *error;
        mainQueueAsync([completion, e] {
            if (completion) completion(std::nullopt, e);
        });
        return;
    }
    if (state->newArticles) addArticlesToCache(*state->newArticles);
    if (state->updatedArticles) addArticlesToCache(*state->updatedArticles);
    if (state->deletedArticles) removeArticleIDsFromCache(articleIDs(*state->deletedArticles));
    std::optional<ADArticleChanges> changes;
    if (state->newArticles || state->updatedArticles || state->deletedArticles)
        changes = ADArticleChanges{state->newArticles, state->updatedArticles, state->deletedArticles};
    mainQueueAsync([completion, changes] {
        if (completion) completion(changes, std::nullopt);
    });
}

void ADArticlesTable::update(const RBParsedItems& items, const std::string& webFeedID, ChangesCompletion completion) {
    if (retentionStyle_ != RetentionStyle::FeedBased || items.empty()) {
        mainQueueAsync([completion] {
            if (completion) completion(std::nullopt, std::nullopt);
        });
        return;
    }
    auto self = shared_from_this();
    auto state = std::make_shared<UpdateState>();
    queue_->runInTransaction(
        [self, state, items, webFeedID](DatabaseResult& r) {
            if (!r.database) return;
            auto& db = *r.database;
            ArticleIDs ids = articleIDs(items);
            RBArticleStatuses statuses;
            self->statusesTable_.ensureStatusesForArticleIDs(
                ids, false, db,
                [&](const RBArticleStatuses& s, const ArticleIDs& created) {
                    statuses = s;
                    state->createdStatusIDs = created;
                },
                &state->error);
            if (state->error) return r.failTransaction(*state->error);
            if (statuses.size() != ids.size()) pf::log::write("statusesDictionary.count != articleIDs.count");
            RBArticles incoming = RBArticle::articlesWithParsedItems(items, webFeedID, self->accountID_, statuses);
            if (incoming.empty()) return;
            RBArticles storedList = self->articlesWithWhereClause(db, "articles.feedID = ?", {pf::Value(webFeedID)});
            auto stored = ElementArticle_dictionary(storedList);
            self->saveNewAndUpdated(*state, incoming, stored, db);
            if (state->error) return r.failTransaction(*state->error);
            const double cutoff = pf::Date::now().secondsSince1970 - ad_articles_updating_detail::kPerFeedDeletionAge;
            RBArticles toDelete;
            for (const auto& a : storedList) {
                if (!a->status || a->status->starred() || ids.count(a->articleID)) continue;
                if (a->status->dateArrived && a->status->dateArrived->secondsSince1970 < cutoff) toDelete.push_back(a);
            }
            state->deletedArticles = toDelete;
            if (!toDelete.empty() && !self->removeArticles(articleIDs(toDelete), db))
                return r.failTransaction(ad_articles_updating_detail::lastError(db, "article delete failed"));
            if (state->newArticles) self->searchTable().indexNewArticles(*state->newArticles, db, &state->error);
            if (state->updatedArticles)
                self->searchTable().indexUpdatedArticles(*state->updatedArticles, db, &state->error);
            if (state->error) r.failTransaction(*state->error);
        },
        [self, state, completion](const std::optional<DatabaseError>& e) { self->finishUpdate(state, e, completion); });
}

void ADArticlesTable::update(const std::map<std::string, RBParsedItems>& itemsByFeed, bool defaultRead,
                             ChangesCompletion completion) {
    if (retentionStyle_ != RetentionStyle::SyncSystem || itemsByFeed.empty()) {
        mainQueueAsync([completion] {
            if (completion) completion(std::nullopt, std::nullopt);
        });
        return;
    }
    auto self = shared_from_this();
    auto state = std::make_shared<UpdateState>();
    queue_->runInTransaction(
        [self, state, itemsByFeed, defaultRead](DatabaseResult& r) {
            if (!r.database) return;
            auto& db = *r.database;
            ArticleIDs ids;
            for (const auto& entry : itemsByFeed) {
                ArticleIDs part = articleIDs(entry.second);
                ids.insert(part.begin(), part.end());
            }
            RBArticleStatuses statuses;
            self->statusesTable_.ensureStatusesForArticleIDs(
                ids, defaultRead, db,
                [&](const RBArticleStatuses& s, const ArticleIDs& created) {
                    statuses = s;
                    state->createdStatusIDs = created;
                },
                &state->error);
            if (state->error) return r.failTransaction(*state->error);
            if (statuses.size() != ids.size()) pf::log::write("statusesDictionary.count != articleIDs.count");
            RBArticles incoming;
            for (const auto& a : RBArticle::articlesWithWebFeedIDsAndItems(itemsByFeed, self->accountID_, statuses))
                if (!self->articleIsIgnorable(*a)) incoming.push_back(a);
            ArticleIDs incomingIDs = articleIDs(incoming);
            if (incomingIDs.empty()) return;
            auto stored = ElementArticle_dictionary(self->fetchArticlesForIDs("articleID in %@", incomingIDs, db));
            self->saveNewAndUpdated(*state, incoming, stored, db);
            if (state->error) return r.failTransaction(*state->error);
            if (state->newArticles) self->searchTable().indexNewArticles(*state->newArticles, db, &state->error);
            if (state->updatedArticles)
                self->searchTable().indexUpdatedArticles(*state->updatedArticles, db, &state->error);
            if (state->error) r.failTransaction(*state->error);
        },
        [self, state, completion](const std::optional<DatabaseError>& e) { self->finishUpdate(state, e, completion); });
}

void ADArticlesTable::deleteWithArticleIDs(const ArticleIDs& ids, DatabaseResultCompletion completion) {
    auto self = shared_from_this();
    queue_->runInTransaction(
        [self, ids](DatabaseResult& r) {
            if (r.database && !self->removeArticles(ids, *r.database))
                r.failTransaction(ad_articles_updating_detail::lastError(*r.database, "article delete failed"));
        },
        [completion](const std::optional<DatabaseError>& e) {
            mainQueueAsync([completion, e] {
                if (completion) completion(e);
            });
        });
}

std::optional<std::vector<RBArticleStatusPtr>> ADArticlesTable::markArticles(const RBArticles& articles,
                                                                             const RBArticleStatusKey& key, bool flag,
                                                                             std::optional<DatabaseError>* error) {
    std::optional<std::vector<RBArticleStatusPtr>> changed;
    auto outcome = queue_->runInTransactionSync([&](DatabaseResult& r) {
        if (!r.database) return;
        std::optional<pf::Error> e;
        auto list = statusesTable_.markStatuses(ElementArticle_statuses(articles), key, flag, *r.database, &e);
        if (e) return r.failTransaction(*e);
        if (!list.empty()) changed = std::move(list);
    });
    if (error) *error = outcome;
    if (outcome) return std::nullopt;
    return changed;
}

void ADArticlesTable::markAndFetchNew(const ArticleIDs& ids, const RBArticleStatusKey& key, bool flag,
                                      StatusesCompletion completion) {
    auto self = shared_from_this();
    auto created = std::make_shared<ArticleIDs>();
    queue_->runInTransaction(
        [self, ids, key, flag, created](DatabaseResult& r) {
            if (!r.database) return;
            std::optional<pf::Error> e;
            *created = self->statusesTable_.markAndFetchNew(ids, key, flag, *r.database, &e);
            if (e) r.failTransaction(*e);
        },
        [self, created, completion](const std::optional<DatabaseError>& e) {
            if (e) self->statusesTable_.forgetStatuses(*created);
            std::optional<ArticleIDs> result;
            if (!e) result = *created;
            mainQueueAsync([completion, result, e] {
                if (completion) completion(result, e);
            });
        });
}

void ADArticlesTable::createStatusesIfNeeded(const ArticleIDs& ids, DatabaseResultCompletion completion) {
    auto self = shared_from_this();
    auto created = std::make_shared<ArticleIDs>();
    queue_->runInTransaction(
        [self, ids, created](DatabaseResult& r) {
            if (!r.database) return;
            std::optional<pf::Error> e;
            self->statusesTable_.ensureStatusesForArticleIDs(
                ids, true, *r.database, [&](const RBArticleStatuses&, const ArticleIDs& c) { *created = c; }, &e);
            if (e) r.failTransaction(*e);
        },
        [self, created, completion](const std::optional<DatabaseError>& e) {
            if (e) self->statusesTable_.forgetStatuses(*created);
            mainQueueAsync([completion, e] {
                if (completion) completion(e);
            });
        });
}

void ADArticlesTable::indexUnindexedArticles() {
    std::weak_ptr<ADArticlesTable> weak = weak_from_this();
    auto more = std::make_shared<bool>(false);
    // Each batch is one transaction: 500 inserts and links commit together.
    queue_->runInTransaction(
        [weak, more](DatabaseResult& r) {
            auto self = weak.lock();
            if (!self || !r.database) return;
            auto rs = r.database->query("select articleID from articles where searchRowID is null limit 500;");
            if (!rs) return;
            ArticleIDs ids;
            for (auto& id : rs_stringsForSingleColumnResultSet(rs.get())) ids.insert(std::move(id));
            if (ids.empty()) return;
            std::optional<pf::Error> e;
            self->searchTable().ensureIndexedArticles(ids, *r.database, &e);
            if (e) return r.failTransaction(*e);
            if (self->indexBatchObserver_) self->indexBatchObserver_(ids.size());
            *more = true;
        },
        [weak, more](const std::optional<DatabaseError>& e) {
            if (e) {
                pf::log::write("Search index pass stopped: " + e->error.localizedDescription());
                return;
            }
            if (!*more) return;
            mainQueueAsync([weak] {
                if (auto self = weak.lock()) self->indexUnindexedArticles();
            });
        });
}

void ADArticlesTable::emptyCaches() {
    std::weak_ptr<ADArticlesTable> weak = weak_from_this();
    queue_->runInDatabase([weak](DatabaseResult&) {
        if (auto self = weak.lock()) self->articlesCache_.clear();
    });
}

void ADArticlesTable::deleteOldArticlesCutoffDate(pf::Date cutoff, pf::sql::Database& db) {
    db.execute(
        "delete from articles where articleID in (select articleID from articles natural join statuses where "
        "dateArrived<? and read=1 and starred=0);",
        {pf::Value(cutoff)});
}

void ADArticlesTable::deleteOldArticles() {
    if (retentionStyle_ != RetentionStyle::SyncSystem) return;
    std::weak_ptr<ADArticlesTable> weak = weak_from_this();
    queue_->runInTransaction([weak](DatabaseResult& r) {
        auto self = weak.lock();
        if (!self || !r.database) return;
        const auto start = std::chrono::steady_clock::now();
        const pf::Date startDate = pf::Date::now();
        for (int days : {365, 300, 225, 150}) {
            self->deleteOldArticlesCutoffDate(startDate.addingSeconds(-days * 86400.0), *r.database);
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(2000)) return;
        }
        self->deleteOldArticlesCutoffDate(articleCutoffDate(), *r.database);
    });
}

void ADArticlesTable::deleteOldStatuses() {
    auto self = shared_from_this();
    queue_->runInTransaction([self](DatabaseResult& r) {
        if (!r.database) return;
        const pf::Date now = pf::Date::now();
        if (self->retentionStyle_ == RetentionStyle::SyncSystem) {
            r.database->execute(
                "delete from statuses where dateArrived<? and read=1 and starred=0 and articleID not in (select "
                "articleID from articles);",
                {pf::Value(now.addingSeconds(-ad_articles_updating_detail::kSyncStatusRetention))});
        } else if (self->retentionStyle_ == RetentionStyle::FeedBased) {
            r.database->execute(
                "delete from statuses where dateArrived<? and starred=0 and articleID not in (select articleID from "
                "articles);",
                {pf::Value(now.addingSeconds(-ad_articles_updating_detail::kPerFeedStatusRetention))});
        }
    });
}

void ADArticlesTable::deleteArticlesNotInSubscribedToFeedIDs(const WebFeedIDs& webFeedIDs) {
    if (webFeedIDs.empty()) return;
    std::weak_ptr<ADArticlesTable> weak = weak_from_this();
    queue_->runInDatabase([weak, webFeedIDs](DatabaseResult& r) {
        auto self = weak.lock();
        if (!self || !r.database) return;
        auto rs = r.database->query("select articleID from articles where feedID not in " +
                                        *rb_SQLValueListWithPlaceholders(webFeedIDs.size()) + ";",
                                    idParams(webFeedIDs));
        ArticleIDs ids;
        for (auto& id : rs_stringsForSingleColumnResultSet(rs.get())) ids.insert(std::move(id));
        if (ids.empty()) return;
        self->removeArticles(ids, *r.database);
        self->statusesTable_.removeStatuses(ids, *r.database);
    });
}

void ADArticlesTable::markOlderStatusesAsRead() {
    std::weak_ptr<ADArticlesTable> weak = weak_from_this();
    queue_->runInDatabase([weak](DatabaseResult& r) {
        if (!weak.lock() || !r.database) return;
        r.database->execute("update statuses set read = true where dateArrived<?;", {pf::Value(articleCutoffDate())});
    });
}

}  // namespace lunvex
