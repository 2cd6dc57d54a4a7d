// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "YWKit/Category/NS_Category/NSString+QXRegex.h"
#include "YWKit/QXUtils/QXRegularKit.h"

using namespace yw;
using pf::Range;
using Opt = std::optional<std::string>;
using List = std::optional<StringList>;

TEST(QXRegex, PatternTextEdgeCases) {
    // Only the first match counts for a test, and an empty match is no match.
    EXPECT_FALSE(qx_isMatchedByRegex("abc", "x*"));
    EXPECT_FALSE(qx_isMatchedByRegex("abx", "x*"));
    EXPECT_TRUE(qx_isMatchedByRegex("xab", "x*"));
    EXPECT_TRUE(qx_isMatchedByRegex("abc", "b"));
    EXPECT_FALSE(predicateRX("b").isValidFor("abc"));
    EXPECT_TRUE(predicateRX("a.c").isValidFor("abc"));

    struct Case {
        const char* text;
        const char* pattern;
        std::int64_t capture;
        Opt expected;
    };
    const Case cases[] = {
        {"a1b2", "(\\d)", 1, "1"},          // group 1 of the first match
        {"ab12", "\\d", 1, "2"},            // no groups: whole text of the second match
        {"a1b2", "\\d", 2, std::nullopt},   // no third entry
        {"ab", "a(x)?b", 1, std::nullopt},  // group did not take part
        {"ab", "a(x*)b", 1, std::nullopt},  // group matched nothing
        {"a1b2", "(\\d)", 2, "2"},          // whole match of the second match
        {"a1b2", "(\\d)", 3, "2"},          // its group 1
        {"abc", "(", 0, std::nullopt},      // does not compile
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qx_stringByMatching(c.text, c.pattern, c.capture), c.expected) << c.text << " " << c.pattern << " " << c.capture;
    }
    EXPECT_EQ(qx_stringByMatching("xyz", "y"), Opt("y"));
    EXPECT_EQ(qx_stringByMatching("x<b>y</b>", "<b>(.*)</b>", Range{1, 100}, 1), Opt("y"));
    EXPECT_EQ(qx_stringByMatchingRegexs("a1", {"z(\\d)", "a(\\d)"}, 1), Opt("1"));

    EXPECT_EQ(qx_componentsMatchedByRegex("a1b2", "\\d", 5), List(StringList{"", ""}));
    EXPECT_EQ(qx_componentsMatchedByRegex("ab", "\\d", 0), std::nullopt);
    EXPECT_EQ(qx_componentsMatchedByRegex("ab", "\\d"), std::nullopt);
    EXPECT_EQ(qx_componentsMatchedByRegex("a1b22", "\\d+"), List(StringList{"1", "22"}));
    EXPECT_EQ(qx_componentsSeparatedByRegex(",a,,b,", ","), List(StringList{"", "a", "", "b", ""}));
    EXPECT_EQ(qx_componentsSeparatedByRegex("", ","), List(StringList{""}));
    EXPECT_EQ(qx_componentsSeparatedByRegex("abc", "("), std::nullopt);

    EXPECT_EQ(qx_rangeOfRegex("a1b2", "(\\d)", std::int64_t{1}), (Range{1, 1}));
    EXPECT_EQ(qx_rangeOfRegex("a1b2", "(\\d)", std::int64_t{3}), (Range{3, 1}));
    EXPECT_EQ(qx_rangeOfRegex("a1b2", "(\\d)", std::int64_t{4}), Range::notFound());
    EXPECT_EQ(qx_rangeOfRegex("ab", "a(x)?b", std::int64_t{1}), Range::notFound());
    EXPECT_EQ(qx_rangeOfRegex("a1b2", "\\d", Range{2, 9}), (Range{3, 1}));
    EXPECT_EQ(qx_rangeOfRegex("a1b2", "\\d", Range{9, 1}), Range::notFound());
    EXPECT_EQ(matchCount(*rx("(\\d)"), "1 2 3"), 6u);

    EXPECT_EQ(qx_stringByReplacingOccurrencesOfRegex("abc", "(", "x"), std::nullopt);
    EXPECT_EQ(qx_stringByReplacingOccurrencesOfRegex("a1b2", "(\\d)", "<$1>"), Opt("a<1>b<2>"));
    EXPECT_EQ(qx_stringByReplacingOccurrencesOfRegex("a1b2", "\\d", "#", Range{2, 2}), Opt("a1b#"));
    EXPECT_EQ(qx_captureCount("("), -1);
    EXPECT_EQ(qx_captureCount("(a)(b)"), 2);
    EXPECT_EQ(qx_indexOfRegular("abc", nullptr), -1);
    EXPECT_EQ(qx_indexOfRegular("abc", rx("c")), 2);
    EXPECT_EQ(qx_indexOfRegular("abc", rx("z")), -1);
    EXPECT_FALSE(qx_isRegexValid("abc"));
    EXPECT_TRUE(qx_isRegexValid("(abc)"));
    std::optional<pf::Error> error;
    EXPECT_FALSE(qx_isRegexValidWithOptions("[a", 0, &error));
    EXPECT_TRUE(error.has_value());
}

TEST(QXRegex, MatchListsAndDetails) {
    auto r = rx("(\\d)(x)?");
    auto info = matcheInfo(*r, "1x 2", 2);
    EXPECT_EQ(info.strings, (StringList{"x", ""}));
    ASSERT_EQ(info.ranges.size(), 2u);
    EXPECT_EQ(info.ranges[0], (Range{1, 1}));
    EXPECT_EQ(info.ranges[1], std::nullopt);
    EXPECT_TRUE(matcheInfo(*r, "none", 0).strings.empty());

    auto details = matchesWithDetails(*r, "1x 2");
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[1].value, Opt("2"));
    EXPECT_EQ(details[1].range, (Range{3, 1}));
    ASSERT_EQ(details[1].groups.size(), 3u);
    EXPECT_EQ(details[1].groups[2].range, Range::notFound());
    EXPECT_EQ(details[1].groups[2].value, std::nullopt);
    EXPECT_EQ(details[1].original, "1x 2");
    EXPECT_TRUE(matchesWithDetails(*r, "none").empty());
    EXPECT_FALSE(firstMatchWithDetails(*r, "none"));

    EXPECT_EQ(captureComponentsMatchesInString(*r, "a2 3x"), List(StringList{"2", "2", ""}));
    auto all = arrayOfCaptureComponentsMatchesInString(*r, "a2 3x");
    ASSERT_TRUE(all);
    EXPECT_EQ((*all)[1], (StringList{"3x", "3", "x"}));
    EXPECT_EQ(firstMatch(*rx("x*"), "abc"), Opt(""));
    EXPECT_EQ(firstMatch(*rx("z"), "abc"), std::nullopt);
    EXPECT_EQ(matches(*rx("x*"), "ax"), List(StringList{"", "x", ""}));
    EXPECT_EQ(qx_safeSubstringWithRange("hello", Range{2, 100}), Opt("llo"));
    EXPECT_EQ(qx_safeSubstringWithRange("hello", Range{5, 1}), std::nullopt);
    EXPECT_EQ(qx_safeSubstringWithRange("hello", Range::notFound()), std::nullopt);
    EXPECT_EQ(qx_range("中😀"), (Range{0, 3}));
}

TEST(QXRegex, DefaultMatchingOptionsApply) {
    std::optional<pf::Error> error;
    auto r = regularExpressionWithPattern("a", 0, &error, pf::kMatchingAnchored);
    ASSERT_TRUE(r);
    EXPECT_EQ(defaultMatchingOptions(*r), std::uint32_t{pf::kMatchingAnchored});
    EXPECT_EQ(matches(*r, "aaba"), List(StringList{"a", "a"}));
    EXPECT_EQ(defaultMatchingOptions(*rx("a")), 0u);
    EXPECT_FALSE(regularExpressionWithPattern("(", 0, &error, 0));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, pf::kRegexErrorCode);
}

TEST(QXRegex, BlockReplacements) {
    auto r = rx("(\\d)(\\w)?");
    // Per-match: an answer equal to the match records nothing.
    std::size_t completed = 99;
    std::string out = replace(*r, "1a-2-3c", Range{0, 7},
                              [](std::size_t n, const StringList& texts, const RangeList& ranges, bool&) {
                                  EXPECT_EQ(n, 3u);
                                  EXPECT_EQ(ranges.size(), 3u);
                                  return texts[0] == "2" ? texts[0] : "[" + texts[1] + "]";
                              },
                              [&](std::size_t c) { completed = c; });
    EXPECT_EQ(out, "[1]-2-[3]");
    EXPECT_EQ(completed, 2u);

    // The stop flag ends the walk after this match.
    int calls = 0;
    EXPECT_EQ(replace(*r, "1 2 3", QXRxMatchBlock([&](std::size_t, const StringList&, const RangeList&, bool& stop) {
                  ++calls;
                  stop = true;
                  return std::string("#");
              })),
              "# 2 3");
    EXPECT_EQ(calls, 1);

    // Per-capture: once range 0 of a match is replaced its groups cannot be.
    std::vector<std::string> offered;
    std::string all = replaceAll(*r, "1a 2b", [&](std::size_t total, std::size_t index, std::size_t n, std::size_t i, bool whole,
                                               bool canReplace, const StringList& texts, const RangeList&, bool&) {
        EXPECT_EQ(total, 6u);
        EXPECT_EQ(n, 3u);
        offered.push_back(std::to_string(index) + ":" + std::to_string(i) + (canReplace ? "y" : "n"));
        if (index == 0 && whole) return std::string("W");
        if (index == 1 && i == 2) return std::string("B");
        return texts.back();
    });
    EXPECT_EQ(all, "W 2B");
    EXPECT_EQ(offered, (StringList{"0:0y", "0:1n", "0:2n", "1:0y", "1:1y", "1:2y"}));
    bool completionCalled = false;
    EXPECT_EQ(replaceAll(*r, "none", Range{0, 4}, [](auto...) { return std::string("x"); },
                         [&](std::size_t) { completionCalled = true; }),
              "none");
    EXPECT_FALSE(completionCalled);

    // Text and details blocks: every match, last to first.
    EXPECT_EQ(replace(*rx("\\d"), "a1b2", QXRxTextBlock([](const std::string& t) { return t + t; })), "a11b22");
    EXPECT_EQ(replace(*rx("\\d"), "a1b2", QXRxDetailsBlock([](const QXRxMatch& m) { return std::to_string(m.range.location); })),
              "a1b3");
    EXPECT_EQ(qx_replaceRegular("a1", nullptr, "x"), std::nullopt);

    // Mutable forms answer the count and change the receiver.
    std::string text = "a1b22c";
    EXPECT_EQ(qx_replaceOccurrencesOfRegex(text, "\\d+", "#"), 2u);
    EXPECT_EQ(text, "a#b#c");
    EXPECT_EQ(qx_replaceOccurrencesOfRegex(text, "(", "#"), 0u);
    EXPECT_EQ(qx_replaceOccurrencesOfRegex(text, "#",
                                           QXRxMatchBlock([](std::size_t, const StringList&, const RangeList&, bool&) {
                                               return std::string("[]");
                                           })),
              2u);
    EXPECT_EQ(text, "a[]b[]c");
    // An empty match inserts.
    std::string ins = "ab";
    EXPECT_EQ(qx_replaceOccurrencesOfRegex(ins, "^", QXRxMatchBlock([](auto...) { return std::string(">"); })), 1u);
    EXPECT_EQ(ins, ">ab");
}

TEST(QXRegex, UnicodeRangesAndPredicates) {
    const std::string s = "中文😀abc";
    EXPECT_EQ(qx_rangeOfRegex(s, "abc"), (Range{4, 3}));
    EXPECT_EQ(qx_stringByMatching(s, "文(.)", 1), Opt("😀"));
    EXPECT_TRUE(qx_isMatchedByRegex(s, "b", Range{4, 3}));
    EXPECT_FALSE(qx_isMatchedByRegex(s, "^b", Range{4, 3}));
    EXPECT_TRUE(validUsePredicateForRegexs("abc", {"x", "a.c"}));
    EXPECT_FALSE(validUsePredicateForRegexs("abc", {}));
    EXPECT_TRUE(qx_matchByRegexs("abc", {"(", "c"}));
    EXPECT_FALSE(qx_matchByRegexs("abc", {}));
}

TEST(QXRegularKit, CompilesWithItsOptions) {
    QXRegularKit kit("A\nb", "^b$");
    EXPECT_EQ(kit.reoption, 24u);
    ASSERT_TRUE(kit.regExp);
    EXPECT_FALSE(kit.regExpError);
    EXPECT_TRUE(kit.isMatch());
    EXPECT_FALSE(kit.isMatchWithrange(Range{0, 1}));
    QXRegularKit bad("x", "(");
    EXPECT_FALSE(bad.regExp);
    EXPECT_TRUE(bad.regExpError);
    EXPECT_FALSE(bad.isMatch());
    auto results = QXRegularKit::getCommonResult("xABxab", "ab");
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 2u);
    EXPECT_EQ((*results)[0].range(), (Range{1, 2}));
    EXPECT_FALSE(QXRegularKit::getCommonResult("x", "("));
}

TEST(QXRegex, CatastrophicBacktrackingTimesOutWithAnError) {
    // Nested quantifiers over 30 KB that never match: without a limit this runs for ages.
    std::string text(30 * 1024, 'a');
    text += '!';
    auto start = std::chrono::steady_clock::now();
    std::optional<pf::Error> error;
    bool found = qx_isMatchedByRegex(text, "(\\w+\\s?)+$", &error);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(found);
    ASSERT_TRUE(error) << "a time-out must not read as a plain \"no match\"";
    EXPECT_EQ(error->domain, pf::kRegexErrorDomain);
    EXPECT_EQ(error->code, pf::Regex::kTimeOutErrorCode);
    EXPECT_LT(seconds, 1.0 + 0.5);  // the default limit is a second

    error.reset();
    auto captured = qx_stringByMatching(text, "(a|aa)+$", 1, &error);
    EXPECT_FALSE(captured);
    EXPECT_TRUE(error);
    EXPECT_TRUE(qx_lastRegexError());

    // An ordinary search afterwards clears the error.
    error.reset();
    EXPECT_TRUE(qx_isMatchedByRegex("abc", "b", &error));
    EXPECT_FALSE(error);
    EXPECT_FALSE(qx_lastRegexError());
}
