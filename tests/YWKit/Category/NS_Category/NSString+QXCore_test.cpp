// ctest-labels: unit
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXCore.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "foundation/text/Regex.h"

using namespace yw;
using pf::Range;

TEST(QXStringCore, TrimBlankAndFilters) {
    EXPECT_EQ(trim("  a b \n"), "a b");
    EXPECT_EQ(trim("\u3000中\u00A0"), "中");  // Unicode spaces count
    EXPECT_TRUE(isBlank("\n \t"));
    EXPECT_FALSE(isValid("(null)"));
    EXPECT_TRUE(isValid(" x "));
    EXPECT_FALSE(isValid(" "));
    EXPECT_FALSE(isNotBlank(""));
    EXPECT_TRUE(isNotBlank(" x"));
    EXPECT_TRUE(isWhitespaceAndNewlines(""));
    EXPECT_FALSE(isWhitespaceAndNewlines(" a"));
    EXPECT_EQ(filterControlString("\ta\rb\n"), "ab");
    EXPECT_EQ(filterAllWarningString("\ta\rb\n"), "ab");
    EXPECT_EQ(filterControlString("\x01 a b \x02"), "a b");
    EXPECT_EQ(filterStringToNull("a-b-c", "-"), "abc");
}

TEST(QXStringCore, ContainmentAndSearch) {
    EXPECT_TRUE(containString("abc", "b"));
    EXPECT_FALSE(containString("abc", ""));
    EXPECT_FALSE(isContainOfString("abc", ""));
    EXPECT_TRUE(containsCharacterSet("ab1", pf::CharacterSet::decimalDigits()));
    EXPECT_FALSE(containsCharacterSet("ab", pf::CharacterSet::decimalDigits()));
    EXPECT_TRUE(isBeginsWith("abc", "ab"));
    EXPECT_TRUE(isEndssWith("abc", "bc"));
    EXPECT_FALSE(isEndssWith("c", "bc"));
    EXPECT_TRUE(isEqualToNOCASEString("AbC", "aBc"));
    EXPECT_TRUE(isSame("Straße", "STRASSE"));
    EXPECT_TRUE(stringInArr("b", {"a", "b"}));
    EXPECT_FALSE(isInThisarray("B", {"a", "b"}));
    EXPECT_FALSE(stringInArr("b", {}));
    EXPECT_EQ(firstIndexOfChar("abcabc", u'b', 2), 4);
    EXPECT_EQ(firstIndexOfChar("abcabc", u'b', 3), -1);
    EXPECT_EQ(firstIndexOfChar("abcabc", u'b', 0), -1);
    EXPECT_EQ(firstIndexOfChar("", u'b', 1), -1);
    EXPECT_EQ(firstIndexOfChar("😀b", u'b'), 2);
    EXPECT_EQ(lastIndexOfChar("abcabc", u'a'), 3);
    EXPECT_EQ(lastIndexOfChar("abc", u'z'), -1);
}

TEST(QXStringCore, SubstringsSplitsCounts) {
    EXPECT_EQ(subStringFrom("x<a>y</a>", "<a>", "</a>", false), std::optional<std::string>("y"));
    EXPECT_EQ(subStringFrom("x<a>y</a>", "<a>", "</a>", true), std::optional<std::string>("<a>y</a>"));
    EXPECT_EQ(subStringFrom("</a>x<a>", "<a>", "</a>", false), std::nullopt);
    EXPECT_EQ(subStringFrom("abc", "", "c", false), std::nullopt);
    EXPECT_EQ(getSubstringFrom("中文ab", 1, 3), "文a");
    EXPECT_EQ(addString("a", ""), "a");
    EXPECT_EQ(removeSubString("abab", "b"), "aab");
    EXPECT_EQ(removeSubString("abab", "z"), "abab");
    EXPECT_EQ(replace("a.b.c", ".", "::"), "a::b::c");
    EXPECT_EQ(split("a,,b", ","), (StringList{"a", "", "b"}));
    EXPECT_EQ(split("ab", ","), (StringList{"ab"}));
    EXPECT_EQ(getArray("a b"), (StringList{"a", "b"}));
    EXPECT_EQ(getStringFromArray({"a", "b"}), "a b");
    EXPECT_EQ(firstUpper("abc"), "Abc");
    EXPECT_EQ(firstUpper(""), "");
    EXPECT_EQ(firstUpper("ß"), "SS");
    EXPECT_EQ(firstUpper("😀a"), "😀a");
    EXPECT_EQ(firstUpper("éa"), "Éa");
    EXPECT_EQ(numberOfLines(""), 2);
    EXPECT_EQ(numberOfLines("a"), 2);
    EXPECT_EQ(numberOfLines("a\nb"), 3);
    EXPECT_EQ(countNumberOfWords(""), 0);
    EXPECT_EQ(countNumberOfWords("  one two\nthree "), 3);
    EXPECT_EQ(calculateTextCharCount("中文ab"), 3);
    EXPECT_EQ(calculateTextCharCount("ab中"), 2);
    EXPECT_EQ(calculateTextCharCount("a"), 1);
    EXPECT_EQ(calculateTextCharCount("😀"), 1);  // two halves of 0.5
    EXPECT_EQ(rangeOfAll("中😀"), (Range{0, 3}));
    EXPECT_EQ(subString("abcdef", -3, 99), "abcdef");
    EXPECT_EQ(subString("abcdef", 2, 3), "cd");
    EXPECT_EQ(subString("abcdef", 4, -1), "ef");
}

TEST(QXStringCore, ClassesAndValidators) {
    EXPECT_TRUE(isOnlyNumber(""));
    EXPECT_TRUE(isOnlyNumber("0123"));
    EXPECT_FALSE(isOnlyNumber("1.5"));
    EXPECT_TRUE(isOnlySignedNumber("-"));
    EXPECT_TRUE(isOnlySignedNumber("1-2"));
    EXPECT_TRUE(containsOnlyLetters("abc中"));
    EXPECT_FALSE(containsOnlyLetters("ab1"));
    EXPECT_TRUE(containsOnlyNumbersAndLetters("ab1"));
    EXPECT_TRUE(isPureInt("", " 42"));
    EXPECT_FALSE(isPureInt("", "4x"));
    EXPECT_FALSE(isPureInt("", ""));
    EXPECT_TRUE(isPureFloat("", "-1.5e3"));
    EXPECT_TRUE(isPureFloat("", ".5"));
    EXPECT_FALSE(isPureFloat("", "."));
    EXPECT_FALSE(isContainChinese("", "\u4e00"));
    EXPECT_TRUE(isContainChinese("", "a\u4e01"));
    EXPECT_FALSE(isContainChinese("", "\u9fff"));
    EXPECT_TRUE(hasUnicode("a中"));
    EXPECT_FALSE(hasUnicode("aé"));
    EXPECT_TRUE(isRegxChinese("中文"));
    EXPECT_FALSE(isRegxChinese("中a"));
    EXPECT_TRUE(match("abc", "a.c"));
    EXPECT_FALSE(match("abcd", "a.c"));
    EXPECT_TRUE(isValidEmail("a.b@example.com"));
    EXPECT_FALSE(isValidEmail("a.b@example"));
    EXPECT_TRUE(isVAlidPhoneNumber("2345678"));
    EXPECT_TRUE(isVAlidPhoneNumber("2345678901"));
    EXPECT_FALSE(isVAlidPhoneNumber("12345678"));
    EXPECT_TRUE(isValidUrl("http://example.com/a"));
    EXPECT_FALSE(isValidUrl("ftp://example.com"));
    EXPECT_TRUE(invalidCharString("a \xEE\x84\x82\xEE\x84\x82 b"));
    EXPECT_TRUE(invalidCharString("\xEE\x84\x82 b"));
    EXPECT_FALSE(invalidCharString("a\xEE\x84\x82" "b"));
}

TEST(QXStringCore, PatternOperationsAndJson) {
    EXPECT_FALSE(qx_matchesRegex("abc", "x*", 0));
    EXPECT_TRUE(qx_matchesRegex("aBc", "b", pf::kRegexCaseInsensitive));
    EXPECT_FALSE(qx_matchesRegex("abc", "(", 0));
    EXPECT_TRUE(matchIgnoringCase("ABC", "b"));
    std::vector<std::pair<std::string, Range>> seen;
    qx_enumerateRegexMatches("a1b22c333", "\\d+", 0, [&](const std::string& m, Range r, bool& stop) {
        seen.emplace_back(m, r);
        if (seen.size() == 2) stop = true;
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, "22");
    EXPECT_EQ(seen[1].second, (Range{3, 2}));
    qx_enumerateRegexMatches("abc", "", 0, [&](const std::string&, Range, bool&) { FAIL(); });
    EXPECT_EQ(qx_stringByReplacingRegex("a1b2", "(\\d)", 0, "<$1>"), "a<1>b<2>");
    EXPECT_EQ(qx_stringByReplacingRegex("a1b2", "(", 0, "<$1>"), "a1b2");
    EXPECT_EQ(splitWithRegex("a1b", "\\d"), std::optional<StringList>(StringList{"a", "b"}));
    EXPECT_EQ(matchWithRegex("a1b2", "\\d"), std::optional<StringList>(StringList{"1", "2"}));

    auto json = jsonValueDecoded("{\"a\":[1,2]}");
    ASSERT_TRUE(json);
    EXPECT_TRUE(json->isDictionary());
    EXPECT_FALSE(jsonValueDecoded("{broken"));
    EXPECT_FALSE(jsonValueDecoded("3"));
    EXPECT_TRUE(jsonDecode("[1]"));
    std::string uuid = UUID();
    EXPECT_EQ(uuid.size(), 36u);
    EXPECT_EQ(uuid.find_first_of("abcdef"), std::string::npos);
    EXPECT_NE(uuid, UUID());
    EXPECT_EQ(yw::data("ab"), pf::Data({'a', 'b'}));
    EXPECT_EQ(appendingComponent("/tmp/", "x"), "/tmp/x");
    EXPECT_EQ(appending("a", "b"), "ab");
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(expanding("~/x"), std::string(home) + "/x");
    }
}

class QXLocalizedTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "LUNVEX_RESOURCES"}) {
            if (const char* old = std::getenv(v)) saved_.emplace_back(v, old);
            unsetenv(v);
        }
    }
    void TearDown() override {
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "LUNVEX_RESOURCES"}) unsetenv(v);
        for (auto& [k, v] : saved_) setenv(k.c_str(), v.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(QXLocalizedTest, ShippedTablesFollowTheLanguage) {
    setenv("LANG", "zh_CN.UTF-8", 1);
    EXPECT_EQ(currentLocalizationLanguage(), "zh-Hans");
    EXPECT_EQ(localized("Yesterday"), "昨天");
    EXPECT_EQ(l("Today"), "今天");
    EXPECT_EQ(localized("no such key"), "no such key");
    // The lookup happens at call time: a later language change shows.
    setenv("LANGUAGE", "fr:en_GB", 1);
    EXPECT_EQ(currentLocalizationLanguage(), "en");
    EXPECT_EQ(localized("刚刚"), "Just now");
    unsetenv("LANGUAGE");
    setenv("LANG", "C", 1);
    EXPECT_EQ(currentLocalizationLanguage(), "en");
}

TEST_F(QXLocalizedTest, NamedTablesFromTheResourcesFolder) {
    auto dir = lunvex::test::makeTempDir("res");
    std::filesystem::create_directories(dir / "localization" / "zh-Hans");
    std::ofstream(dir / "localization" / "zh-Hans.json") << R"({"k":"默认"})";
    std::ofstream(dir / "localization" / "zh-Hans" / "Menu.json") << R"({"k":"菜单"})";
    std::ofstream(dir / "localization" / "en.json") << "{not json";
    setenv("LUNVEX_RESOURCES", dir.c_str(), 1);
    setenv("LC_ALL", "zh_SG", 1);
    EXPECT_EQ(localized("k"), "默认");
    EXPECT_EQ(localizedFromTable("k", "Menu"), "菜单");
    EXPECT_EQ(localizedFromTable("k", "Missing"), "k");
    setenv("LC_ALL", "en_US", 1);
    EXPECT_EQ(localized("k"), "k");  // an unreadable table answers the key
}
