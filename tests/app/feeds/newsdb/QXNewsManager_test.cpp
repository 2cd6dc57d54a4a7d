// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "NewsDbQueryTestSupport.h"
#include "app/feeds/newsdb/QXNewsSchema.h"

namespace lunvex {
namespace fs = std::filesystem;

namespace {
namespace news_manager_test_detail {

// What sqlite stores of a statement: the text without "IF NOT EXISTS".
std::string stored(std::string s) {
    static const std::regex ine("IF NOT EXISTS |if not exists ");
    return std::regex_replace(s, ine, "");
}

std::string fill(std::string t, std::initializer_list<std::string> v) {
    for (const auto& x : v) t.replace(t.find("%@"), 2, x);
    return t;
}

std::set<std::string> expectedFeeds() {
    namespace S = news_schema;
    std::set<std::string> e;
    for (const char* s : {S::kRecommendVersion, S::kUprecordAll, S::kUprecordCategory, S::kUprecordRequest, S::kGroupTable,
                          S::kCategoryTable, S::kItemTable, S::kChannelTable, S::kTagTable, S::kAggregateTable,
                          S::kItemChannelTrigger, S::kBlobTable, S::kBlobItemTrigger, S::kBlobAggregateTrigger,
                          S::kKVTable, S::kStylesTable, S::kStylesItemTrigger, S::kStylesAggregateTrigger})
        e.insert(stored(s));
    for (const char* c : {"type", "skey", "vlen"}) e.insert(stored(fill(S::kBlobIndexTemplate, {c, c})));
    e.insert(stored(fill(S::kStylesIndexTemplate, {"sid", "sid"})));
    return e;
}

std::set<std::string> expectedData() {
    namespace S = news_schema;
    std::set<std::string> e;
    // The description length is added to the article table after its CREATE, as to an older file.
    std::string news = stored(fill(S::kNewsTableTemplate, {"manews"}));
    news.replace(news.rfind(')'), 1, std::string(", \"") + S::kNewsDescLenColumn + "\" " + S::kNewsDescLenType + ")");
    e.insert(news);
    for (const char* c : {"content_type", "type", "nid", "ifid", "uuid", "liked", "ifcontentid", "access", "readed"})
        e.insert(stored(fill(S::kNewsIndexTemplate, {c, "manews", c})));
    e.insert(stored(S::kNewsCountIndex));
    e.insert(stored(S::kNewsPageIndex));
    for (const char* s : {S::kContentTable, S::kContentTrigger, S::kOLTaskTable, S::kOLTaskDeleteTrigger, S::kOLTaskUrlTrigger,
                          S::kDescLenContentInsertTrigger, S::kDescLenContentUpdateTrigger, S::kDescLenContentDeleteTrigger,
                          S::kDescLenNewsInsertTrigger, S::kDescLenNewsLinkTrigger})
        e.insert(stored(s));
    for (const char* c : {"rid", "mid"}) e.insert(stored(fill(S::kContentIndexTemplate, {c, c})));
    for (const char* c : {"mrid", "mdid", "ollevel", "contentid"}) e.insert(stored(fill(S::kOLTaskIndexTemplate, {c, c})));
    return e;
}

// The schema as `sqlite3 .schema` prints it (sqlite_master when the tool is missing).
std::set<std::string> schemaOf(const fs::path& file) {
    std::set<std::string> out;
    std::string cmd = "sqlite3 '" + file.string() + "' .schema 2>/dev/null";
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        std::string text;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        ::pclose(p);
        std::size_t at = 0;
        while (at < text.size()) {
            auto nl = text.find(";\n", at);
            if (nl == std::string::npos) break;
            out.insert(text.substr(at, nl + 1 - at));
            at = nl + 2;
        }
    }
    if (out.empty()) {
        auto db = pf::sql::Database::open(file.string(), pf::sql::Database::Mode::ReadOnly);
        auto rs = db->query("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL");
        while (rs->next()) out.insert(rs->string(0) + ";");
    }
    out.erase("CREATE TABLE sqlite_sequence(name,seq);");
    return out;
}

std::int64_t count(const pf::sql::DatabaseQueuePtr& q, const std::string& sql, const pf::sql::Params& p = {}) {
    std::int64_t n = -1;
    q->inDatabase([&](pf::sql::Database& db) { n = db.longForQuery(sql, p).value_or(-1); });
    return n;
}

// The current CREATE statement of a table without the given columns (an older file's table).
std::string withoutColumns(std::string create, const std::set<std::string>& drop) {
    auto open = create.find('(');
    auto close = create.rfind(')');
    std::string head = create.substr(0, open + 1), body = create.substr(open + 1, close - open - 1);
    std::string out;
    std::size_t at = 0;
    while (at <= body.size()) {
        auto comma = body.find(',', at);
        std::string def = body.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        std::size_t b = def.find_first_not_of(' ');
        std::string name = b == std::string::npos ? "" : def.substr(b, def.find(' ', b) - b);
        if (!drop.count(name)) out += (out.empty() ? "" : ",") + def;
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return head + out + ");";
}

}  // namespace news_manager_test_detail
}  // namespace

TEST(QXNewsManagerFiles, FreshHomeCreatesBothFilesWithTheExactSchema) {
    auto home = newsdb_test::freshHome("fresh");
    home.defaults->setBool(true, "_app_isFirstLaunch");  // as the shell writes it on the first launch
    auto mg = newsdb_test::open(home);
    ASSERT_TRUE(mg->queueDB());
    ASSERT_TRUE(mg->dataDB());
    EXPECT_TRUE(fs::is_directory(home.feeds()));
    EXPECT_TRUE(fs::exists(home.feeds() / "feeds.db"));
    EXPECT_TRUE(fs::exists(home.feeds() / "data.db"));
    EXPECT_EQ(mg->lastValidDBName(true), "data.db");
    EXPECT_EQ(mg->lastValidDBName(false), "feeds.db");
    EXPECT_TRUE(mg->dataDBRebuild);
    EXPECT_TRUE(mg->updateDataBaseInfo().empty()) << "no update key on a fresh installation";
    EXPECT_EQ(news_manager_test_detail::schemaOf(home.feeds() / "feeds.db"), news_manager_test_detail::expectedFeeds());
    EXPECT_EQ(news_manager_test_detail::schemaOf(home.feeds() / "data.db"), news_manager_test_detail::expectedData());
    mg->queueDB()->inDatabase([](pf::sql::Database& db) {
        EXPECT_EQ(db.stringForQuery("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(db.longForQuery("PRAGMA auto_vacuum"), 1);
    });
    // The screens' read-only connection sees the writer's rows and cannot write.
    auto reader = mg->dataReadDB();
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->updateResult("INSERT INTO manews(url) VALUES ('x')"));

    // Readiness of a fresh installation: at once after readyLoading.
    EXPECT_FALSE(mg->dbReadyFinished());
    std::atomic<int> calls{0};
    std::atomic<bool> ready{false};
    mg->readyLoading([&](bool failed, bool r, std::int64_t already) {
        EXPECT_FALSE(failed);
        EXPECT_EQ(already, 0);
        ready = r;
        ++calls;
    });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return calls == 1; }));
    EXPECT_TRUE(ready);
    EXPECT_TRUE(mg->dbReadyFinished());
    ASSERT_TRUE(mg->userGP && mg->userCATE);
    EXPECT_EQ(mg->userGP->gid, 1000);
    ASSERT_TRUE(mg->innerNewsAggregate());
    mg->istrimDB = true;
    EXPECT_FALSE(mg->dbReadyFinished()) << "a running trim keeps the database from being ready";
    mg->istrimDB = false;
    mg->readyLoading([&](bool, bool r, std::int64_t already) {
        EXPECT_TRUE(r);
        EXPECT_EQ(already, 1);
        ++calls;
    });
    EXPECT_EQ(calls, 2);
}

TEST(QXNewsManagerFiles, TriggersRemoveDependentRowsAndFollowTheArticleUrl) {
    auto home = newsdb_test::freshHome("triggers");
    auto mg = newsdb_test::open(home);
    auto item = std::make_shared<BTDBItem>();
    item->gid = 1000;
    item->cateid = 1000;
    item->conf = 1;
    item->url = "https://example.org/feed.xml";
    ASSERT_EQ(mg->synItemToDB(*item), 2);
    ASSERT_EQ(item->rid, 5000);
    auto channel = std::make_shared<QXEItemChannel>();
    channel->setRid(item->rid);
    channel->setTitle(std::string("Example"));
    ASSERT_TRUE(mg->synChannelToDB(*channel));
    ASSERT_TRUE(mg->saveAvatarImage(pf::Data{1, 2, 3}, "s_5000_s"));
    auto styles = QXEItStyles::make();
    styles->sid = "s_5000_s";
    styles->styles().set("cs_object", pf::Dictionary{{"esl", false}});
    mg->setStyles(*styles);
    ASSERT_TRUE(styles->idx);
    auto feeds = mg->queueDB();
    using news_manager_test_detail::count;
    EXPECT_EQ(count(feeds, "select count(*) from mg_channel_tb"), 1);
    EXPECT_EQ(count(feeds, "select count(*) from mg_blob"), 1);
    EXPECT_EQ(count(feeds, "select count(*) from mg_styles"), 1);
    EXPECT_TRUE(feeds->updateResult("DELETE FROM mg_item_tb WHERE rid = ?", {5000}));
    EXPECT_EQ(count(feeds, "select count(*) from mg_channel_tb"), 0);
    EXPECT_EQ(count(feeds, "select count(*) from mg_blob"), 0);
    EXPECT_EQ(count(feeds, "select count(*) from mg_styles"), 0);

    auto data = mg->dataDB();
    QXSaveSource src;
    src.rid = 5000;
    auto a = newsdb_test::article(5000, "https://example.org/a", "A", std::string("<p>body</p>"));
    ASSERT_EQ(mg->addRssNews({a}, src, {}, false).size(), 1u);
    auto nid = *a->cacheDBObject()->dbNid();
    ASSERT_TRUE(data->updateResult("INSERT INTO manews_oltask (mdid,mrid,olurl) VALUES (?,?,?)", {nid, 5000, "https://example.org/a"}));
    EXPECT_TRUE(data->updateResult("UPDATE manews SET url = ? WHERE nid = ?", {"https://example.org/moved", nid}));
    std::optional<std::string> olurl;
    data->inDatabase([&](pf::sql::Database& db) { olurl = db.stringForQuery("select olurl from manews_oltask where mdid=?", {nid}); });
    EXPECT_EQ(olurl, "https://example.org/moved");
    EXPECT_EQ(count(data, "select count(*) from manews_content"), 1);
    EXPECT_TRUE(data->updateResult("DELETE FROM manews WHERE nid = ?", {nid}));
    EXPECT_EQ(count(data, "select count(*) from manews_content"), 0);
    EXPECT_EQ(count(data, "select count(*) from manews_oltask"), 0);
}

TEST(QXNewsManagerFiles, BadNameListAndDamagedFileNeverReuseTheOldFile) {
    // "data.db" on the bad-name list while a file of that name is still there.
    {
        auto home = newsdb_test::freshHome("badname");
        fs::create_directories(home.feeds());
        std::ofstream(home.feeds() / "data.db") << "undeletable";
        home.defaults->setObject(pf::Array{"data.db"}, "_dataDb_bad_name_");
        home.defaults->setObject("data.db", "_dataDb_valid_name_");
        auto mg = newsdb_test::open(home);
        ASSERT_TRUE(mg->dataDB());
        EXPECT_EQ(fs::path(mg->dataDB()->path()).filename(), "data_(0).db");
        EXPECT_EQ(mg->lastValidDBName(true), "data_(0).db");
        EXPECT_EQ(news_manager_test_detail::count(mg->dataDB(), "select count(*) from manews"), 0);
    }
    // A damaged data.db is moved aside, never deleted, and a fresh one takes its place.
    {
        auto home = newsdb_test::freshHome("damaged");
        fs::create_directories(home.feeds());
        std::ofstream(home.feeds() / "data.db") << std::string(8192, 'x');
        auto mg = newsdb_test::open(home);
        ASSERT_TRUE(mg->dataDB());
        EXPECT_EQ(news_manager_test_detail::count(mg->dataDB(), "select count(*) from manews"), 0);
        int aside = 0;
        for (const auto& e : fs::directory_iterator(home.feeds()))
            if (e.path().filename().string().rfind("data.db.bad-", 0) == 0) {
                ++aside;
                EXPECT_EQ(fs::file_size(e.path()), 8192u);
            }
        EXPECT_EQ(aside, 1);
        // The migration runner's reset moves the file aside too.
        mg->feeddataDBBad = true;
        mg->resetFeedDataDB();
        EXPECT_FALSE(mg->feeddataDBBad);
        EXPECT_TRUE(mg->dataDB());
    }
    // A file named "feeds" is replaced by the folder.
    {
        auto home = newsdb_test::freshHome("feedsfile");
        fs::create_directories(home.feeds().parent_path());
        std::ofstream(home.feeds()) << "x";
        auto mg = newsdb_test::open(home);
        EXPECT_TRUE(fs::is_directory(home.feeds()));
        EXPECT_TRUE(mg->queueDB());
    }
}

TEST(QXNewsManagerFiles, InspectionCopiesAreConsistentAndPrivate) {
    auto home = newsdb_test::freshHome("copies");
    home.defaults->setBool(true, "_app_isFirstLaunch");
    auto mg = newsdb_test::open(home);
    QXSaveSource src;
    src.rid = 5000;
    ASSERT_EQ(mg->addRssNews({newsdb_test::article(5000, "https://c.example/1", "C")}, src, {}, false).size(), 1u);
    ASSERT_TRUE(mg->copyDBToDoc());
    fs::path copy = home.dir / "Documents" / "Downloads" / "data.db";
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    auto db = pf::sql::Database::open(copy.string(), pf::sql::Database::Mode::ReadOnly);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->longForQuery("select count(*) from manews"), 1) << "the rows still in the WAL are in the copy";
    mg->delDBFromDoc();
    EXPECT_FALSE(fs::exists(copy));
}

TEST(QXNewsManagerMigrations, OldFilesGainColumnsKeysAndTheRunnerMovesTheirData) {
    namespace S = news_schema;
    using news_manager_test_detail::withoutColumns;
    auto home = newsdb_test::freshHome("old");
    fs::create_directories(home.feeds());
    {
        auto feeds = pf::sql::Database::open((home.feeds() / "feeds.db").string());
        ASSERT_TRUE(feeds->executeScript(S::kGroupTable));
        ASSERT_TRUE(feeds->executeScript(S::kCategoryTable));
        ASSERT_TRUE(feeds->executeScript(S::kKVTable));
        ASSERT_TRUE(feeds->executeScript(withoutColumns(
            S::kItemTable, {"totalAddedResult", "luptime", "lastReadId", "flastAddDate", "flsessionDate", "readCount",
                            "collectCount", "browsetime", "llsmaxid", "llsid", "lupdateFirstId", "lupdateLastId",
                            "lupdateTitle", "rsid", "nextCount"})));
        ASSERT_TRUE(feeds->execute("INSERT INTO mg_group_tb (name,gid,conf) VALUES ('USER_GROUP',1000,1)"));
        ASSERT_TRUE(feeds->execute(
            "INSERT INTO mg_category_tb (name,cateid,cateval,gid,conf) VALUES ('USER_CATEGORY',1000,'USER_CATEGORY',1000,1)"));
        for (int rid : {5000, 5001})
            ASSERT_TRUE(feeds->execute("INSERT INTO mg_item_tb (rid,url,gid,cateid,conf) VALUES (?,?,1000,1000,1)",
                                       {rid, "https://e.org/" + std::to_string(rid)}));
        for (auto [k, v] : std::vector<std::pair<std::string, std::string>>{{"list_first_session_nid_s_5000_s", "12"},
                                                                             {"last_session_nid_s_5000_s", "40"},
                                                                             {"last_session_desc_s_5000_s", "old"},
                                                                             {"keep_last_session_nid_s_5000_s", "k"}})
            ASSERT_TRUE(feeds->execute("INSERT INTO mg_kv_tb (mkey,mvalue) VALUES (?,?)", {k, v}));
        auto data = pf::sql::Database::open((home.feeds() / "data.db").string());
        std::string news = news_manager_test_detail::fill(S::kNewsTableTemplate, {"manews"});
        news = withoutColumns(news, {"guid", "uuid", "permaLink", "contentLen", "readed", "subscribe"});
        news.insert(news.size() - 2, ",alldescLen integer");
        ASSERT_TRUE(data->executeScript(news));
        std::string content = withoutColumns(S::kContentTable, {"contentLen", "oLen", "odata", "excontentlen", "oextractlen", "oextract"});
        content.replace(content.find(" mid integer"), 12, " nid integer");
        ASSERT_TRUE(data->executeScript(content));
        ASSERT_TRUE(data->executeScript("CREATE INDEX mct_nid_idx ON manews_content (nid);"));
        ASSERT_TRUE(data->execute(
            "INSERT INTO manews (nid,url,title,ifid,ifcontentid,access,otherinfo,alldescLen) VALUES (1,?,?,5000,1,2,?,9)",
            {"https://e.org/a", "A", R"({"isPermaLink":1})"}));
        ASSERT_TRUE(data->execute("INSERT INTO manews_content (idx,rid,nid,content) VALUES (1,5000,1,'hello')"));
    }
    home.defaults->setInteger(0, "RSS_INNER_VERSION");
    home.defaults->setBool(false, "_app_isFirstLaunch");

    auto mg = newsdb_test::open(home);
    auto keys = mg->updateDataBaseInfo();
    for (const char* k : {"uuid", "contentLen", "_add_item_rsid_", "readed", "subscribe", "_delete_alldescLen",
                          "manews_content_create_index", "vshouldLoadInit"})
        EXPECT_TRUE(keys.contains(k)) << k;
    EXPECT_TRUE(keys.contains("checkAllModelOLTask")) << "manews_oltask was missing from a file that was not rebuilt";
    EXPECT_TRUE(mg->needUpdateDataBase);
    EXPECT_TRUE(home.defaults->boolForKey("needUpdateDataBase"));
    mg->queueDB()->inDatabase([](pf::sql::Database& db) {
        for (const char* c : {"rsid", "llsmaxid", "llsid", "nextCount", "luptime", "lupdateTitle"}) EXPECT_TRUE(db.columnExists("mg_item_tb", c)) << c;
    });
    mg->dataDB()->inDatabase([](pf::sql::Database& db) {
        EXPECT_TRUE(db.columnExists("manews", "uuid"));
        EXPECT_TRUE(db.columnExists("manews", "contentLen"));
        EXPECT_TRUE(db.columnExists("manews_content", "mid"));
        EXPECT_FALSE(db.columnExists("manews_content", "nid"));
        EXPECT_TRUE(db.listIndexes("manews_content").empty()) << "the runner builds them";
    });

    std::vector<std::tuple<bool, bool, std::int64_t>> readiness;
    std::mutex m;
    mg->readyLoading([&](bool f, bool r, std::int64_t a) {
        std::lock_guard lk(m);
        readiness.emplace_back(f, r, a);
    });
    ASSERT_TRUE(lunvex::test::waitFor([&] {
        std::lock_guard lk(m);
        return readiness.size() == 1;
    }));
    EXPECT_EQ(readiness[0], std::make_tuple(false, false, std::int64_t{0}));
    EXPECT_FALSE(mg->dbReadyFinished());
    std::atomic<int> done{0};
    std::atomic<bool> ran{false};
    mg->backgroundUpdateDB([&](bool r) {
        ran = r;
        ++done;
    });
    std::atomic<bool> second{true};
    mg->backgroundUpdateDB([&](bool r) { second = r; });  // already running (or done): false at once
    EXPECT_FALSE(second);
    ASSERT_TRUE(lunvex::test::waitFor([&] {
        std::lock_guard lk(m);
        return done == 1 && readiness.size() == 2;
    }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(readiness[1], std::make_tuple(false, true, std::int64_t{0}));
    EXPECT_TRUE(mg->dbReadyFinished());
    EXPECT_FALSE(home.defaults->boolForKey("needUpdateDataBase"));
    EXPECT_EQ(home.defaults->integerForKey("RSS_INNER_VERSION"), 2);

    mg->queueDB()->inDatabase([](pf::sql::Database& db) {
        auto rs = db.query("select rid, rsid, llsid, llsmaxid from mg_item_tb order by rid");
        ASSERT_TRUE(rs->next());
        EXPECT_EQ(rs->string("rsid"), "s_5000_s");
        EXPECT_EQ(rs->integer("llsid"), 12);
        EXPECT_EQ(rs->integer("llsmaxid"), 40);
        ASSERT_TRUE(rs->next());
        EXPECT_EQ(rs->string("rsid"), "s_5001_s");
        EXPECT_EQ(db.longForQuery("select count(*) from mg_kv_tb"), 1) << "only the key that merely contains a prefix stays";
    });
    mg->dataDB()->inDatabase([](pf::sql::Database& db) {
        auto rs = db.query("select uuid, permaLink, contentLen, readed from manews where nid=1");
        ASSERT_TRUE(rs->next());
        EXPECT_EQ(rs->optionalString("uuid"), QXEModelDb::MakeModleUUID(1, std::string("https://e.org/a"), std::string("A"),
                                                                       std::nullopt, std::nullopt));
        EXPECT_EQ(rs->integer("contentLen"), 5);
        EXPECT_EQ(rs->integer("readed"), 1);
        rs.reset();
        EXPECT_EQ(db.longForQuery("select contentLen from manews_content where idx=1"), 5);
        EXPECT_FALSE(db.columnExists("manews", "alldescLen"));
        EXPECT_EQ(db.listIndexes("manews_content").size(), 2u);
    });
}

}  // namespace lunvex

namespace lunvex {

TEST(QXNewsManagerMigrations, AnExistingArticleFileGetsTheCountIndexThroughAStep) {
    auto home = newsdb_test::freshHome("count-index");
    home.defaults->setBool(true, "_app_isFirstLaunch");
    {
        auto mg = newsdb_test::open(home);
        ASSERT_TRUE(mg->dataDB()->updateResult("DROP INDEX manews_count_idx"));
    }
    auto mg = newsdb_test::open(home);
    EXPECT_TRUE(mg->updateDataBaseInfo().contains("manews_count_index"));
    std::atomic<bool> done{false};
    mg->backgroundUpdateDB([&](bool) { done = true; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return done.load(); }));
    bool present = false;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        for (const auto& i : db.listIndexes("manews")) present |= i == "manews_count_idx";
    });
    EXPECT_TRUE(present);
}

TEST(QXNewsManagerMigrations, AFileWithTheOlderCountIndexGetsTheNewIndexesAndKeepsItsArticles) {
    namespace Q = newsdb_query_test;
    auto home = newsdb_test::freshHome("page-index");
    home.defaults->setBool(true, "_app_isFirstLaunch");
    // Articles of two sources with every flag mixed, so the counts read each column.
    std::vector<Q::Row> rows;
    for (int i = 0; i < 60; ++i) {
        Q::Row r;
        r.ifid = i % 4 == 3 ? 5002 : 5001;
        r.title = "a" + std::to_string(i);
        r.del = i % 7 == 0;
        r.liked = i % 5 == 0;
        r.readed = i % 3 == 0;
        r.access = i % 6 == 1;
        r.subscribe = i % 11 != 0;
        rows.push_back(r);
    }
    const std::string dump = "select group_concat(nid||':'||ifid||':'||title||':'||del||liked||readed||access||subscribe, ' ') "
                             "from (select * from manews order by nid)";
    auto dumpOf = [&](QXNewsManager& mg) {
        std::string text;
        mg.dataDB()->inDatabase([&](pf::sql::Database& db) {
            auto rs = db.query(dump);
            if (rs && rs->next()) text = rs->string(0);
        });
        return text;
    };
    struct Answers {
        std::vector<std::int64_t> nids;
        std::int64_t before = -2, after = -2, nextMore = -2;
        bool operator==(const Answers&) const = default;
    };
    // A page of 5 after an anchor, with the liked filter and without, and the next-more count.
    auto answersOf = [&](QXNewsManager& mg, const BTDBItemPtr& item, std::int64_t anchor) {
        std::vector<Answers> out;
        for (bool liked : {false, true}) {
            Answers a;
            std::optional<FilterFragment> f;
            if (liked) f = FilterFragment::test("liked", "=", pf::Value(0));
            mg.queryLastDBModelsForItem(item, nullptr, anchor, 2, true, 5, std::nullopt, f, false, false, false,
                                        false, std::nullopt, nullptr,
                                        [&](const BTDBItemPtr&, const QXEAggregatePtr&, const OptInt&, std::int64_t,
                                            std::uint64_t, std::vector<QXEModelPtr>& list, std::int64_t b,
                                            std::int64_t after, bool) {
                                            a.nids = Q::nidsOf(list);
                                            a.before = b;
                                            a.after = after;
                                        });
            a.nextMore = mg.queryItemNextMoreCount(item, nullptr);
            out.push_back(a);
        }
        return out;
    };
    std::string before;
    std::vector<Answers> answered;
    std::int64_t anchor = 0;
    {
        auto mg = newsdb_test::open(home);
        auto item = Q::storedSource(*mg, 5001);
        auto nids = Q::insert(*mg, rows);
        anchor = nids[40];
        ASSERT_TRUE(mg->setItemObjectListMaxId(*item, nids[20], false));
        before = dumpOf(*mg);
        answered = answersOf(*mg, item, anchor);
        ASSERT_GT(answered[0].after, 0);
        ASSERT_GT(answered[0].nextMore, 0);
        // The indexes as an older release left them.
        ASSERT_TRUE(mg->dataDB()->updateResult("DROP INDEX manews_count_idx"));
        ASSERT_TRUE(mg->dataDB()->updateResult("CREATE INDEX manews_count_idx ON manews (ifid,del,readed,access)"));
        ASSERT_TRUE(mg->dataDB()->updateResult("DROP INDEX manews_page_idx"));
    }
    auto mg = newsdb_test::open(home);
    auto keys = mg->updateDataBaseInfo();
    EXPECT_TRUE(keys.contains("manews_count_index"));
    EXPECT_TRUE(keys.contains("manews_page_index"));
    BTDBItemPtr item;
    for (const auto& i : mg->userItems())
        if (i->rid == 5001) item = i;
    ASSERT_TRUE(item);
    EXPECT_EQ(item->llsmaxid, anchor - 20);
    EXPECT_EQ(answersOf(*mg, item, anchor), answered) << "the older file answers alike before its upgrade";
    std::atomic<bool> done{false};
    mg->backgroundUpdateDB([&](bool) { done = true; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return done.load(); }));

    std::string countColumns, pageColumns, plan;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        for (auto [name, out] : {std::pair{"manews_count_idx", &countColumns}, std::pair{"manews_page_idx", &pageColumns}}) {
            auto rs = db.query("SELECT name FROM pragma_index_info(?) ORDER BY seqno", {std::string(name)});
            while (rs && rs->next()) {
                if (!out->empty()) *out += ',';
                *out += rs->string(0);
            }
        }
        auto rs = db.query(
            "EXPLAIN QUERY PLAN select count(*) from manews where manews.ifid = ? and manews.nid < ? and (del = 0) "
            "and manews.subscribe = ?",
            {std::int64_t{5001}, anchor, std::int64_t{1}});
        while (rs && rs->next()) plan += rs->string("detail") + ";";
    });
    EXPECT_EQ(countColumns, "ifid,del,readed,nid,access");
    EXPECT_EQ(pageColumns, "ifid,subscribe,del,nid,liked,access");
    EXPECT_NE(plan.find("COVERING INDEX manews_page_idx"), std::string::npos) << plan;
    EXPECT_EQ(dumpOf(*mg), before);
    EXPECT_EQ(answersOf(*mg, item, anchor), answered);

    // Opened again, the upgraded file asks for nothing more.
    mg.reset();
    auto again = newsdb_test::open(home);
    EXPECT_FALSE(again->updateDataBaseInfo().contains("manews_count_index"));
    EXPECT_FALSE(again->updateDataBaseInfo().contains("manews_page_index"));
}

namespace {
namespace news_desclen_test_detail {

const char* const kTriggers[] = {"m_c_trigger_desclen_insert", "m_c_trigger_desclen_update", "m_c_trigger_desclen_delete",
                                 "m_trigger_desclen_insert", "m_trigger_desclen_link"};

// Every column of every row (blobs and NULLs quoted), in nid order.
std::string dumpOf(pf::sql::DatabaseQueue& q, const std::string& table, const std::string& key,
                   const std::vector<std::string>& columns) {
    std::string cols;
    for (const auto& c : columns) cols += (cols.empty() ? "" : "||'|'||") + std::string("quote(\"") + c + "\")";
    std::string text;
    q.inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select group_concat(" + cols + ", char(10)) from (select * from " + table + " order by " + key + ")");
        if (rs && rs->next()) text = rs->string(0);
    });
    return text;
}

// nid -> the row's own length, and nid -> the length of the body it points at (0 without one).
std::map<std::int64_t, std::int64_t> lengths(pf::sql::DatabaseQueue& q, bool own) {
    std::map<std::int64_t, std::int64_t> out;
    q.inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(own ? "select nid, excontentlen from manews"
                               : "select manews.nid, coalesce(manews_content.excontentlen,0) from manews left join "
                                 "manews_content on manews.ifcontentid=manews_content.idx");
        while (rs && rs->next()) out[rs->integer(0)] = rs->integer(1);
    });
    return out;
}

}  // namespace news_desclen_test_detail
}  // namespace

TEST(QXNewsManagerMigrations, AnOlderArticleFileGetsTheDescriptionLengthFromItsBodiesAndKeepsItsRows) {
    namespace D = news_desclen_test_detail;
    auto home = newsdb_test::freshHome("desclen");
    home.defaults->setBool(true, "_app_isFirstLaunch");
    std::vector<std::string> oldColumns, bodyColumns;
    std::string rowsBefore, bodiesBefore;
    std::map<std::int64_t, std::int64_t> expected;
    {
        auto mg = newsdb_test::open(home);
        // Bodies with descriptions of many lengths (none, one unit, non-ASCII), and rows without a body.
        mg->dataDB()->inTransaction([&](pf::sql::Database& db) {
            for (int i = 0; i < 40; ++i) {
                auto m = newsdb_test::article(5001, "https://d.example/" + std::to_string(i), "t" + std::to_string(i),
                                              i % 8 == 7 ? std::nullopt : std::optional<std::string>("<p>body</p>"));
                if (i % 5 != 0) m->cacheDBObject()->setDbAllDesc(std::string(static_cast<std::size_t>(i * 3), 'x') + "é✓");
                EXPECT_TRUE(mg->_insertRssModelAndContent(m, nullptr, db));
            }
            return true;
        });
        expected = D::lengths(*mg->dataDB(), false);
        ASSERT_EQ(expected.size(), 40u);
        std::int64_t longest = 0;
        for (const auto& [nid, len] : expected) longest = std::max(longest, len);
        ASSERT_GT(longest, 100);
        EXPECT_EQ(D::lengths(*mg->dataDB(), true), expected) << "a new file fills the rows as bodies are written";
        // The file as an older release left it: no column, no triggers.
        mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
            for (const char* t : D::kTriggers) ASSERT_TRUE(db.executeScript(std::string("DROP TRIGGER ") + t));
            ASSERT_TRUE(db.dropColumn("manews", "excontentlen"));
            oldColumns = db.columnsForTable("manews");
            bodyColumns = db.columnsForTable("manews_content");
        });
        rowsBefore = D::dumpOf(*mg->dataDB(), "manews", "nid", oldColumns);
        bodiesBefore = D::dumpOf(*mg->dataDB(), "manews_content", "idx", bodyColumns);
    }
    auto mg = newsdb_test::open(home);
    EXPECT_TRUE(mg->updateDataBaseInfo().contains("manews_desclen"));
    auto data = mg->dataDB();
    std::int64_t failFrom = 0;
    data->inDatabase([&](pf::sql::Database& db) {
        EXPECT_TRUE(db.columnExists("manews", "excontentlen"));
        auto triggers = db.listTriggers();
        for (const char* t : D::kTriggers) EXPECT_NE(std::find(triggers.begin(), triggers.end(), t), triggers.end()) << t;
        // A write that fails part way: the statement of any row past the tenth is refused.
        failFrom = db.longForQuery("select nid from manews order by nid limit 1 offset 10").value_or(0);
        ASSERT_TRUE(db.executeScript("CREATE TRIGGER test_refuse BEFORE UPDATE OF excontentlen ON manews WHEN new.nid > " +
                                     std::to_string(failFrom) + " BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    });
    for (const auto& [nid, len] : D::lengths(*data, true)) EXPECT_EQ(len, 0) << nid;

    // Batches of 4: the first ones go in, the refused one and those after it stay as they were.
    EXPECT_FALSE(mg->fillNewsDescLen(*data, 4));
    std::size_t position = 0;
    for (const auto& [nid, len] : D::lengths(*data, true)) EXPECT_EQ(len, position++ < 8 ? expected[nid] : 0) << nid;
    // The runner's failed fill keeps the mark, so the next launch asks again.
    std::atomic<bool> done{false};
    mg->backgroundUpdateDB([&](bool) { done = true; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return done.load(); }));
    EXPECT_EQ(D::dumpOf(*data, "manews", "nid", oldColumns), rowsBefore);
    mg.reset();
    data.reset();
    mg = newsdb_test::open(home);
    data = mg->dataDB();
    EXPECT_TRUE(mg->updateDataBaseInfo().contains("manews_desclen"));
    ASSERT_TRUE(data->updateResult("DROP TRIGGER test_refuse"));

    done = false;
    mg->backgroundUpdateDB([&](bool) { done = true; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return done.load(); }));
    EXPECT_EQ(D::lengths(*data, true), expected);
    EXPECT_EQ(D::dumpOf(*data, "manews", "nid", oldColumns), rowsBefore) << "only the new column was written";
    EXPECT_EQ(D::dumpOf(*data, "manews_content", "idx", bodyColumns), bodiesBefore);
    // Again, in other batches: the same rows.
    EXPECT_TRUE(mg->fillNewsDescLen(*data, 3));
    EXPECT_EQ(D::lengths(*data, true), expected);
    EXPECT_EQ(D::dumpOf(*data, "manews", "nid", oldColumns), rowsBefore);

    mg.reset();
    data.reset();
    auto again = newsdb_test::open(home);
    EXPECT_FALSE(again->updateDataBaseInfo().contains("manews_desclen"));
    EXPECT_EQ(D::lengths(*again->dataDB(), true), expected);
}

}  // namespace lunvex
