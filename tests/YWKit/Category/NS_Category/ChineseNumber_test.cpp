// ctest-labels: unit asan
#include "YWKit/Category/NS_Category/NSString+QXChineseNumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/date/Locale.h"
#include "foundation/log/Log.h"

namespace {

class LogCapture {
public:
    LogCapture() : token_(pf::log::addSink([this](const std::string& m) { lines.push_back(m); })) {}
    ~LogCapture() { pf::log::removeSink(token_); }
    std::vector<std::string> lines;

private:
    std::uint64_t token_;
};

TEST(ChineseNumber, TranslationArabicNum) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, ""},        {10, "十"},          {15, "十五"},         {20, "二十"},
        {100, "一百"},  {101, "一百零一"},   {105, "一百零五"},    {110, "一百一十"},
        {1000000, "一百万"}, {100000, "一十万"}, {12345, "一万二千三百四十五"},
        {100000001, "一亿零一"}, {100000000, "一亿"}, {1000000000000, "一兆"}, {20030, "二万零三十"},
        {1200000000, "一十二亿"}, {120050000, "一亿二千零五万"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(yw::translationArabicNum(n), text) << n;
}

TEST(ChineseNumber, NumberToCNnumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"123", "一百二十三"}, {"105", "一百零五"}, {"10", "一十"}, {"0", "零"},
        {"00", "零"},          {"007", "七"},       {"07", "七"},   {"\t42\n", "四十二"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(yw::numberToCNnumber(in), std::optional<std::string>(out)) << in;
    EXPECT_EQ(yw::numberToCNnumber("12a"), std::nullopt);
    EXPECT_EQ(yw::numberToCNnumber("-1"), std::nullopt);
    EXPECT_EQ(yw::numberToCNnumber(""), std::nullopt);
}

TEST(ChineseNumber, CommonReadingPadsAtTheEnd) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"一百二十三", 123}, {"一千二百", 1200}, {"三万五千", 35000}, {"十五", 15},
        {"百", 100},         {"二十", 20},       {"一百五", 150},     {"一千零五", 1050},
        {"个", 1},           {"〇七", 7},
    };
    for (const auto& [text, value] : cases) {
        pf::Value v = yw::outArabicCommonFromCNNumber(text);
        EXPECT_TRUE(v.isInteger()) << text;
        EXPECT_EQ(v.integerValue(), value) << text;
    }
    pf::Value f = yw::outArabicCommonFromCNNumber("三.五");
    EXPECT_TRUE(f.isReal());
    EXPECT_DOUBLE_EQ(f.doubleValue(), 3.5);
}

TEST(ChineseNumber, UnrecognisedCharactersBecomeZerosAndAreLogged) {
    LogCapture log;
    EXPECT_EQ(yw::outArabicCommonFromCNNumber("两百").integerValue(), 0);
    EXPECT_EQ(yw::outArabicCommonFromCNNumber("三点五").integerValue(), 305);
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_NE(log.lines[0].find("[两百]中文数字转阿拉伯数字：[两]不识别字符"), std::string::npos);
    EXPECT_NE(log.lines[1].find("[两百][0]中文数字转阿拉伯数字可能有异常！"), std::string::npos);

    log.lines.clear();
    EXPECT_TRUE(yw::outArabicCommonFromCNNumber("").isNull());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("[]中文数字转阿拉伯数字失败！"), std::string::npos);
}

TEST(ChineseNumber, SpellOutFollowsTheCurrentLocale) {
    const std::string saved = pf::locale::defaultIdentifier();
    pf::locale::setDefaultIdentifier("zh_CN");
    EXPECT_EQ(yw::outCNNumberFromArabicNumber(pf::Value(123)), "一百二十三");
    EXPECT_EQ(yw::outArabicNumberFromCNNumber("一百二十三").integerValue(), 123);
    EXPECT_EQ(yw::outArabicNumberFromCNNumber("十二").integerValue(), 12);
    EXPECT_TRUE(yw::outArabicNumberFromCNNumber("十二章").isNull());
    pf::locale::setDefaultIdentifier("en_US");
    EXPECT_EQ(yw::outCNNumberFromArabicNumber(pf::Value(21)), "twenty-one");
    // Chinese numerals are read by value whatever the locale.
    EXPECT_EQ(yw::outArabicNumberFromCNNumber("十二").integerValue(), 12);
    EXPECT_EQ(yw::outArabicNumberFromCNNumber("一千零五").integerValue(), 1005);
    EXPECT_EQ(yw::outArabicNumberFromCNNumber("twenty-one").integerValue(), 21);
    pf::locale::setDefaultIdentifier(saved);
}

TEST(ChineseNumber, Weekdays) {
    EXPECT_EQ(yw::stringCHWeekFromInt(1), "星期一");
    EXPECT_EQ(yw::stringCHWeekFromInt(7), "星期日");
    EXPECT_EQ(yw::stringCHWeekFromInt(0), "");
    EXPECT_EQ(yw::stringCHWeekFromInt(8), "");
    EXPECT_EQ(yw::stringCNZHOUWeekFromInt(3), "周三");
    EXPECT_EQ(yw::stringCNZHOUWeekFromInt(-1), "");
    EXPECT_EQ(yw::cnWeekNumber("下周三见"), 3);
    EXPECT_EQ(yw::cnWeekNumber("星期日休息"), 7);
    EXPECT_EQ(yw::cnWeekNumber("周末"), -1);
}

TEST(ChineseNumber, Pinyin) {
    EXPECT_EQ(yw::pinyin("中文"), "zhong wen");
    EXPECT_EQ(yw::pinyinAndTone("中文"), "zhōng wén");
    EXPECT_EQ(yw::pinyin("abc"), "abc");
}

}  // namespace
