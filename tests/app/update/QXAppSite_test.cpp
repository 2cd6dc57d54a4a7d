// ctest-labels: unit
#include "app/update/QXAppSite.h"

#include <gtest/gtest.h>

#include "AppSiteFixture.h"
#include "app/site/objects/QXEObject.h"

namespace lunvex {
namespace {
namespace qx_app_site_test {

using namespace update_test;

std::vector<std::string> catevals(const QXEGroupPtr& group) {
    std::vector<std::string> out;
    for (const auto& c : group->categoryList) out.push_back(c->cateval.value_or("?"));
    return out;
}

}  // namespace qx_app_site_test
}  // namespace

TEST(QXAppSite, GroupMapsKeepValidGroupsAndCallTheirHandlersInOrder) {
    using namespace qx_app_site_test;
    auto site = appSiteWith(AppSiteText{}.document());
    std::vector<std::string> calls;
    auto list = site->getNewsCategory(
        [&](const std::optional<std::string>& v) {
            calls.push_back("gate " + v.value_or("nil"));
            return true;
        },
        [&](const std::optional<std::string>&, const QXEGroupPtr& g) {
            calls.push_back("group " + std::to_string(*g->gid) + " with " + std::to_string(g->categoryList.size()));
        },
        [&](const std::optional<std::string>& v, const QXEGroupPtr& g, const QXECategoryPtr& c) {
            const bool listed = std::find(g->categoryList.begin(), g->categoryList.end(), c) != g->categoryList.end();
            calls.push_back("category " + *c->cateval + (listed ? " listed" : " new") + " " + v.value_or("nil"));
        });
    ASSERT_TRUE(list);
    EXPECT_EQ(list->version, "3");
    // The group without an id is skipped; the one with an empty name stays.
    ASSERT_EQ(list->list.size(), 2u);
    EXPECT_EQ(list->list[0]->name, "Top");
    EXPECT_EQ(list->list[1]->name, "");
    EXPECT_EQ(catevals(list->list[0]), (std::vector<std::string>{"world", "tech"}));
    const auto world = list->list[0]->categoryList[0];
    EXPECT_EQ(world->name, "World");
    EXPECT_EQ(world->cateid, 301);
    EXPECT_EQ(world->gid, 7);
    EXPECT_EQ(world->conf, 0);
    EXPECT_EQ(world->ver, "3");
    EXPECT_EQ(calls, (std::vector<std::string>{"gate 3", "category world new 3", "category tech new 3",
                                               "group 7 with 2", "category local new 3", "group 8 with 1"}));
    EXPECT_EQ(list->categoryList().size(), 3u);

    // The recommend map: the group handler comes first, each category is listed before its handler.
    calls.clear();
    auto recommend = site->getNewsRecommendCategory(
        nullptr,
        [&](const std::optional<std::string>&, const QXEGroupPtr& g) {
            calls.push_back("group " + std::to_string(*g->gid) + " with " + std::to_string(g->categoryList.size()));
        },
        [&](const std::optional<std::string>&, const QXEGroupPtr& g, const QXECategoryPtr& c) {
            const bool listed = std::find(g->categoryList.begin(), g->categoryList.end(), c) != g->categoryList.end();
            calls.push_back("category " + *c->cateval + (listed ? " listed" : " new"));
        });
    ASSERT_TRUE(recommend);
    EXPECT_EQ(recommend->version, "5");
    EXPECT_EQ(calls, (std::vector<std::string>{"group 9 with 0", "category daily listed"}));
    EXPECT_TRUE(recommend->categoryList().at(0)->isDynRecommend());

    // A gate that says no: nothing is read and no handler runs.
    calls.clear();
    EXPECT_FALSE(site->getNewsCategory([](const std::optional<std::string>&) { return false; },
                                       [&](const std::optional<std::string>&, const QXEGroupPtr&) { calls.push_back("g"); },
                                       nullptr));
    EXPECT_TRUE(calls.empty());
    // A category without a type has id 0; no document gives nothing.
    AppSiteText untyped;
    auto text = replacedAll(untyped.text(), " type=\"303\"", "");
    auto noType = appSiteWith(SiteXMLString(text))->getNewsCategory(nullptr, nullptr, nullptr);
    ASSERT_TRUE(noType);
    EXPECT_EQ(noType->list[0]->categoryList[1]->cateid, 0);
    EXPECT_FALSE(appSiteWith(nullptr)->getNewsCategory(nullptr, nullptr, nullptr));
}

TEST(QXAppSite, CategorySourcesAreBuiltFromTheirTopicFeature) {
    using namespace qx_app_site_test;
    AppSiteText fixture;
    fixture.base = "http://127.0.0.1:8";
    auto site = appSiteWith(fixture.document());
    auto list = site->getNewsCategory(nullptr, nullptr, nullptr);
    ASSERT_TRUE(list);
    auto categories = list->categoryList();

    // The topic without an oid is left out.
    auto world = site->getNewsRequestECategory(categories[0], nullptr);
    ASSERT_TRUE(world);
    ASSERT_EQ(world->size(), 1u);
    const auto& s = world->front();
    EXPECT_EQ(s->rid, 101);
    EXPECT_EQ(s->name, "World wire");
    EXPECT_EQ(s->url, "http://127.0.0.1:8/world");
    EXPECT_EQ(s->cateid, 301);
    EXPECT_EQ(s->gid, 7);
    EXPECT_EQ(s->conf, 0);
    EXPECT_EQ(s->ver, "3");
    EXPECT_EQ(s->conftype, 0);
    EXPECT_EQ(s->bSubscribe, 1);
    EXPECT_TRUE(s->isInnerNews());
    ASSERT_TRUE(s->objectExist());
    auto& info = s->object()->userInfo();
    EXPECT_EQ(info.get("cateval").asString(), "world");
    EXPECT_EQ(info.get("cateid").integerValue(), 301);
    EXPECT_FALSE(info.get("recommend").boolValue());

    // Without a title the name is the request's alias; type 1 marks the kind.
    auto tech = site->getNewsRequestECategory(categories[1], nullptr);
    ASSERT_TRUE(tech && tech->size() == 1u);
    EXPECT_EQ(tech->front()->name, "Tech desk");
    EXPECT_EQ(tech->front()->conftype, 1);

    // The filter drops what it refuses.
    auto local = site->getNewsRequestECategory(categories[2], [](const QXEItemPtr& i) { return *i->rid != 103; });
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->empty());

    // A recommended category reads the recommend feature.
    auto daily = site->getNewsRecommendCategory(nullptr, nullptr, nullptr)->categoryList().at(0);
    auto picks = site->getNewsRequestECategory(daily, nullptr);
    ASSERT_TRUE(picks && picks->size() == 1u);
    EXPECT_EQ(picks->front()->rid, 201);
    EXPECT_EQ(picks->front()->conf, 9);
    EXPECT_TRUE(picks->front()->object()->userInfo().get("recommend").boolValue());

    auto valueless = std::make_shared<QXECategory>();
    EXPECT_FALSE(site->getNewsRequestECategory(valueless, nullptr));
    EXPECT_FALSE(appSiteWith(nullptr)->getNewsRequestECategory(categories[0], nullptr));
}

TEST(QXAppSite, RecommendedModelsAndTheWeatherPage) {
    using namespace qx_app_site_test;
    auto site = appSiteWith(AppSiteText{}.document());
    EXPECT_EQ(site->getNewsRecommendVersion(), "10");
    std::vector<std::string> calls;
    site->getNewsRecommendCategoryModels([&](const QXECategoryRecommendPtr& c, bool finished) {
        calls.push_back(c ? c->name.value_or("?") + " " + std::to_string(c->models.size()) + (finished ? " end" : "")
                          : std::string(finished ? "nil end" : "nil"));
    });
    // The array whose object has no address gives no model and is not reported.
    EXPECT_EQ(calls, (std::vector<std::string>{"First 2", "Second 1", "nil end"}));
    auto all = site->getNewsRecommendCategoryModels();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->cateid, 1);
    EXPECT_EQ(all[0]->cateval, "first");
    EXPECT_FALSE(all[1]->cateid);

    EXPECT_EQ(site->plugWeatherScript(), "document.body.classList.add('weather');");
    EXPECT_EQ(site->plugWeatherCss(), "||||body {color: #eee; }");
    struct AgentCase {
        const char* agent;
        std::int64_t kind;
    };
    for (const AgentCase& c : {AgentCase{" PC ", 2}, AgentCase{"iPhone", 1}, AgentCase{"ipad", 0}}) {
        auto text = replacedAll(AppSiteText{}.text(), "agent=\" PC \"", std::string("agent=\"") + c.agent + "\"");
        EXPECT_EQ(appSiteWith(SiteXMLString(text))->plugWeatherUserAgent(), c.kind) << c.agent;
    }
    auto noSheets = replacedAll(AppSiteText{}.text(), "nightcss", "other");
    EXPECT_EQ(appSiteWith(SiteXMLString(noSheets))->plugWeatherCss(), "");

    auto empty = appSiteWith(nullptr);
    EXPECT_EQ(empty->plugWeatherUserAgent(), 0);
    EXPECT_EQ(empty->plugWeatherScript(), "");
    EXPECT_FALSE(empty->plugWeatherCss());
    calls.clear();
    empty->getNewsRecommendCategoryModels([&](const QXECategoryRecommendPtr& c, bool finished) {
        calls.push_back(c ? "category" : (finished ? "nil end" : "nil"));
    });
    EXPECT_EQ(calls, (std::vector<std::string>{"nil end"}));
    AppSiteText blank;
    blank.recommendVersion = "  ";
    EXPECT_FALSE(appSiteWith(blank.document())->getNewsRecommendVersion());
}


TEST(QXAppSite, TheWeatherRuleListJoinsTheSitesListsAndFollowsTheStore) {
    using namespace qx_app_site_test;
    auto withRule = [](const std::string& rule) {
        return appSiteWith(SiteXMLString(
            replacedAll(AppSiteText{}.text(), "<nightcss>", "<rule>" + rule + "</rule><nightcss>")));
    };
    const std::string weather = QXAppSite::weatherRuleId;
    EXPECT_EQ(weather, "app_weather_r_id");
    auto site = withRule(R"([{"trigger":{"url-filter":"/w/ad"},"action":{"type":"block"}}])");
    auto text = site->ruleJSONStringForId(weather);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("/w/ad"), std::string::npos);
    for (const char* bad : {"[]", "{\"a\":1}", "no json"})
        EXPECT_FALSE(withRule(bad)->ruleJSONStringForId(weather)) << bad;
    EXPECT_FALSE(appSiteWith(nullptr)->ruleJSONStringForId(weather));
    // Other identifiers are the base site's (this document has no ad-block set).
    EXPECT_FALSE(site->ruleJSONStringForId("adr_app_rss_type_10_id"));

    // The weather list is always asked for, after the base site's wanted lists.
    EXPECT_EQ(site->needLoadSiteRuleIds(), std::vector<std::string>{weather});
    EXPECT_TRUE(site->shouldLoadingRule);

    auto list = std::make_shared<QXWContentRuleList>(weather, "u1", nullptr);
    site->handleIds({weather}, {});
    EXPECT_FALSE(site->plugWeatherRuleList());
    site->handleIds({weather}, {{weather, list}});
    EXPECT_EQ(site->plugWeatherRuleList(), list);
    site->handleIds({weather}, {});
    EXPECT_EQ(site->plugWeatherRuleList(), list) << "an absent entry leaves it";
    site->ruleListWillRemove("other", std::make_shared<QXWContentRuleList>("other", "u", nullptr), nullptr);
    EXPECT_EQ(site->plugWeatherRuleList(), list);
    site->ruleListWillRemove(weather, std::make_shared<QXWContentRuleList>(weather, "u9", nullptr), nullptr);
    EXPECT_FALSE(site->plugWeatherRuleList());
}

}  // namespace lunvex
