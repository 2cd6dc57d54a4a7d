// ctest-labels: unit
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "app/ui/common/foundation/DataDigest.h"

TEST(DataDigestVectors, MD5AndSHA256) {
    EXPECT_EQ(lunvex::ml_md5String(pf::Data()), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(lunvex::ml_md5String(pf::Data::fromString("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(lunvex::sha256String(pf::Data::fromString("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(lunvex::sha256String(pf::Data()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(lunvex::ml_sha256(pf::Data::fromString("abc"))().size(), 64u);
    // The string form answers the MD5 text, as stored identifiers expect.
    for (const char* s : {"", "abc", "https://example.com/feed.xml", "中文"}) {
        EXPECT_EQ(lunvex::ml_sha256(std::string_view(s))(), lunvex::ml_md5(std::string_view(s))()) << s;
        EXPECT_EQ(lunvex::ml_sha256(std::string_view(s))().size(), 32u);
    }
    EXPECT_EQ(lunvex::_ml_sha256String("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(DataDigestBase64, LinesOfSixtyFourJoinedByCRLF) {
    pf::Data b48(48, 0x41), b49(49, 0x41);
    std::string one = lunvex::w_e64(b48);
    EXPECT_EQ(one.size(), 64u);
    EXPECT_EQ(one.find("\r\n"), std::string::npos);
    std::string two = lunvex::w_e64(b49);
    ASSERT_EQ(two.size(), 64u + 2u + 4u);
    EXPECT_EQ(two.substr(64, 2), "\r\n");
    EXPECT_EQ(lunvex::w_d64d(pf::Data::fromString(two)), b49);
    EXPECT_EQ(lunvex::w_d64d(pf::Data::fromString(one)), lunvex::w_d64d(pf::Data::fromString(two.substr(0, 64))));
    EXPECT_EQ(lunvex::w_e64(pf::Data::fromString("hello")), "aGVsbG8=");
    EXPECT_EQ(lunvex::w_d64(pf::Data::fromString("aGVs\nbG8=")), std::optional<std::string>("hello"));
    EXPECT_FALSE(lunvex::w_d64d(pf::Data::fromString("a")));
    EXPECT_FALSE(lunvex::w_d64(pf::Data::fromString("/w==")));  // 0xFF is no UTF-8
}

TEST(DataDigestBOM, MarkAddedOnceAndRemovedOnRead) {
    pf::Data mark{0xEF, 0xBB, 0xBF}, two{0xEF, 0xBB};
    EXPECT_TRUE(lunvex::PFG_hasUTF8BOM(mark));
    EXPECT_TRUE(lunvex::PFG_removeUTF8BOM(mark).empty());
    EXPECT_EQ(lunvex::PFG_autoAddUTF8BOM(mark), mark);
    EXPECT_FALSE(lunvex::PFG_hasUTF8BOM(two));
    EXPECT_EQ(lunvex::PFG_autoAddUTF8BOM(two), (pf::Data{0xEF, 0xBB, 0xBF, 0xEF, 0xBB}));
    EXPECT_EQ(lunvex::PFG_autoAddUTF8BOM(lunvex::PFG_autoAddUTF8BOM(two)), lunvex::PFG_autoAddUTF8BOM(two));
    auto path = (lunvex::test::makeTempDir("bom") / "script.js").string();
    ASSERT_TRUE(lunvex::PFG_writeToUTF8File(std::string_view("var x = '中';"), path, true));
    EXPECT_EQ(lunvex::PFG_dataWithContentsOfFile(path), pf::Data::fromString("var x = '中';"));
    EXPECT_FALSE(lunvex::PFG_dataWithContentsOfFile(path + ".missing"));
    EXPECT_FALSE(lunvex::PFG_writeToUTF8File(std::string_view("x"), "/nonexistent/dir/f", true));
}
