// ctest-labels: unit asan
#include "YWKit/Category/NS_Category/NSString+QXChapterTitle.h"

#include <gtest/gtest.h>

#include <clocale>

#include "foundation/date/Locale.h"

namespace {

// The spell-out formatter of a Chinese locale would read most numerals
// itself; these cases run under English so the positional reading decides.
class ChapterTitle : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = pf::locale::defaultIdentifier();
        pf::locale::setDefaultIdentifier("en_US");
    }
    void TearDown() override { pf::locale::setDefaultIdentifier(saved_); }

private:
    std::string saved_;
};

struct TitleCase {
    const char* in;
    const char* out;  // nullptr: no standard form
};

TEST_F(ChapterTitle, ConvertStandChapterTitle) {
    const TitleCase cases[] = {
        {"第12章 归来", "第12章 归来"},
        {"第十二章：归来", "第12章 归来"},
        {"第十二章：归来（求月票）", "第12章 归来（求月票）"},
        {"12、归来", "第12章 归来"},
        {"前言", "前言"},
        {"楔子", "楔子"},
        {"后记", "后记"},
        {"第三卷 风云 第45章 归来", "第45章 归来"},
        {"第三卷 风云 第45 归来", "第45章 归来(第3卷:风云)"},
        {"第一百零二章 归来", "第102章 归来"},
        {"第壹佰零贰章 归来", "第102章 归来"},
        {"Chapter 7 – Home", "Chapter 7 Home"},
        {"\t第12章 归来\n", "第12章 归来"},
        {"第12章：归来", "第12章 归来"},
        {"第12章 归来（第二更）", "第12章 归来"},
        {"【12】归来", "第12章 归来"},
        {"第12节 归来", "第12章 归来"},
        {"第Ⅻ节 归来", "第Ⅻ章 归来"},
        {"第一千零五章 归来", "第1005章 归来"},
        {"番外 归来", "番外 归来"},
        {"大结局", "大结局"},
        {"终章 归来", "终章 归来"},
        {"序章 归来", "序章 归来"},
        {"序 归来", nullptr},
        {"3月15日 归来", "3月15日 归来"},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        auto got = yw::convertStandChapterTitle(c.in);
        if (c.out) {
            EXPECT_EQ(got, std::optional<std::string>(c.out)) << c.in;
        } else {
            EXPECT_EQ(got, std::nullopt) << c.in;
        }
    }
}

TEST_F(ChapterTitle, ChapterPrefixNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"壹佰零贰", "102"}, {"十二", "12"}, {"Ⅻ", "Ⅻ"},   {"007", "7"},
        {"两百", "200"},     {"拾", "10"},   {"abc", "abc"}, {"归来", "归来"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(yw::chapterPrefixNumber(in), out) << in;
}

TEST_F(ChapterTitle, SuffixFilterAndHandle) {
    EXPECT_EQ(yw::chapterSuffixFilter("归来（第二更求月票）"), "归来");
    EXPECT_EQ(yw::chapterSuffixFilter("归来"), "归来");
    EXPECT_EQ(yw::chapterSuffixHandle("【归来】"), "归来");
    EXPECT_EQ(yw::chapterSuffixHandle("章"), "");
    EXPECT_EQ(yw::chapterSuffixHandle("归来（第二更）"), "归来");
    EXPECT_EQ(yw::chapterSuffixHandle("：归来"), "归来");
    EXPECT_EQ(yw::safeChapterSuffixHandle("归来"), "归来");
}

TEST_F(ChapterTitle, PrefixAndSuffixOfStandardTitles) {
    EXPECT_EQ(yw::standChapterTitlePrefix("第12章 归来"), std::optional<std::string>("12"));
    EXPECT_EQ(yw::standChapterTitlePrefix("序章一"), std::optional<std::string>("0"));
    EXPECT_EQ(yw::standChapterTitlePrefix("归来"), std::nullopt);
    EXPECT_EQ(yw::convertStandChapterTitlePrefix("第十二章：归来"), std::optional<std::string>("12"));
    EXPECT_EQ(yw::convertStandChapterTitlePrefix("前言"), std::optional<std::string>("前言"));
    EXPECT_EQ(yw::convertChapterTitleSuffix("第12章 归来"), std::optional<std::string>("归来"));
    EXPECT_TRUE(yw::isStandChapterTitle("第12章 归来"));
    EXPECT_FALSE(yw::isStandChapterTitle("第12章"));
}

TEST_F(ChapterTitle, CaptureHelpers) {
    EXPECT_EQ(yw::unSafeMatchedByRegex("ab12", "([a-z]+)(\\d+)", 2), std::optional<std::string>("12"));
    EXPECT_EQ(yw::unSafeMatchedByRegex("ab12", "([a-z]+)(\\d+)", 3), std::nullopt);
    EXPECT_EQ(yw::unSafeMatchedByRegex("ab12", "([a-z]+", 1), std::nullopt);
    EXPECT_EQ(yw::safeMatchedByRegex("ab12", "(x*)", 1), "ab12");

    auto list = yw::safeMatchedListByRegex("ab12", "([a-z]+)(\\d+)", {1, 2, 5});
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0]["value"].asString(), "ab");
    EXPECT_EQ((*list)[1]["value"].asString(), "12");
    EXPECT_EQ((*list)[2]["capture"].integerValue(), 5);
    EXPECT_EQ((*list)[2]["value"].asString(), "");
    EXPECT_EQ(yw::safeMatchedListByRegex("ab12", "([a-z]+)(\\d+)", {}), std::nullopt);
    EXPECT_EQ(yw::safeMatchedListByRegex("++", "([a-z]+)", {1}), std::nullopt);
}

}  // namespace

namespace {

TEST(ChapterTitleChinese, SpellOutDecidesInAChineseLocale) {
    const std::string saved = pf::locale::defaultIdentifier();
    pf::locale::setDefaultIdentifier("zh_CN");
    EXPECT_EQ(yw::convertStandChapterTitle("第一千零五章 归来"), std::optional<std::string>("第1005章 归来"));
    EXPECT_EQ(yw::convertStandChapterTitle("第十章 归来"), std::optional<std::string>("第10章 归来"));
    EXPECT_EQ(yw::chapterPrefixNumber("两百"), "200");
    EXPECT_EQ(yw::chapterPrefixNumber("壹佰零贰"), "102");
    pf::locale::setDefaultIdentifier(saved);
}

}  // namespace

namespace {

// The process locale and the formatter locale both follow LANG in the running
// program; each case sets both and puts them back.
TEST(ChapterTitleChinese, NumeralsAreReadByValueInEveryLocale) {
    const std::string savedIcu = pf::locale::defaultIdentifier();
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    const std::pair<const char*, const char*> locales[] = {
        {"C", "en_US_POSIX"}, {"en_US.UTF-8", "en_US"}, {"zh_CN.UTF-8", "zh_CN"}};
    const std::pair<const char*, const char*> titles[] = {
        {"第一千零五章 归来", "第1005章 归来"}, {"第十章 归来", "第10章 归来"},
        {"第二十一章 归来", "第21章 归来"},    {"第一百章 归来", "第100章 归来"},
        {"第两千章 归来", "第2000章 归来"},
    };
    int ran = 0;
    for (const auto& [posix, icuName] : locales) {
        if (!std::setlocale(LC_ALL, posix)) continue;
        ++ran;
        pf::locale::setDefaultIdentifier(icuName);
        for (const auto& [in, out] : titles)
            EXPECT_EQ(yw::convertStandChapterTitle(in), std::optional<std::string>(out)) << in << " under " << posix;
    }
    std::setlocale(LC_ALL, savedC.c_str());
    pf::locale::setDefaultIdentifier(savedIcu);
    if (ran < 3) GTEST_SKIP() << "only " << ran << " of the three locales are installed (locales-all)";
}

}  // namespace
