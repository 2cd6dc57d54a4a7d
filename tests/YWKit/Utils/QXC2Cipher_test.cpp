// ctest-labels: unit asan
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "YWKit/QXUtils/QXKitKeys.h"
#include "YWKit/Utils/QXAESObject.h"
#include "YWKit/Utils/QXC2Cipher.h"
#include "foundation/crypto/Digest.h"

namespace {

using yw::QXAESObject;

pf::Data pattern(std::size_t n, unsigned seed = 7) {
    pf::Data d(n);
    for (std::size_t i = 0; i < n; ++i) d[i] = static_cast<std::uint8_t>((i * seed + i / 251) % 256);
    return d;
}

pf::Data readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return pf::Data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const pf::Data& d) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
}

pf::Data withZeroPadding(pf::Data d) {
    d.resize((d.size() + 7) / 8 * 8, 0);
    return d;
}

class C2Test : public ::testing::Test {
protected:
    void SetUp() override {
        yw::QXKitKeys::reset();
        dir_ = std::filesystem::temp_directory_path() / ("c2_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        yw::QXKitKeys::reset();
        std::filesystem::remove_all(dir_);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST_F(C2Test, KnownAnswersFreezeTheStoredFormat) {
    // Computed by an independent model of the cipher with the kit's table and default file key.
    const std::uint8_t fileKey[7] = {0x5e, 0x09, 0xa2, 0xf7, 0xc8, 0x6d, 0x3b};
    std::uint8_t block[8] = {};
    yw::QX_C2_E(fileKey, block);
    EXPECT_EQ(pf::hexString(block, 8), "868a3e62ba9ebc8c");
    yw::QX_C2_D(fileKey, block);
    EXPECT_EQ(pf::hexString(block, 8), "0000000000000000");

    const std::uint8_t key[7] = {0, 1, 2, 3, 4, 5, 6};
    std::uint8_t counting[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    yw::QX_C2_E(key, counting);
    EXPECT_EQ(pf::hexString(counting, 8), "f5f33f153e843f7c");

    auto enc = QXAESObject::AESEncodeData(pf::Data("The quick brown fox jumps over the lazy dog"));
    ASSERT_TRUE(enc);
    EXPECT_EQ(pf::hexString(*enc),
              "95f69415b7686e5c6a192f8c2f62bd0d76f1c31e2f11dc651d5f30d2361f035ae3fae804252ca5283c0152bb06b57282");
    pf::Data longer(1030);
    for (std::size_t i = 0; i < longer.size(); ++i) longer[i] = static_cast<std::uint8_t>(i * 7 % 256);
    EXPECT_EQ(pf::hexString(pf::digest(pf::DigestAlgorithm::MD5, *QXAESObject::AESEncodeData(longer))),
              "dd43e7d5da23a8d67b55960e53e5e02f");
}

TEST_F(C2Test, RoundTripsOfEverySize) {
    for (std::size_t n : {1u, 5u, 8u, 1023u, 1024u, 1025u, 100000u}) {
        SCOPED_TRACE(n);
        const pf::Data plain = pattern(n);
        auto enc = QXAESObject::AESEncodeData(plain);
        ASSERT_TRUE(enc);
        // Every segment is padded to a multiple of 8 on its own.
        const std::size_t full = n / 1024, rest = n % 1024;
        EXPECT_EQ(enc->size(), full * 1024 + (rest + 7) / 8 * 8);
        EXPECT_NE(*enc, withZeroPadding(plain));
        auto dec = QXAESObject::AESDecodeData(*enc);
        ASSERT_TRUE(dec);
        EXPECT_EQ(*dec, withZeroPadding(plain));
    }
    EXPECT_FALSE(QXAESObject::AESEncodeData(pf::Data()));
    EXPECT_FALSE(QXAESObject::AESDecodeData(pf::Data()));

    auto five = QXAESObject::AESEncodeData(pf::Data("abcde"));
    ASSERT_EQ(five->size(), 8u);
    EXPECT_EQ(*QXAESObject::AESDecodeData(*five), pf::Data(std::string("abcde\0\0\0", 8)));
}

TEST_F(C2Test, SegmentsRestartTheChain) {
    pf::Data same(3 * 1024, 0x41);
    auto enc = *QXAESObject::AESEncodeData(same);
    ASSERT_EQ(enc.size(), 3u * 1024);
    pf::Data first(enc.begin(), enc.begin() + 1024);
    EXPECT_EQ(pf::Data(enc.begin() + 1024, enc.begin() + 2048), first);
    EXPECT_EQ(pf::Data(enc.begin() + 2048, enc.end()), first);
    // Deterministic.
    EXPECT_EQ(*QXAESObject::AESEncodeData(same), enc);
    // 1025 bytes: the 1025th byte is enciphered as a fresh first block.
    pf::Data p = pattern(1025);
    auto e = *QXAESObject::AESEncodeData(p);
    ASSERT_EQ(e.size(), 1032u);
    auto lone = *QXAESObject::AESEncodeData(pf::Data(p.begin() + 1024, p.end()));
    EXPECT_EQ(pf::Data(e.begin() + 1024, e.end()), lone);
    // Within a segment the key chains: equal plaintext blocks encipher differently.
    EXPECT_NE(pf::Data(first.begin(), first.begin() + 8), pf::Data(first.begin() + 8, first.begin() + 16));
}

TEST_F(C2Test, BufferFunctions) {
    const int lengths[][2] = {{0, 0}, {8, 8}, {9, 16}, {1023, 1024}, {1, 8}, {-5, 0}};
    for (const auto& l : lengths) EXPECT_EQ(yw::QX_C2EDCBCOutBufferBytes(l[0]), l[1]) << l[0];

    const std::uint8_t key[7] = {9, 8, 7, 6, 5, 4, 3};
    std::uint8_t buffer[32];
    std::memset(buffer, 0x33, sizeof buffer);
    yw::QX_C2_ECBC(key, buffer, 0);
    yw::QX_C2_ECBC(key, buffer, -8);
    for (std::uint8_t b : buffer) ASSERT_EQ(b, 0x33);

    // A partial last block is processed whole.
    pf::Data original = pattern(32);
    std::memcpy(buffer, original.data(), 32);
    yw::QX_C2_ECBC(key, buffer, 21);
    EXPECT_NE(pf::Data(buffer + 16, buffer + 24), pf::Data(original.begin() + 16, original.begin() + 24));
    EXPECT_EQ(pf::Data(buffer + 24, buffer + 32), pf::Data(original.begin() + 24, original.end()));
    yw::QX_C2_DCBC(key, buffer, 21);
    EXPECT_EQ(pf::Data(buffer, buffer + 32), original);

    std::uint8_t viaFileKey[16] = {1, 2, 3};
    EXPECT_EQ(yw::QXAES_ECBC(viaFileKey, 11), 16u);
    EXPECT_EQ(yw::QXAES_DCBC(viaFileKey, 16), 16u);
    EXPECT_EQ(viaFileKey[0], 1);
    EXPECT_EQ(viaFileKey[2], 3);
}

TEST_F(C2Test, FileKeyIsASetting) {
    EXPECT_EQ(yw::QXKitKeys::fileKey(), yw::QXKitKeys::kDefaultFileKey);
    const pf::Data plain = pattern(2000);
    auto underDefault = *QXAESObject::AESEncodeData(plain);
    yw::QXKitKeys::setFileKey({1, 2, 3, 4, 5, 6, 7});
    auto underOther = *QXAESObject::AESEncodeData(plain);
    EXPECT_NE(underOther, underDefault);
    EXPECT_EQ(*QXAESObject::AESDecodeData(underOther), withZeroPadding(plain));
    EXPECT_NE(*QXAESObject::AESDecodeData(underDefault), withZeroPadding(plain));
    yw::QXKitKeys::reset();
    EXPECT_EQ(*QXAESObject::AESDecodeData(underDefault), withZeroPadding(plain));
}

TEST_F(C2Test, FilesAppendAndRoundTrip) {
    for (std::size_t n : {0u, 1u, 1023u, 1024u, 1025u, 100000u}) {
        SCOPED_TRACE(n);
        std::filesystem::remove(path("plain"));
        std::filesystem::remove(path("enc"));
        std::filesystem::remove(path("dec"));
        const pf::Data plain = pattern(n, 13);
        writeAll(path("plain"), plain);
        ASSERT_TRUE(QXAESObject::AESEncodeFile(path("plain"), path("enc")));
        const pf::Data enc = readAll(path("enc"));
        if (n) EXPECT_EQ(enc, *QXAESObject::AESEncodeData(plain));
        else EXPECT_TRUE(enc.empty());
        ASSERT_TRUE(QXAESObject::AESDecodeAESFile(path("enc"), path("dec")));
        EXPECT_EQ(readAll(path("dec")), withZeroPadding(plain));
        if (n) {
            EXPECT_EQ(QXAESObject::AESEncodeDataFrom(path("plain")), enc);
            EXPECT_EQ(QXAESObject::AESDecodeDataFrom(path("enc")), withZeroPadding(plain));
        } else {
            EXPECT_FALSE(QXAESObject::AESEncodeDataFrom(path("plain")));
        }
    }

    // Targets are appended to.
    writeAll(path("target"), pf::Data("OLD!"));
    const pf::Data plain = pattern(3000);
    ASSERT_TRUE(QXAESObject::AESEncodeData(plain, path("target")));
    pf::Data target = readAll(path("target"));
    ASSERT_EQ(target.size(), 4 + QXAESObject::AESEncodeData(plain)->size());
    EXPECT_EQ(pf::Data(target.begin(), target.begin() + 4), pf::Data("OLD!"));
    EXPECT_EQ(pf::Data(target.begin() + 4, target.end()), *QXAESObject::AESEncodeData(plain));
    ASSERT_TRUE(QXAESObject::AESDecodeData(pf::Data(target.begin() + 4, target.end()), path("back")));
    EXPECT_EQ(readAll(path("back")), withZeroPadding(plain));

    EXPECT_FALSE(QXAESObject::AESEncodeData(pf::Data(), path("x")));
    EXPECT_FALSE(QXAESObject::AESEncodeData(plain, ""));
    EXPECT_FALSE(QXAESObject::AESEncodeData(plain, path("no/such/dir/file")));
    EXPECT_FALSE(QXAESObject::AESEncodeFile("", path("x")));
    EXPECT_FALSE(QXAESObject::AESEncodeFile(path("missing"), path("x")));
    EXPECT_EQ(yw::QX_AESEFile(path("missing").c_str(), path("x").c_str()), -1);
    EXPECT_EQ(yw::QX_AESDFile(path("plain").c_str(), path("no/such/dir").c_str()), -1);
    EXPECT_FALSE(QXAESObject::AESDecodeDataFrom(path("missing")));
    EXPECT_FALSE(QXAESObject::AESDecodeDataFrom(""));
}

TEST_F(C2Test, ShortWriteReportsFailure) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    writeAll(path("plain"), pattern(5000));
    EXPECT_EQ(yw::QX_AESEFile(path("plain").c_str(), "/dev/full"), 1);
    EXPECT_FALSE(QXAESObject::AESEncodeData(pattern(5000), "/dev/full"));
}

}  // namespace
