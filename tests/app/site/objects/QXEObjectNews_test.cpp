// ctest-labels: unit asan
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>

#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelDb.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "app/site/objects/QXEImageItem.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/rules/DUZRequest.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/value/JSON.h"
#include "tests/support/TestSupport.h"

namespace {
namespace qxe_object_news_test_detail {
lunvex::QXEObjectPtr item(const std::string& n) {
    auto o = lunvex::QXEObject::initWithName("item");
    o->set_oid(pf::Value("id" + n));
    o->set_title(pf::Value("Story " + n));
    o->set_from(pf::Value("Wire"));
    o->setRequest(lunvex::DUZRequest::requestFromUrl("https://news.example/" + n, std::nullopt, nullptr));
    return o;
}
std::shared_ptr<lunvex::QXEImageItem> image(const std::string& src, std::int64_t layout) {
    auto i = std::make_shared<lunvex::QXEImageItem>();
    i->src = src;
    i->imagelayout = layout;
    return i;
}
}  // namespace qxe_object_news_test_detail
}  // namespace

TEST(EngineObjectNewsItem, OnlyItemsConvertAndOtherinfoKeysAreExact) {
    using namespace qxe_object_news_test_detail;
    EXPECT_FALSE(lunvex::QXEObject::initWithName("topic")->outNewsItemModel());
    auto o = item("1");
    o->set_author(pf::Value("Ann"));
    o->set_ctype(pf::Value("5"));
    o->others().set("rguid", pf::Value("g-1"));
    o->others().set("rguidisPermaLink", pf::Value("False"));
    o->setAccess(std::string("abc"));
    auto model = o->outNewsItemModel();
    ASSERT_TRUE(model);
    auto db = model->cacheDBObject();
    EXPECT_EQ(db->modeItemType(), 1);
    EXPECT_EQ(db->contentType(), 5u);
    EXPECT_EQ(db->dbAccess(), -1);
    EXPECT_EQ(db->dbGuid(), "g-1");
    EXPECT_EQ(db->dbSource(), "Wire");
    EXPECT_EQ(db->dbUrl(), "https://news.example/1");
    ASSERT_TRUE(db->dbOtherinfo());
    auto info = pf::jsonParse(*db->dbOtherinfo());
    ASSERT_TRUE(info && info->isDictionary());
    std::vector<std::string> keys;
    for (const auto& [k, v] : info->asDictionary()) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"_o_author", "_o_ctype", "isPermaLink", "rguid", "rguidisPermaLink"}));
    EXPECT_EQ(info->asDictionary().get("isPermaLink").integerValue(), 0);
    EXPECT_TRUE(db->dbUUID().has_value());
    EXPECT_FALSE(item("2")->outNewsItemModel()->cacheDBObject()->dbOtherinfo());
}

TEST(EngineObjectNewsItem, PublicationDatesOutsideTheWindowFallBack) {
    using namespace qxe_object_news_test_detail;
    const double now = pf::Date::now().secondsSince1970;
    struct Case {
        double time;
        bool taken;
    };
    for (const Case& c : {Case{now - 3600, true}, Case{1500000000.0, false}, Case{now + 86400, false}, Case{0, false}}) {
        auto o = item("d");
        o->set_pdate(pf::Value("not a date"));
        o->set_udate(pf::Value("also not"));
        o->others().set("pubDateTime", pf::Value(c.time));
        auto db = o->outNewsItemModel()->cacheDBObject();
        EXPECT_EQ(db->dbPTime().has_value(), c.taken) << c.time;
        if (c.taken) {
            EXPECT_EQ(*db->dbPTime(), c.time);
            EXPECT_EQ(o->pdate(), db->dbPdate());
        } else {
            EXPECT_EQ(db->dbPdate(), "not a date");
        }
    }
}

TEST(EngineObjectNewsItem, ImagesStopAtLayoutThreeAndLabels) {
    using namespace qxe_object_news_test_detail;
    auto o = item("i");
    o->images() = {image("http://a.example/1.png", 1), image("http://a.example/2.png", 3), image("http://a.example/3.png", 1)};
    auto db = o->outNewsItemModel()->cacheDBObject();
    ASSERT_TRUE(db->dbImages());
    EXPECT_EQ(db->dbImages()->size(), 2u);
    EXPECT_EQ(db->dbImageCount(), 2);
    EXPECT_EQ(db->imageLayoutType(), 3);

    auto l = lunvex::QXEObject::initWithName("item");
    l->setReply(std::string("5"));
    EXPECT_EQ(l->showRightLabel(), "回复 5");
    l->setAccess(std::string("9"));
    EXPECT_EQ(l->showRightLabel(), "回复 5 访问 9");
    auto same = lunvex::QXEObject::initWithName("item");
    same->set_parenttitle(pf::Value("X"));
    same->set_from(pf::Value("X"));
    EXPECT_FALSE(same->showMiddleLabel());
    EXPECT_FALSE(same->showRightLabel());
}

TEST(EngineObjectNewsItem, ItemsSaveThroughTheFeedRecords) {
    using namespace qxe_object_news_test_detail;
    auto home = lunvex::test::makeTempDir("site-news");
    setenv("LUNVEX_HOME", home.c_str(), 1);
    auto mg = lunvex::QXNewsManager::makeForTesting(std::make_shared<pf::UserDefaults>("site-news-items"));
    std::vector<lunvex::QXEModelPtr> models;
    for (int i = 0; i < 5; ++i) {
        auto m = item(std::to_string(i))->outNewsItemModel();
        m->cacheDBObject()->setDbIfid(77);
        models.push_back(m);
    }
    lunvex::QXSaveSource source;
    source.rid = 77;
    lunvex::QXSaveCounters counters;
    auto written = mg->addRssNews(models, source, {}, false, &counters);
    EXPECT_EQ(written.size(), 5u);
    std::int64_t n = -1;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        n = db.longForQuery("SELECT count(*) FROM manews WHERE ifid = ?", {pf::Value(77)}).value_or(-1);
    });
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(std::filesystem::exists(home));
}
