// ctest-labels: unit asan
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "YWKit/Category/NS_Category/DataExtensions.h"
#include "YWKit/Category/NS_Category/MutableDataExtensions.h"
#include "YWKit/QXUtils/QXKitKeys.h"
#include "foundation/crypto/Digest.h"

namespace {

pf::Data hex(const char* text) { return *pf::dataFromHexString(text); }
pf::Data bytes(std::initializer_list<int> list) {
    pf::Data d;
    for (int b : list) d.push_back(static_cast<std::uint8_t>(b));
    return d;
}

class DataExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        yw::QXKitKeys::reset();
        dir_ = std::filesystem::temp_directory_path() / ("data_ext_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        yw::QXKitKeys::reset();
        std::filesystem::remove_all(dir_);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST_F(DataExtensionsTest, DigestsAndHex) {
    EXPECT_EQ(yw::md5Hash(pf::Data()), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(yw::md5DigestString(pf::Data("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(yw::md5Digest(pf::Data("abc")), hex("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(yw::sha1Hash(pf::Data("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(yw::sha1Digest(pf::Data("abc")).size(), 20u);
    EXPECT_EQ(yw::_sha512String(pf::Data("abc")).substr(0, 16), "ddaf35a193617aba");
    EXPECT_EQ(yw::_sha512String(pf::Data()).size(), 128u);

    EXPECT_EQ(yw::hexStringValue(bytes({0x00, 0xAB})), "00ab");
    EXPECT_EQ(yw::normalStringValue(bytes({0x00, 0xAB})), "0ab");
    EXPECT_EQ(yw::normalStringValue(bytes({0x05, 0x10})), "510");
}

TEST_F(DataExtensionsTest, HmacByAlgorithmNumber) {
    const pf::Data hiThere("Hi There");
    const std::string key(20, '\x0b');
    struct Case { std::uint32_t alg; std::size_t hexDigits; const char* prefix; };
    const Case cases[] = {{0, 40, "b617318655057264"}, {1, 32, "5ccec34ea9656392"}, {2, 64, "b0344c61d8db3853"},
                          {3, 96, "afd03944d8489562"}, {4, 128, "87aa7cdea5ef619d"}, {5, 56, "896fb1128abbdf19"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alg);
        auto h = yw::_hmacStringUsingAlg(hiThere, c.alg, key);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->size(), c.hexDigits);
        EXPECT_EQ(h->substr(0, 16), c.prefix);
        auto d = yw::hmacDataUsingAlg(hiThere, c.alg, pf::Data(key));
        ASSERT_TRUE(d);
        EXPECT_EQ(pf::hexString(*d), *h);
    }
    EXPECT_FALSE(yw::_hmacStringUsingAlg(hiThere, 6, "k"));
    EXPECT_FALSE(yw::hmacDataUsingAlg(hiThere, 6, pf::Data("k")));
    EXPECT_EQ(yw::_hmacStringUsingAlg(hiThere, 2, "")->size(), 64u);
    // The key text stops at its first zero byte; key data does not.
    EXPECT_EQ(yw::_hmacStringUsingAlg(hiThere, 2, std::string("Jefe\0xyz", 8)), yw::_hmacStringUsingAlg(hiThere, 2, "Jefe"));
    EXPECT_NE(yw::hmacDataUsingAlg(hiThere, 2, pf::Data(std::string("Jefe\0xyz", 8))),
              yw::hmacDataUsingAlg(hiThere, 2, pf::Data("Jefe")));
    EXPECT_EQ(yw::_hmacMD5StringWithKey(pf::Data("what do ya want for nothing?"), "Jefe"), "750c783e6ab0b503eaa86e310a5db738");
    EXPECT_EQ(yw::_hmacSHA1StringWithKey(pf::Data("what do ya want for nothing?"), "Jefe"),
              "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    EXPECT_EQ(yw::_hmacSHA512StringWithKey(hiThere, key).size(), 128u);
}

TEST_F(DataExtensionsTest, Base64) {
    EXPECT_EQ(yw::base64EncodedString(pf::Data("")), "");
    EXPECT_EQ(yw::base64EncodedString(pf::Data("f")), "Zg==");
    EXPECT_EQ(yw::base64EncodedString(pf::Data("fo")), "Zm8=");
    EXPECT_EQ(yw::base64EncodedString(pf::Data("foobar")), "Zm9vYmFy");
    // 64-character lines joined by CRLF.
    const pf::Data long96(96, 'a');
    const std::string encoded = yw::base64Encoding(long96);
    ASSERT_EQ(encoded.size(), 128u + 2);
    EXPECT_EQ(encoded.substr(64, 2), "\r\n");
    EXPECT_EQ(yw::base64Encoded(long96), pf::Data(encoded));
    EXPECT_EQ(yw::base64Decoded(pf::Data(encoded)), long96);
    // Characters outside the alphabet are skipped.
    EXPECT_EQ(yw::dataWithBase64EncodedString("Zm9v\n Ym*Fy"), pf::Data("foobar"));
    EXPECT_EQ(yw::base64DecodedToString(pf::Data("Zm9vYmFy")), "foobar");
    EXPECT_FALSE(yw::base64Decoded(pf::Data("!!!!")));
    EXPECT_FALSE(yw::base64DecodedToString(pf::Data("/w==")));  // 0xFF is not UTF-8
}

TEST_F(DataExtensionsTest, JsonDecoding) {
    auto v = yw::_jsonValueDecoded(pf::Data(R"({"b":[1,2.5,true,null,"x"],"a":{"n":-3}})"));
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->isDictionary());
    EXPECT_EQ(v->asDictionary().keys(), (std::vector<std::string>{"b", "a"}));
    const pf::Value& b = (*v)["b"];
    ASSERT_EQ(b.count(), 5u);
    EXPECT_EQ(b[0].integerValue(), 1);
    EXPECT_DOUBLE_EQ(b[1].doubleValue(), 2.5);
    EXPECT_TRUE(b[2].isBool());
    EXPECT_TRUE(b[3].isNull());
    EXPECT_EQ(b[4].asString(), "x");
    EXPECT_EQ((*v)["a"]["n"].integerValue(), -3);
    EXPECT_FALSE(yw::_jsonValueDecoded(pf::Data("{broken")));
    EXPECT_FALSE(yw::_jsonValueDecoded(pf::Data("42")));
    EXPECT_FALSE(yw::_jsonValueDecoded(pf::Data()));
}

TEST_F(DataExtensionsTest, KitAesCipher) {
    EXPECT_STREQ(yw::QXKitKeys::kDefaultAESKeyString, "mirofal.qen_vokdu_ihz_tremblox");
    EXPECT_EQ(std::string(yw::QXKitKeys::kDefaultAESKeyString).size(), 30u);
    const pf::Data sixteen(16, 'q');
    auto enc = yw::qx_AES256Encrypt(sixteen);
    ASSERT_TRUE(enc);
    EXPECT_EQ(enc->size(), 32u);
    EXPECT_EQ(yw::qx_AES256Decrypt(*enc), sixteen);
    // The kit key is the key text zero-padded to 32 bytes.
    EXPECT_EQ(yw::qx_AES256EncryptWithKey(sixteen, "mirofal.qen_vokdu_ihz_tremblox"), enc);
    EXPECT_EQ(yw::qx_AES256EncryptWithKey(sixteen, std::string("mirofal.qen_vokdu_ihz_tremblox\0\0", 32)), enc);
    EXPECT_EQ(yw::qx_AES256DecryptWithKey(*yw::qx_AES256EncryptWithKey(pf::Data("x"), "k"), "k"), pf::Data("x"));

    int failures = 0;
    for (int i = 0; i < 16; ++i)
        if (!yw::qx_AES256DecryptWithKey(*enc, "other key " + std::to_string(i))) ++failures;
    EXPECT_GT(failures, 10);
    EXPECT_FALSE(yw::qx_AES256Decrypt(pf::Data(17, 1)));

    // Changing the setting changes the cipher; the old data reads back only under the old value.
    yw::QXKitKeys::setAesKeyString("another.thirty.character.key.x");
    auto other = yw::qx_AES256Encrypt(sixteen);
    EXPECT_NE(other, enc);
    EXPECT_EQ(yw::qx_AES256Decrypt(*other), sixteen);
    yw::QXKitKeys::reset();
    EXPECT_EQ(yw::qx_AES256Decrypt(*enc), sixteen);

    EXPECT_EQ(yw::QXAESDecodeData(*yw::QXAESEncodeData(pf::Data("abcdefgh"))), pf::Data("abcdefgh"));
}

TEST_F(DataExtensionsTest, CipherFiles) {
    const pf::Data plain("stored site rules: 0123456789");
    for (bool system : {true, false}) {
        for (bool atomically : {true, false}) {
            SCOPED_TRACE(std::to_string(system) + std::to_string(atomically));
            std::filesystem::remove(path("f"));
            ASSERT_TRUE(yw::writeAESEcodeToFile(plain, path("f"), atomically, system));
            auto back = yw::DataFromAESEcodeFile(path("f"), false, system);
            ASSERT_TRUE(back);
            if (system) {
                EXPECT_EQ(*back, plain);
            } else {
                // The chained cipher keeps its zero padding.
                ASSERT_EQ(back->size(), 32u);
                EXPECT_EQ(pf::Data(back->begin(), back->begin() + static_cast<std::ptrdiff_t>(plain.size())), plain);
            }
        }
    }
    { std::ofstream(path("empty")); }
    EXPECT_EQ(yw::DataFromAESEcodeFile(path("empty"), true, true), pf::Data());
    EXPECT_FALSE(yw::DataFromAESEcodeFile(path("missing"), true, true));
    EXPECT_FALSE(yw::writeAESEcodeToFile(pf::Data(), path("g"), true, false));  // nothing enciphered
    EXPECT_FALSE(yw::writeAESEcodeToFile(plain, path("no/dir/g"), true, true));
    EXPECT_FALSE(yw::writeAESEcodeToFile(plain, path("no/dir/g"), false, true));
}

TEST_F(DataExtensionsTest, Utf8Repair) {
    struct Case { pf::Data in; pf::Data out; };
    const Case cases[] = {
        {bytes({0xC3, 0x28}), bytes({0xEF, 0xBF, 0xBD, 0x28})},
        {bytes({'a', 0xE2, 0x82}), bytes({'a', 0xEF, 0xBF, 0xBD})},
        {bytes({0xC0, 0x80}), bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD})},
        {bytes({0xE2, 0x82, 0xAC}), bytes({0xE2, 0x82, 0xAC})},
        {bytes({0xF0, 0x9F, 0x98, 0x80}), bytes({0xF0, 0x9F, 0x98, 0x80})},
        {bytes({0xF5, 0x80, 'z'}), bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD, 'z'})},
        {bytes({0xFF}), bytes({0xEF, 0xBF, 0xBD})},
        // Forms a decoder refuses are replaced too: overlong, surrogate, past U+10FFFF.
        {bytes({0xE0, 0x80, 0xAF}), bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD})},
        {bytes({0xED, 0xA0, 0x80, 'k'}), bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD, 'k'})},
        {bytes({0xF4, 0x90, 0x80, 0x80}), bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD})},
        {bytes({0xED, 0x9F, 0xBF}), bytes({0xED, 0x9F, 0xBF})},
        {bytes({0xF4, 0x8F, 0xBF, 0xBF}), bytes({0xF4, 0x8F, 0xBF, 0xBF})},
        {pf::Data(), pf::Data()},
    };
    for (const auto& c : cases) EXPECT_EQ(yw::UTF8Data(c.in), c.out) << pf::hexString(c.in);
}

TEST_F(DataExtensionsTest, Gb18030Repair) {
    // 中 = D6 D0, 𠀀 (U+20000) = 95 32 82 36.
    struct Case { pf::Data in; pf::Data out; };
    const Case cases[] = {
        {bytes({'a', 0xD6, 0xD0, 'b'}), bytes({'a', 0xD6, 0xD0, 'b'})},
        {bytes({0xD6, 0xD0, 0xD6}), bytes({0xD6, 0xD0})},                   // trailing lone lead byte
        {bytes({0x80, 'a', 0xFF, 'b'}), bytes({'a', 'b'})},                 // dropped bytes
        {bytes({0xD6, 0x7F, 'c'}), bytes({'?', 0x7F, 'c'})},                // invalid pair
        {bytes({0x95, 0x32, 0x82, 0x36}), bytes({0x95, 0x32, 0x82, 0x36})}, // four-byte form
        {bytes({0x95, 0x32, 0x20, 0x36}), bytes({'?', '2', ' ', '6'})},
        {bytes({'x', 0x95, 0x32, 0x82}), bytes({'x'})},                    // too short for four bytes
        {bytes({0xD6, 0x0A}), bytes({'?', 0x0A})},
    };
    for (const auto& c : cases) EXPECT_EQ(yw::dataByHealingGB18030Stream(c.in), c.out) << pf::hexString(c.in);
    EXPECT_EQ(yw::dataByHealingGB18030Stream(pf::Data()), pf::Data());
    EXPECT_EQ(yw::GB18030String(bytes({0xD6, 0xD0, 0xCE, 0xC4})), "中文");
    EXPECT_EQ(yw::GB18030String(bytes({0xD6, 0xD0, 0x80, 0xCE, 0xC4})), "中文");
}

TEST_F(DataExtensionsTest, RecognitionAndFormEncoding) {
    EXPECT_FALSE(yw::isGif(pf::Data("GIF8")));
    EXPECT_TRUE(yw::isGif(pf::Data("GIF89a")));
    EXPECT_FALSE(yw::isGif(pf::Data("PNG89a")));

    char buffer[16];
    EXPECT_EQ(yw::URLEncode(pf::Data("a b"), buffer, 10), 3);
    EXPECT_STREQ(buffer, "a+b");
    EXPECT_EQ(yw::URLEncode(pf::Data("/"), buffer, 3), 0);
    EXPECT_EQ(yw::URLEncode(pf::Data("/x"), buffer, 10), 4);
    EXPECT_STREQ(buffer, "%2Fx");
    EXPECT_EQ(yw::URLEncode(pf::Data("abcdef"), buffer, 4), 4);
    EXPECT_STREQ(buffer, "abcd");
    buffer[0] = 'z';
    EXPECT_EQ(yw::URLEncode(pf::Data(), buffer, 4), 0);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(DataExtensionsTest, MutableDataAndChecksums) {
    pf::Data d;
    yw::append16LE(d, 0x1234);
    yw::append16BE(d, 0x1234);
    yw::append32BE(d, 0x01020304);
    yw::append8B(d, -1);
    yw::appendU8B(d, 0x80);
    yw::appendByte(d, 0x1FF);
    yw::appendUTF8String(d, "é");
    EXPECT_EQ(d, bytes({0x34, 0x12, 0x12, 0x34, 0x01, 0x02, 0x03, 0x04, 0xFF, 0x80, 0xFF, 0xC3, 0xA9}));

    EXPECT_EQ(yw::crc16(pf::Data("123456789")), 0x4B37);
    pf::Data big(1000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i);
    pf::Data prefix(big.begin(), big.begin() + 255);
    EXPECT_NE(yw::crc16(big), yw::crc16(prefix));  // every byte counts
    EXPECT_EQ(yw::crc8(bytes({0x01, 0x02, 0x04})), 0x07);
    EXPECT_EQ(yw::crc8(pf::Data()), 0xFF);
}

TEST_F(DataExtensionsTest, GzipForms) {
    const pf::Data text(50000, 'z');
    EXPECT_EQ(yw::gzipDeflate(pf::Data()), pf::Data());
    EXPECT_EQ(yw::gzipInflate(pf::Data()), pf::Data());
    auto gz = yw::gzipDeflate(text);
    ASSERT_TRUE(gz);
    EXPECT_EQ((*gz)[0], 0x1f);
    EXPECT_EQ(yw::gzipInflate(*gz), text);
    EXPECT_EQ(yw::gzipUnpack(*gz), text);
    auto zl = yw::gzipDeflate(text, 9, 15, 8, 0);
    ASSERT_TRUE(zl);
    EXPECT_EQ((*zl)[0], 0x78);  // zlib header
    EXPECT_EQ(yw::gzipUnpack(*zl), text);
    EXPECT_EQ(yw::gzipInflate(*zl, 15), text);
    EXPECT_EQ(yw::gzipUnpack(pf::Data()), pf::Data());
    EXPECT_FALSE(yw::gzipUnpack(pf::Data("neither gzip nor zlib")));
    EXPECT_FALSE(yw::gzipUnpack(pf::Data(gz->begin(), gz->end() - 8)));

    std::optional<pf::Error> error;
    EXPECT_FALSE(yw::gzipInflate(pf::Data("junk junk junk"), &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), "Error inflating payload");

    // The one cap applies to every form, gzipUnpack included.
    yw::QXKitKeys::setInflateOutputCap(10000);
    EXPECT_FALSE(yw::gzipUnpack(*gz));
    error.reset();
    EXPECT_FALSE(yw::gzipInflate(*gz, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, Z_BUF_ERROR);
    yw::QXKitKeys::reset();
    EXPECT_EQ(yw::QXKitKeys::inflateOutputCap(), std::size_t{256} << 20);
}

}  // namespace
