// ctest-labels: unit
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/ui/common/foundation/StringSearch.h"

TEST(StringSearchFuzzy, PinyinAndInitialsWithCache) {
    struct Counting {
        std::map<std::string, lunvex::PinyinPair> pairs;
        int hits = 0, misses = 0, saves = 0;
    };
    auto counting = std::make_shared<Counting>();
    lunvex::FuzzySearchPinyinCache cache;
    cache.get = [counting](const std::string& key) -> std::optional<lunvex::PinyinPair> {
        auto it = counting->pairs.find(key);
        if (it == counting->pairs.end()) {
            ++counting->misses;
            return std::nullopt;
        }
        ++counting->hits;
        return it->second;
    };
    cache.save = [counting](const std::string& key, const lunvex::PinyinPair& pair) {
        ++counting->saves;
        counting->pairs[key] = pair;
    };
    lunvex::setFuzzySearchPinyinCache(cache);

    const std::string title = "中国新闻";
    EXPECT_TRUE(lunvex::ias_fuzzyMatch(title, "zgxw"));
    EXPECT_EQ(counting->misses, 1);
    EXPECT_EQ(counting->saves, 1);
    // The second search over the same title reads the cached pair.
    EXPECT_TRUE(lunvex::ias_fuzzyMatch(title, "zhongguo"));
    EXPECT_EQ(counting->hits, 1);
    EXPECT_EQ(counting->saves, 1);
    EXPECT_FALSE(lunvex::ias_fuzzyMatch(title, "xyz"));
    EXPECT_FALSE(lunvex::ias_fuzzyMatch(title, "中国"));  // no Latin letters
    EXPECT_EQ(counting->pairs.begin()->first, lunvex::fuzzySearchCacheKey(title));
    EXPECT_EQ(lunvex::fuzzySearchCacheKey(title).rfind("QXQX_web_fuzzysearch_result_", 0), 0u);

    EXPECT_TRUE(lunvex::rsearchFuzzyMatch(title)("ZGXW"));
    EXPECT_FALSE(lunvex::rsearchFuzzyMatch(title)(""));
    lunvex::setFuzzySearchPinyinCache({});
}

TEST(StringSearchFuzzy, PinyinPairs) {
    using P = lunvex::PinyinPair;
    EXPECT_EQ(lunvex::ias_safeTransformToPinyinOrFirstLetter("中国", false), (P{"zhongguo", "zg"}));
    EXPECT_EQ(lunvex::ias_safeTransformToPinyinOrFirstLetter("中国", true), (P{"zhongguo", " zg"}));
    EXPECT_EQ(lunvex::ias_safeTransformToPinyinOrFirstLetter("a中 b", false), (P{"azhongb", "azb"}));
    EXPECT_EQ(lunvex::ias_safeTransformToPinyinOrFirstLetter("a中 b", true), (P{"azhong b", "a z b"}));
    EXPECT_EQ(lunvex::ias_safeTransformToPinyinOrFirstLetter("", true), (P{"", ""}));
    EXPECT_EQ(lunvex::ias_transformToPinyi("中国"), "zhongguo");
    EXPECT_EQ(lunvex::ias_transformToPinyiNoDia("   "), std::nullopt);
}

TEST(StringSearchSimple, MatchesLettersAndIndexLetters) {
    EXPECT_TRUE(lunvex::_simpleMatch("Apple", "APP"));
    EXPECT_TRUE(lunvex::_simpleMatch("Apple", "pineapple apple"));
    EXPECT_FALSE(lunvex::_simpleMatch("Apple", ""));
    EXPECT_FALSE(lunvex::_simpleMatch("", "a"));
    EXPECT_FALSE(lunvex::rsearchSampleMatch("Apple")(""));

    const std::vector<std::pair<std::string, std::string>> letters{
        {"", "~"}, {"1abc", "~"}, {"abc", "a"}, {"Abc", "A"}, {"中国", "~"}};
    for (const auto& [text, letter] : letters) EXPECT_EQ(lunvex::ias_getOrginFirstLetter(text), letter) << text;
    EXPECT_TRUE(lunvex::ias_isLetter(""));
    EXPECT_TRUE(lunvex::ias_isNumber(""));
    EXPECT_FALSE(lunvex::ias_isChinese(""));
    EXPECT_FALSE(lunvex::ias_isChinese("中a"));
    EXPECT_TRUE(lunvex::ias_isChinese("中国"));
}
