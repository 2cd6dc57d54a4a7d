// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbTestSupport.h"
#include "app/feeds/model/SourceIconAddress.h"

namespace lunvex {

namespace {
namespace source_option_styles_test_detail {

std::optional<pf::Dictionary> storedStyles(const std::shared_ptr<QXNewsManager>& mg, const std::string& sid) {
    std::optional<std::string> text;
    mg->queueDB()->inDatabase([&](pf::sql::Database& db) {
        text = db.stringForQuery("select styles from mg_styles where sid=?", {sid});
    });
    return text ? jsonDictionaryFromText(*text) : std::nullopt;
}

std::int64_t styleRows(const std::shared_ptr<QXNewsManager>& mg) {
    std::int64_t n = -1;
    mg->queueDB()->inDatabase([&](pf::sql::Database& db) { n = db.longForQuery("select count(*) from mg_styles").value_or(-1); });
    return n;
}

BTDBItemPtr source(std::int64_t rid, bool cellular) {
    auto item = std::make_shared<BTDBItem>();
    item->rid = rid;
    item->bAllowsCellularAccess = cellular ? 1 : 0;
    return item;
}

}  // namespace source_option_styles_test_detail
}  // namespace

TEST(SourceOptionStyles, ANewRowHoldsAFullOfflineStyleThatCopiesTheCellularFlag) {
    using namespace source_option_styles_test_detail;
    auto home = newsdb_test::freshHome("olstyles");
    auto mg = newsdb_test::open(home);
    auto item = source(5001, false);
    auto ol = item->olStyles();
    ASSERT_TRUE(ol);
    EXPECT_FALSE(ol->allowsCellularAccess);
    EXPECT_EQ(styleRows(mg), 1) << "made and saved once";
    auto stored = storedStyles(mg, "s_5001_s");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->get("ols_object").asDictionary(), ol->dict());

    ol->bOffline = true;
    ol->script = "clean-up";
    item->saveOlStyles();
    auto back = mg->getStylesForKey("s_5001_s");
    ASSERT_TRUE(back && back->offlineStyle());
    EXPECT_TRUE(back->offlineStyle()->bOffline);
    EXPECT_EQ(back->offlineStyle()->script, std::optional<std::string>("clean-up"));

    // A source of the in-app news has no styles at all.
    auto inner = source(100, true);
    EXPECT_FALSE(inner->olStyles());
    EXPECT_FALSE(inner->filterStyles());
    EXPECT_EQ(styleRows(mg), 1);
}

TEST(SourceOptionStyles, RowsStoredEarlierReadUnchangedAndTheFilterSetIsMadeOnce) {
    using namespace source_option_styles_test_detail;
    auto home = newsdb_test::freshHome("flstyles");
    auto mg = newsdb_test::open(home);
    // A row written with only the cellular flag under the offline key.
    const std::string old = R"({"ols_object":{"baca":true}})";
    mg->queueDB()->inDatabase([&](pf::sql::Database& db) {
        db.execute("INSERT INTO mg_styles (sid,styles) VALUES ('s_5002_s',?)", {old});
    });
    auto item = source(5002, false);
    auto ol = item->olStyles();
    ASSERT_TRUE(ol);
    EXPECT_TRUE(ol->allowsCellularAccess) << "the stored flag wins over the source's";
    EXPECT_EQ(ol->iSummaryMinLen, 50);
    std::optional<std::string> text;
    mg->queueDB()->inDatabase([&](pf::sql::Database& db) {
        text = db.stringForQuery("select styles from mg_styles where sid='s_5002_s'");
    });
    EXPECT_EQ(text, old) << "reading writes nothing back";

    auto filter = item->filterStyles();
    ASSERT_TRUE(filter);
    EXPECT_FALSE(filter->enable);
    auto stored = storedStyles(mg, "s_5002_s");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->get("fl_object").asDictionary(), filter->dict());
    EXPECT_EQ(stored->get("ols_object").asDictionary(), (pf::Dictionary{{"baca", true}}))
        << "the other parts are carried through untouched";

    filter->enable = true;
    auto wrap = RBFilterWrap::make();
    wrap->name = "g";
    filter->dbLoadMFilterWrap.push_back(wrap);
    item->saveFilterStyles();
    item->cleanCacheFilterStyles();
    auto again = item->filterStyles();
    ASSERT_TRUE(again);
    EXPECT_NE(again, filter) << "read again after the cache was dropped";
    EXPECT_TRUE(again->enable);
    ASSERT_EQ(again->dbLoadMFilterWrap.size(), 1u);
    EXPECT_EQ(again->dbLoadMFilterWrap[0]->name, std::optional<std::string>("g"));
    EXPECT_EQ(styleRows(mg), 1);
}

TEST(SourceOptionStyles, ASourcesFilterSetNarrowsItsArticleQueries) {
    using namespace source_option_styles_test_detail;
    auto home = newsdb_test::freshHome("flquery");
    auto mg = newsdb_test::open(home);
    auto item = source(5006, true);
    item->bSubscribe = 1;
    auto set = item->filterStyles();
    ASSERT_TRUE(set);
    auto none = item->dbLoadFilterConsider();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty()) << "an empty set filters nothing";
    EXPECT_FALSE(item->dbLoadFilterEvent(7));
    set->updateDictionary(QXEFilterStyle::FilterStylesMarkReaded()->dict());
    item->saveFilterStyles();
    item->cleanStyles();
    auto fragment = item->dbLoadFilterConsider();
    ASSERT_TRUE(fragment);
    EXPECT_EQ(fragment->text(), " and ((readed = 1)  and  ((del = 0) and (access = 0))) and (subscribe = 1) ");
    EXPECT_TRUE(item->dbLoadFilterEvent(7));
    EXPECT_FALSE(item->dbLoadFilterEventList({1, 5}));

    // The fragment runs with its values bound against stored articles.
    mg->dataDB()->inTransaction([](pf::sql::Database& db) {
        const char* rows[] = {"(1,0,0,1)", "(1,0,2,1)", "(0,0,0,1)", "(1,1,0,1)", "(1,0,0,0)"};
        for (const char* r : rows)
            db.execute(std::string("INSERT INTO manews (url,ifid,readed,del,access,subscribe) VALUES ('u',5006,") +
                       (r + 1));
        return true;
    });
    std::int64_t selected = -1;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        selected = db.longForQuery("select count(*) from manews where ifid=5006" + fragment->sql(), fragment->values())
                       .value_or(-1);
    });
    EXPECT_EQ(selected, 1);
    // A today set with a now-date condition runs too.
    set = item->filterStyles();
    set->updateDictionary(QXEFilterStyle::FilterStylesToday()->dict());
    std::optional<std::int64_t> today;
    auto todayFragment = *item->dbLoadFilterConsider(2);
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        today = db.longForQuery("select count(*) from manews where ifid=5006" + todayFragment.sql(),
                                todayFragment.values());
    });
    EXPECT_EQ(today, 0) << todayFragment.text();

    EXPECT_FALSE(source(100, true)->dbLoadFilterConsider()) << "an in-app news source has no filter set";
}

TEST(SourceOptionStyles, AnAggregateKeepsItsOwnOfflineStyleAndFilterSet) {
    using namespace source_option_styles_test_detail;
    auto home = newsdb_test::freshHome("aggstyles");
    auto mg = newsdb_test::open(home);
    auto agg = QXEAggregate::make();
    agg->aggid = 3;
    ASSERT_TRUE(agg->hasStyles());
    auto filter = agg->filterStyles();
    ASSERT_TRUE(filter);
    filter->dbLoadMFilterEnable = true;
    agg->saveFilterStyles();
    auto ol = agg->olStyles();
    ASSERT_TRUE(ol);
    auto stored = storedStyles(mg, *agg->sourceIdString());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->get("fl_object").asDictionary().get("de").boolValue());
    EXPECT_EQ(stored->get("ols_object").asDictionary(), ol->dict());
    agg->cleanStyles();
    auto back = agg->filterStyles();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->dbLoadMFilterEnable);
}

TEST(SourceOptionStyles, ARowNamingTheThemeFolderFaviconReadsTheRootOne) {
    auto home = newsdb_test::freshHome("favicon");
    auto mg = newsdb_test::open(home);
    mg->queueDB()->inDatabase([](pf::sql::Database& db) {
        db.execute("INSERT INTO mg_item_tb (rid,url,icon) VALUES (5003,'https://a.example/feed',?)",
                   {kThemeFolderFaviconAddress});
        db.execute("INSERT INTO mg_item_tb (rid,url,icon) VALUES (5004,'https://b.example/feed',"
                   "'https://b.example/themes/default/favicon.ico')");
        db.execute("INSERT INTO mg_item_tb (rid,url,icon) VALUES (5005,'https://c.example/feed',NULL)");
    });
    std::map<std::int64_t, BTDBItemPtr> items;
    mg->queueDB()->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select * from mg_item_tb");
        while (rs && rs->next()) {
            auto item = BTDBBase::_DBResultSet<BTDBItem>(*rs);
            items[*item->rid] = item;
        }
    });
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[5003]->icon, std::optional<std::string>(kRootFaviconAddress));
    EXPECT_EQ(items[5004]->icon, std::optional<std::string>("https://b.example/themes/default/favicon.ico"))
        << "another site's address is kept";
    EXPECT_FALSE(items[5005]->icon);
}

}  // namespace lunvex
