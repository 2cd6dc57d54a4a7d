// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/sources/custom/PatchConfig.h"
#include "app/sources/custom/UserPatchFiles.h"
#include "app/sources/custom/UserPatchScriptCache.h"

namespace lunvex {

namespace {
namespace user_patch_cache_test_detail {
const char* kScript = R"(<site>
  <feature:topic>
    <request alias="front" url="https://news.example/api" type="1" parser="items" agent="Bot/1"/>
    <request alias="page" url="https://news.example/" type="html"/>
  </feature:topic>
  <parsers:topic>
    <html><condition name="list"/><condition name="list"/></html>
    <json><condition name="items"/></json>
  </parsers:topic>
</site>)";

struct Load {
    bool done = false;
    int befores = 0;
    UserPatchDocumentPtr doc;
};

void load(const std::shared_ptr<UserPatchScriptCache>& cache, const std::string& script, Load& l) {
    PatchConfig c;
    c.script = script;
    l.done = false;
    cache->asynLoadDoc(c, [&l] { ++l.befores; }, [&l](UserPatchDocumentPtr d) {
        l.doc = std::move(d);
        l.done = true;
    });
    ASSERT_TRUE(lunvex::test::waitFor([&l] { return l.done; }));
}
}  // namespace user_patch_cache_test_detail
}  // namespace

TEST(UserPatchScriptCache, LoadsOnceThenAnswersFromTheCache) {
    using namespace user_patch_cache_test_detail;
    ASSERT_TRUE(writeUserPatchScript("cached", kScript));
    auto cache = UserPatchScriptCache::make();
    Load l;
    load(cache, "cached", l);
    ASSERT_TRUE(l.doc);
    EXPECT_EQ(l.befores, 1);
    EXPECT_EQ(cache->script(), std::optional<std::string>("cached"));
    auto first = l.doc;
    load(cache, "cached", l);
    EXPECT_EQ(l.befores, 1) << "the cached document comes without the before-block";
    EXPECT_EQ(l.doc, first);

    auto requests = first->getFeatureTopicRequestForSite();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], (PatchRequest{"front", "https://news.example/api", 1, "items", "Bot/1"}));
    EXPECT_EQ(requests[1].type, 0);
    auto parsers = first->getTopicConditonParsers();
    ASSERT_EQ(parsers.size(), 2u);
    EXPECT_EQ(parsers[0].first, "html");
    EXPECT_EQ(parsers[0].second, std::vector<std::string>{"list"}) << "names are kept once";
    EXPECT_EQ(parsers[1], (std::pair<std::string, std::vector<std::string>>{"json", {"items"}}));
}

TEST(UserPatchScriptCache, DocumentsWithoutAConditionOrWithEntitiesGiveNone) {
    using namespace user_patch_cache_test_detail;
    auto cache = UserPatchScriptCache::make();
    Load l;
    ASSERT_TRUE(writeUserPatchScript("nocondition", "<site><parsers:topic><html/></parsers:topic></site>"));
    load(cache, "nocondition", l);
    EXPECT_FALSE(l.doc);
    EXPECT_FALSE(cache->scriptDoc()) << "the cache stays empty";
    load(cache, "missing", l);
    EXPECT_FALSE(l.doc);
    ASSERT_TRUE(writeUserPatchScript("broken", "<site><parsers:topic>"));
    load(cache, "broken", l);
    EXPECT_FALSE(l.doc);

    // An external entity is neither fetched nor substituted.
    auto doc = UserPatchDocument::parse(
        "<!DOCTYPE site [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
        "<site><feature:topic><request><alias>&x;</alias></request></feature:topic>"
        "<parsers:topic><text><condition name=\"c\"/></text></parsers:topic></site>");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->isValidUserPatch());
    auto r = doc->getFeatureTopicRequestForSite();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].alias, "") << "the entity stays unexpanded";
}

TEST(UserPatchScriptCache, ConfigurationsAndTheirCandidates) {
    PatchConfig fresh;
    EXPECT_EQ(fresh.conftype, 13);
    EXPECT_EQ(fresh.type, 0);
    EXPECT_EQ(PARSERTypeString(fresh.type), "html");
    EXPECT_FALSE(fresh.name || fresh.url || fresh.script || fresh.request || fresh.condition || fresh.agent);
    EXPECT_EQ(PARSERTypeString(7), "undefine");

    PatchConfig c;
    c.url = "https://news.example/";
    c.name = "News";
    c.script = "cached";
    c.condition = "list";
    c.agent = "Bot/2";
    c.request = PatchRequest{"front", "https://news.example/api", 1, "items", ""};
    auto option = AddOptionFromUserConfig(c);
    ASSERT_TRUE(option);
    EXPECT_EQ(option->get("origin"), pf::Value(4));
    EXPECT_EQ(option->get("title"), pf::Value("News"));
    const auto& site = option->get("otherInfo").asDictionary().get("defaultSiteInfo").asDictionary();
    EXPECT_EQ(site.get("parsertype"), pf::Value("json")) << "the request's type wins over the configuration's";
    EXPECT_EQ(site.get("requestName"), pf::Value("front"));
    EXPECT_EQ(site.get("patch"), pf::Value("cached"));
    EXPECT_EQ(site.get("sitetype"), pf::Value(3));
    EXPECT_EQ(site.get("conftype"), pf::Value(13));
    c.url = "ftp://news.example/";
    EXPECT_FALSE(AddOptionFromUserConfig(c));
    c.url.reset();
    EXPECT_FALSE(AddOptionFromUserConfig(c));
}

}  // namespace lunvex
