// ctest-labels: unit asan
#include "YWKit/Category/NS_Category/NSString+QXConversion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "DateZoneFixture.h"
#include "TestSupport.h"

namespace {

class StringConversion : public lunvex::test::DateZoneFixture {
protected:
    void SetUp() override { useZone("Asia/Shanghai", "en_US"); }
};

TEST_F(StringConversion, NumberValue) {
    EXPECT_TRUE(yw::numberValue(" YES ").isBool());
    EXPECT_TRUE(yw::numberValue(" YES ").boolValue());
    EXPECT_FALSE(yw::numberValue("no").boolValue());
    EXPECT_TRUE(yw::numberValue("<NULL>").isNull());
    EXPECT_TRUE(yw::numberValue("").isNull());
    EXPECT_TRUE(yw::numberValue("abc").isNull());
    EXPECT_TRUE(yw::numberValue("0xZZ").isNull());
    EXPECT_EQ(yw::numberValue("0x1F").integerValue(), 31);
    EXPECT_EQ(yw::numberValue("-0x10").integerValue(), -16);
    EXPECT_EQ(yw::numberValue("12").integerValue(), 12);
    EXPECT_DOUBLE_EQ(yw::numberValue("2.5").doubleValue(), 2.5);
    EXPECT_EQ(yw::shortValue("300"), 300);
    EXPECT_EQ(yw::unsignedCharValue("258"), 2);
    EXPECT_EQ(yw::longValue("-7.9"), -7);
    EXPECT_EQ(yw::unsignedIntValue("nil"), 0u);
}

TEST_F(StringConversion, ScanAndBases) {
    std::uint64_t v = 0;
    EXPECT_TRUE(yw::scanToUint64("id: 42x", &v));
    EXPECT_EQ(v, 42u);
    EXPECT_FALSE(yw::scanToUint64("none", &v));
    EXPECT_TRUE(yw::scanToUint64("7", nullptr));
    EXPECT_EQ(yw::decimalTOBinary(5, 8), "00000101");
    EXPECT_EQ(yw::decimalTOBinary(0, 0), "");
    EXPECT_EQ(yw::decimalTOBinary(255, 4), "11111111");
    EXPECT_EQ(yw::ToHex(255), "FF");
    EXPECT_EQ(yw::ToHex(65536), "0");
    EXPECT_EQ(yw::ToHex(0x1ABCD), "ABCD");
    EXPECT_EQ(yw::getBinaryByhex("0F"), "00001111");
    EXPECT_EQ(yw::getBinaryByhex("A"), "1010");
    EXPECT_EQ(yw::valueOf(-3), "-3");
    EXPECT_EQ(yw::stringWithDouble(1.5), "1.5");
    EXPECT_EQ(yw::stringWithDouble(0.1), "0.1");
}

TEST_F(StringConversion, LegacyEncodingsAndUtf32) {
    const pf::Data gbk{0xD6, 0xD0, 0xCE, 0xC4};  // 中文
    EXPECT_EQ(yw::stringWithGBKData(&gbk), std::optional<std::string>("中文"));
    EXPECT_EQ(yw::stringWithGB2312Data(&gbk), std::optional<std::string>("中文"));
    EXPECT_EQ(yw::stringWithGB18030Data(&gbk), std::optional<std::string>("中文"));
    const pf::Data big5{0xA4, 0xA4, 0xA4, 0xE5};  // 中文
    EXPECT_EQ(yw::stringWithBIG5Data(&big5), std::optional<std::string>("中文"));
    EXPECT_EQ(yw::stringWithGBKData(nullptr), std::nullopt);
    const pf::Data broken{0xD6};
    EXPECT_EQ(yw::stringWithGB18030Data(&broken), std::nullopt);

    const auto path = lunvex::test::makeTempDir("gb") / "a.txt";
    { std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(gbk.data()), 4); }
    EXPECT_EQ(yw::stringWithGB18030File(path.string()), std::optional<std::string>("中文"));
    EXPECT_EQ(yw::stringWithGB2312File((path.parent_path() / "missing").string()), std::nullopt);

    const pf::Data bad{0xFF, 0xFE};
    EXPECT_EQ(yw::qx_stringWithUTF8Data(&bad), std::nullopt);
    EXPECT_EQ(yw::getStringFromData(yw::dataValue("héllo")), "héllo");

    EXPECT_EQ(yw::qx_stringWithUTF32Char(U'😀'), "😀");
    const char32_t chars[] = {U'a', U'中', U'😀'};
    EXPECT_EQ(yw::qx_stringWithUTF32Chars(chars, 3), "a中😀");

    struct Seen {
        char32_t c;
        pf::Range r;
    };
    std::vector<Seen> seen;
    yw::qx_enumerateUTF32CharInRange("xa😀b", pf::Range{1, 4}, [&](char32_t c, pf::Range r, bool&) {
        seen.push_back({c, r});
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].c, U'a');
    EXPECT_EQ(seen[0].r, (pf::Range{0, 1}));
    EXPECT_EQ(seen[1].c, U'😀');
    EXPECT_EQ(seen[1].r, (pf::Range{1, 2}));
    EXPECT_EQ(seen[2].r, (pf::Range{3, 1}));
    int calls = 0;
    yw::qx_enumerateUTF32CharInRange("abc", pf::Range{0, 3}, [&](char32_t, pf::Range, bool& stop) {
        ++calls;
        stop = true;
    });
    EXPECT_EQ(calls, 1);
}

TEST_F(StringConversion, Timestamps) {
    const struct {
        const char* text;
        double seconds;
    } cases[] = {
        {" 1700000000123 ", 1700000000.123},
        {"1700000000", 1700000000},
        {"1700000000123456", 1700000000.123456},
        {"1700000000.5", 1700000000},
        {"1700000000.123", 1700000000.123},
        {"170000000", 0},
        {"abc", 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(yw::timestampToStandTimestamp(c.text), c.seconds, 1e-6) << c.text;
    EXPECT_EQ(yw::utcTimestampToUTCDateShowString("1714530030000"),
              std::optional<std::string>("2024-05-01 02:20:30.000 +0000"));
    EXPECT_EQ(yw::utcTimestampToShowString("1714530030"), std::optional<std::string>("2024-05-01 10:20:30"));
    EXPECT_EQ(yw::utcTimestampToAutoDateShowString("1714530030"), std::optional<std::string>("2024-05-01 10:20:30"));
    EXPECT_EQ(yw::utcTimestampToShowString("12"), std::nullopt);
}

TEST_F(StringConversion, VersionsAndFileNames) {
    EXPECT_EQ(yw::versionStringCompare("1.0", "1.0a2"), 1);
    EXPECT_EQ(yw::versionStringCompare("1.0a2", "1.0"), -1);
    EXPECT_EQ(yw::versionStringCompare("1.0a2", "1.0a10"), -1);
    EXPECT_EQ(yw::versionStringCompare("1.10", "1.9"), -1);
    EXPECT_EQ(yw::versionStringCompare("2.0", "2.0"), 0);
    EXPECT_EQ(yw::fileExtendName("a.tar.gz"), "gz");
    EXPECT_EQ(yw::fileExtendName("README"), "");
    EXPECT_EQ(yw::fileExtendName("a."), "");
    EXPECT_EQ(yw::fileMainName("a.tar.gz"), "a.tar");
    EXPECT_EQ(yw::fileMainName("README"), "README");
    EXPECT_EQ(yw::systemLibraryPath("Foo"), "/System/Library/Frameworks/Foo.framework/Foo");
}

}  // namespace
