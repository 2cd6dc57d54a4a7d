// ctest-labels: unit asan
#include "app/site/parsers/DUZCommonParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelDb.h"
#include "app/feeds/newsdb/QXNewsManager.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/value/JSON.h"
#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/objects/QXERegisteredTypes.h"
#include "app/site/rules/QXEVariables.h"
#include "app/site/objects/QXEImageItem.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/objects/QXEObjectPage.h"
#include "app/site/objects/QXEOutObject.h"
#include "app/site/parsers/BBSJSONParser.h"
#include "app/site/parsers/DUZData.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/RuleRegex.h"
#include "app/site/rules/SiteDocument.h"
#include "app/site/text/ContentPackets.h"
#include "tests/app/site/parsers/SiteFixtureTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {
namespace duz_common_parser_test_detail {
using lunvex::site_fixture_test::siteFixture;

struct SiteRun {
    std::shared_ptr<lunvex::QXSite> site = std::make_shared<lunvex::QXSite>();
    std::shared_ptr<lunvex::QXEObject> object;
    std::shared_ptr<lunvex::DUZCommonParser> parser;
    std::vector<std::shared_ptr<lunvex::QXEOutObject>> outs;
    std::vector<std::shared_ptr<lunvex::QXEObject>> made;
    int groupCalls = 0, outCalls = 0;
    bool completed = false, cancelled = false;

    std::vector<std::shared_ptr<lunvex::QXEObject>> named(const std::string& name) const {
        std::vector<std::shared_ptr<lunvex::QXEObject>> out;
        for (auto& o : made)
            if (o->objName() == name) out.push_back(o);
        return out;
    }
};

// Parses one saved page of a fixture site for an object of objName fetched from url.
std::unique_ptr<SiteRun> parse(const std::string& rules, const std::string& page, const std::string& objName, const std::string& url,
                           std::int64_t plugType = 0, std::int64_t requestType = 0, std::optional<std::string> charset = std::nullopt,
                           std::function<bool()> cancel = nullptr) {
    auto r = std::make_unique<SiteRun>();
    r->site->siteid = "fx-" + rules;
    r->site->in_plugType = plugType;
    r->site->siteDoc = lunvex::SiteXMLString(siteFixture(rules));
    EXPECT_TRUE(r->site->siteDoc) << rules;
    r->site->setSiteHost(url.substr(0, url.find('/', 8) + 1));
    r->object = lunvex::QXEObject::initWithName(objName);
    auto request = lunvex::DUZRequest::requestFromUrl(url, std::nullopt, r->site);
    request->type = requestType;
    request->setFinalURL(url);
    r->object->setRequest(request);
    std::string bytes = siteFixture(page);
    auto data = lunvex::DUZData::dataFromNSData(pf::Data(bytes.begin(), bytes.end()), url, charset, std::nullopt, false);
    r->parser = r->site->getParserVObject(r->object, *data);
    EXPECT_TRUE(r->parser);
    if (!r->parser) return r;
    SiteRun* raw = r.get();
    r->parser->parser(
        cancel,
        [raw](lunvex::DUZCommonParser&, const std::shared_ptr<lunvex::QXEObject>& o) {
            raw->made.push_back(o);
            return false;
        },
        [raw](lunvex::DUZCommonParser&, const auto&, const auto&, bool, bool) {
            ++raw->groupCalls;
            return false;
        },
        [raw](lunvex::DUZCommonParser&, const auto&, const auto&) {
            ++raw->outCalls;
            return false;
        },
        [raw](lunvex::DUZCommonParser&, const std::vector<std::shared_ptr<lunvex::QXEOutObject>>& outs, bool cancelled) {
            raw->outs = outs;
            raw->completed = true;
            raw->cancelled = cancelled;
        });
    return r;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
    return n;
}

struct Expected {
    const char* rules;
    const char* page;
    const char* pageObject;
    const char* url;
    std::int64_t plugType;
    std::int64_t requestType;
    const char* charset;
    const char* objName;
    std::size_t index;
    const char* field;
    const char* value;  // nullptr: unset
};
}  // namespace duz_common_parser_test_detail
}  // namespace

TEST(SiteCommonParser, FixtureSitesYieldTheExpectedEngineObjects) {
    using namespace duz_common_parser_test_detail;
    const char* kNewsURL = "http://news.example/news?page=1";
    const char* kForumURL = "http://forum.example/forum";
    const char* kThreadURL = "http://forum.example/thread?tid=7";
    const char* kBookURL = "http://novel.example/book/12";
    const char* kTocURL = "http://novel.example/book/12/toc?p=1";
    const char* kChapterURL = "http://novel.example/book/12/2.html";
    const char* kApiURL = "http://api.example/v1/list";
    const Expected table[] = {
        {"news.xml", "news_list.html", "topic", kNewsURL, 10, 0, nullptr, "item", 0, "title", "Tide tables updated"},
        {"news.xml", "news_list.html", "topic", kNewsURL, 10, 0, nullptr, "item", 0, "oid", "/story/1.html"},
        {"news.xml", "news_list.html", "topic", kNewsURL, 10, 0, nullptr, "item", 0, "fromurl", "http://news.example/story/1.html"},
        {"news.xml", "news_list.html", "topic", kNewsURL, 10, 0, nullptr, "item", 0, "pdate", "2026-12-15 08:30:00"},
        {"news.xml", "news_list.html", "topic", kNewsURL, 10, 0, nullptr, "item", 0, "author", "Port office"},
        {"news.xml", "news_list.html", "topic", kNewsURL, 10, 0, nullptr, "item", 0, "desc", "New tables for the winter."},
        {"news.xml", "news_list.html", "topic", kNewsURL, 10, 0, nullptr, "item", 1, "title", "Ferry timetable"},
        {"news.xml", "news_list.html", "topic", kNewsURL, 10, 0, nullptr, "item", 1, "author", nullptr},
        {"news.xml", "news_list.html", "topic", kNewsURL, 10, 0, nullptr, "item", 2, "title", "Lighthouse open day"},
        {"news.xml", "gbk_news_list.html", "topic", kNewsURL, 10, 0, "gbk", "item", 0, "title", "潮汐表已更新"},
        {"news.xml", "gbk_news_list.html", "topic", kNewsURL, 10, 0, "gbk", "item", 0, "author", "港务处"},
        {"news.xml", "gbk_news_list.html", "topic", kNewsURL, 10, 0, "gbk", "item", 2, "title", "灯塔开放日"},
        {"forum.xml", "forum_topics.html", "forum", kForumURL, 0, 0, nullptr, "topic", 0, "title", "Winter mooring"},
        {"forum.xml", "forum_topics.html", "forum", kForumURL, 0, 0, nullptr, "topic", 0, "reply", "12"},
        {"forum.xml", "forum_topics.html", "forum", kForumURL, 0, 0, nullptr, "topic", 1, "author", "rigger"},
        {"forum.xml", "forum_thread.html", "thread", kThreadURL, 0, 0, nullptr, "floor", 0, "oid", "f1"},
        {"forum.xml", "forum_thread.html", "thread", kThreadURL, 0, 0, nullptr, "floor", 1, "author", "rigger"},
        {"novel.xml", "novel_book.html", "book", kBookURL, 2, 0, nullptr, "book", 0, "title", "The Lantern Keeper"},
        {"novel.xml", "novel_book.html", "book", kBookURL, 2, 0, nullptr, "book", 0, "author", "M. Harrow"},
        {"novel.xml", "novel_book.html", "book", kBookURL, 2, 0, nullptr, "book", 0, "icon", "http://novel.example/covers/lantern.jpg"},
        {"novel.xml", "novel_toc_p1.html", "book", kTocURL, 2, 0, nullptr, "chapter", 1, "title", "Chapter 2: The Wick"},
        {"novel.xml", "novel_toc_p1.html", "book", kTocURL, 2, 0, nullptr, "chapter", 2, "oid", "http://novel.example/book/12/3.html"},
        {"novel.xml", "novel_chapter.html", "book", kChapterURL, 2, 0, nullptr, "content", 0, "title", "Chapter 2: The Wick"},
        {"novel.xml", "novel_chapter.html", "book", kChapterURL, 2, 0, nullptr, "content", 0, "text",
         "The wick was trimmed at dusk.Rain came in from the west."},
        {"api.xml", "../api_list.json", "topic", kApiURL, 10, 1, nullptr, "item", 0, "title", "First story"},
        {"api.xml", "../api_list.json", "topic", kApiURL, 10, 1, nullptr, "item", 1, "type", "video"},
        {"api.xml", "../api_list.json", "topic", kApiURL, 10, 1, nullptr, "item", 2, "oid", "103"},
        {"api.xml", "../api_list.json", "topic", kApiURL, 10, 1, nullptr, "item", 2, "pdate", "1700000200"},
        {"api.xml", "../api_list.json", "topic", kApiURL, 10, 1, nullptr, "topic", 0, "title", "First story"},
        {"api.xml", "../api_list.json", "topic", kApiURL, 10, 1, nullptr, "topic", 0, "lastdesc", "Third story"},
        {"api.xml", "../api_list.json", "topic", kApiURL, 10, 1, nullptr, "topic", 0, "subtitle", "Second story"},
        {"api.xml", "../api_list.json", "topic", kApiURL, 10, 1, nullptr, "topic", 0, "reply", "3"},
    };
    std::map<std::string, std::unique_ptr<SiteRun>> runs;
    for (const Expected& e : table) {
        std::string key = std::string(e.rules) + "|" + e.page;
        auto& r = runs[key];
        if (!r) r = parse(e.rules, e.page, e.pageObject, e.url, e.plugType, e.requestType, e.charset ? std::optional<std::string>(e.charset) : std::nullopt);
        auto objects = r->named(e.objName);
        ASSERT_LT(e.index, objects.size()) << key << " " << e.objName;
        auto v = objects[e.index]->field(e.field);
        if (e.value) {
            EXPECT_EQ(v.value_or("(unset)"), e.value) << key << " " << e.objName << "[" << e.index << "]." << e.field;
        } else {
            EXPECT_FALSE(v && !v->empty()) << key << " " << e.objName << "[" << e.index << "]." << e.field;
        }
    }
    EXPECT_EQ(runs["news.xml|news_list.html"]->named("item").size(), 3u);  // the item with an empty title is rejected
    EXPECT_EQ(runs["forum.xml|forum_topics.html"]->named("topic").size(), 2u);  // "rules" has no topic id
    EXPECT_EQ(runs["novel.xml|novel_toc_p1.html"]->named("chapter").size(), 3u);
    EXPECT_EQ(runs["api.xml|../api_list.json"]->named("item").size(), 3u);
    for (auto& [key, r] : runs) {
        EXPECT_TRUE(r->completed) << key;
        EXPECT_FALSE(r->cancelled) << key;
    }
}

TEST(SiteCommonParser, RejectTableAndFieldsThatNeverReject) {
    using namespace duz_common_parser_test_detail;
    auto r = parse("news.xml", "news_list.html", "topic", "http://news.example/news?page=1", 10);
    auto items = r->named("item");
    ASSERT_EQ(items.size(), 3u);
    // vip, type, ctype and subtype did not match their patterns on any item and rejected none.
    for (auto& i : items) {
        EXPECT_FALSE(i->vip());
        EXPECT_FALSE(i->type());
        EXPECT_FALSE(i->ctype());
        EXPECT_FALSE(i->subtype());
    }
    EXPECT_EQ(items[0]->others().get("section").description(), "harbour") << pf::Value(items[0]->others()).description();
    ASSERT_EQ(items[0]->images().size(), 1u);
    EXPECT_EQ(items[0]->images()[0]->src.value_or(""), "http://news.example/img/1.jpg");
    EXPECT_EQ(items[0]->images()[0]->desc.value_or(""), "Low tide");
    EXPECT_TRUE(items[1]->images().empty());
    // The registered class of the site's type made the items.
    EXPECT_EQ(items[0]->className(), "QXENewsItem");
    // Groups and outputs: one output with the items and the pager.
    ASSERT_EQ(r->outs.size(), 1u);
    EXPECT_EQ(r->outs[0]->outName.value_or(""), "list");
    ASSERT_EQ(r->outs[0]->groups().size(), 2u);
    auto items_group = std::dynamic_pointer_cast<lunvex::QXEGroupObject>(r->outs[0]->groups()[0]);
    ASSERT_TRUE(items_group);
    EXPECT_EQ(items_group->groupName().value_or(""), "items");
    EXPECT_TRUE(items_group->isArrayObj());
    EXPECT_EQ(r->outs[0]->outNewsClassObjs("QXENewsItem", "item", 1).size(), 3u);
    EXPECT_EQ(r->outCalls, 1);
    EXPECT_EQ(r->groupCalls, 2);
}

TEST(SiteCommonParser, PagingStateSaysWhichPageComesNext) {
    using namespace duz_common_parser_test_detail;
    auto toc = parse("novel.xml", "novel_toc_p1.html", "book", "http://novel.example/book/12/toc?p=1", 2);
    auto lists = toc->named("chapterlist");
    ASSERT_EQ(lists.size(), 1u);
    auto page = lists[0]->page();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->currentpage, 1);
    EXPECT_EQ(page->totalpage(), 2);
    ASSERT_TRUE(page->nextpage());
    EXPECT_EQ(page->nextpage()->url().value_or(""), "http://novel.example/book/12/toc?p=2");
    EXPECT_FALSE(page->prevpage());
    auto news = parse("news.xml", "news_list.html", "topic", "http://news.example/news?page=1", 10);
    auto pager = news->named("topic");
    ASSERT_EQ(pager.size(), 1u);
    EXPECT_EQ(pager[0]->page()->totalpage(), 3);
    ASSERT_TRUE(pager[0]->page()->nextpage());
    EXPECT_NE(pager[0]->page()->nextpage()->url().value_or("").find("page=2"), std::string::npos);
}

TEST(SiteCommonParser, FloorsCarryPacketsAndImages) {
    using namespace duz_common_parser_test_detail;
    auto r = parse("forum.xml", "forum_thread.html", "thread", "http://forum.example/thread?tid=7");
    auto floors = r->named("floor");
    ASSERT_EQ(floors.size(), 2u);
    std::string first = floors[0]->text().value_or("");
    std::string second = floors[1]->text().value_or("");
    const std::string marker = lunvex::qxePacketString("");
    const std::string prefix = marker.substr(0, marker.size() / 2);
    // Emoji and link in the first floor; the advertisement is dropped.
    EXPECT_EQ(count(first, prefix), 2u) << first;
    EXPECT_NE(first.find("Where do you keep your boat?"), std::string::npos);
    EXPECT_EQ(first.find("BUY NOW"), std::string::npos);
    EXPECT_NE(first.find("wave.png"), std::string::npos);
    EXPECT_NE(first.find("http://forum.example/map"), std::string::npos);
    // The quote stands as its rich text run (no packet), then two photos.
    EXPECT_EQ(count(second, prefix), 2u) << second;
    EXPECT_EQ(second.rfind("Where do you keep your boat?", 0), 0u) << second;
    EXPECT_NE(second.find("basin.jpg"), std::string::npos);
    ASSERT_EQ(floors[1]->images().size(), 2u);
    EXPECT_EQ(floors[1]->images()[1]->src.value_or(""), "http://forum.example/photos/crane.jpg");
    EXPECT_TRUE(floors[0]->images().empty());
}

TEST(SiteCommonParser, CancelledWalkStopsWithoutCompletion) {
    using namespace duz_common_parser_test_detail;
    int asked = 0;
    auto r = parse("news.xml", "news_list.html", "topic", "http://news.example/news?page=1", 10, 0, std::nullopt, [&] { return ++asked > 3; });
    EXPECT_FALSE(r->completed);
    EXPECT_LT(r->named("item").size(), 3u);
    EXPECT_EQ(r->outCalls, 0);
    auto early = parse("news.xml", "news_list.html", "topic", "http://news.example/news?page=1", 10, 0, std::nullopt, [] { return true; });
    EXPECT_TRUE(early->completed);
    EXPECT_TRUE(early->cancelled);
    EXPECT_TRUE(early->made.empty());
}

TEST(SiteCommonParser, NewsItemsFromTheListFixtureSaveAsFeedRecords) {
    using namespace duz_common_parser_test_detail;
    auto r = parse("news.xml", "news_list.html", "topic", "http://news.example/news?page=1", 10);
    auto items = r->named("item");
    ASSERT_EQ(items.size(), 3u);
    std::vector<lunvex::QXEModelPtr> models;
    for (auto& i : items) {
        auto m = i->outNewsItemModel();
        ASSERT_TRUE(m);
        m->cacheDBObject()->setDbIfid(78);
        models.push_back(m);
    }
    auto first = models[0]->cacheDBObject();
    EXPECT_EQ(first->dbUrl(), "http://news.example/story/1.html");
    ASSERT_TRUE(first->dbOtherinfo());
    auto info = pf::jsonParse(*first->dbOtherinfo());
    ASSERT_TRUE(info && info->isDictionary());
    std::vector<std::string> keys;
    for (const auto& [k, v] : info->asDictionary()) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"_o_author", "pubDateTime", "section"}));
    EXPECT_TRUE(first->dbPTime().has_value());
    // The second item's date text does not read and its time (1990) lies outside the window:
    // the page's text stays and no time is taken.
    auto old = models[1]->cacheDBObject();
    EXPECT_FALSE(old->dbPTime().has_value());
    EXPECT_EQ(old->dbPdate().value_or(""), "in the old days");

    auto home = lunvex::test::makeTempDir("site-news-fixture");
    setenv("LUNVEX_HOME", home.c_str(), 1);
    auto mg = lunvex::QXNewsManager::makeForTesting(std::make_shared<pf::UserDefaults>("site-news-fixture"));
    lunvex::QXSaveSource source;
    source.rid = 78;
    lunvex::QXSaveCounters counters;
    EXPECT_EQ(mg->addRssNews(models, source, {}, false, &counters).size(), 3u);
    std::int64_t n = -1;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        n = db.longForQuery("SELECT count(*) FROM manews WHERE ifid = ?", {pf::Value(78)}).value_or(-1);
    });
    EXPECT_EQ(n, 3);
}

TEST(SiteCommonParser, RegexTimeOutsReachTheCallerAndThePageStillParses) {
    auto site = std::make_shared<lunvex::QXSite>();
    site->siteid = "slow-site";
    site->siteDoc = lunvex::SiteXMLString(lunvex::site_xmlFromContent(
        "<expresses><express name=\"text\" scope=\"text\"/><express name=\"evil\" scope=\"text\" regex=\"(a+)+$\" capture=\"0\"/></expresses>"
        "<parsers:topic><html><condition name=\"l\" xpath=\"//ul\" equal=\"notnull\"><out name=\"l\"><group name=\"g\">"
        "<wrap name=\"w\" xpath=\"//ul/li\"><object:item><path:oid xpath=\"/b\" express=\"text\"/>"
        "<path:vip xpath=\"/pre\" express=\"evil\"/></object:item></wrap></group></out></condition></html></parsers:topic>",
        std::nullopt));
    ASSERT_TRUE(site->siteDoc);
    auto object = lunvex::QXEObject::initWithName("topic");
    object->setRequest(lunvex::DUZRequest::requestFromUrl(std::string("http://slow.example/"), std::nullopt, site));
    std::string page = "<html><body><ul><li><b>one</b><pre>" + std::string(30, 'a') + "!</pre></li><li><b>two</b></li></ul></body></html>";
    auto data = lunvex::DUZData::dataFromNSData(pf::Data(page.begin(), page.end()), std::string("utf-8"), std::nullopt, false);
    auto parser = site->getParserVObject(object, *data);
    ASSERT_TRUE(parser);
    std::vector<pf::Error> told;
    parser->ruleError = [&](const pf::Error& e) { told.push_back(e); };
    std::vector<std::string> oids;
    bool completed = false;
    parser->parser(nullptr, [&](lunvex::DUZCommonParser&, const std::shared_ptr<lunvex::QXEObject>& o) {
        oids.push_back(o->oid().value_or(""));
        return false;
    }, nullptr, nullptr, [&](lunvex::DUZCommonParser&, const auto&, bool) { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(oids, (std::vector<std::string>{"one", "two"}));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].code, lunvex::kRuleErrorRegexTimeout);
    EXPECT_EQ(told[0].userInfo.get("site").asString(), "slow-site");
    EXPECT_EQ(told[0].userInfo.get("path").asString(), "item.vip");
    EXPECT_EQ(parser->ruleErrors.size(), 1u);
}

TEST(SiteCommonParser, GlobalDefinitionObjectsReachTheCallbackAndStorageButNotTheOutputs) {
    auto home = lunvex::test::makeTempDir("site-global");
    setenv("LUNVEX_HOME", home.c_str(), 1);
    lunvex::DUZCenter::Center().resetCachesForTesting();
    auto site = std::make_shared<lunvex::QXSite>();
    site->siteid = "global-site";
    site->runnamespace = lunvex::DUZCenter::getNewNameSpace();
    site->siteDoc = lunvex::SiteXMLString(lunvex::site_xmlFromContent(
        "<expresses><express name=\"text\" scope=\"text\"/></expresses>"
        "<parsers:global><html><condition name=\"any\"><out name=\"g\"><group name=\"s\">"
        "<object:storage><path:oid value=\"kept\"/><path:title xpath=\"//title\" scope=\"doc\" express=\"text\"/></object:storage>"
        "</group></out></condition></html></parsers:global>"
        "<parsers:topic><html><condition name=\"l\" xpath=\"//p\" equal=\"notnull\"><out name=\"l\"><group name=\"g\">"
        "<object:item><path:oid xpath=\"//p\" express=\"text\"/></object:item></group></out></condition></html></parsers:topic>",
        std::nullopt));
    ASSERT_TRUE(site->siteDoc);
    auto object = lunvex::QXEObject::initWithName("topic");
    object->setRequest(lunvex::DUZRequest::requestFromUrl(std::string("http://global.example/"), std::nullopt, site));
    std::string page = "<html><head><title>Site title</title></head><body><p>only</p></body></html>";
    auto data = lunvex::DUZData::dataFromNSData(pf::Data(page.begin(), page.end()), std::string("utf-8"), std::nullopt, false);
    auto parser = site->getParserVObject(object, *data);
    ASSERT_TRUE(parser);
    ASSERT_TRUE(parser->xmlglobal);
    std::vector<std::string> seen;
    std::vector<std::shared_ptr<lunvex::QXEOutObject>> outs;
    parser->parser(nullptr, [&](lunvex::DUZCommonParser&, const std::shared_ptr<lunvex::QXEObject>& o) {
        seen.push_back(o->objName());
        return false;
    }, nullptr, nullptr, [&](lunvex::DUZCommonParser&, const auto& list, bool) { outs = list; });
    EXPECT_EQ(seen, (std::vector<std::string>{"storage", "item"}));
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_EQ(outs[0]->outNewsClassObjs("", "", 0).size(), 0u);
    ASSERT_TRUE(parser->storage);
    EXPECT_EQ(parser->storage->title().value_or(""), "Site title");
    auto stored = lunvex::DUZCenter::Center().getGlobalStorageObject("global-site", site->runnamespace);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->oid().value_or(""), "kept");
    EXPECT_EQ(parser->localVariables()->storage.asObjectOf<lunvex::QXEStorage>(), parser->storage);
}
