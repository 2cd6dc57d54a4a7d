// ctest-labels: unit
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/crypto/Digest.h"

namespace {

using pf::DigestAlgorithm;

std::string hexOf(DigestAlgorithm a, const std::string& text) { return pf::hexString(pf::digest(a, text)); }

pf::Data bytes(std::size_t n, std::uint8_t v) { return pf::Data(n, v); }

struct DigestCase {
    DigestAlgorithm algorithm;
    std::string input;
    const char* expected;
};

TEST(Digest, StandardVectors) {
    const std::string abc448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const DigestCase cases[] = {
        // RFC 1321 test suite
        {DigestAlgorithm::MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {DigestAlgorithm::MD5, "a", "0cc175b9c0f1b6a831c399e269772661"},
        {DigestAlgorithm::MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {DigestAlgorithm::MD5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {DigestAlgorithm::MD5, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {DigestAlgorithm::MD5, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {DigestAlgorithm::MD5, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // FIPS 180-4 examples
        {DigestAlgorithm::SHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {DigestAlgorithm::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {DigestAlgorithm::SHA1, abc448, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {DigestAlgorithm::SHA224, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
        {DigestAlgorithm::SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {DigestAlgorithm::SHA256, abc448, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {DigestAlgorithm::SHA384, "abc",
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
        {DigestAlgorithm::SHA512, "",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
        {DigestAlgorithm::SHA512, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(hexOf(c.algorithm, c.input), c.expected);
        EXPECT_EQ(pf::digest(c.algorithm, c.input).size(), pf::digestLength(c.algorithm));
    }
}

TEST(Digest, MillionAsThroughDigesterInPieces) {
    const std::string chunk(1000, 'a');
    pf::Digester sha1(DigestAlgorithm::SHA1), sha256(DigestAlgorithm::SHA256);
    for (int i = 0; i < 1000; ++i) {
        sha1.update(chunk.data(), chunk.size());
        sha256.update(chunk.data(), chunk.size());
    }
    EXPECT_EQ(pf::hexString(sha1.finish()), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    EXPECT_EQ(pf::hexString(sha256.finish()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // A finished digester starts afresh.
    sha1.update("abc", 3);
    EXPECT_EQ(pf::hexString(sha1.finish()), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

struct HmacCase {
    DigestAlgorithm algorithm;
    pf::Data key;
    std::string data;
    const char* expected;
};

TEST(Digest, HmacVectors) {
    const std::string hiThere = "Hi There";
    const std::string jefeData = "what do ya want for nothing?";
    const pf::Data jefe("Jefe");
    const std::string bigKeyData = "Test Using Larger Than Block-Size Key - Hash Key First";
    const std::string bigKeyBigData =
        "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
        "hashed before being used by the HMAC algorithm.";
    const HmacCase cases[] = {
        // RFC 2202
        {DigestAlgorithm::MD5, bytes(16, 0x0b), hiThere, "9294727a3638bb1c13f48ef8158bfc9d"},
        {DigestAlgorithm::MD5, jefe, jefeData, "750c783e6ab0b503eaa86e310a5db738"},
        {DigestAlgorithm::SHA1, bytes(20, 0x0b), hiThere, "b617318655057264e28bc0b6fb378c8ef146be00"},
        {DigestAlgorithm::SHA1, jefe, jefeData, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        // RFC 4231 cases 1, 2, 6, 7
        {DigestAlgorithm::SHA224, bytes(20, 0x0b), hiThere, "896fb1128abbdf196832107cd49df33f47b4b1169912ba4f53684b22"},
        {DigestAlgorithm::SHA256, bytes(20, 0x0b), hiThere, "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {DigestAlgorithm::SHA384, bytes(20, 0x0b), hiThere,
         "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
        {DigestAlgorithm::SHA512, bytes(20, 0x0b), hiThere,
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854"},
        {DigestAlgorithm::SHA224, jefe, jefeData, "a30e01098bc6dbbf45690f3a7e9e6d0f8bbea2a39e6148008fd05e44"},
        {DigestAlgorithm::SHA256, jefe, jefeData, "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {DigestAlgorithm::SHA384, jefe, jefeData,
         "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649"},
        {DigestAlgorithm::SHA512, jefe, jefeData,
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
        {DigestAlgorithm::SHA256, bytes(131, 0xaa), bigKeyData,
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {DigestAlgorithm::SHA512, bytes(131, 0xaa), bigKeyData,
         "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0aec8b915a985d786598"},
        {DigestAlgorithm::SHA256, bytes(131, 0xaa), bigKeyBigData,
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(pf::hexString(pf::hmac(c.algorithm, c.key, pf::Data(c.data))), c.expected);
    }
    // An empty key is a valid key.
    EXPECT_EQ(pf::hmac(DigestAlgorithm::SHA256, pf::Data(), pf::Data()).size(), 32u);
}

TEST(Digest, HexRoundTrip) {
    pf::Data all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    const std::string hex = pf::hexString(all);
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    EXPECT_EQ(hex.substr(hex.size() - 4), "feff");
    EXPECT_EQ(pf::dataFromHexString(hex), all);
    EXPECT_EQ(pf::dataFromHexString("ABcd"), pf::Data({0xab, 0xcd}));
    EXPECT_EQ(pf::dataFromHexString(""), pf::Data());
    EXPECT_FALSE(pf::dataFromHexString("abc"));
    EXPECT_FALSE(pf::dataFromHexString("zz"));
}

TEST(Digest, FileDigestMatchesMemoryDigest) {
    auto dir = std::filesystem::temp_directory_path() / ("digest_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = (dir / "blob.bin").string();
    pf::Data blob;
    for (int i = 0; i < 200000; ++i) blob.push_back(static_cast<std::uint8_t>(i * 31));
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
    }
    EXPECT_EQ(pf::digestOfFile(DigestAlgorithm::MD5, path), pf::digest(DigestAlgorithm::MD5, blob));
    EXPECT_EQ(pf::digestOfFile(DigestAlgorithm::SHA512, path), pf::digest(DigestAlgorithm::SHA512, blob));
    EXPECT_FALSE(pf::digestOfFile(DigestAlgorithm::MD5, (dir / "missing").string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
