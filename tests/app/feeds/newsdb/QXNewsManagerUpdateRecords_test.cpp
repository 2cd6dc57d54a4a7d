// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbTestSupport.h"

namespace lunvex {

namespace {
namespace news_update_records_test_detail {

pf::Dictionary onlyRow(const std::shared_ptr<QXNewsManager>& mg, const std::string& sql) {
    pf::Dictionary row;
    mg->queueDB()->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(sql);
        if (rs && rs->next()) row = rs->row();
    });
    return row;
}

std::int64_t count(const std::shared_ptr<QXNewsManager>& mg, const std::string& table) {
    std::int64_t n = -1;
    mg->queueDB()->inDatabase([&](pf::sql::Database& db) {
        n = db.longForQuery("select count(*) from " + table).value_or(-1);
    });
    return n;
}

QXECateInfoPtr category(const char* name, const char* value) {
    auto c = std::make_shared<QXECateInfo>();
    if (name) c->name = name;
    if (value) c->cateval = value;
    return c;
}

}  // namespace news_update_records_test_detail
}  // namespace

TEST(QXNewsManagerUpdateRecords, CategoryAndSourceDownloadsAppendRows) {
    using namespace news_update_records_test_detail;
    auto home = newsdb_test::freshHome("uprecords");
    auto mg = newsdb_test::open(home);

    auto cat = category("News", "news");
    cat->cateid = 7;
    cat->urls = {"https://a.example/feed", "https://b.example/feed"};
    cat->count = 12;
    cat->outCount = 3;
    cat->startLoadDate = pf::Date{1700000000.5};
    // Without an end date nothing is written.
    EXPECT_FALSE(mg->addCategoryLoadInfo(cat));
    EXPECT_FALSE(mg->addCategoryLoadInfo(nullptr));
    EXPECT_EQ(count(mg, "uprecord_category"), 0);

    cat->endLoadDate = pf::Date{1700000060.0};
    double before = pf::Date::now().secondsSince1970;
    ASSERT_TRUE(mg->addCategoryLoadInfo(cat));
    ASSERT_TRUE(mg->addCategoryLoadInfo(cat));
    EXPECT_EQ(count(mg, "uprecord_category"), 2) << "the table has no key: every call appends";
    auto row = onlyRow(mg, "select * from uprecord_category");
    EXPECT_EQ(row.get("type").integerValue(), 7);
    EXPECT_EQ(row.get("name").asString(), "News");
    EXPECT_EQ(row.get("value").asString(), "news");
    EXPECT_EQ(row.get("requests").integerValue(), 2);
    EXPECT_EQ(row.get("count").integerValue(), 12);
    EXPECT_EQ(row.get("outcount").integerValue(), 3);
    EXPECT_EQ(row.get("urls_json").asString(), R"(["https://a.example/feed","https://b.example/feed"])");
    EXPECT_TRUE(row.get("out_urls_json").isNull()) << "an empty list is stored as NULL";
    EXPECT_DOUBLE_EQ(realFromValue(row.get("s_date")).value_or(0), 1700000000.5);
    EXPECT_DOUBLE_EQ(realFromValue(row.get("e_date")).value_or(0), 1700000060.0);
    EXPECT_GE(row.get("cdate").doubleValue(), before);

    auto item = std::make_shared<QXEItemInfo>();
    item->cateid = 7;
    item->name = "A";
    item->cateval = "news";
    item->r_name = "A feed";
    item->r_url = "https://a.example/feed";
    item->count = 5;
    item->outCount = 1;
    item->endLoadDate = pf::Date{1700000010.0};
    EXPECT_FALSE(mg->addCategoryRequestLoadInfo(item)) << "no start date";
    item->startLoadDate = pf::Date{1700000001.0};
    ASSERT_TRUE(mg->addCategoryRequestLoadInfo(item));
    row = onlyRow(mg, "select * from uprecord_request");
    EXPECT_EQ(row.get("type").integerValue(), 7);
    EXPECT_EQ(row.get("r_name").asString(), "A feed");
    EXPECT_EQ(row.get("r_url").asString(), "https://a.example/feed");
    EXPECT_EQ(row.get("count").integerValue(), 5);
    EXPECT_EQ(row.get("outcount").integerValue(), 1);
    EXPECT_EQ(count(mg, "uprecord_request"), 1);
}

TEST(QXNewsManagerUpdateRecords, TheNewestRunReadsBackWithItsCategorySummaries) {
    using namespace news_update_records_test_detail;
    auto home = newsdb_test::freshHome("uprecords-all");
    auto mg = newsdb_test::open(home);
    EXPECT_FALSE(mg->getLatestUprecord()) << "no run stored yet";

    // An older run whose categories have neither name nor value: no JSON.
    auto older = std::make_shared<QXECateListInfo>();
    older->addToCateInfoList(category(nullptr, nullptr));
    older->count = 1;
    older->cdate = pf::Date{1600000000};
    ASSERT_TRUE(mg->upLatestUprecord(older));
    EXPECT_TRUE(onlyRow(mg, "select out_category_jsons from uprecord_all").get("out_category_jsons").isNull());

    auto run = std::make_shared<QXECateListInfo>();
    auto news = category("News", "news");
    news->urls = {"https://a.example/feed"};
    news->outUrls = {"https://a.example/feed"};
    run->addToCateInfoList(news);
    run->addToCateInfoList(news);
    run->addToCateInfoList(category(nullptr, nullptr));
    run->category = 2;
    run->validcategory = 1;
    run->out_category = 1;
    run->count = 40;
    run->outCount = 6;
    run->startLoadDate = pf::Date{1700000000};
    run->endLoadDate = pf::Date{1700000100};
    ASSERT_TRUE(mg->upLatestUprecord(run));  // no cdate: now

    auto back = mg->getLatestUprecord();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->category, 2);
    EXPECT_EQ(back->validcategory, 1);
    EXPECT_EQ(back->out_category, 1);
    EXPECT_EQ(back->count, 40);
    EXPECT_EQ(back->outCount, 6);
    ASSERT_TRUE(back->startLoadDate && back->endLoadDate && back->cdate);
    EXPECT_DOUBLE_EQ(back->startLoadDate->secondsSince1970, 1700000000);
    EXPECT_DOUBLE_EQ(back->endLoadDate->secondsSince1970, 1700000100);
    EXPECT_GT(back->cdate->secondsSince1970, 1600000000);
    ASSERT_TRUE(back->cateInfoDbList);
    ASSERT_EQ(back->cateInfoDbList->size(), 1u) << "one summary: the record added twice is listed once, the nameless one left out";
    const auto& summary = back->cateInfoDbList->front().asDictionary();
    EXPECT_EQ(summary.get("name").asString(), "News_news");
    EXPECT_EQ(summary.get("outUrls").asArray().size(), 1u);
    EXPECT_TRUE(summary.get("unAllocUrls").asArray().empty());

    // A stored text that is not a JSON array leaves the list unset.
    mg->queueDB()->inDatabase([](pf::sql::Database& db) {
        db.execute("UPDATE uprecord_all SET out_category_jsons='{\"a\":1}'");
    });
    back = mg->getLatestUprecord();
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->cateInfoDbList);
}

}  // namespace lunvex
