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
pf::FileManager& fileManager() { return pf::FileManager::defaultManager(); }
void writeText(const std::string& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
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
    EXPECT_EQ(pf::path::deletingLastComponent(first), fileManager().temporaryDirectory());
    EXPECT_TRUE(h1->writeData(pf::Data("abc")));
    h1.reset();  // closes the descriptor
    EXPECT_EQ(fileManager().contentsAtPath(first)->toString(), "abc");

    std::string untouched = "unchanged";
    EXPECT_FALSE(yw::qxe_fileHandleWithUniqueNameBasedOn("", &untouched));
    EXPECT_FALSE(yw::qxe_fileHandleWithUniqueNameBasedOn("no-x-here", fileManager().temporaryDirectory(), &untouched));
    EXPECT_FALSE(yw::qxe_fileHandleWithUniqueNameBasedOn("../escape-XXXXXX", fileManager().temporaryDirectory(), &untouched));
    EXPECT_EQ(untouched, "unchanged");
    EXPECT_TRUE(yw::qxe_fileHandleWithUniqueNameBasedOn("c-XXXXXX", pf::SearchPathDirectory::Caches,
                                                       pf::UserDomainMask, nullptr) ||
                !fileManager().fileExistsAtPath(fileManager().searchPaths(pf::SearchPathDirectory::Caches).front()));
}

TEST(FileManagerExtensions, UniqueFolders) {
    std::string a = yw::qxe_createTemporaryDirectoryBasedOn(fileManager(), "job-XXXXXX");
    std::string b = yw::qxe_createTemporaryDirectoryBasedOn(fileManager(), "job-XXXXXX");
    ASSERT_FALSE(a.empty());
    EXPECT_NE(a, b);
    bool dir = false;
    EXPECT_TRUE(fileManager().fileExistsAtPath(a, &dir) && dir);
    std::string e = yw::qxe_createTemporaryDirectoryBasedOn(fileManager(), "pack-XXXXXX.bundle");
    EXPECT_EQ(pf::path::extension(e), "bundle");
    EXPECT_TRUE(fileManager().fileExistsAtPath(e, &dir) && dir);
    EXPECT_EQ(yw::qxe_createDirectoryWithUniqueNameBasedOn(fileManager(), ""), "");
    EXPECT_EQ(yw::qxe_createDirectoryWithUniqueNameBasedOn(fileManager(), "../../x-XXXXXX", fileManager().temporaryDirectory()), "");
}

TEST(FileManagerExtensions, Sizes) {
    std::string d = lunvex::test::makeTempDir("sizes").string();
    writeText(d + "/one", "1");
    fileManager().createDirectoryAtPath(d + "/a/b", true);
    writeText(d + "/a/two", "22");
    writeText(d + "/a/b/three", "333");
    EXPECT_EQ(yw::fileSizeLongLongValueAtPath(fileManager(), d + "/missing"), -1);
    EXPECT_EQ(yw::fileSizeAtPath(fileManager(), d + "/missing"), 0u);
    EXPECT_EQ(yw::fileSizeAtPath(fileManager(), d + "/one"), 1u);
    std::uint64_t disk = yw::diskSizeAtPath(fileManager(), d + "/one");
    EXPECT_GT(disk, 0u);
    EXPECT_EQ(disk % 512, 0u);
    EXPECT_EQ(yw::sizeAtPath(fileManager(), d, false), 6u);
    EXPECT_EQ(yw::fileSizeStringAtPath(fileManager(), d + "/one"), "1 byte");
}

TEST(FileManagerExtensions, ListingByExtensionAndForcedFolders) {
    std::string d = lunvex::test::makeTempDir("list").string();
    writeText(d + "/a.png", "");
    writeText(d + "/b.jpg", "");
    writeText(d + "/c.PNG", "");
    fileManager().createDirectoryAtPath(d + "/sub.png", true);
    EXPECT_EQ(*yw::qxe_filePathsWithExtension(fileManager(), "png", d), (std::vector<std::string>{d + "/a.png", d + "/sub.png"}));
    EXPECT_EQ(yw::qxe_filePathsWithExtension(fileManager(), "", d)->size(), 4u);
    EXPECT_EQ(yw::qxe_filePathsWithExtensions(fileManager(), {"jpg", "PNG"}, d)->size(), 2u);
    EXPECT_FALSE(yw::qxe_filePathsWithExtension(fileManager(), "png", d + "/missing"));

    EXPECT_FALSE(yw::forceCreateDirectory(fileManager(), d + "/a.png"));
    EXPECT_EQ(yw::fileSizeLongLongValueAtPath(fileManager(), d + "/a.png"), 0);
    EXPECT_TRUE(yw::forceCreateDirectory(fileManager(), d + "/x/y"));
    EXPECT_TRUE(yw::forceCreateDirectory(fileManager(), d + "/x/y"));
}

TEST(FileManagerExtensions, AliasesAreSymbolicLinks) {
    std::string d = lunvex::test::makeTempDir("alias").string();
    writeText(d + "/target.txt", "t");
    EXPECT_TRUE(yw::createAlias(fileManager(), d + "/alias", d + "/target.txt"));
    EXPECT_TRUE(yw::isAlias(fileManager(), d + "/alias"));
    EXPECT_FALSE(yw::isAlias(fileManager(), d + "/target.txt"));
    EXPECT_EQ(yw::resolvingAlias(fileManager(), d + "/alias"), d + "/target.txt");
    EXPECT_FALSE(yw::createAlias(fileManager(), d + "/alias2", d + "/missing"));
    EXPECT_FALSE(yw::createAlias(fileManager(), d + "/alias", d + "/target.txt"));  // taken
    fileManager().removeItemAtPath(d + "/target.txt");
    EXPECT_EQ(yw::resolvingAlias(fileManager(), d + "/alias"), "");
    EXPECT_EQ(yw::resolvingAlias(fileManager(), d + "/none"), "");
}

TEST(FileManagerExtensions, GzipWholeFiles) {
    std::string d = lunvex::test::makeTempDir("gz").string();
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
    writeText(d + "/plain", text);
    ASSERT_TRUE(yw::qxe_gzipFileAtPath(fileManager(), d + "/plain", d + "/plain.gz"));
    ASSERT_TRUE(yw::qxe_gzipFileAtPath(fileManager(), d + "/plain", d + "/fast.gz", 1));
    EXPECT_LT(yw::fileSizeAtPath(fileManager(), d + "/plain.gz"), text.size());
    ASSERT_TRUE(yw::qxe_gunzipFileAtPath(fileManager(), d + "/plain.gz", d + "/back"));
    EXPECT_EQ(fileManager().contentsAtPath(d + "/back")->toString(), text);
    EXPECT_FALSE(yw::qxe_gzipFileAtPath(fileManager(), d + "/missing", d + "/x.gz"));
    EXPECT_FALSE(yw::qxe_gzipFileAtPath(fileManager(), d + "/plain", d + "/x.gz", 12));
    // A truncated stream fails and leaves nothing behind.
    std::string gz = fileManager().contentsAtPath(d + "/plain.gz")->toString();
    writeText(d + "/cut.gz", gz.substr(0, gz.size() / 2));
    EXPECT_FALSE(yw::qxe_gunzipFileAtPath(fileManager(), d + "/cut.gz", d + "/cut"));
    EXPECT_FALSE(fileManager().fileExistsAtPath(d + "/cut"));
    // Past the cap it stops.
    pf::setInflateOutputCap(1000);
    EXPECT_FALSE(yw::qxe_gunzipFileAtPath(fileManager(), d + "/plain.gz", d + "/capped"));
    pf::setInflateOutputCap(pf::kDefaultInflateCap);
    EXPECT_FALSE(fileManager().fileExistsAtPath(d + "/capped"));
    EXPECT_EQ(fileManager().contentsOfDirectoryAtPath(d)->size(), 5u);  // no temporaries left
}
