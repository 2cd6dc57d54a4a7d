// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/feeds/model/QXEModel.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"
#include "foundation/crypto/Digest.h"

using namespace lunvex;

namespace {
std::string md5(const std::string& s) { return pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, s)); }
}  // namespace

TEST(QXEModelDbIdentity, KeysFollowTheirKind) {
    struct Case {
        const char* what;
        std::int64_t kind;
        OptText url, title, sourceid, guid;
        OptText hashed;  // the text whose MD5 is the key; none for no key
    };
    const Case cases[] = {
        {"kind 1 uses the URL", 1, "http://a/1", "T", "S", "G", "http://a/1"},
        {"kind 1 without URL uses the title form", 1, "", "Title", std::nullopt, "G", "yw_Title_"},
        {"kind 1 title and source", 1, std::nullopt, "T", "S", std::nullopt, "yw_T_S"},
        {"kind 1 source only", 1, std::nullopt, "", "S", "G", "yw_sourceid_S"},
        {"kind 1 guid only", 1, std::nullopt, std::nullopt, std::nullopt, "G", "yw_guid_G"},
        {"kind 1 nothing", 1, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"kind -1 ignores the URL", -1, "http://x", "T", "S", "G", "ex_yw_T_ywS_ywG_yw"},
        {"kind 0 ignores the source id", 0, "http://x", "T", "S", "G", "yw_http://x_ywT_ywG_yw"},
        {"kind 0 with nothing", 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, "yw__yw_yw_yw"},
    };
    for (const Case& c : cases) {
        OptText key = QXEModelDb::MakeModleUUID(c.kind, c.url, c.title, c.sourceid, c.guid);
        if (!c.hashed) {
            EXPECT_FALSE(key) << c.what;
            continue;
        }
        ASSERT_TRUE(key) << c.what;
        EXPECT_EQ(*key, md5(*c.hashed)) << c.what;
        EXPECT_EQ(key->size(), 32u);
    }
    // Different URLs, same key under -1; different sources, same key under 0.
    EXPECT_EQ(QXEModelDb::MakeModleUUID(-1, "http://a", "T", "S", "G"),
              QXEModelDb::MakeModleUUID(-1, "http://b", "T", "S", "G"));
    EXPECT_EQ(QXEModelDb::MakeModleUUID(0, "http://a", "T", "S1", "G"),
              QXEModelDb::MakeModleUUID(0, "http://a", "T", "S2", "G"));
}

TEST(QXEModelDbIdentity, PermaLinkFromExtraFieldsWins) {
    auto row = QXEModelDb::make();
    EXPECT_EQ(row->isPermaLink(), 1);
    row->setDbPermaLink(1);
    row->setDbOtherinfo(std::string(R"({"isPermaLink":0,"guid":42})"));
    EXPECT_EQ(row->isPermaLink(), 0);
    EXPECT_EQ(row->guid(), "42");
    row->setDbUrl("http://a/1");
    row->setDbTitle("T");
    row->setDbGuid("G");
    EXPECT_EQ(row->makeUUID(), md5("yw_http://a/1_ywT_ywG_yw"));
}

TEST(QXEModelDbFlags, FlagsAndTypedViews) {
    auto row = QXEModelDb::make();
    EXPECT_FALSE(row->isOnDB());
    row->setDbNid(0);
    EXPECT_TRUE(row->isOnDB());
    row->setDbDel(2);
    EXPECT_TRUE(row->deleted());
    row->setDbDel(0);
    EXPECT_FALSE(row->deleted());

    row->setContentType(3);
    row->setModeItemType(1);
    row->setImageLayoutType(0);
    EXPECT_FALSE(row->dbContentType());
    EXPECT_FALSE(row->dbModeItemType());
    EXPECT_FALSE(row->dbImageLayoutType());
    EXPECT_EQ(row->contentType(), 3u);
    row->setModeItemType(2);
    EXPECT_EQ(row->dbModeItemType(), 2);
    EXPECT_TRUE(row->recommend());

    row->addAccess();
    row->addAccess();
    EXPECT_EQ(row->dbAccess(), 2);
    row->autoFavor();
    EXPECT_TRUE(row->favored());
    EXPECT_TRUE(row->dbLikedTime());
}

TEST(QXEModelDbSignals, EqualNumberSignalsOnce) {
    auto row = QXEModelDb::make();
    std::vector<std::string> heard;
    row->setDbValueChanged([&](QXEModelDb&, const std::string& key) { heard.push_back(key); });
    row->setDbReaded(1);
    row->setDbReaded(1);
    EXPECT_EQ(heard, std::vector<std::string>{"dbReaded"});
    row->setDbReaded(std::nullopt);  // absent differs from any number
    row->setExistenceInDb(true);
    row->setExistenceInDb(true);
    row->setDbTitle("no signal");
    EXPECT_EQ(heard, (std::vector<std::string>{"dbReaded", "dbReaded", "existenceInDb"}));
}

TEST(QXEModelDbOthers, OtherinfoAndOthersStayInStep) {
    auto row = QXEModelDb::make();
    row->setDbOtherinfo(std::string(R"({"a":1})"));
    EXPECT_EQ(row->others().get("a").integerValue(), 1);
    row->setDbOtherinfo(std::string("not json"));
    EXPECT_TRUE(row->others().empty());
    row->others().set("b", "x");
    row->makeOthersToInfo();
    EXPECT_EQ(row->dbOtherinfo(), std::string(R"({"b":"x"})"));
}

TEST(QXEModelDbCopy, CopySharesNoListAndNoCallback) {
    auto row = QXEModelDb::make();
    row->setDbImages(pf::Array{"http://i/1"});
    row->setDbNid(7);
    row->setExistenceInDb(true);
    row->setDbOtherinfo(std::string(R"({"k":"v"})"));
    row->setDbContentOthers(pf::Dictionary{{"eimgs", pf::Array{}}});
    bool called = false;
    row->setDbValueChanged([&](QXEModelDb&, const std::string&) { called = true; });
    auto c = row->copy();
    EXPECT_EQ(c->dbNid(), 7);
    EXPECT_TRUE(c->existenceInDb());
    EXPECT_FALSE(c->dbValueChanged());
    EXPECT_FALSE(c->dbContentOthers());
    EXPECT_EQ(c->others().get("k").asString(), "v");
    c->dbImages();
    auto images = *c->dbImages();
    images.push_back("http://i/2");
    c->setDbImages(images);
    EXPECT_EQ(row->dbImages()->size(), 1u);
    c->setDbReaded(1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(c->isEqual(row.get()));
}

TEST(QXEModelDbEquality, ByNidElseByKey) {
    auto a = QXEModelDb::make(), b = QXEModelDb::make();
    a->setDbUrl("http://a");
    b->setDbUrl("http://a");
    EXPECT_TRUE(a->isEqual(b.get()));
    b->setDbNid(3);
    EXPECT_FALSE(a->isEqual(b.get()));
    a->setDbNid(3);
    a->setDbUrl("http://other");
    EXPECT_TRUE(a->isEqual(b.get()));
    EXPECT_FALSE(a->isEqual(nullptr));
}

TEST(QXEModelDbArchive, RoundTripKeepsFields) {
    auto row = QXEModelDb::make();
    row->setDbNid(11);
    row->setDbPTime(1700000000.25);
    row->setDbUTime(1700000999.5);
    row->setDbTitle("Title");
    row->setDbImages(pf::Array{"http://i/1", "http://i/2"});
    row->setDbCdate(pf::Date{1600000000});
    row->setDbReaded(1);
    row->setDbOtherinfo(std::string(R"({"author":"me"})"));
    row->setExistenceInDb(true);
    row->setDbPermaLink(-1);

    std::optional<pf::Error> err;
    pf::Data data = pf::KeyedArchiver::archivedData(row, &err);
    ASSERT_FALSE(data.empty()) << (err ? err->localizedDescription() : "");
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<QXEModelDb>(QXEModelDb::archiveClasses(), data, &err);
    ASSERT_TRUE(back) << (err ? err->localizedDescription() : "");
    EXPECT_EQ(back->dbNid(), 11);
    EXPECT_DOUBLE_EQ(*back->dbPTime(), 1700000000.25);
    EXPECT_DOUBLE_EQ(*back->dbUTime(), 1700000999.5);
    EXPECT_EQ(back->dbTitle(), "Title");
    ASSERT_TRUE(back->dbImages());
    EXPECT_EQ(back->dbImages()->size(), 2u);
    EXPECT_EQ(back->dbCdate()->secondsSince1970, 1600000000);
    EXPECT_EQ(back->dbReaded(), 1);
    EXPECT_EQ(back->others().get("author").asString(), "me");
    EXPECT_TRUE(back->existenceInDb());
    EXPECT_EQ(back->dbPermaLink(), -1);
    EXPECT_FALSE(back->dbDesc());
}

#include "TestSupport.h"

TEST(QXEModelDbRows, WrittenAndReadBackThroughSQLite) {
    auto dir = lunvex::test::makeTempDir("rows");
    auto db = pf::sql::Database::open((dir / "data.db").string());
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->executeScript(
        "CREATE TABLE manews (nid integer PRIMARY KEY AUTOINCREMENT, uuid text, url text, title text, \"desc\" text,"
        " images text, ptime double, uptime double, ddate double, readed integer, liked integer, ifid integer,"
        " otherinfo text, permaLink integer);"));
    auto row = QXEModelDb::make();
    row->setDbUrl("http://a/1");
    row->setDbTitle("Title");
    row->setDbDesc("'; DROP TABLE manews; --");
    row->setDbImages(pf::Array{"http://i/1"});
    row->setDbPTime(1700000000.5);
    row->setDbUTime(1700000100.5);
    row->setDbDownloadDate(pf::Date{1700000200});
    row->setDbReaded(1);
    row->setDbIfid(5001);
    row->setDbPermaLink(1);
    row->setDbOtherinfo(std::string(R"({"author":"a"})"));
    row->setDbUUID(row->makeUUID());
    pf::Dictionary kv = row->dbColumnValues();
    std::string cols, params;
    for (const auto& [key, value] : kv) {
        ASSERT_TRUE(pf::sql::Database::quoteIdentifier(key));
        cols += (cols.empty() ? "" : ",") + *pf::sql::Database::quoteIdentifier(key);
        params += (params.empty() ? ":" : ",:") + key;
    }
    ASSERT_TRUE(db->executeNamed("INSERT INTO manews (" + cols + ") VALUES (" + params + ")", kv));
    auto rs = db->query("SELECT * FROM manews WHERE ifid=? AND uuid=?", {5001, *row->dbUUID()});
    ASSERT_TRUE(rs && rs->next());
    auto back = QXEModelDb::fromResultSet(*rs);
    EXPECT_TRUE(back->existenceInDb());
    EXPECT_TRUE(back->isOnDB());
    EXPECT_EQ(back->dbDesc(), row->dbDesc());
    EXPECT_EQ(back->dbImages()->size(), 1u);
    EXPECT_DOUBLE_EQ(*back->dbUTime(), 1700000100.5);
    EXPECT_EQ(back->dbDownloadDate()->secondsSince1970, 1700000200);
    EXPECT_TRUE(back->readed());
    EXPECT_EQ(back->others().get("author").asString(), "a");
    EXPECT_TRUE(back->isEqual(row.get()));  // by identity key, the stored copy has a nid
    EXPECT_FALSE(back->dbLiked());
}
