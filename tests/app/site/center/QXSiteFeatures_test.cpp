// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/site/center/DUZCenter.h"
#include "app/site/center/QXSite.h"
#include "app/site/objects/QXEObject.h"
#include "app/site/objects/QXERegisteredTypes.h"
#include "app/site/plugins/SiteItem.h"
#include "app/site/rules/DUZRequest.h"
#include "app/site/rules/QXEBase.h"
#include "app/site/rules/SiteDocument.h"

using lunvex::QXSite;

namespace {
namespace qxsite_features_test {

constexpr const char* kFeatureRules =
    "<features>"
    "<feature:recommend name=\"hot\" version=\"1\"><array>"
    "<object:recommend><path:title value=\"First\"/></object:recommend>"
    "<object:recommend name=\"pick\"><path:title value=\"Second\"/></object:recommend>"
    "</array><array><object:recommend><path:title value=\"Third\"/></object:recommend></array></feature:recommend>"
    "<feature:recommend version=\"1\"><array><object:recommend><path:title value=\"Plain\"/></object:recommend></array>"
    "</feature:recommend>"
    "<feature:channels name=\"all\" version=\"1\"><array><object:channels><path:title value=\"Ch\"/></object:channels>"
    "</array></feature:channels>"
    "<feature:search version=\"1\"><array><object:search><path:title value=\"Find\"/></object:search>"
    "<object:search><path:title value=\"Unused\"/></object:search></array></feature:search>"
    "<feature:search name=\"channel\" version=\"1\"><array><object:search><path:title value=\"InChannel\"/>"
    "</object:search></array></feature:search>"
    "<feature:shortlink><array><object:link><path:title value=\"S1\"/></object:link>"
    "<object:link><path:title value=\"S2\"/></object:link></array></feature:shortlink>"
    "</features>"
    "<feature:topic><request alias=\"hot\" url=\"http://site.example/hot\"/><request url=\"http://site.example/none\"/>"
    "<request alias=\"new\" url=\"http://site.example/new\" type=\"json\"/></feature:topic>"
    "<parsers:topic><html><condition name=\"list\" xpath=\"//ul\"/></html><json><condition name=\"api\" xpath=\"data\"/>"
    "</json></parsers:topic>"
    "<parsers:inline value=\"a\"><condition xpath=\"//img\"><out/></condition></parsers:inline>"
    "<parsers:inline value=\"b\"><condition xpath=\"//video\"><out/></condition>"
    "<condition xpath=\"//audio\"><out/></condition></parsers:inline>";

std::shared_ptr<QXSite> featureSite(std::int64_t type = 1) {
    auto item = std::make_shared<lunvex::SiteItem>();
    item->pname = "features";
    item->sid = "f1";
    item->stype = type;
    auto site = QXSite::siteWithItem(item);
    site->updateDoc(lunvex::SiteXMLString(lunvex::site_xmlFromContent(kFeatureRules, std::string("1"))), "h1", 1.0f);
    return site;
}

std::vector<std::string> titles(const std::optional<QXSite::ObjectList>& list) {
    std::vector<std::string> out;
    if (list)
        for (const auto& o : *list) out.push_back(o->title().value_or("?"));
    return out;
}

}  // namespace qxsite_features_test
}  // namespace

using namespace qxsite_features_test;

TEST(QXSiteFeatures, WithoutADocumentEveryLookupAnswersNothing) {
    auto site = std::make_shared<QXSite>();
    EXPECT_FALSE(site->getFeaturesRecommendObjects(std::string("hot")));
    EXPECT_FALSE(site->getFeaturesChannelObjects(std::nullopt));
    EXPECT_FALSE(site->getFeaturesShortLinkObjects());
    EXPECT_FALSE(site->getFeaturesSearchObject(std::nullopt));
    EXPECT_FALSE(site->getFeaturesChannelSearch());
    EXPECT_FALSE(site->getTopicParsers());
    EXPECT_FALSE(site->getFeatureTopicRequest(std::string("hot")));
    EXPECT_FALSE(site->getFeatureTopicRequestAlias());
    EXPECT_FALSE(site->getSiteInline("a|b"));
}

TEST(QXSiteFeatures, FeatureDefinitionsBecomeNewEngineObjectsInDocumentOrder) {
    auto site = featureSite();
    EXPECT_EQ(titles(site->getFeaturesRecommendObjects(std::string("hot"))),
              (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(titles(site->getFeaturesRecommendObjects(std::nullopt)), (std::vector<std::string>{"Plain"}));
    EXPECT_EQ(titles(site->getFeaturesRecommendObjects(std::string("nosuch"))), std::vector<std::string>{});
    EXPECT_EQ(titles(site->getFeaturesChannelObjects(std::string("all"))), (std::vector<std::string>{"Ch"}));
    EXPECT_EQ(titles(site->getFeaturesShortLinkObjects()), (std::vector<std::string>{"S1", "S2"}));

    auto search = site->getFeaturesSearchObject(std::nullopt);
    ASSERT_TRUE(search);
    EXPECT_EQ(search->title().value_or(""), "Find");  // one definition: the first
    auto channel = site->getFeaturesChannelSearch();
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->title().value_or(""), "InChannel");
    EXPECT_FALSE(site->getFeaturesSearchObject(std::string("nosuch")));

    // Each call builds its own objects, bound to the site.
    auto again = site->getFeaturesRecommendObjects(std::string("hot"));
    auto first = site->getFeaturesRecommendObjects(std::string("hot"));
    ASSERT_TRUE(again && first && !again->empty());
    EXPECT_NE(again->front(), first->front());
    EXPECT_EQ(again->front()->objName(), "recommend");
    EXPECT_EQ((*again)[1]->objName(), "pick");
}

TEST(QXSiteFeatures, TheObjectClassFollowsTheGivenTypeElseTheSitesOwn) {
    auto& center = lunvex::DUZCenter::shared();
    center.registerPlugObjClass([] { return std::make_shared<lunvex::QXEStorage>(); }, "pick", 61);
    auto site = featureSite(1);
    auto asTyped = site->getFeaturesRecommendObjects(std::string("hot"), 61);
    ASSERT_TRUE(asTyped && asTyped->size() == 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<lunvex::QXEStorage>((*asTyped)[1]));
    EXPECT_FALSE(std::dynamic_pointer_cast<lunvex::QXEStorage>((*asTyped)[0]));
    // The site's own type (1) has no such class: the default object stands in.
    auto own = site->getFeaturesRecommendObjects(std::string("hot"));
    ASSERT_TRUE(own && own->size() == 3u);
    EXPECT_FALSE(std::dynamic_pointer_cast<lunvex::QXEStorage>((*own)[1]));
    EXPECT_EQ((*own)[1]->title().value_or(""), "Second");
    auto typed = featureSite(61)->getFeaturesRecommendObjects(std::string("hot"));
    ASSERT_TRUE(typed && typed->size() == 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<lunvex::QXEStorage>((*typed)[1]));
}

TEST(QXSiteFeatures, TopicParsersAndRequestsPassToTheDocument) {
    auto site = featureSite();
    auto parsers = site->getTopicParsers();
    ASSERT_TRUE(parsers);
    EXPECT_EQ(parsers->size(), 2u);

    auto hot = site->getFeatureTopicRequest(std::string("hot"));
    ASSERT_TRUE(hot);
    EXPECT_EQ(hot->alias.value_or(""), "hot");
    EXPECT_EQ(hot->site(), site);
    auto fresh = site->getFeatureTopicRequest(std::string("new"));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->type, 1);
    EXPECT_FALSE(site->getFeatureTopicRequest(std::nullopt));
    EXPECT_FALSE(site->getFeatureTopicRequest(std::string("cold")));
    EXPECT_FALSE(site->getFeatureTopicRequest(std::string("it's")));
    // Requests without an alias are left out of the alias list.
    EXPECT_EQ(site->getFeatureTopicRequestAlias(), (std::vector<std::string>{"hot", "new"}));
}

TEST(QXSiteFeatures, InlineNamesMergeIntoTheFirstDefinitionFound) {
    auto site = featureSite();
    struct Case {
        const char* names;
        std::size_t outs;  // 0: no definition
        const char* value;
    };
    const Case cases[] = {
        {"a", 1, "a"},          {"b", 2, "b"},      {"a|b", 3, "a"},   {" b | a ", 3, "b"},
        {"missing|b", 2, "b"},  {"a|a", 1, "a"},    {"missing", 0, ""}, {"", 0, ""},
        {"|", 0, ""},
    };
    for (const auto& c : cases) {
        auto definition = site->getSiteInline(c.names);
        if (c.outs == 0) {
            EXPECT_FALSE(definition) << c.names;
            continue;
        }
        ASSERT_TRUE(definition) << c.names;
        EXPECT_EQ(definition->xmlOuts.size(), c.outs) << c.names;
        EXPECT_EQ(definition->value.value_or(""), c.value) << c.names;
    }
    // Each call builds a new definition: merging never grows the document's.
    EXPECT_EQ(site->getSiteInline("a|b")->xmlOuts.size(), 3u);
}
