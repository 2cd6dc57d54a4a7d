// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbTestSupport.h"

namespace lunvex {

namespace {
namespace news_article_rows_test_detail {
std::int64_t rows(const std::shared_ptr<QXNewsManager>& mg, const std::string& sql) {
    std::int64_t n = -1;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) { n = db.longForQuery(sql).value_or(-1); });
    return n;
}
}  // namespace news_article_rows_test_detail
}  // namespace

TEST(QXNewsManagerArticleRows, SiteRuleSaveHonoursTheRangeAndFindsArticlesByTitle) {
    auto home = newsdb_test::freshHome("siterule");
    auto mg = newsdb_test::open(home);
    std::vector<QXEModelPtr> items;
    for (int i = 0; i < 8; ++i) items.push_back(newsdb_test::article(7000, "https://s.example/" + std::to_string(i), "T" + std::to_string(i)));
    int skipped = 0, inserted = 0;
    std::size_t readySelected = 0;
    auto written = mg->addNews(
        items, nullptr, {2, 3},
        [&](const QXEModelPtr&, bool, bool skip, bool ins) {
            skipped += skip;
            inserted += ins;
        },
        [&](const std::vector<QXEModelPtr>& selected, const std::vector<QXEModelPtr>& unlabelled) {
            readySelected = selected.size();
            EXPECT_EQ(unlabelled.size(), 3u);
        },
        std::nullopt);
    ASSERT_TRUE(written);
    ASSERT_EQ(written->size(), 3u);
    EXPECT_EQ((*written)[0]->cacheDBObject()->dbUrl(), "https://s.example/2");
    EXPECT_EQ(readySelected, 3u);
    EXPECT_EQ(inserted, 3);
    EXPECT_EQ(skipped, 3) << "two before the range and the sixth, where the walk stops";
    EXPECT_EQ(news_article_rows_test_detail::rows(mg, "select count(*) from manews"), 3);
    // The same title with another address on the same site counts as stored; nothing new is written.
    auto sameTitle = newsdb_test::article(7000, "https://s.example/other", "T2");
    EXPECT_FALSE(mg->addNews({sameTitle}, nullptr, {}, nullptr, nullptr, std::nullopt));
    EXPECT_EQ(sameTitle->cacheDBObject()->dbNid(), (*written)[0]->cacheDBObject()->dbNid());
    // A whole-row update writes the record back by nid.
    sameTitle->cacheDBObject()->setDbTitle(std::string("Renamed"));
    bool ok = false;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) { ok = mg->private_updateItem(sameTitle, "manews", db); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(news_article_rows_test_detail::rows(mg, "select count(*) from manews where title='Renamed'"), 1);
}

TEST(QXNewsManagerArticleRows, RecommendationVersionsAgeingAndPicks) {
    auto home = newsdb_test::freshHome("recommend");
    auto mg = newsdb_test::open(home);
    EXPECT_FALSE(mg->news_category_version());
    EXPECT_TRUE(mg->update_category_version("3"));
    EXPECT_TRUE(mg->update_category_version("3"));
    EXPECT_EQ(mg->news_category_version(), "3");
    EXPECT_TRUE(mg->update_recommend_version("1"));
    EXPECT_EQ(mg->recommend_version(), "1");
    EXPECT_FALSE(mg->load_recommend_version());

    auto rec = newsdb_test::article(100, "https://r.example/1", "R1");
    rec->cacheDBObject()->setDbModeItemType(2);
    auto wrongKind = newsdb_test::article(100, "https://r.example/2", "R2");
    auto fresh = mg->addNewsRecommend({rec, wrongKind});
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->size(), 1u);
    EXPECT_FALSE(mg->addNewsRecommend({rec})) << "stored before: refreshed, not new";
    EXPECT_EQ(mg->recommendCount(), 1);
    EXPECT_EQ(mg->load_recommendCount(), 0);
    EXPECT_EQ(mg->deletedRecommendForBeforeDate(std::nullopt), -1);
    EXPECT_EQ(mg->deletedRecommendForBeforeDate(pf::Date{1000}), 0);
    EXPECT_TRUE(mg->getDBRecommendModelsRandom(0).empty());
    EXPECT_EQ(mg->getDBRecommendModelsRandom(5).size(), 1u);
    EXPECT_EQ(mg->deletedRecommendForBeforeDate(pf::Date{pf::Date::now().secondsSince1970 + 10}), 1);
    EXPECT_EQ(mg->recommendCount(), 0);
}

}  // namespace lunvex
