// ctest-labels: unit
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/FileHandleExtensions.h"
#include "YWKit/Category/NS_Category/FileManagerExtensions.h"
#include "foundation/crypto/Gzip.h"
#include "foundation/files/Path.h"

namespace {
pf::FileManager& fm() { return pf::FileManager::defaultManager(); }
void write(const std::string& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
}  // namespace

TEST(FileHandleExtensions, TemporaryFilesKeepPrefixAndExtension) {
    std::string first, second;
    auto h1 = yw::qxe_fileHandleForTemporaryFileBasedOn("report-XXXXXX.txt", &first);
    auto h2 = yw::qxe_fileHandleForTemporaryFileBasedOn("report-XXXXXX.txt", &second);
    ASSERT_TRUE(h1 && h2);
    EXPECT_NE(first, second);
    std::string name = pf::path::lastComponent(first);
    EXPECT_EQ(name.rfind("report-", 0), 0u);
    EXPECT_EQ(name.size(), std::string("report-XXXXXX.txt").size());
    EXPECT_EQ(name.substr(name.size() - 4), ".txt");
    EXPECT_EQ(pf::path::deletingLastComponent(first), fm().temporaryDirectory());
    EXPECT_TRUE(h1->writeData(pf::Data("abc")));
    h1.reset();  // closes the descriptor
    EXPECT_EQ(fm().contentsAtPath(first)->toString(), "abc");

    std::string untouched = "unchanged";
    EXPECT_FALSE(yw::qxe_fileHandleWithUniqueNameBasedOn("", &untouched));
    EXPECT_FALSE(yw::qxe_fileHandleWithUniqueNameBasedOn("no-x-here", fm().temporaryDirectory(), &untouched));
    EXPECT_FALSE(yw::qxe_fileHandleWithUniqueNameBasedOn("../escape-XXXXXX", fm().temporaryDirectory(), &untouched));
    EXPECT_EQ(untouched, "unchanged");
    EXPECT_TRUE(yw::qxe_fileHandleWithUniqueNameBasedOn("c-XXXXXX", pf::SearchPathDirectory::Caches,
                                                       pf::UserDomainMask, nullptr) ||
                !fm().fileExistsAtPath(fm().searchPaths(pf::SearchPathDirectory::Caches).front()));
}

TEST(FileManagerExtensions, UniqueFolders) {
    std::string a = yw::qxe_createTemporaryDirectoryBasedOn(fm(), "job-XXXXXX");
    std::string b = yw::qxe_createTemporaryDirectoryBasedOn(fm(), "job-XXXXXX");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    bool dir = false;
    EXPECT_TRUE(fm().fileExistsAtPath(a, &dir) && dir);
    std::string e = yw::qxe_createTemporaryDirectoryBasedOn(fm(), "pack-XXXXXX.bundle");
    EXPECT_EQ(pf::path::extension(e), "bundle");
    EXPECT_TRUE(fm().fileExistsAtPath(e, &dir) && dir);
    EXPECT_EQ(yw::qxe_createDirectoryWithUniqueNameBasedOn(fm(), ""), "");
    EXPECT_EQ(yw::qxe_createDirectoryWithUniqueNameBasedOn(fm(), "../../x-XXXXXX", fm().temporaryDirectory()), "");
}

TEST(FileManagerExtensions, Sizes) {
    std::string d = lunvex::test::makeTempDir("sizes").string();
    write(d + "/one", "1");
    fm().createDirectoryAtPath(d + "/a/b", true);
    write(d + "/a/two", "22");
    write(d + "/a/b/three", "333");
    EXPECT_EQ(yw::fileSizeLongLongValueAtPath(fm(), d + "/missing"), -1);
    EXPECT_EQ(yw::fileSizeAtPath(fm(), d + "/missing"), 0u);
    EXPECT_EQ(yw::fileSizeAtPath(fm(), d + "/one"), 1u);
    std::uint64_t disk = yw::diskSizeAtPath(fm(), d + "/one");
    EXPECT_GT(disk, 0u);
    EXPECT_EQ(disk % 512, 0u);
    EXPECT_EQ(yw::sizeAtPath(fm(), d, false), 6u);
    EXPECT_EQ(yw::fileSizeStringAtPath(fm(), d + "/one"), "1 byte");
}

TEST(FileManagerExtensions, ListingByExtensionAndForcedFolders) {
    std::string d = lunvex::test::makeTempDir("list").string();
    write(d + "/a.png", "");
    write(d + "/b.jpg", "");
    write(d + "/c.PNG", "");
    fm().createDirectoryAtPath(d + "/sub.png", true);
    EXPECT_EQ(*yw::qxe_filePathsWithExtension(fm(), "png", d), (std::vector<std::string>{d + "/a.png", d + "/sub.png"}));
    EXPECT_EQ(yw::qxe_filePathsWithExtension(fm(), "", d)->size(), 4u);
    EXPECT_EQ(yw::qxe_filePathsWithExtensions(fm(), {"jpg", "PNG"}, d)->size(), 2u);
    EXPECT_FALSE(yw::qxe_filePathsWithExtension(fm(), "png", d + "/missing"));

    EXPECT_FALSE(yw::forceCreateDirectory(fm(), d + "/a.png"));
    EXPECT_EQ(yw::fileSizeLongLongValueAtPath(fm(), d + "/a.png"), 0);
    EXPECT_TRUE(yw::forceCreateDirectory(fm(), d + "/x/y"));
    EXPECT_TRUE(yw::forceCreateDirectory(fm(), d + "/x/y"));
}

TEST(FileManagerExtensions, AliasesAreSymbolicLinks) {
    std::string d = lunvex::test::makeTempDir("alias").string();
    write(d + "/target.txt", "t");
    EXPECT_TRUE(yw::createAlias(fm(), d + "/alias", d + "/target.txt"));
    EXPECT_TRUE(yw::isAlias(fm(), d + "/alias"));
    EXPECT_FALSE(yw::isAlias(fm(), d + "/target.txt"));
    EXPECT_EQ(yw::resolvingAlias(fm(), d + "/alias"), d + "/target.txt");
    EXPECT_FALSE(yw::createAlias(fm(), d + "/alias2", d + "/missing"));
    EXPECT_FALSE(yw::createAlias(fm(), d + "/alias", d + "/target.txt"));  // taken
    fm().removeItemAtPath(d + "/target.txt");
    EXPECT_EQ(yw::resolvingAlias(fm(), d + "/alias"), "");
    EXPECT_EQ(yw::resolvingAlias(fm(), d + "/none"), "");
}

TEST(FileManagerExtensions, GzipWholeFiles) {
    std::string d = lunvex::test::makeTempDir("gz").string();
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
    write(d + "/plain", text);
    ASSERT_TRUE(yw::qxe_gzipFileAtPath(fm(), d + "/plain", d + "/plain.gz"));
    ASSERT_TRUE(yw::qxe_gzipFileAtPath(fm(), d + "/plain", d + "/fast.gz", 1));
    EXPECT_LT(yw::fileSizeAtPath(fm(), d + "/plain.gz"), text.size());
    ASSERT_TRUE(yw::qxe_gunzipFileAtPath(fm(), d + "/plain.gz", d + "/back"));
    EXPECT_EQ(fm().contentsAtPath(d + "/back")->toString(), text);
    EXPECT_FALSE(yw::qxe_gzipFileAtPath(fm(), d + "/missing", d + "/x.gz"));
    EXPECT_FALSE(yw::qxe_gzipFileAtPath(fm(), d + "/plain", d + "/x.gz", 12));
    // A truncated stream fails and leaves nothing behind.
    std::string gz = fm().contentsAtPath(d + "/plain.gz")->toString();
    write(d + "/cut.gz", gz.substr(0, gz.size() / 2));
    EXPECT_FALSE(yw::qxe_gunzipFileAtPath(fm(), d + "/cut.gz", d + "/cut"));
    EXPECT_FALSE(fm().fileExistsAtPath(d + "/cut"));
    // Past the cap it stops.
    pf::setInflateOutputCap(1000);
    EXPECT_FALSE(yw::qxe_gunzipFileAtPath(fm(), d + "/plain.gz", d + "/capped"));
    pf::setInflateOutputCap(pf::kDefaultInflateCap);
    EXPECT_FALSE(fm().fileExistsAtPath(d + "/capped"));
    EXPECT_EQ(fm().contentsOfDirectoryAtPath(d)->size(), 5u);  // no temporaries left
}
