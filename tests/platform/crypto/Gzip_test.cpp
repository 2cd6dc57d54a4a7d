// ctest-labels: unit asan
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "foundation/crypto/Gzip.h"

namespace {

pf::Data sampleText(std::size_t n) {
    pf::Data d;
    const std::string words = "the quick brown fox jumps over the lazy dog 0123456789 ";
    for (std::size_t i = 0; i < n; ++i) d.push_back(static_cast<std::uint8_t>(words[(i * 7 + i / 13) % words.size()]));
    return d;
}

// A deflate stream of `total` zero bytes, made piece by piece so the zeros never exist at once.
pf::Data zeroBomb(std::uint64_t total, int windowBits) {
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_RLE), Z_OK);  // run-length: fast on zeros
    std::vector<std::uint8_t> zeros(1 << 20, 0);
    std::vector<std::uint8_t> out(1 << 16);
    pf::Data result;
    std::uint64_t fed = 0;
    int rc;
    do {
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), total - fed));
        fed += n;
        zs.next_in = zeros.data();
        zs.avail_in = static_cast<uInt>(n);
        int flush = fed == total ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = out.data();
            zs.avail_out = static_cast<uInt>(out.size());
            rc = deflate(&zs, flush);
            result.insert(result.end(), out.data(), out.data() + (out.size() - zs.avail_out));
        } while (zs.avail_out == 0);
    } while (fed < total);
    EXPECT_EQ(rc, Z_STREAM_END);
    deflateEnd(&zs);
    return result;
}

class GzipTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("gzip_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        pf::setInflateOutputCap(pf::kDefaultInflateCap);
        std::filesystem::remove_all(dir_);
    }
    std::string path(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST_F(GzipTest, RoundTripsAndWrappers) {
    const pf::Data text = sampleText(300000);
    auto gz = pf::gzipCompress(text);
    ASSERT_TRUE(gz);
    ASSERT_GE(gz->size(), 10u);
    EXPECT_EQ((*gz)[0], 0x1f);  // gzip magic
    EXPECT_EQ((*gz)[1], 0x8b);
    EXPECT_LT(gz->size(), text.size() / 4);
    EXPECT_EQ(pf::gzipInflate(*gz), text);
    EXPECT_EQ(pf::gzipInflate(*gz, pf::kAutoWindowBits), text);

    // A zlib stream made by zlib's own one-shot compressor.
    uLongf zlen = compressBound(static_cast<uLong>(text.size()));
    pf::Data zlibStream(zlen);
    ASSERT_EQ(compress(zlibStream.data(), &zlen, text.data(), static_cast<uLong>(text.size())), Z_OK);
    zlibStream.resize(zlen);
    EXPECT_EQ(pf::gzipInflate(zlibStream, pf::kAutoWindowBits), text);
    EXPECT_EQ(pf::gzipInflate(zlibStream, pf::kZlibWindowBits), text);
    // The gzip-only form does not take a zlib header.
    std::optional<pf::Error> error;
    EXPECT_FALSE(pf::gzipInflate(zlibStream, pf::kGzipWindowBits, &error));

    // Explicit parameters: raw deflate, level 1.
    auto raw = pf::gzipCompress(text, 1, -15, 9, 0);
    ASSERT_TRUE(raw);
    EXPECT_EQ(pf::gzipInflate(*raw, -15), text);
}

TEST_F(GzipTest, EmptyAndDamagedInput) {
    EXPECT_EQ(pf::gzipCompress(pf::Data()), pf::Data());
    EXPECT_EQ(pf::gzipInflate(pf::Data()), pf::Data());

    std::optional<pf::Error> error;
    EXPECT_FALSE(pf::gzipInflate(pf::Data("definitely not gzip"), pf::kAutoWindowBits, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, pf::kGzipErrorDomain);
    EXPECT_EQ(error->code, Z_DATA_ERROR);
    EXPECT_EQ(error->localizedDescription(), "Error inflating payload");

    // A truncated stream is a failure, not a shorter success.
    auto gz = *pf::gzipCompress(sampleText(50000));
    error.reset();
    EXPECT_FALSE(pf::gzipInflate(pf::Data(gz.begin(), gz.begin() + static_cast<std::ptrdiff_t>(gz.size() / 2)),
                                 pf::kGzipWindowBits, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, Z_BUF_ERROR);

    error.reset();
    EXPECT_FALSE(pf::gzipCompress(pf::Data("x"), 42, 31, 8, 0, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), "Failed deflateInit");
    EXPECT_EQ(error->code, Z_STREAM_ERROR);

    error.reset();
    EXPECT_FALSE(pf::gzipInflate(gz, 99, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(), "Failed inflateInit");
}

TEST_F(GzipTest, OneGibibyteBombStopsAtTheDefaultCap) {
    const pf::Data bomb = zeroBomb(std::uint64_t{1} << 30, 31);
    EXPECT_LT(bomb.size(), 2u << 20);
    std::optional<pf::Error> error;
    EXPECT_FALSE(pf::gzipInflate(bomb, pf::kGzipWindowBits, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, pf::kGzipErrorDomain);
    EXPECT_EQ(error->localizedDescription(), "Error inflating payload");

    // The streaming inflater stops at the cap too, having passed on no more than it.
    pf::Inflater inflater(pf::kAutoWindowBits);
    std::size_t received = 0;
    auto status = inflater.feed(bomb.data(), bomb.size(), [&](const std::uint8_t*, std::size_t n) { received += n; });
    EXPECT_EQ(status, pf::Inflater::Status::Failed);
    EXPECT_LE(received, pf::kDefaultInflateCap);
    EXPECT_GT(received, pf::kDefaultInflateCap / 2);
}

TEST_F(GzipTest, CapIsASettingAndExactFitPasses) {
    const pf::Data bomb = zeroBomb(4u << 20, 15);
    pf::setInflateOutputCap(1u << 20);
    EXPECT_EQ(pf::inflateOutputCap(), 1u << 20);
    EXPECT_FALSE(pf::gzipInflate(bomb, pf::kAutoWindowBits));
    // A per-call cap overrides the setting; an output of exactly the cap is fine.
    auto exact = pf::gzipInflate(bomb, pf::kAutoWindowBits, nullptr, 4u << 20);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->size(), 4u << 20);
    EXPECT_FALSE(pf::gzipInflate(bomb, pf::kAutoWindowBits, nullptr, (4u << 20) - 1));
    pf::setInflateOutputCap(0);  // back to the default
    EXPECT_EQ(pf::inflateOutputCap(), pf::kDefaultInflateCap);
}

TEST_F(GzipTest, StreamingInflaterInSmallPieces) {
    const pf::Data text = sampleText(100000);
    const pf::Data gz = *pf::gzipCompress(text);
    pf::Inflater inflater;
    pf::Data out;
    pf::Inflater::Status status = pf::Inflater::Status::NeedMore;
    for (std::size_t i = 0; i < gz.size() && status == pf::Inflater::Status::NeedMore; i += 7)
        status = inflater.feed(gz.data() + i, std::min<std::size_t>(7, gz.size() - i),
                               [&](const std::uint8_t* b, std::size_t n) { out.insert(out.end(), b, b + n); });
    EXPECT_EQ(status, pf::Inflater::Status::Finished);
    EXPECT_EQ(inflater.finish(), pf::Inflater::Status::Finished);
    EXPECT_EQ(out, text);
    EXPECT_EQ(inflater.totalOut(), text.size());

    pf::Inflater early;
    early.feed(gz.data(), gz.size() - 4, nullptr);
    EXPECT_EQ(early.finish(), pf::Inflater::Status::Failed);
}

TEST_F(GzipTest, Files) {
    const pf::Data text = sampleText(200000);
    {
        std::ofstream out(path("plain.txt"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(text.data()), static_cast<std::streamsize>(text.size()));
    }
    ASSERT_TRUE(pf::gzipCompressFile(path("plain.txt"), path("plain.txt.gz")));
    ASSERT_TRUE(pf::gzipInflateFile(path("plain.txt.gz"), path("back.txt")));
    std::ifstream in(path("back.txt"), std::ios::binary);
    pf::Data back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, text);

    // A bomb file fails at the cap and leaves nothing behind.
    const pf::Data bomb = zeroBomb(8u << 20, 31);
    {
        std::ofstream out(path("bomb.gz"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bomb.data()), static_cast<std::streamsize>(bomb.size()));
    }
    std::optional<pf::Error> error;
    EXPECT_FALSE(pf::gzipInflateFile(path("bomb.gz"), path("bomb.out"), &error, 1u << 20));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, pf::kGzipErrorDomain);
    EXPECT_FALSE(std::filesystem::exists(path("bomb.out")));
    EXPECT_FALSE(std::filesystem::exists(path("bomb.out.partial")));
    EXPECT_FALSE(pf::gzipInflateFile(path("missing.gz"), path("x")));
    EXPECT_FALSE(pf::gzipCompressFile(path("missing"), path("x.gz")));
}

}  // namespace
