// ctest-labels: unit
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "YWKit/Utils/UCSD/NSData+UCD.h"
#include "YWKit/Utils/UCSD/USDHeader.h"
#include "foundation/charset/Converter.h"

using namespace yw;
using namespace std::string_literals;

namespace {
const std::string kTraditionalSample =
    "這是一個用於測試字元集偵測的中文頁面。我們希望它能夠被正確地識別和解碼。新聞、小說和論壇的頁面常常沒有聲明編碼。";
}

TEST(USDResult, DerivedValues) {
    USDResult none;
    EXPECT_FALSE(none.encodingValid());
    EXPECT_FALSE(none.ucharset());
    EXPECT_EQ(none.ucfcharset(), 0xFFFFFFFFu);
    USDResult invalid{0xFFFFFFFF, std::nullopt, false};
    EXPECT_FALSE(invalid.encodingValid());
    USDResult big5{0x80000A03, "x", false};
    EXPECT_TRUE(big5.encodingValid());
    EXPECT_EQ(big5.ucharset(), "big5");
    EXPECT_EQ(big5.ucfcharset(), 0x0A03u);
}

TEST(USDHeader, DetectsAndHandsOutFindings) {
    pf::Data big5(*pf::charset::encode(kTraditionalSample, pf::kCFStringEncodingBig5));
    USDResult r = USDHeader::YWStringEncodingForData(big5);
    EXPECT_EQ(r.encoding, 0x80000A03u);
    EXPECT_EQ(r.outString, kTraditionalSample);
    EXPECT_EQ(ucharset(big5), "big5");
    EXPECT_EQ(ucharsetCFStringEncoding(big5), 0x0A03u);
    EXPECT_EQ(ucharsetNSStringEncoding(big5), 0x80000A03u);
    bool called = false;
    EXPECT_EQ(ucharsetBlock(big5, [&](const std::string&) { called = true; }), "big5");
    EXPECT_FALSE(called);
    bool lossy = true;
    EXPECT_EQ(YWUSDUTF8String(big5, &lossy), kTraditionalSample);
    EXPECT_FALSE(lossy);
    int calls = 0;
    EXPECT_EQ(YWUSDUTF8Block(big5,
                             [&](bool l, pf::StringEncoding e, const std::optional<std::string>& name) {
                                 ++calls;
                                 EXPECT_FALSE(l);
                                 EXPECT_EQ(e, 0x80000A03u);
                                 EXPECT_EQ(name, "big5");
                             }),
              kTraditionalSample);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(YWUSDUTF8Block(big5, nullptr), kTraditionalSample);
    pf::Data empty;
    EXPECT_EQ(ywusdResult(empty).encoding, 0u);
    EXPECT_EQ(ucharsetNSStringEncoding(empty), 0xFFFFFFFFu);
}

TEST(USDHeader, NameConversions) {
    EXPECT_EQ(USDHeader::CFEncodingValueFromName("text/html; charset=utf-8"), 0x08000100u);
    EXPECT_EQ(USDHeader::CFEncodingValueFromName("gb2312"), 0x0632u);
    EXPECT_EQ(USDHeader::CFEncodingValueFromName("x-gbk"), 0x0421u);
    EXPECT_EQ(USDHeader::CFEncodingValueFromName(std::nullopt), 0xFFFFFFFFu);
    // Containment is case-sensitive; the IANA lookup is not.
    EXPECT_EQ(USDHeader::CFEncodingValueFromName("GBK"), 0x0421u);
    EXPECT_EQ(USDHeader::CFEncodingValueFromName("text/html; charset=GBK"), 0xFFFFFFFFu);
    EXPECT_EQ(USDHeader::NSEncodingInMapWithEncodingString("text/html; charset=GBK"), 0x80000421u);
    EXPECT_EQ(USDHeader::NSEncodingInMapWithEncodingString("Big5"), 0x80000A03u);
    EXPECT_EQ(USDHeader::NSEncodingInMapWithEncodingString("Shift_JIS"), 0x80000629u);
    EXPECT_EQ(USDHeader::NSEncodingInMapWithEncodingString("windows-1252"), 12u);
    EXPECT_EQ(USDHeader::NSEncodingInMapWithEncodingString(""), 0xFFFFFFFFu);
    EXPECT_EQ(USDHeader::NSEncodingValueFromName("nope"), 0xFFFFFFFFu);
    // "ascii" names the lookup knows; the map also holds it for non-lossy ASCII.
    const pf::Dictionary& map = USDHeader::DeviceIANACharSetNameMap();
    EXPECT_TRUE(map.contains("gb18030"));
    EXPECT_TRUE(map.contains("ascii"));
    EXPECT_EQ(&map, &USDHeader::DeviceIANACharSetNameMap());
    auto info = USDHeader::IANAInfos(pf::Value("big5"));
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)[0].integerValue(), 0x80000A03);
    EXPECT_EQ((*info)[1].integerValue(), 0x0A03);
    EXPECT_FALSE(USDHeader::IANAInfos(pf::Value(3)));
    EXPECT_EQ(USDHeader::AutoNSEncodingInMapWithEncodingString("koi8-r"), 0x80000A02u);
    EXPECT_EQ(USDHeader::AutoNSEncodingInMapWithEncodingString("nope"), 0xFFFFFFFFu);
}

TEST(USDHeader, StringConstructors) {
    auto dir = lunvex::test::makeTempDir("usd");
    auto path = (dir / "big5.txt").string();
    std::ofstream(path, std::ios::binary) << *pf::charset::encode(kTraditionalSample, pf::kCFStringEncodingBig5);
    EXPECT_EQ(StringWithContentsOfFile(path, pf::kUTF8StringEncoding), kTraditionalSample);
    EXPECT_EQ(fileToYWUSDUTF8String(path), kTraditionalSample);
    std::optional<pf::Error> error;
    EXPECT_FALSE(StringWithContentsOfFile((dir / "missing").string(), 4, &error));
    EXPECT_FALSE(error);
    EXPECT_FALSE(ywusdResult((dir / "missing").string()));
    EXPECT_EQ(StringWithData(pf::Data(*pf::charset::encode(kTraditionalSample, pf::kCFStringEncodingBig5)), 4), kTraditionalSample);
    EXPECT_EQ(StringWithData(pf::Data("plain"s), 4), "plain");
}
