// ctest-labels: unit
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "foundation/files/FileManager.h"

namespace {
pf::FileManager& fm() { return pf::FileManager::defaultManager(); }
void writeFile(const std::string& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
}  // namespace

TEST(FileManager, CopyAndMoveRefuseAnExistingTarget) {
    std::string d = lunvex::test::makeTempDir("fm").string();
    writeFile(d + "/a", "A");
    writeFile(d + "/b", "B");
    std::optional<pf::Error> error;
    EXPECT_FALSE(fm().copyItemAtPath(d + "/a", d + "/b", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->domain, pf::kPOSIXErrorDomain);
    EXPECT_FALSE(fm().moveItemAtPath(d + "/a", d + "/b"));
    EXPECT_EQ(fm().contentsAtPath(d + "/b")->toString(), "B");
    EXPECT_TRUE(fm().moveItemAtPath(d + "/a", d + "/c"));
    EXPECT_FALSE(fm().fileExistsAtPath(d + "/a"));
}

TEST(FileManager, CopiesFoldersAndEnumeratesDeepFolderFirst) {
    std::string d = lunvex::test::makeTempDir("fm").string();
    ASSERT_TRUE(fm().createDirectoryAtPath(d + "/src/x/y", true));
    writeFile(d + "/src/x/y/f", "1");
    writeFile(d + "/src/g", "22");
    ASSERT_TRUE(fm().copyItemAtPath(d + "/src", d + "/dst"));
    EXPECT_EQ(fm().enumeratorAtPath(d + "/dst"), (std::vector<std::string>{"g", "x", "x/y", "x/y/f"}));
    auto a = fm().attributesOfItemAtPath(d + "/dst/g");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->get(pf::kFileSize).integerValue(), 2);
    EXPECT_EQ(a->get(pf::kFileType).asString(), pf::kFileTypeRegular);
    EXPECT_FALSE(fm().attributesOfItemAtPath(d + "/none"));
}

TEST(FileManager, CreateFileReplacesAndSetsPermissions) {
    std::string d = lunvex::test::makeTempDir("fm").string();
    pf::Data bytes("hello");
    pf::Dictionary attrs{{pf::kFilePosixPermissions, pf::Value(0600)}};
    ASSERT_TRUE(fm().createFileAtPath(d + "/f", &bytes, &attrs));
    EXPECT_EQ(fm().attributesOfItemAtPath(d + "/f")->get(pf::kFilePosixPermissions).integerValue(), 0600);
    EXPECT_TRUE(fm().createFileAtPath(d + "/f"));
    EXPECT_EQ(fm().contentsAtPath(d + "/f")->size(), 0u);
    EXPECT_FALSE(fm().createFileAtPath(d + "/missing/f"));
    EXPECT_EQ(fm().contentsOfDirectoryAtPath(d)->size(), 1u);  // no temporary left behind
}
