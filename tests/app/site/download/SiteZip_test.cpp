// ctest-labels: unit asan
#include "app/site/download/SiteZip.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "foundation/files/Folders.h"

using lunvex::SiteZip;
namespace fs = std::filesystem;

namespace {
namespace site_zip_test_detail {

struct ztEntry {
    std::string name;
    std::string body;
    bool symlink = false;
};

std::string ztMakeZip(const std::string& file, const std::vector<ztEntry>& entries) {
    fs::path dir = fs::path(pf::folders::tmpDir()) / "zips";
    fs::create_directories(dir);
    std::string path = (dir / file).string();
    fs::remove(path);
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& e : entries) {
        auto* copy = static_cast<char*>(malloc(e.body.size() + 1));
        memcpy(copy, e.body.data(), e.body.size());
        zip_source_t* src = zip_source_buffer(za, copy, e.body.size(), 1);
        zip_int64_t index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (e.symlink) zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    zip_close(za);
    return path;
}

}  // namespace site_zip_test_detail
}  // namespace

using namespace site_zip_test_detail;

TEST(SiteZip, ExtractsChosenEntriesIntoAPrivateFolder) {
    auto zip = ztMakeZip("ok.zip", {{"sites.sqlite", "db"}, {"notes/readme.txt", "hello"}});
    auto r = SiteZip::extract(zip, [](const std::string& n) { return n == "sites.sqlite"; });
    ASSERT_TRUE(r.failure.empty()) << r.failure;
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(fs::path(r.files[0]).filename(), "sites.sqlite");
    EXPECT_EQ(fs::status(r.folder).permissions() & fs::perms::others_all, fs::perms::none);
    EXPECT_FALSE(fs::exists(fs::path(r.folder) / "notes"));
    SiteZip::removeFolder(r.folder);
}

TEST(SiteZip, HostileArchivesAreRefusedWhole) {
    std::vector<ztEntry> many;
    for (int i = 0; i < 10000; ++i) many.push_back({"f" + std::to_string(i), "x"});
    struct Case {
        const char* what;
        std::vector<ztEntry> entries;
        std::uint64_t maxBytes;
    };
    const Case cases[] = {
        {"parent folder", {{"good.txt", "a"}, {"../x.sqlite", "b"}}, SiteZip::kMaxBytes},
        {"nested parent folder", {{"a/../../x.sqlite", "b"}}, SiteZip::kMaxBytes},
        {"absolute name", {{"/tmp/x.sqlite", "b"}}, SiteZip::kMaxBytes},
        {"symbolic link", {{"link", "/etc/passwd", true}}, SiteZip::kMaxBytes},
        {"10,000 entries", many, SiteZip::kMaxBytes},
        {"oversized entry", {{"big.bin", std::string(2 << 20, '\0')}}, 1 << 20},
    };
    int n = 0;
    for (const auto& c : cases) {
        auto zip = ztMakeZip("bad" + std::to_string(n++) + ".zip", c.entries);
        auto r = SiteZip::extract(zip, {}, SiteZip::kMaxEntries, c.maxBytes);
        EXPECT_FALSE(r.failure.empty()) << c.what;
        EXPECT_TRUE(r.folder.empty()) << c.what;
        EXPECT_TRUE(r.files.empty()) << c.what;
    }
    EXPECT_FALSE(fs::exists(fs::path(pf::folders::tmpDir()).parent_path() / "x.sqlite"));
    EXPECT_EQ(SiteZip::kMaxEntries, 1000);
    EXPECT_EQ(SiteZip::kMaxBytes, 200ull << 20);
}
