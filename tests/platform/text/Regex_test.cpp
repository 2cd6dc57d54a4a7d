// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "foundation/text/Regex.h"
#include "foundation/text/RegexCache.h"

using pf::Range;
using pf::Regex;

TEST(Regex, CompileFailureReportsError) {
    std::optional<pf::Error> error;
    EXPECT_EQ(Regex::compile("(abc", 0, &error), nullptr);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, pf::kRegexErrorDomain);
    EXPECT_EQ(error->code, pf::kRegexErrorCode);
    EXPECT_EQ(error->userInfo.get("NSInvalidValue").asString(), "(abc");
}

TEST(Regex, RangesCountUtf16Units) {
    auto rx = Regex::compile("b+");
    ASSERT_TRUE(rx);
    // "中" is one unit, "😀" two.
    auto ranges = rx->ranges("中😀bb😀b");
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], (Range{3, 2}));
    EXPECT_EQ(ranges[1], (Range{7, 1}));
}

TEST(Regex, OptionsMapToEngineFlags) {
    EXPECT_TRUE(Regex::compile("ABC", pf::kRegexCaseInsensitive)->find("xabc"));
    EXPECT_FALSE(Regex::compile("ABC")->find("xabc"));
    EXPECT_TRUE(Regex::compile("a.b", pf::kRegexDotMatchesLineSeparators)->find("a\nb"));
    EXPECT_FALSE(Regex::compile("a.b")->find("a\nb"));
    EXPECT_EQ(Regex::compile("^x", pf::kRegexAnchorsMatchLines)->findAll("x\nx").size(), 2u);
    EXPECT_EQ(Regex::compile("^x")->findAll("x\nx").size(), 1u);
    EXPECT_TRUE(Regex::compile("a.c", pf::kRegexIgnoreMetacharacters)->find("xa.c"));
    EXPECT_FALSE(Regex::compile("a.c", pf::kRegexIgnoreMetacharacters)->find("abc"));
}

TEST(Regex, CapturesSplitAndReplace) {
    auto rx = Regex::compile("(\\d)(x)?");
    auto caps = rx->captures("a1b");
    EXPECT_EQ(caps, (std::vector<std::string>{"1", "1", ""}));
    EXPECT_EQ(Regex::compile(",")->split(",a,,b,"), (std::vector<std::string>{"", "a", "", "b", ""}));
    EXPECT_EQ(Regex::compile("(\\w)(\\d)")->replace("a1 b2", "$2$1\\$0$"), "1a$0$ 2b$0$");
    // Digits are taken while they name a group.
    EXPECT_EQ(Regex::compile("(a)")->replace("a", "$10"), "a0");
    EXPECT_TRUE(Regex::compile("\\d+")->matches("123"));
    EXPECT_FALSE(Regex::compile("\\d+")->matches("123a"));
}

TEST(Regex, MatchingOptions) {
    auto rx = Regex::compile("a");
    std::u16string text = u"aab a";
    EXPECT_EQ(rx->allMatches(text, pf::kMatchingAnchored, {0, 5}).size(), 2u);
    EXPECT_EQ(rx->allMatches(text, 0, {0, 5}).size(), 3u);
    // Anchoring bounds: "^" holds at the start of the searched range unless turned off.
    auto caret = Regex::compile("^b");
    EXPECT_TRUE(caret->firstMatch(text, 0, {2, 3}));
    EXPECT_FALSE(caret->firstMatch(text, pf::kMatchingWithoutAnchoringBounds, {2, 3}));
    // Transparent bounds let a word boundary see outside the range.
    auto boundary = Regex::compile("\\bb");
    EXPECT_TRUE(boundary->firstMatch(text, 0, {2, 3}));
    EXPECT_FALSE(boundary->firstMatch(text, pf::kMatchingWithTransparentBounds, {2, 3}));
}

TEST(Regex, CatastrophicPatternEndsWithinTimeLimit) {
    auto rx = Regex::compile("(a+)+$");
    ASSERT_TRUE(rx);
    rx->setTimeLimit(200);
    std::string text(40, 'a');
    text += '!';
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(rx->find(text));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 30.0);
    // The default limit applies too.
    auto fresh = Regex::compile("(x+x+)+y");
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(fresh->matches(std::string(60, 'x')));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 60.0);
}

TEST(Regex, CacheChangesNoResult) {
    auto& cache = pf::detail::RegexCache::shared();
    const std::size_t saved = cache.capacity();
    auto a = Regex::compile("(b)+", pf::kRegexCaseInsensitive);
    auto b = Regex::compile("(b)+", pf::kRegexCaseInsensitive);
    auto c = Regex::compile("(b)+");
    b->setDefaultMatchingOptions(pf::kMatchingAnchored);
    EXPECT_EQ(a->defaultMatchingOptions(), 0u);  // defaults stay per expression
    EXPECT_EQ(a->ranges("aBb").size(), 1u);
    EXPECT_TRUE(c->ranges("aBb")[0] == (Range{2, 1}));
    cache.setCapacity(0);
    auto d = Regex::compile("(b)+", pf::kRegexCaseInsensitive);
    EXPECT_EQ(d->ranges("aBb"), a->ranges("aBb"));
    cache.setCapacity(saved);
}

TEST(Regex, SharedExpressionSearchesFromManyThreads) {
    auto rx = Regex::compile("(\\w+)@(\\w+)\\.com");
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                std::string who = "u" + std::to_string(t * 1000 + i);
                auto caps = rx->captures("mail " + who + "@host.com now");
                if (caps.size() == 3 && caps[1] == who) ++good;
                Regex::compile("x" + std::to_string(i % 7));  // cache churn
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(good.load(), 800);
}
