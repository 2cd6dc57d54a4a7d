// ctest-labels: unit
#include "app/accounts/account/RBAccountFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"

namespace lunvex::accounts {

TEST(RBAccountFoldersScan, OnlyWellNamedFoldersOfKnownTypesLoad) {
    auto root = test::makeTempDir("accounts");
    for (const char* dir : {"17_A", "17_B_C", "99_D", ".17_E"}) std::filesystem::create_directory(root / dir);
    std::ofstream(root / "17_F") << "file";
    auto found = scanAccountsFolder(root.string());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].type, 17);
    EXPECT_EQ(found[0].accountID, "A");
    EXPECT_EQ(found[0].accountFilePath, (root / "17_A" / "AccountData.plist").string());
    // Nothing else was touched.
    for (const char* item : {"17_B_C", "99_D", ".17_E", "17_F"}) EXPECT_TRUE(std::filesystem::exists(root / item)) << item;
    EXPECT_TRUE(scanAccountsFolder(test::makeTempDir("empty").string()).empty());
    std::string error;
    EXPECT_TRUE(scanAccountsFolder((root / "missing").string(), &error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(accountFolderName(17, "X"), "17_X");
}

TEST(RBAccountFoldersScan, DeletedFoldersNeverComeBack) {
    auto root = test::makeTempDir("accounts");
    std::filesystem::create_directory(root / "17_GONE");
    std::ofstream(root / "17_GONE" / "DB.sqlite3") << "data";
    ASSERT_TRUE(removeAccountFolder((root / "17_GONE").string()));
    EXPECT_FALSE(std::filesystem::exists(root / "17_GONE"));
    // A removal cut short leaves a hidden folder, which never loads and goes at start-up.
    std::filesystem::create_directory(root / ".deleted-17_HALF-1");
    EXPECT_TRUE(scanAccountsFolder(root.string()).empty());
    removeLeftoverDeletedFolders(root.string());
    EXPECT_TRUE(std::filesystem::is_empty(root));
    EXPECT_FALSE(removeAccountFolder((root / "17_NOPE").string()));
}

}  // namespace lunvex::accounts
