// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "YWKit/QXUtils/QXEStringEncoding.h"

using namespace yw;

namespace {

std::int64_t decodeError(const QXEStringEncodingPtr& e, std::string_view text, std::int64_t* index = nullptr) {
    std::optional<pf::Error> error;
    EXPECT_FALSE(e->decode(text, &error)) << text;
    if (!error) return 0;
    EXPECT_EQ(error->domain, kQXEStringEncodingErrorDomain);
    if (index) *index = error->userInfo.get(kQXEStringEncodingBadCharacterIndexKey).integerValue();
    return error->code;
}

}  // namespace

TEST(QXEStringEncoding, KnownVectors) {
    auto b64 = QXEStringEncoding::rfc4648Base64StringEncoding();
    auto b32 = QXEStringEncoding::rfc4648Base32StringEncoding();
    EXPECT_EQ(b64->encodeString("abc"), std::optional<std::string>("YWJj"));
    EXPECT_EQ(b64->encodeString("a"), std::optional<std::string>("YQ=="));
    EXPECT_EQ(b32->encodeString("a"), std::optional<std::string>("ME======"));
    EXPECT_EQ(b32->stringByDecoding("ME"), std::optional<std::string>("a"));
    EXPECT_EQ(QXEStringEncoding::rfc4648Base32HexStringEncoding()->encodeString("foobar"),
              std::optional<std::string>("CPNMUOJ1E8======"));
    EXPECT_EQ(b32->encodeString("foobar"), std::optional<std::string>("MZXW6YTBOI======"));
    EXPECT_EQ(QXEStringEncoding::rfc4648Base64WebsafeStringEncoding()->encode(pf::Data{0xFB, 0xFF}),
              std::optional<std::string>("-_8="));
    EXPECT_EQ(QXEStringEncoding::binaryStringEncoding()->encode(pf::Data{0x05}), std::optional<std::string>("00000101"));
    EXPECT_EQ(b64->encode(pf::Data{}), std::optional<std::string>(""));
    b64->setDoPad(false);
    EXPECT_EQ(b64->encode(pf::Data{}), std::optional<std::string>(""));
    EXPECT_EQ(b64->encodeString("a"), std::optional<std::string>("YQ"));
    EXPECT_EQ(QXEStringEncoding::hexStringEncoding()->description(),
              "<Base16 StringEncoder: <30313233 34353637 38394142 43444546>>");
}

TEST(QXEStringEncoding, RoundTrips) {
    pf::Data bytes;
    for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    for (auto make : {QXEStringEncoding::binaryStringEncoding, QXEStringEncoding::hexStringEncoding,
                      QXEStringEncoding::rfc4648Base32StringEncoding, QXEStringEncoding::rfc4648Base32HexStringEncoding,
                      QXEStringEncoding::crockfordBase32StringEncoding, QXEStringEncoding::rfc4648Base64StringEncoding,
                      QXEStringEncoding::rfc4648Base64WebsafeStringEncoding}) {
        auto e = make();
        for (std::size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 299u}) {
            pf::Data part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            auto text = e->encode(part);
            ASSERT_TRUE(text);
            EXPECT_EQ(e->decode(*text), std::optional<pf::Data>(part)) << e->description() << " n=" << n;
        }
    }
    auto utf = QXEStringEncoding::rfc4648Base64StringEncoding();
    EXPECT_EQ(utf->stringByDecoding(*utf->encodeString("中文")), std::optional<std::string>("中文"));
    EXPECT_EQ(utf->stringByDecoding(*utf->encode(pf::Data{0xFF, 0xFE})), std::nullopt);
}

TEST(QXEStringEncoding, DecodingRulesAndErrors) {
    auto hex = QXEStringEncoding::hexStringEncoding();
    EXPECT_EQ(hex->decode("ff"), hex->decode("FF"));
    EXPECT_EQ(decodeError(hex, "F"), kQXEStringEncodingErrorIncompleteTrailingData);
    EXPECT_EQ(hex->decode("0"), std::optional<pf::Data>(pf::Data{}));

    auto b64 = QXEStringEncoding::rfc4648Base64StringEncoding();
    std::int64_t index = -1;
    EXPECT_EQ(decodeError(b64, "YQ==YQ", &index), kQXEStringEncodingErrorExpectedPadding);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(decodeError(b64, "Y Q", &index), kQXEStringEncodingErrorUnknownCharacter);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(decodeError(b64, "YQ中"), kQXEStringEncodingErrorUnableToConverToAscii);
    EXPECT_EQ(b64->decode("YQ========"), std::optional<pf::Data>(pf::Data{'a'}));
    b64->ignoreCharacters(" \n");
    EXPECT_EQ(b64->decode("Y Q\n"), std::optional<pf::Data>(pf::Data{'a'}));

    std::optional<pf::Error> error;
    EXPECT_FALSE(b64->encodeString("\xFF\xFE", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, kQXEStringEncodingErrorUnableToConverToUTF8);

    auto crock = QXEStringEncoding::crockfordBase32StringEncoding();
    EXPECT_EQ(crock->decode("o0"), crock->decode("00"));
    EXPECT_EQ(crock->decode("li"), crock->decode("11"));
    EXPECT_EQ(crock->decode("LI"), crock->decode("11"));

    // A synonym placed before any known character stays unknown.
    auto custom = QXEStringEncoding::stringEncodingWithString("01");
    custom->addDecodeSynonyms("x0o");
    EXPECT_EQ(custom->decode("oooooooo"), custom->decode("00000000"));
    EXPECT_EQ(decodeError(custom, "x"), kQXEStringEncodingErrorUnknownCharacter);
}

TEST(QXEStringEncoding, RefusedAlphabets) {
    EXPECT_EQ(QXEStringEncoding::stringEncodingWithString("0123456789"), nullptr);
    EXPECT_EQ(QXEStringEncoding::stringEncodingWithString("aa"), nullptr);
    EXPECT_EQ(QXEStringEncoding::stringEncodingWithString("a"), nullptr);
    EXPECT_EQ(QXEStringEncoding::stringEncodingWithString("中a"), nullptr);
    EXPECT_NE(QXEStringEncoding::stringEncodingWithString("ab"), nullptr);
}
