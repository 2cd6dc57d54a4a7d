// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/ui/common/foundation/QXZipUtils.h"
#include "foundation/files/Folders.h"

namespace {
namespace qx_zip_utils_test_detail {

namespace fs = std::filesystem;

// A zip written by hand, so tests can give any name, mode, method and sizes.
struct ZipEntry {
    std::string name;
    std::string payload;  // as stored (raw deflate for method 8)
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;  // declared uncompressed size
    std::uint32_t mode = 0100644;
};

ZipEntry stored(const std::string& name, const std::string& content, std::uint32_t mode = 0100644) {
    ZipEntry e;
    e.name = name;
    e.payload = content;
    e.crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(content.data()), content.size()));
    e.size = static_cast<std::uint32_t>(content.size());
    e.mode = mode;
    return e;
}

void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void writeZip(const fs::path& path, const std::vector<ZipEntry>& entries) {
    std::string body, central;
    for (const auto& e : entries) {
        std::uint32_t offset = static_cast<std::uint32_t>(body.size());
        put32(body, 0x04034b50);
        put16(body, 20);
        put16(body, 0);
        put16(body, e.method);
        put16(body, 0);
        put16(body, 0x21);
        put32(body, e.crc);
        put32(body, static_cast<std::uint32_t>(e.payload.size()));
        put32(body, e.size);
        put16(body, static_cast<std::uint32_t>(e.name.size()));
        put16(body, 0);
        body += e.name;
        body += e.payload;

        put32(central, 0x02014b50);
        put16(central, (3u << 8) | 30u);  // made on Unix
        put16(central, 20);
        put16(central, 0);
        put16(central, e.method);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, e.crc);
        put32(central, static_cast<std::uint32_t>(e.payload.size()));
        put32(central, e.size);
        put16(central, static_cast<std::uint32_t>(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, e.mode << 16);
        put32(central, offset);
        central += e.name;
    }
    std::string eocd;
    put32(eocd, 0x06054b50);
    put16(eocd, 0);
    put16(eocd, 0);
    put16(eocd, static_cast<std::uint32_t>(std::min<std::size_t>(entries.size(), 0xFFFF)));
    put16(eocd, static_cast<std::uint32_t>(std::min<std::size_t>(entries.size(), 0xFFFF)));
    put32(eocd, static_cast<std::uint32_t>(central.size()));
    put32(eocd, static_cast<std::uint32_t>(body.size()));
    put16(eocd, 0);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << body << central << eocd;
}

// About 4 MiB of raw deflate that inflates to `mebibytes` MiB of zeros: one
// flushed block for 1 MiB, repeated.
ZipEntry bomb(std::uint32_t mebibytes, bool honestSizes) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string zeros(1u << 20, '\0'), block(1u << 16, '\0'), tail(64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(zeros.data());
    z.avail_in = static_cast<uInt>(zeros.size());
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = static_cast<uInt>(block.size());
    deflate(&z, Z_FULL_FLUSH);
    block.resize(block.size() - z.avail_out);
    z.next_out = reinterpret_cast<Bytef*>(tail.data());
    z.avail_out = static_cast<uInt>(tail.size());
    deflate(&z, Z_FINISH);
    tail.resize(tail.size() - z.avail_out);
    deflateEnd(&z);

    ZipEntry e;
    e.name = "zeros.bin";
    e.method = 8;
    e.payload.reserve(block.size() * mebibytes + tail.size());
    uLong one = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uInt>(zeros.size()));
    uLong crc = 0;
    for (std::uint32_t i = 0; i < mebibytes; ++i) {
        e.payload += block;
        crc = i == 0 ? one : crc32_combine(crc, one, static_cast<z_off_t>(zeros.size()));
    }
    e.payload += tail;
    e.crc = honestSizes ? static_cast<std::uint32_t>(crc) : 0x12345678u;
    e.size = honestSizes ? mebibytes << 20 : 1000u;
    return e;
}

// Everything below the folder except the log folder (refusals are logged).
std::set<std::string> listing(const fs::path& folder) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
        std::string p = e.path().string();
        if (p.find("/Library") == std::string::npos) out.insert(p);
    }
    return out;
}

struct HostileCase {
    const char* label;
    std::function<std::vector<ZipEntry>()> entries;
};

}  // namespace qx_zip_utils_test_detail
}  // namespace

TEST(QXZipUtilsHostile, EachArchiveAnswersNothingAndLeavesNothingBehind) {
    namespace d = qx_zip_utils_test_detail;
    namespace fs = std::filesystem;
    const std::uint64_t cap = 64ull << 20;
    const std::vector<d::HostileCase> cases{
        {"parent", [] { return std::vector<d::ZipEntry>{d::stored("ok.txt", "fine"), d::stored("../evil", "x")}; }},
        {"absolute", [] { return std::vector<d::ZipEntry>{d::stored("/abs-lunvex-zip-test", "x")}; }},
        {"dotdot-inside", [] { return std::vector<d::ZipEntry>{d::stored("a/../../b", "x")}; }},
        {"symlink",
         [] {
             return std::vector<d::ZipEntry>{d::stored("link", "/etc", 0120777), d::stored("link/evil", "x")};
         }},
        {"too-many",
         [] {
             std::vector<d::ZipEntry> many;
             for (int i = 0; i < 10001; ++i) many.push_back(d::stored("f" + std::to_string(i), ""));
             return many;
         }},
        {"bomb", [] { return std::vector<d::ZipEntry>{d::bomb(4095, true)}; }},
        {"bomb-lying-sizes", [] { return std::vector<d::ZipEntry>{d::bomb(4095, false)}; }},
    };
    const fs::path tmp = pf::folders::tmpDir();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::path zip = tmp / (std::string(c.label) + ".zip");
        d::writeZip(zip, c.entries());
        auto before = d::listing(tmp);
        auto beforeParent = d::listing(tmp.parent_path());
        lunvex::QXZipUtils::Report report;
        auto folder = lunvex::QXZipUtils::UnZipFile(zip.string(), cap, &report);
        EXPECT_FALSE(folder.has_value());
        EXPECT_FALSE(report.failure.empty());
        EXPECT_LE(report.bytesWritten, cap);
        EXPECT_FALSE(fs::exists(tmp / c.label));
        EXPECT_EQ(d::listing(tmp), before);
        EXPECT_EQ(d::listing(tmp.parent_path()), beforeParent);
        EXPECT_FALSE(fs::exists("/abs-lunvex-zip-test"));
        EXPECT_FALSE(fs::exists(tmp / "evil"));
        EXPECT_FALSE(fs::exists(tmp.parent_path() / "b"));
        fs::remove(zip);
    }
}

TEST(QXZipUtilsFolders, TargetFolderFollowsWhereTheArchiveLies) {
    namespace d = qx_zip_utils_test_detail;
    namespace fs = std::filesystem;
    const fs::path tmp = pf::folders::tmpDir();
    fs::path inTmp = tmp / "x.zip";
    d::writeZip(inTmp, {d::stored("font.ttf", "glyphs"), d::stored(".hidden", "h"), d::stored("dir/", "", 040755)});
    auto folder = lunvex::QXZipUtils::UnZipFile(inTmp.string());
    ASSERT_TRUE(folder);
    EXPECT_EQ(fs::path(*folder), tmp / "x");
    std::ifstream font(tmp / "x" / "font.ttf");
    std::string content((std::istreambuf_iterator<char>(font)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "glyphs");
    // Extracting again replaces files of the same name.
    EXPECT_TRUE(lunvex::QXZipUtils::UnZipFile(inTmp.string()));

    fs::create_directories(pf::folders::documentsDir());
    fs::path inDocs = fs::path(pf::folders::documentsDir()) / "y.zip";
    d::writeZip(inDocs, {d::stored("a.txt", "a")});
    auto other = lunvex::QXZipUtils::UnZipFile(inDocs.string());
    ASSERT_TRUE(other);
    EXPECT_EQ(fs::path(*other).parent_path(), tmp);
    EXPECT_EQ(fs::path(*other).filename().string().size(), 36u);  // a UUID
    EXPECT_TRUE(fs::exists(fs::path(*other) / "a.txt"));
    EXPECT_FALSE(fs::exists(fs::path(pf::folders::documentsDir()) / "y"));
}

TEST(QXZipUtilsFolders, FilterCodesAddStopAndEnd) {
    namespace d = qx_zip_utils_test_detail;
    namespace fs = std::filesystem;
    const fs::path zip = fs::path(pf::folders::tmpDir()) / "filters.zip";
    d::writeZip(zip, {d::stored("a", "1"), d::stored("b", "2"), d::stored("c", "3"), d::stored(".dot", "4")});

    std::vector<std::string> seen;
    std::string folderSeen;
    auto all = lunvex::QXZipUtils::PathsFromZipFile(
        zip.string(), [&](const std::string&, const std::string& folder) { folderSeen = folder; },
        [&](const std::string& name, const std::string&) {
            seen.push_back(name);
            return std::int64_t{0};
        });
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 3u);  // the hidden file is never offered
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(fs::path(folderSeen), zip.parent_path() / "filters");

    auto stopAfterFirst = lunvex::QXZipUtils::PathsFromZipFile(
        zip.string(), nullptr, [](const std::string&, const std::string&) { return std::int64_t{2}; });
    ASSERT_TRUE(stopAfterFirst);
    EXPECT_EQ(stopAfterFirst->size(), 1u);

    auto endAtOnce = lunvex::QXZipUtils::PathsFromZipFile(
        zip.string(), nullptr, [](const std::string&, const std::string&) { return std::int64_t{-1}; });
    ASSERT_TRUE(endAtOnce);
    EXPECT_TRUE(endAtOnce->empty());

    auto skipAll = lunvex::QXZipUtils::PathsFromZipFile(
        zip.string(), nullptr, [](const std::string&, const std::string&) { return std::int64_t{1}; });
    ASSERT_TRUE(skipAll);
    EXPECT_TRUE(skipAll->empty());

    auto first = lunvex::QXZipUtils::firstPathsFromUnZipFile(zip.string(), nullptr);
    ASSERT_TRUE(first);
    EXPECT_EQ(stopAfterFirst->front(), *first);
}

TEST(QXZipUtilsFolders, ArchiveDataGoesThroughATemporaryFile) {
    namespace d = qx_zip_utils_test_detail;
    namespace fs = std::filesystem;
    EXPECT_FALSE(lunvex::QXZipUtils::firstPathsFromUnZipData(std::nullopt, nullptr));
    fs::path zip = fs::path(pf::folders::tmpDir()) / "source.zip";
    d::writeZip(zip, {d::stored("rules.json", "[]")});
    std::ifstream in(zip, std::ios::binary);
    pf::Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string folder;
    auto first = lunvex::QXZipUtils::firstPathsFromUnZipData(
        bytes, [&](const std::string&, const std::string& f) { folder = f; });
    ASSERT_TRUE(first);
    EXPECT_EQ(fs::path(*first).filename(), "rules.json");
    EXPECT_EQ(fs::path(folder).filename().string().rfind("zipdata_", 0), 0u);
    // Not an archive at all.
    EXPECT_FALSE(lunvex::QXZipUtils::firstPathsFromUnZipData(pf::Data::fromString("nope"), nullptr));
}
