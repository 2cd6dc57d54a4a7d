// ctest-labels: unit
#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"

using namespace yw;
using Opt = std::optional<std::string>;

TEST(QXStringDigest, PublishedVectors) {
    EXPECT_EQ(md5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(MD5String(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5("abc"), hex_MD5String("abc"));
    EXPECT_EQ(sha1Hash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1("abc"), _sha1String("abc"));
    EXPECT_EQ(_sha512String("abc"),
              "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
              "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
    const std::string data = "what do ya want for nothing?";
    EXPECT_EQ(_hmacMD5StringWithKey(data, "Jefe"), "750c783e6ab0b503eaa86e310a5db738");
    EXPECT_EQ(hmac_sha1(data, "Jefe"), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    EXPECT_EQ(hmac_sha512(data, "Jefe"),
              "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
              "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737");
    // Only the part of the key before a NUL counts.
    EXPECT_EQ(hmac_md5(data, std::string("Jefe\0xyz", 8)), "750c783e6ab0b503eaa86e310a5db738");
}

TEST(QXStringDigest, Base64Forms) {
    const std::string sixty(60, 'x');
    const std::string encoded = base64EncodedString(sixty);
    ASSERT_EQ(encoded.size(), 64u + 2u + 16u);
    EXPECT_EQ(encoded.substr(64, 2), "\r\n");
    EXPECT_EQ(hex_BASE64DecodedString(encoded), Opt(sixty));
    EXPECT_EQ(base64("中文"), "5Lit5paH");
    EXPECT_EQ(hex_BASE64EncodedToData("a"), pf::Data(std::string_view("YQ==")));
    EXPECT_EQ(base64DecodedString("5Lit 5paH"), Opt("中文"));  // other characters are ignored
    EXPECT_EQ(hex_BASE64DecodedString("//79"), std::nullopt);  // bytes that are not UTF-8
    EXPECT_EQ(_base64DecodedString("YWJj"), Opt("abc"));
}

TEST(QXStringDigest, AesRoundTrip) {
    for (const char* text : {"a", "中文 and more text than one block of sixteen bytes"}) {
        auto b64 = aesEncodeToBase64(text);
        ASSERT_TRUE(b64) << text;
        EXPECT_EQ(aesFromBase64DecodeToString(*b64), Opt(text));
        auto raw = aesEncode(text);
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->size() % 16, 0u);
    }
    EXPECT_EQ(aesFromBase64DecodeToString("AAAA"), std::nullopt);
}
