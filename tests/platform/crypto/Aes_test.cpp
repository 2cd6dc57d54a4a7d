// ctest-labels: unit asan
#include <gtest/gtest.h>

#include "foundation/crypto/Aes.h"
#include "foundation/crypto/Digest.h"

namespace {

pf::Data hex(const char* text) { return *pf::dataFromHexString(text); }

template <std::size_t N>
std::array<std::uint8_t, N> arrayOf(const char* text) {
    pf::Data d = hex(text);
    std::array<std::uint8_t, N> a{};
    std::copy(d.begin(), d.end(), a.begin());
    return a;
}

// NIST SP 800-38A F.2.5 / F.2.6 (CBC-AES256).
const char* kKey = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char* kIv = "000102030405060708090a0b0c0d0e0f";
const char* kPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* kCipher =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";

TEST(Aes, Sp80038aKnownAnswers) {
    const auto key = arrayOf<32>(kKey);
    const auto iv = arrayOf<16>(kIv);
    auto encrypted = pf::aes256CbcEncrypt(hex(kPlain), key, iv);
    ASSERT_TRUE(encrypted);
    // Four blocks of the vector, then one whole block of PKCS#7 padding.
    ASSERT_EQ(encrypted->size(), 80u);
    EXPECT_EQ(pf::hexString(pf::Data(encrypted->begin(), encrypted->begin() + 64)), kCipher);
    auto decrypted = pf::aes256CbcDecrypt(*encrypted, key, iv);
    ASSERT_TRUE(decrypted);
    EXPECT_EQ(pf::hexString(*decrypted), kPlain);
}

TEST(Aes, PaddingAndFailures) {
    pf::Aes256Key key{};
    key[0] = 7;
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 1000u}) {
        pf::Data plain(n, 0x5a);
        auto enc = pf::aes256CbcEncrypt(plain, key);
        ASSERT_TRUE(enc);
        EXPECT_EQ(enc->size(), (n / 16 + 1) * 16);
        EXPECT_EQ(pf::aes256CbcDecrypt(*enc, key), plain);
    }
    // Not a whole number of blocks, empty input, a wrong key: the padding check fails.
    EXPECT_FALSE(pf::aes256CbcDecrypt(pf::Data(15, 1), key));
    EXPECT_FALSE(pf::aes256CbcDecrypt(pf::Data(), key));
    auto enc = pf::aes256CbcEncrypt(pf::Data("secret text"), key);
    pf::Aes256Key other{};
    int wrongKeyFailures = 0;
    for (int i = 0; i < 32; ++i) {
        other[0] = static_cast<std::uint8_t>(100 + i);
        if (!pf::aes256CbcDecrypt(*enc, other)) ++wrongKeyFailures;
    }
    EXPECT_GT(wrongKeyFailures, 20);
}

}  // namespace
