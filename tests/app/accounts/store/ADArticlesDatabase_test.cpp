// ctest-labels: unit concurrency
#include "app/accounts/store/ADArticlesDatabase.h"

#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "foundation/sql/Database.h"

namespace lunvex {
namespace articles_database_test_detail {

RBParsedItemPtr item(const std::string& serviceID, const std::string& title, const std::string& body = "") {
    auto i = std::make_shared<RBParsedItem>();
    i->syncServiceID = serviceID;
    i->uniqueID = serviceID;
    i->feedURL = "https://example.com/feed";
    i->title = title;
    if (!body.empty()) i->contentText = body;
    i->datePublished = pf::Date{1765000000.5};
    return i;
}

struct Opened {
    std::shared_ptr<ADArticlesDatabase> db;
    std::string path;
};

Opened open(const std::string& dir = "") {
    auto folder = dir.empty() ? test::makeTempDir("acct") : std::filesystem::path(dir);
    std::string path = (folder / "data.db").string();
    return Opened{ADArticlesDatabase::initWithDatabaseFilePath(path, "acct-1", RetentionStyle::SyncSystem), path};
}

// Runs one SQL text on the database's own queue (after everything queued before).
void exec(ADArticlesDatabase& db, const std::string& sql) {
    db.queue()->runInDatabaseSync([&](DatabaseResult& r) {
        ASSERT_TRUE(r.database);
        EXPECT_TRUE(r.database->executeScript(sql)) << sql << ": " << r.database->lastErrorMessage();
    });
}

std::int64_t count(ADArticlesDatabase& db, const std::string& sql) {
    std::int64_t n = -1;
    db.queue()->runInDatabaseSync([&](DatabaseResult& r) {
        if (r.database) n = r.database->longForQuery(sql).value_or(-1);
    });
    return n;
}

struct UpdateOutcome {
    bool done = false;
    std::optional<ADArticleChanges> changes;
    std::optional<DatabaseError> error;
};

UpdateOutcome syncUpdate(ADArticlesDatabase& db, const RBParsedItems& items, bool defaultRead = false) {
    UpdateOutcome out;
    db.update(std::map<std::string, RBParsedItems>{{"feed-1", items}}, defaultRead,
              [&](std::optional<ADArticleChanges> c, std::optional<DatabaseError> e) {
                  out.changes = std::move(c);
                  out.error = std::move(e);
                  out.done = true;
              });
    EXPECT_TRUE(test::waitFor([&] { return out.done; }));
    return out;
}

std::set<std::string> titles(const RBArticles& articles) {
    std::set<std::string> t;
    for (const auto& a : articles) t.insert(a->title.value_or(""));
    return t;
}

}  // namespace articles_database_test_detail

namespace adt = articles_database_test_detail;

TEST(AccountArticlesDatabaseFile, NewFileHoldsExactlyTheSchemaInWalMode) {
    auto opened = adt::open();
    std::set<std::string> objects;
    std::string searchSQL, journal;
    opened.db->queue()->runInDatabaseSync([&](DatabaseResult& r) {
        ASSERT_TRUE(r.database);
        auto rs = r.database->query(
            "select type, name, sql from sqlite_master where name not like 'sqlite_%' and name not like 'search_%'");
        while (rs && rs->next()) {
            objects.insert(rs->string(0) + ":" + rs->string(1));
            if (rs->string(1) == "search") searchSQL = rs->string(2);
        }
        journal = r.database->stringForQuery("PRAGMA journal_mode").value_or("");
    });
    const std::set<std::string> expected{"table:articles",
                                         "table:statuses",
                                         "table:authors",
                                         "table:authorsLookup",
                                         "index:articles_feedID_datePublished_articleID",
                                         "index:statuses_starred_index",
                                         "table:search",
                                         "trigger:articles_after_delete_trigger_delete_search_text",
                                         "index:articles_searchRowID"};
    EXPECT_EQ(objects, expected);
    EXPECT_NE(searchSQL.find("fts5(title, body"), std::string::npos) << searchSQL;
    EXPECT_EQ(journal, "wal");
}

TEST(AccountArticlesDatabaseFile, OldFileWithTagsAndAttachmentsMigrates) {
    auto dir = test::makeTempDir("old");
    {
        auto old = pf::sql::Database::open((dir / "data.db").string());
        ASSERT_TRUE(old);
        ASSERT_TRUE(old->executeScript(
            "CREATE TABLE articles (articleID TEXT NOT NULL PRIMARY KEY, feedID TEXT NOT NULL, uniqueID TEXT NOT NULL, "
            "title TEXT, contentHTML TEXT, contentText TEXT, url TEXT, externalURL TEXT, summary TEXT, imageURL TEXT, "
            "bannerImageURL TEXT, datePublished DATE, dateModified DATE);"
            "CREATE TABLE statuses (articleID TEXT NOT NULL PRIMARY KEY, read BOOL NOT NULL DEFAULT 0, starred BOOL "
            "NOT NULL DEFAULT 0, dateArrived DATE NOT NULL DEFAULT 0);"
            "CREATE TABLE tags (tagName TEXT NOT NULL, articleID TEXT NOT NULL);"
            "CREATE INDEX tags_tagName_index on tags (tagName);"
            "CREATE INDEX articles_feedID_index on articles (feedID);"
            "CREATE INDEX statuses_read_index on statuses (read);"
            "CREATE TABLE attachments (attachmentID TEXT, url TEXT);"
            "CREATE TABLE attachmentsLookup (attachmentID TEXT, articleID TEXT);"
            "INSERT INTO articles (articleID, feedID, uniqueID, title) VALUES ('a1', 'feed-1', 'u1', 'Old title');"
            "INSERT INTO statuses (articleID, read, starred, dateArrived) VALUES ('a1', 0, 0, 1700000000);"));
    }
    auto opened = adt::open(dir.string());
    std::set<std::string> names;
    opened.db->queue()->runInDatabaseSync([&](DatabaseResult& r) {
        auto rs = r.database->query("select name from sqlite_master where name not like 'sqlite_%'");
        while (rs && rs->next()) names.insert(rs->string(0));
    });
    for (const char* gone : {"tags", "tags_tagName_index", "articles_feedID_index", "statuses_read_index",
                             "attachments", "attachmentsLookup"})
        EXPECT_EQ(names.count(gone), 0u) << gone;
    EXPECT_EQ(names.count("articles_searchRowID"), 1u);
    EXPECT_EQ(adt::count(*opened.db, "select count(*) from pragma_table_info('articles') where name='searchRowID'"), 1);
    // The old article is kept and, once the index pass ran, found by search.
    ASSERT_TRUE(test::waitFor([&] { return adt::count(*opened.db, "select count(*) from search") == 1; }));
    EXPECT_EQ(adt::titles(opened.db->fetchArticlesMatching("old")), std::set<std::string>{"Old title"});
}

TEST(AccountArticlesDatabaseUpdate, SyncUpdateReportsNewThenChangedArticles) {
    auto opened = adt::open();
    auto first = adt::syncUpdate(*opened.db, {adt::item("1", "One"), adt::item("2", "Two")});
    ASSERT_FALSE(first.error);
    ASSERT_TRUE(first.changes && first.changes->mNewArticles);
    EXPECT_EQ(first.changes->mNewArticles->size(), 2u);
    EXPECT_FALSE(first.changes->updatedArticles);

    auto same = adt::syncUpdate(*opened.db, {adt::item("1", "One"), adt::item("2", "Two")});
    EXPECT_FALSE(same.changes) << "identical items report no changes";

    auto changed = adt::syncUpdate(*opened.db, {adt::item("1", "One, revised"), adt::item("2", "Two")});
    ASSERT_TRUE(changed.changes && changed.changes->updatedArticles);
    ASSERT_EQ(changed.changes->updatedArticles->size(), 1u);
    EXPECT_EQ(changed.changes->updatedArticles->front()->articleID, "1");
    EXPECT_FALSE(changed.changes->mNewArticles);
    EXPECT_EQ(adt::titles(opened.db->fetchArticlesFromArticleIDs({"1"})), std::set<std::string>{"One, revised"});
    EXPECT_EQ(adt::titles(opened.db->fetchArticlesMatching("revised")), std::set<std::string>{"One, revised"});
}

TEST(AccountArticlesDatabaseUpdate, OldReadUnstarredArrivalIsSkippedButStoredWhenStarred) {
    auto opened = adt::open();
    const double old = pf::Date::now().secondsSince1970 - 91 * 86400.0;
    adt::exec(*opened.db, "INSERT INTO statuses (articleID, read, starred, dateArrived) VALUES ('old-read', 1, 0, " +
                              std::to_string(old) + "), ('old-starred', 1, 1, " + std::to_string(old) + ");");
    auto skipped = adt::syncUpdate(*opened.db, {adt::item("old-read", "Gone")});
    EXPECT_FALSE(skipped.error);
    EXPECT_FALSE(skipped.changes);
    EXPECT_EQ(adt::count(*opened.db, "select count(*) from articles where articleID='old-read'"), 0);

    auto stored = adt::syncUpdate(*opened.db, {adt::item("old-starred", "Kept")});
    ASSERT_TRUE(stored.changes && stored.changes->mNewArticles);
    EXPECT_EQ(stored.changes->mNewArticles->size(), 1u);
    EXPECT_EQ(adt::count(*opened.db, "select count(*) from articles where articleID='old-starred'"), 1);
}

TEST(AccountArticlesDatabaseUpdate, FailureMidwayLeavesFileCacheAndIndexAsBefore) {
    auto opened = adt::open();
    ASSERT_FALSE(adt::syncUpdate(*opened.db, {adt::item("base", "Base")}).error);
    const auto cached = opened.db->articlesTable().cachedArticleCount();
    adt::exec(*opened.db,
              "CREATE TRIGGER test_fail_insert BEFORE INSERT ON articles WHEN NEW.title = 'boom' BEGIN SELECT "
              "RAISE(ABORT, 'refused'); END;");

    auto failed = adt::syncUpdate(*opened.db, {adt::item("good", "Good words"), adt::item("bad", "boom")});
    ASSERT_TRUE(failed.error);
    EXPECT_FALSE(failed.changes);
    EXPECT_EQ(adt::count(*opened.db, "select count(*) from articles"), 1);
    EXPECT_EQ(adt::count(*opened.db, "select count(*) from statuses"), 1);
    EXPECT_EQ(adt::count(*opened.db, "select count(*) from search"), 1);
    EXPECT_EQ(opened.db->articlesTable().cachedArticleCount(), cached);
    EXPECT_TRUE(opened.db->fetchArticlesMatching("good").empty());

    // Nothing of the failed run lingers: the same item stores normally afterwards.
    adt::exec(*opened.db, "DROP TRIGGER test_fail_insert;");
    auto retry = adt::syncUpdate(*opened.db, {adt::item("good", "Good words")});
    ASSERT_TRUE(retry.changes && retry.changes->mNewArticles);
    EXPECT_EQ(adt::titles(opened.db->fetchArticlesFromArticleIDs({"good"})), std::set<std::string>{"Good words"});
}

TEST(AccountArticlesDatabaseSearch, WordsOperatorsAndChineseRuns) {
    auto opened = adt::open();
    ASSERT_FALSE(adt::syncUpdate(*opened.db, {
                                                 adt::item("1", "Cats", "cats sleep all day"),
                                                 adt::item("2", "Dogs", "dogs run"),
                                                 adt::item("3", "Both", "cats and dogs together"),
                                                 adt::item("4", "Rain", "heavy rain today"),
                                                 adt::item("5", "Snow", "snow tomorrow"),
                                                 adt::item("6", "中文标题", "这是正文"),
                                                 adt::item("7", "Quote", "don't stop"),
                                             })
                     .error);
    struct Case {
        const char* search;
        std::set<std::string> titles;
    } cases[] = {
        {"cats and dogs", {"Both"}},
        {"rain or snow", {"Rain", "Snow"}},
        {"标题", {"中文标题"}},
        {"CAT", {"Cats", "Both"}},
        {"don't", {"Quote"}},
        {"\"unbalanced", {}},
        {"", {}},
        {"or", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(adt::titles(opened.db->fetchArticlesMatching(c.search)), c.titles) << c.search;
    EXPECT_EQ(adt::titles(opened.db->fetchArticlesMatchingInWebFeeds("cats", {"other-feed"})), std::set<std::string>{});
}

TEST(AccountArticlesDatabaseSearch, UnindexedArticlesAreIndexedInBatchesOf500) {
    auto dir = test::makeTempDir("bulk");
    {
        auto seed = ADArticlesDatabase::initWithDatabaseFilePath((dir / "data.db").string(), "acct-1",
                                                                 RetentionStyle::SyncSystem);
        std::string sql = "BEGIN;";
        for (int i = 0; i < 1200; ++i) {
            const std::string id = std::to_string(i);
            sql += "INSERT INTO articles (articleID, feedID, uniqueID, title) VALUES ('" + id + "', 'f', 'u" + id +
                   "', 'word" + id + " common');INSERT INTO statuses (articleID, dateArrived) VALUES ('" + id +
                   "', 1700000000);";
        }
        adt::exec(*seed, sql + "COMMIT;");
    }
    auto opened = adt::open(dir.string());
    std::vector<std::size_t> batches;
    std::mutex m;
    opened.db->articlesTable().setIndexBatchObserver([&](std::size_t n) {
        std::lock_guard lk(m);
        batches.push_back(n);
    });
    ASSERT_TRUE(test::waitFor(
        [&] { return adt::count(*opened.db, "select count(*) from articles where searchRowID is null") == 0; }, 20));
    std::lock_guard lk(m);
    EXPECT_EQ(batches, (std::vector<std::size_t>{500, 500, 200}));
    EXPECT_EQ(opened.db->fetchArticlesMatching("word1199").size(), 1u);
}

TEST(AccountArticlesDatabaseCounts, UnreadCountsAndSuspendedAnswers) {
    auto opened = adt::open();
    ASSERT_FALSE(adt::syncUpdate(*opened.db, {adt::item("1", "A"), adt::item("2", "B")}).error);
    std::optional<UnreadCounts> counts;
    bool done = false;
    opened.db->fetchAllUnreadCounts([&](std::optional<UnreadCounts> c, std::optional<DatabaseError>) {
        counts = c;
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->at("feed-1"), 2);

    DatabaseIntResult starredUnread{-1, std::nullopt};
    opened.db->fetchStarredAndUnreadCount({}, [&](DatabaseIntResult r) { starredUnread = r; });
    EXPECT_EQ(starredUnread.code, 0) << "empty input answers before the call returns";

    opened.db->suspend();
    done = false;
    std::optional<DatabaseError> error;
    opened.db->fetchUnreadCount({"feed-1"}, pf::Date{0}, [&](DatabaseIntResult r) {
        error = r.error;
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->isSuspended);
    opened.db->resume();
    EXPECT_EQ(opened.db->fetchUnreadArticlesFromWebFeedIDs({"feed-1"}).size(), 2u);
}

}  // namespace lunvex

namespace lunvex {

TEST(AccountArticlesDatabaseCounts, AllCountsOfTwoDatabasesBothAnswer) {
    auto first = adt::open(), second = adt::open();
    int answers = 0;
    first.db->fetchAllUnreadCounts([&](std::optional<UnreadCounts> counts, std::optional<DatabaseError>) {
        EXPECT_TRUE(counts);
        ++answers;
    });
    second.db->fetchAllUnreadCounts([&](std::optional<UnreadCounts> counts, std::optional<DatabaseError>) {
        EXPECT_TRUE(counts);
        ++answers;
    });
    EXPECT_TRUE(test::waitFor([&] { return answers == 2; }));
    // A newer count of the same database still replaces the older one.
    int same = 0;
    first.db->fetchAllUnreadCounts([&](std::optional<UnreadCounts>, std::optional<DatabaseError>) { ++same; });
    first.db->fetchAllUnreadCounts([&](std::optional<UnreadCounts>, std::optional<DatabaseError>) { ++same; });
    // Both may answer when the first already ran; neither may be left behind.
    EXPECT_TRUE(test::waitFor([&] { return same >= 1; }));
    test::waitFor([] { return false; }, 0.2);
    EXPECT_LE(same, 2);
}

}  // namespace lunvex
