// ctest-labels: unit asan
#include "app/accounts/store/db/DatabaseTable.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/accounts/store/ADAuthorsTable.h"
#include "app/accounts/store/model/RBArticle.h"

namespace lunvex {
namespace database_table_test_detail {

pf::sql::DatabasePtr authorsDatabase() {
    auto db = pf::sql::Database::open((test::makeTempDir("lookup") / "a.db").string());
    EXPECT_TRUE(db->executeScript(
        "CREATE TABLE authors (authorID TEXT NOT NULL PRIMARY KEY, name TEXT, url TEXT, avatarURL TEXT, emailAddress "
        "TEXT);CREATE TABLE authorsLookup (authorID TEXT NOT NULL, articleID TEXT NOT NULL, PRIMARY KEY(authorID, "
        "articleID));"));
    return db;
}

RBArticlePtr articleWith(std::initializer_list<const char*> names) {
    RBAuthors authors;
    for (const char* n : names) authors.push_back(RBAuthor::AuthorFromAuthorID(std::nullopt, n, {}, {}, {}));
    return RBArticle::initWithAccountID("acct", "article-1", "feed", "u", "t", {}, {}, {}, {}, {}, {}, {}, {},
                                        authors.empty() ? std::nullopt : std::optional<RBAuthors>(authors), nullptr);
}

}  // namespace database_table_test_detail

namespace dtt = database_table_test_detail;

TEST(AccountDatabaseLookupTable, SavingAuthorsABThenBCLeavesLinksBCAndAuthorA) {
    auto db = dtt::authorsDatabase();
    DatabaseLookupTable lookup("authorsLookup", "articleID", "authorID", std::make_shared<ADAuthorsTable>("authors"),
                               "authors");
    std::optional<pf::Error> error;
    lookup.saveRelatedObjectsFor({dtt::articleWith({"A", "B"})}, *db, &error);
    lookup.saveRelatedObjectsFor({dtt::articleWith({"B", "C"})}, *db, &error);
    EXPECT_FALSE(error);

    std::set<std::string> linked;
    auto rs = db->query("select name from authors natural join authorsLookup");
    while (rs && rs->next()) linked.insert(rs->string(0));
    EXPECT_EQ(linked, (std::set<std::string>{"B", "C"}));
    EXPECT_EQ(db->longForQuery("select count(*) from authors").value_or(0), 3) << "A stays in the authors table";

    auto map = lookup.fetchRelatedObjectsFor({"article-1"}, *db);
    ASSERT_TRUE(map);
    auto authors = databaseObject_asAuthors(*map->relatedObjects("article-1"));
    ASSERT_TRUE(authors);
    EXPECT_EQ(authors->size(), 2u);

    // Without authors the links go, and a second save runs no delete.
    lookup.saveRelatedObjectsFor({dtt::articleWith({})}, *db, &error);
    EXPECT_EQ(db->longForQuery("select count(*) from authorsLookup").value_or(-1), 0);
    EXPECT_EQ(lookup.objectIDsWithNoRelatedObjects().count("article-1"), 1u);
}

TEST(AccountDatabaseTableRows, PlaceholdersInsertTypesAndRefusedNames) {
    auto db = pf::sql::Database::open(":memory:");
    ASSERT_TRUE(db->executeScript("CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT);"));
    EXPECT_EQ(rb_SQLValueListWithPlaceholders(1).value_or(""), "(?)");
    EXPECT_EQ(rb_SQLValueListWithPlaceholders(3).value_or(""), "(?, ?, ?)");
    EXPECT_FALSE(rb_SQLValueListWithPlaceholders(0));

    pf::Dictionary row{{"k", pf::Value("a")}, {"v", pf::Value("1")}};
    EXPECT_TRUE(rb_insertRowWithDictionary(*db, row, InsertType::Insert, "t"));
    pf::Dictionary changed{{"k", pf::Value("a")}, {"v", pf::Value("2")}};
    EXPECT_FALSE(rb_insertRowWithDictionary(*db, changed, InsertType::Insert, "t"));
    EXPECT_TRUE(rb_insertRowWithDictionary(*db, changed, InsertType::InsertOrIgnore, "t"));
    EXPECT_EQ(db->stringForQuery("select v from t").value_or(""), "1");
    EXPECT_TRUE(rb_insertRowWithDictionary(*db, changed, InsertType::InsertOrReplace, "t"));
    EXPECT_EQ(db->stringForQuery("select v from t").value_or(""), "2");

    // Names from outside never reach the SQL text.
    pf::Dictionary hostile{{"v); DROP TABLE t; --", pf::Value("x")}};
    EXPECT_FALSE(rb_insertRowWithDictionary(*db, hostile, InsertType::Insert, "t"));
    EXPECT_FALSE(rb_selectAllRows(*db, "t; DROP TABLE t"));
    EXPECT_TRUE(db->tableExists("t"));

    bool failed = false;
    std::int64_t code = 0;
    queryResultOption(*db, "select count(*) from t", {}, 7,
                      [&](pf::sql::Database&, const std::optional<pf::Value>& v, bool f, const pf::Error* e) {
                          failed = f && !v;
                          code = e ? e->code : 0;
                      });
    EXPECT_TRUE(failed);
    EXPECT_EQ(code, -9999);
    EXPECT_EQ(DatabaseTable::numberWithSQLAndParameters("select count(*) from t", {}, *db), 1);
    EXPECT_EQ(DatabaseTable::numberWithSQLAndParameters("select count(*) from missing", {}, *db), 0);
}

}  // namespace lunvex
