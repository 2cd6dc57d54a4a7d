// ctest-labels: unit
#include "app/site/rules/QXEVariables.h"

#include <gtest/gtest.h>

#include "app/site/rules/RuleArchive.h"

TEST(RuleVariables, GeneratedValues) {
    lunvex::QXEVariables v;
    for (int i = 0; i < 200; ++i) {
        std::string r = v.randomText();
        ASSERT_EQ(r.size(), 5u);
        EXPECT_NE(r, "99999");
        EXPECT_NE(v.random3Text(), "999");
        EXPECT_EQ(v.randomText15().size(), 15u);
        EXPECT_EQ(v.randomText16().size(), 16u);
        EXPECT_EQ(v.randomText20().size(), 20u);
    }
    std::string now = v.datetime();
    EXPECT_EQ(v.datetime10(), now.substr(0, 10));
    EXPECT_EQ(v.datetime12().substr(v.datetime12().size() - 2), "00");
    EXPECT_EQ(v.datetime13().size(), now.size() + 3);
    EXPECT_EQ(v.valueForKey("randomText").asString().size(), 5u);
}

TEST(RuleVariables, URLParts) {
    lunvex::QXELocalVariables local;
    local.setUrl(std::string("http://host.com:8080/a/b.html;x=1?Page=2#f=3"));
    auto& p = local.urlparam();
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"scheme", "http"},    {"host", "host.com"},     {"port", "8080"},    {"extension", "html"},
        {"lastpath", "b.html"}, {"noexlastpath", "b"},   {"component_0", "/"}, {"component_1", "a"},
        {"component_2", "b.html"}, {"query_page", "2"},  {"para_x", "1"},      {"isjsurl", "0"},
        {"fragment_f", "3"},   {"baseurl", "http://host.com:8080/"},
    };
    for (const auto& c : cases) EXPECT_EQ(p.get(c.key).asString(), c.value) << c.key;
    std::size_t count = p.size();
    local.setUrl(std::string("http://host.com:8080/a/b.html;x=1?Page=2#f=3"));
    EXPECT_EQ(local.urlparam().size(), count);
    local.setUrl(std::nullopt);
    EXPECT_TRUE(local.urlparam().empty());
    EXPECT_EQ(local.loadingpage(), -1);
    EXPECT_EQ(local.currentsid(), 1u);
    local.setURLV(pf::Value(5), "n");
    EXPECT_EQ(local.urlparam().get("n").asString(), "5");
    local.setURLV(pf::Value(), "n");
    EXPECT_FALSE(local.urlparam().contains("n"));
}

TEST(RuleVariables, CopiesAndArchives) {
    auto g = std::make_shared<lunvex::QXESuperGlobalVariables>();
    g->web().set("host", pf::Value("h"));
    g->others().set("o", pf::Value(1));
    auto c = std::static_pointer_cast<lunvex::QXESuperGlobalVariables>(g->copyVariables());
    EXPECT_EQ(c->web().get("host").asString(), "h");
    c->web().set("host", pf::Value("changed"));
    EXPECT_EQ(g->web().get("host").asString(), "h");
    auto back = lunvex::unarchiveRuleNodeOf<lunvex::QXESuperGlobalVariables>(lunvex::archiveRuleNode(g));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->web().get("host").asString(), "h");
    EXPECT_EQ(back->others().get("o").integerValue(), 1);
    auto local = std::make_shared<lunvex::QXELocalVariables>();
    local->setUrl(std::string("http://a.com/"));
    auto localCopy = std::static_pointer_cast<lunvex::QXELocalVariables>(local->copyVariables());
    EXPECT_FALSE(localCopy->url());
}
