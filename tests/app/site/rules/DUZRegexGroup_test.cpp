// ctest-labels: unit
#include "app/site/rules/DUZRegexGroup.h"

#include <gtest/gtest.h>

#include "app/site/rules/SiteDocument.h"

namespace {
namespace duz_regex_group_test_detail {
std::shared_ptr<lunvex::DUZRegexGroup> groupOf(const std::string& attributes) {
    static std::vector<pf::xml::DocumentPtr> keep;
    auto doc = lunvex::SiteXMLString(lunvex::site_xmlFromContent("<c " + attributes + "/>", std::nullopt));
    keep.push_back(doc);
    return lunvex::DUZRegexGroup::RegexGroupWithElement(lunvex::elementForXPath(*doc->rootElement(), "./c"));
}

TEST(RuleRegexGroups, SlotReadingStopsAfterThreeEmptySlots) {
    struct Case {
        std::string attributes;
        std::size_t items;
    };
    const Case cases[] = {
        {"", 0},
        {"regex=\"a\" regex2=\"c\"", 2},
        {"regex=\"a\" regex3=\"d\"", 2},
        {"regex=\"a\" regex4=\"e\"", 1},
        {"regex1=\"a\" regex2=\"b\" regex3=\"c\"", 3},
        {"regex3=\"a\"", 0},
        {"regex=\"a\" regex1=\"\" regex2=\"\" regex3=\"\" regex4=\"x\"", 1},
        {"regex=\"0\" regex1=\"1\" regex2=\"2\" regex3=\"3\" regex4=\"4\" regex5=\"5\" regex6=\"6\" regex7=\"7\" regex8=\"8\" "
         "regex9=\"9\" regex10=\"10\" regex11=\"11\" regex12=\"12\" regex13=\"13\" regex14=\"14\" regex15=\"15\" regex16=\"16\" "
         "regex17=\"17\" regex18=\"18\" regex19=\"19\" regex20=\"20\"",
         20},
    };
    for (const auto& c : cases) EXPECT_EQ(groupOf(c.attributes)->count(), c.items) << c.attributes;
}

TEST(RuleRegexGroups, CapturesAndOperations) {
    EXPECT_EQ((*groupOf("regex=\"a\" capture=\"-1\"")->items)[0]->capture, 1);
    EXPECT_EQ((*groupOf("regex=\"a\" capture=\"0\"")->items)[0]->capture, 0);
    EXPECT_EQ(groupOf("regex=\"a\" regex_operate=\"AND\"")->regex_operate, 1);
    EXPECT_EQ(groupOf("regex_operate=\"and\"")->regex_operate, 0);  // no items: an empty "or" group

    EXPECT_EQ(groupOf("regex=\"id=(\\d+)\" regex1=\"(\\d)\" regex_operate=\"and\"")->apply("id=42").value_or("(nil)"), "4");
    EXPECT_EQ(groupOf("regex=\"a=(\\d+)\" regex1=\"b=(\\d+)\"")->apply("b=7").value_or("(nil)"), "7");
    EXPECT_FALSE(groupOf("regex=\"id=(\\d+)\" capture=\"2\"")->apply("id=42"));  // fewer groups than the capture
    EXPECT_FALSE(groupOf("regex=\"(\"")->apply("((("));                      // an invalid pattern matches nothing
    EXPECT_FALSE(groupOf("regex=\"x(\\d*)\"")->apply("x"));                   // an empty capture is no result
    lunvex::DUZRegexItem empty;
    empty.regex = "";
    EXPECT_EQ(lunvex::DUZRegexGroup::captureStep("keep", empty).value_or(""), "keep");

    auto a = groupOf("regex=\"a\" regex1=\"b\"");
    auto b = a->copyGroup();
    EXPECT_TRUE(a->equals(*b));
    (*b->items)[1]->capture = 0;
    EXPECT_FALSE(a->equals(*b));
    std::vector<std::size_t> seen;
    a->enumerateObjectsUsingBlock([&](std::int64_t, const lunvex::DUZRegexItem&, std::size_t i, bool last, bool& stop) {
        seen.push_back(i);
        stop = !last;
    });
    EXPECT_EQ(seen, (std::vector<std::size_t>{0}));
}

}  // namespace duz_regex_group_test_detail
}  // namespace
