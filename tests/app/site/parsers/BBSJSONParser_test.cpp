// ctest-labels: unit asan
#include "app/site/parsers/BBSJSONParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/site/rules/DUZPath.h"
#include "tests/support/TestSupport.h"

namespace {
namespace bbs_json_parser_test_detail {
std::string fixture() {
    std::ifstream in(lunvex::test::sourceDir() / "tests/app/site/parsers/fixtures/api_list.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
std::string text(const lunvex::BBSValue& v) { return v.value.isString() ? v.value.asString() : v.value.description(); }
}  // namespace bbs_json_parser_test_detail
}  // namespace

TEST(SiteJSONParser, PathsSelectorsAndFilterOverTheFixture) {
    using namespace bbs_json_parser_test_detail;
    auto p = lunvex::BBSJSONParser::initWithString(fixture());
    ASSERT_TRUE(p);
    auto root = p->getSearchNode(std::string("jsondoc"));
    struct Case {
        const char* path;
        const char* one;  // nullptr: none
    };
    for (const Case& c : {Case{"/data/list/*/title", "First story"}, Case{"/data/list/(last)/title", "Third story"},
                          Case{"/data/list/*/kind:video/title", "Second story"}, Case{"/data/list/*/kind:text:2/title", "Third story"},
                          Case{"/data/total", "3"}, Case{"/data/list/(all)", nullptr}, Case{"/data/list/7/title", nullptr},
                          Case{"(/data/missing)|(/data/total)", "3"}}) {
        auto v = p->getAllResult(false, c.path, root, -1);
        if (c.one) {
            EXPECT_EQ(text(v), c.one) << c.path;
        } else {
            EXPECT_TRUE(v.isNull()) << c.path << " " << text(v);
        }
    }
    // "(all)" on a text that holds a JSON list gives the list.
    auto all = p->getAllResult(false, "/data/encoded/(all)", root, -1);
    ASSERT_TRUE(all.value.isArray());
    EXPECT_EQ(all.value.asArray().size(), 2u);
    EXPECT_EQ(p->stringForPath("/data/list/0/id").value_or(""), "101");
}

TEST(SiteJSONParser, JSONInPagesEntitiesAndMalformedText) {
    auto inScript = lunvex::BBSJSONParser::initWithString(
        "<html><head><script>window.__data = {\"a\": {\"b\": 7}};</script></head><body>x</body></html>");
    ASSERT_TRUE(inScript);
    EXPECT_EQ(inScript->stringForPath("/a/b").value_or(""), "7");
    auto quoted = lunvex::BBSJSONParser::initWithString("{&quot;k&quot;: &quot;v&quot;}");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->stringForPath("/k").value_or(""), "v");
    std::optional<pf::Error> error;
    for (const char* bad : {"", "{\"a\": [1, 2", "]]]][[[[", "{\"deep\": " /* unfinished */}) {
        EXPECT_FALSE(lunvex::BBSJSONParser::initWithString(bad, &error)) << bad;
    }
    std::string nested(5000, '[');
    EXPECT_NO_THROW(lunvex::BBSJSONParser::initWithString(nested));
}
