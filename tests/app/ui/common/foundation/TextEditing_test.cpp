// ctest-labels: unit
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/ui/common/foundation/TextEditing.h"

TEST(TextEditingFiles, Utf8AndGb18030ReadAsTheRightText) {
    auto dir = lunvex::test::makeTempDir("text");
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream out(dir / name, std::ios::binary);
        out << bytes;
        return (dir / name).string();
    };
    const std::string text = "中文小说 第一章";
    EXPECT_EQ(lunvex::StringFromFile(write("utf8.txt", text)), text);
    EXPECT_EQ(lunvex::StringFromFile(write("bom.txt", "\xEF\xBB\xBF" + text)), text);
    // "中文" in GB 18030 (and GBK): D6 D0 CE C4.
    EXPECT_EQ(lunvex::StringFromFile(write("gb.txt", "\xD6\xD0\xCE\xC4")), "中文");
    EXPECT_EQ(lunvex::StringFromFile((dir / "missing.txt").string()), std::nullopt);
}

TEST(TextEditingRanges, SubstringsAndReplacements) {
    EXPECT_EQ(lunvex::ft_safeSubstringWithRange("abcdef", {3, 10}), std::optional<std::string>("def"));
    EXPECT_EQ(lunvex::ft_safeSubstringWithRange("abcdef", {10, 2}), std::nullopt);
    EXPECT_EQ(lunvex::ft_safeSubstringWithRange("abcdef", {6, 0}), std::nullopt);
    EXPECT_EQ(lunvex::safe_substringToIndex("abc", 10), "abc");
    EXPECT_EQ(lunvex::safe_substringToIndex("abc", 2), "ab");
    EXPECT_EQ(lunvex::firstParagraphRang("one\ntwo"), (pf::Range{0, 3}));
    EXPECT_EQ(lunvex::FTString("a1b2", std::string("[0-9]")), std::optional<std::string>("ab"));
    EXPECT_EQ(lunvex::replaceCharactersAtIndexes("abcd", std::vector<pf::Range>{{0, 1}, {3, 1}}, std::string("XY")),
              "XYbcXY");
    EXPECT_EQ(lunvex::itemsForPattern("k=1;K=2", std::string("k=(\\d)"), 1),
              (std::optional<std::vector<std::string>>{{"1", "2"}}));
    EXPECT_EQ(lunvex::itemsForPattern("k=1", std::string("k=(\\d)"), 5),
              (std::optional<std::vector<std::string>>{{""}}));
}

TEST(TextEditingRanges, RegexEditsCountChanges) {
    std::int64_t count = -1;
    auto bang = [](std::size_t, const std::vector<std::string>& texts, const std::vector<pf::Range>&, bool&) {
        return std::optional<std::string>(texts[0] + "!");
    };
    EXPECT_EQ(lunvex::ft_regex("[0-9]+", std::string("a1b22"), {0, 5}, bang, [&](std::int64_t n) { count = n; }),
              std::optional<std::string>("a1!b22!"));
    EXPECT_EQ(count, 2);
    auto same = [](std::size_t, const std::vector<std::string>& texts, const std::vector<pf::Range>&, bool&) {
        return std::optional<std::string>(texts[0]);
    };
    EXPECT_EQ(lunvex::ft_regex("[0-9]+", std::string("a1b22"), {0, 5}, same, [&](std::int64_t n) { count = n; }),
              std::optional<std::string>("a1b22"));
    EXPECT_EQ(count, 0);
    auto drop = [](std::size_t, const std::vector<std::string>&, const std::vector<pf::Range>&, bool&) {
        return std::optional<std::string>();
    };
    EXPECT_EQ(lunvex::ft_regex("[0-9]+", std::string("a1b22"), {0, 5}, drop, nullptr), std::optional<std::string>("ab"));
    bool called = false;
    EXPECT_EQ(lunvex::ft_regex("(", std::string("x"), {0, 1}, bang, [&](std::int64_t) { called = true; }), std::nullopt);
    EXPECT_FALSE(called);
}

TEST(TextEditingSearch, OccurrencesWithSnippets) {
    const std::string text = "First sentence here. The abc key sits here. Then abc again. And ABC last.";
    std::vector<std::int64_t> found;
    std::vector<std::string> snippets;
    lunvex::stringsSearchRanges(text, std::string("abc"), 15, 0,
                                [&](std::int64_t location, std::int64_t, const std::string& snippet, bool&) {
                                    found.push_back(location);
                                    snippets.push_back(snippet);
                                });
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], 25);
    EXPECT_NE(snippets[0].find("abc key"), std::string::npos);
    int calls = 0;
    lunvex::stringsSearchRanges(text, std::string("abc"), 15, 0,
                                [&](std::int64_t, std::int64_t, const std::string&, bool& stop) {
                                    ++calls;
                                    stop = true;
                                });
    EXPECT_EQ(calls, 1);
    calls = 0;
    lunvex::stringsSearchRanges(text, std::string("abc"), 15, static_cast<std::int64_t>(text.size()),
                                [&](std::int64_t, std::int64_t, const std::string&, bool&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(lunvex::doRandomLength(3, true, 100), 3);
    EXPECT_EQ(lunvex::doRandomLength(100, false, 110), 0);
}
