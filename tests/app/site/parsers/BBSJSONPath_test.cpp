// ctest-labels: unit asan
#include "app/site/parsers/BBSJSONPath.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/TestSupport.h"

namespace {
namespace bbs_json_path_test_detail {
pf::Value fixture() {
    std::ifstream in(lunvex::test::sourceDir() / "tests/app/site/parsers/fixtures/api_list.json");
    std::stringstream s;
    s << in.rdbuf();
    return lunvex::BBSJSONPath::jsonValueInText(s.str());
}
std::string text(const pf::Value& v) { return v.isString() ? v.asString() : v.description(); }
}  // namespace bbs_json_path_test_detail
}  // namespace

TEST(SiteJSONPath, SelectorsAndFiltersOverTheAPIFixture) {
    using namespace bbs_json_path_test_detail;
    const pf::Value root = fixture();
    ASSERT_TRUE(root.isDictionary());
    using P = lunvex::BBSJSONPath;
    EXPECT_EQ(text(P::objectForPath("/data/list/*/title", root, -1)), "First story");
    EXPECT_EQ(text(P::objectForPath("/data/list/(last)/title", root, -1)), "Third story");
    EXPECT_EQ(text(P::objectForPath("/data/list/1/title", root, -1)), "Second story");
    EXPECT_TRUE(P::objectForPath("/data/list/9/title", root, -1).isNull());
    EXPECT_TRUE(P::objectForPath("/data/list/(all)", root, -1).isNull());  // "(all)" is for lists inside texts
    EXPECT_EQ(P::objectForPath("/data/encoded/(all)", root, -1).asArray().size(), 2u);
    EXPECT_EQ(text(P::objectForPath("/data/encoded/(last)", root, -1)), "y");
    // name:value filter: the element whose "kind" is "video", then its title.
    EXPECT_EQ(text(P::objectForPath("/data/list/*/kind:video/title", root, -1)), "Second story");
    // name:value:0 collects every match.
    EXPECT_EQ(P::objectForPath("/data/list/*/kind:text:0/title", root, -1).asArray().size(), 2u);
    EXPECT_EQ(text(P::commonObjectForPath("/data/total", root, -1)), "3");
    EXPECT_EQ(P::objectForPath("no-slash", root, -1).asDictionary().size(), root.asDictionary().size());
    EXPECT_TRUE(P::objectForPath("/data/missing/x", root, -1).isNull());
}

TEST(SiteJSONPath, JSONInsideScriptTextAndMalformedInput) {
    using P = lunvex::BBSJSONPath;
    EXPECT_EQ(P::jsonValueInText("var page = {\"a\": [1, 2]};").asDictionary().size(), 1u);
    EXPECT_EQ(P::jsonValueInText("cb([1,2,3])").asArray().size(), 3u);
    EXPECT_TRUE(P::jsonValueInText("{\"a\": [1, 2}").isNull());
    EXPECT_TRUE(P::jsonValueInText(std::string(100000, '[')).isNull());
}
