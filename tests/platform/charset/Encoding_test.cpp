// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "foundation/charset/Converter.h"
#include "foundation/charset/Detector.h"
#include "foundation/charset/Encoding.h"
#include "foundation/text/Utf16.h"

using namespace pf;
using namespace std::string_literals;

namespace {

const std::string kSimplified =
    "这是一个用于测试字符集检测的中文页面。我们希望它能够被正确地识别和解码。新闻、小说和论坛的页面常常没有声明编码。";
const std::string kTraditional =
    "這是一個用於測試字元集偵測的中文頁面。我們希望它能夠被正確地識別和解碼。新聞、小說和論壇的頁面常常沒有聲明編碼。";

}  // namespace

TEST(EncodingNumbers, BuiltInAndDerivedStringEncodings) {
    struct Case {
        CFStringEncoding cf;
        StringEncoding ns;
    };
    const Case cases[] = {
        {kCFStringEncodingASCII, 1},           {kCFStringEncodingUTF8, 4},
        {kCFStringEncodingISOLatin1, 5},       {kCFStringEncodingUTF16, 10},
        {kCFStringEncodingMacRoman, 30},       {kCFStringEncodingWindowsLatin1, 12},
        {kCFStringEncodingGB_18030_2000, 0x80000632}, {kCFStringEncodingDOSChineseSimplif, 0x80000421},
        {kCFStringEncodingBig5, 0x80000A03},   {kCFStringEncodingUTF16LE, 0x94000100},
        {kCFStringEncodingInvalidId, kStringEncodingInvalid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(charset::stringEncodingFromCF(c.cf), c.ns) << std::hex << c.cf;
        EXPECT_EQ(charset::cfEncodingFromStringEncoding(c.ns), c.cf) << std::hex << c.ns;
    }
    EXPECT_EQ(charset::cfEncodingFromStringEncoding(0), kCFStringEncodingInvalidId);
    EXPECT_EQ(charset::cfEncodingFromStringEncoding(99), kCFStringEncodingInvalidId);
}

TEST(EncodingNames, IANALookupIsCaseInsensitiveAndTakesAliases) {
    struct Case {
        const char* name;
        CFStringEncoding cf;
    };
    const Case cases[] = {
        {"UTF-8", 0x08000100},     {"utf8", 0x08000100},      {"GB18030", 0x0632},
        {"gbk", 0x0421},           {"CP936", 0x0421},         {"gb2312", 0x0930},
        {"Big5", 0x0A03},          {"big5-hkscs", 0x0A06},    {"Shift_JIS", 0x0A01},
        {"EUC-KR", 0x0940},        {"iso-2022-jp", 0x0820},   {"KOI8-R", 0x0A02},
        {"windows-1252", 0x0500},  {"ISO-8859-1", 0x0201},    {"utf-16le", 0x14000100},
        {"macintosh", 0x0000},     {"hz-gb-2312", 0x0A05},    {"no-such-charset", kCFStringEncodingInvalidId},
        {"", kCFStringEncodingInvalidId},
    };
    for (const auto& c : cases) EXPECT_EQ(charset::cfEncodingFromIANAName(c.name), c.cf) << c.name;
    EXPECT_EQ(charset::ianaNameOfCFEncoding(0x0632), "gb18030");
    EXPECT_EQ(charset::ianaNameOfCFEncoding(0x0A03), "big5");
    EXPECT_FALSE(charset::ianaNameOfCFEncoding(0x0A09));  // Big5-E has no IANA name
    EXPECT_FALSE(charset::ianaNameOfCFEncoding(kCFStringEncodingInvalidId));
}

TEST(EncodingNames, EveryListedEncodingConvertsAndRoundTripsItsName) {
    auto list = charset::availableStringEncodings();
    EXPECT_GT(list.size(), 60u);
    for (StringEncoding e : list) {
        CFStringEncoding cf = charset::cfEncodingFromStringEncoding(e);
        EXPECT_TRUE(charset::isCFEncodingAvailable(cf)) << std::hex << cf;
        EXPECT_TRUE(charset::decode("abc", cf) || charset::isUnicodeEncoding(cf) || cf == kCFStringEncodingEBCDIC_CP037)
            << std::hex << cf;
        if (auto name = charset::ianaNameOfCFEncoding(cf)) {
            EXPECT_NE(charset::cfEncodingFromIANAName(*name), kCFStringEncodingInvalidId) << *name;
        }
    }
}

TEST(Converter, ChineseEncodingsRoundTrip) {
    const std::pair<CFStringEncoding, const std::string*> cases[] = {
        {kCFStringEncodingDOSChineseSimplif, &kSimplified}, {kCFStringEncodingGB_18030_2000, &kSimplified},
        {kCFStringEncodingEUC_CN, &kSimplified},            {kCFStringEncodingHZ_GB_2312, &kSimplified},
        {kCFStringEncodingBig5, &kTraditional},             {kCFStringEncodingBig5_HKSCS_1999, &kTraditional},
    };
    for (const auto& [cf, text] : cases) {
        auto bytes = charset::encode(*text, cf);
        ASSERT_TRUE(bytes) << std::hex << cf;
        EXPECT_NE(*bytes, *text);
        EXPECT_EQ(charset::decode(*bytes, cf), *text) << std::hex << cf;
    }
    auto jp = charset::encode("日本語のテキスト", kCFStringEncodingShiftJIS);
    ASSERT_TRUE(jp);
    EXPECT_EQ(charset::decode(*jp, kCFStringEncodingShiftJIS), "日本語のテキスト");
    EXPECT_EQ(charset::decode(*charset::encode("Привет", kCFStringEncodingKOI8_R), kCFStringEncodingKOI8_R), "Привет");
}

TEST(Converter, StrictDecodingFailsAndLossyNeverYieldsInvalidUtf8) {
    // 0x81 0x20 is no GBK, Big5 or Shift_JIS pair and no UTF-8; the text
    // also ends in a lone lead byte.
    const std::string bad = "ab\x81 cd\x81";
    EXPECT_FALSE(charset::decode(bad, kCFStringEncodingUTF8));
    EXPECT_FALSE(charset::decode(bad, kCFStringEncodingDOSChineseSimplif));
    for (CFStringEncoding cf : {kCFStringEncodingUTF8, kCFStringEncodingDOSChineseSimplif, kCFStringEncodingBig5,
                                kCFStringEncodingUTF16LE, kCFStringEncodingShiftJIS}) {
        bool lossy = false;
        auto text = charset::decodeLossy(bad, cf, &lossy);
        ASSERT_TRUE(text) << std::hex << cf;
        EXPECT_TRUE(text::isValidUtf8(*text)) << std::hex << cf;
        EXPECT_TRUE(lossy) << std::hex << cf;
    }
    // A lone surrogate in UTF-16 is rejected, not passed through.
    EXPECT_FALSE(charset::decode("\x00\xD8\x41\x00"s, kCFStringEncodingUTF16LE));
    EXPECT_EQ(charset::decodeLossy("\x00\xD8\x41\x00"s, kCFStringEncodingUTF16LE), "\xEF\xBF\xBD" "A");
}

TEST(Converter, EncodingFailsInsteadOfDroppingCharacters) {
    EXPECT_FALSE(charset::encode("中文", kCFStringEncodingISOLatin1));
    EXPECT_FALSE(charset::encode("😀", kCFStringEncodingDOSChineseSimplif));
    EXPECT_TRUE(charset::encode("😀", kCFStringEncodingGB_18030_2000));
    EXPECT_EQ(charset::encode("é", kCFStringEncodingISOLatin1), "\xE9");
    EXPECT_FALSE(charset::encode("\xFF", kCFStringEncodingUTF8));
}

TEST(Converter, ByteOrderMarkDecidesUnicodeOrderOnlyAsExternalRepresentation) {
    const std::string be = "\xFE\xFF\x00h\x00i"s;
    // Declared little-endian, marked big-endian: the mark wins.
    EXPECT_EQ(charset::decode(be, kCFStringEncodingUTF16LE, true), "hi");
    EXPECT_EQ(charset::decode(be, kCFStringEncodingUTF16BE, true), "hi");
    EXPECT_EQ(charset::decode(be, kCFStringEncodingUTF16BE, false), "\xEF\xBB\xBFhi");
    EXPECT_EQ(charset::decode("\xFF\xFEh\x00i\x00"s, kCFStringEncodingUTF16, false), "hi");
    EXPECT_EQ(charset::decode("\xEF\xBB\xBFok", kCFStringEncodingUTF8, true), "ok");
    EXPECT_EQ(charset::decode("\xEF\xBB\xBFok", kCFStringEncodingUTF8, false), "\xEF\xBB\xBFok");
    EXPECT_EQ(charset::decodeWithStringEncoding("\xFE\xFF\x4E\x2D"s, kUnicodeStringEncoding), "中");
}

TEST(Converter, NonLossyASCII) {
    auto bytes = charset::encode("a\\中", kCFStringEncodingNonLossyASCII);
    EXPECT_EQ(bytes, "a\\\\\\u4e2d");
    EXPECT_EQ(charset::decode(*bytes, kCFStringEncodingNonLossyASCII), "a\\中");
    EXPECT_EQ(charset::decode("\\351t\\u00e9", kCFStringEncodingNonLossyASCII), "été");
    EXPECT_FALSE(charset::decode("\xC3\xA9", kCFStringEncodingNonLossyASCII));
}

TEST(Detector, FindsChineseEncodingsAndReportsLoss) {
    struct Case {
        const std::string* text;
        CFStringEncoding encoding;
        CFStringEncoding detected;
    };
    const Case cases[] = {
        {&kSimplified, kCFStringEncodingDOSChineseSimplif, kCFStringEncodingGB_18030_2000},
        {&kTraditional, kCFStringEncodingBig5, kCFStringEncodingBig5},
        {&kSimplified, kCFStringEncodingUTF8, kCFStringEncodingUTF8},
    };
    for (const auto& c : cases) {
        auto bytes = *charset::encode("<p>" + *c.text + "</p>", c.encoding);
        auto d = charset::detectEncoding(bytes);
        EXPECT_EQ(charset::cfEncodingFromStringEncoding(d.encoding), c.detected);
        EXPECT_EQ(d.text, "<p>" + *c.text + "</p>");
        EXPECT_FALSE(d.lossy);
    }
    std::string broken = kSimplified;
    broken[7] = '\xFF';
    auto d = charset::detectEncoding(broken);
    ASSERT_TRUE(d.text);
    EXPECT_TRUE(text::isValidUtf8(*d.text));
    EXPECT_EQ(charset::detectEncoding("plain ascii text").encoding, kASCIIStringEncoding);
    auto none = charset::detectEncoding("");
    EXPECT_EQ(none.encoding, 0u);
    EXPECT_FALSE(none.text);
}
