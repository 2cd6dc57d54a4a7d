// ctest-labels: unit
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "app/sources/custom/ScriptRowData.h"
#include "app/sources/custom/UserPatchFiles.h"

namespace lunvex {

namespace {
namespace user_patch_files_test_detail {
void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}
}  // namespace user_patch_files_test_detail
}  // namespace

TEST(UserPatchFiles, ListsScriptsInSubfoldersByRelativeName) {
    namespace fs = std::filesystem;
    fs::path folder = AppDocLocalPatchFolder();
    ASSERT_TRUE(fs::is_directory(folder));
    user_patch_files_test_detail::writeFile(folder / "a" / "b.xml", "<r/>");
    user_patch_files_test_detail::writeFile(folder / "notes.txt", "x");
    fs::create_directories(folder / "dir.xml");
    auto list = UserPatchList();
    auto it = std::find_if(list.begin(), list.end(), [](const UserPatchEntry& e) { return e.name == "a/b"; });
    ASSERT_NE(it, list.end());
    EXPECT_EQ(fs::path(it->path), folder / "a" / "b.xml");
    for (const auto& e : list) EXPECT_NE(e.name, "dir") << "a folder is no script";
    EXPECT_EQ(fs::path(AppDocLocalPatchParserFilePath("a/b").path), folder / "a" / "b.xml")
        << "the name of a listed script leads back to its file";
    auto row = ScriptCMSettingData(*it);
    EXPECT_EQ(row.type, "checkmark");
    EXPECT_EQ(row.value, pf::Value(0));
    EXPECT_EQ(scriptPath(row), it->path);
    updateScriptPath(row, "x");
    EXPECT_EQ(fs::path(scriptPath(row)), folder / "a" / "b.xml") << "a one-character path falls back to the name";
    updateScript(row, "c");
    EXPECT_EQ(row.name, "c");
    EXPECT_EQ(fs::path(scriptPath(row)), folder / "c.xml");
}

TEST(UserPatchFiles, NamesThatLeaveTheFolderAreRefused) {
    for (const char* name : {"../x", "a/../../x", "/etc/passwd", "", "a\nb", "tab\tname", "./x"}) {
        auto p = AppDocLocalPatchParserFilePath(name);
        EXPECT_FALSE(p) << name;
        ASSERT_TRUE(p.error) << name;
        EXPECT_EQ(p.error->domain, kUserPatchErrorDomain);
        EXPECT_EQ(p.error->code, kUserPatchBadName);
    }
    EXPECT_FALSE(AppDocLocalPatchParserFilePath(std::string("a\0b", 3)));
    EXPECT_FALSE(writeUserPatchScript("../escape", "<r/>"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(AppDocLocalPatchFolder()).parent_path() / "escape.xml"));
    EXPECT_FALSE(readUserPatchScript("../../etc/passwd"));
    EXPECT_TRUE(AppDocLocalPatchParserFilePath("fine name"));
    auto url = AppDocLocalPatchParserFilePathURL("fine name");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->rfind("file://", 0), 0u) << *url;
    EXPECT_FALSE(AppDocLocalPatchParserFilePathURL("../x"));
}

TEST(UserPatchFiles, AddingAndImportingNeverOverwrite) {
    namespace fs = std::filesystem;
    const double now = 1700000000;
    auto first = addUserPatchScript("<a/>", now);
    auto second = addUserPatchScript("<b/>", now);
    ASSERT_TRUE(first) << (first.error ? first.error->localizedDescription() : "");
    ASSERT_TRUE(second);
    std::string stem = fs::path(first.path).stem().string();
    EXPECT_EQ(stem.rfind("uScript-", 0), 0u) << stem;
    EXPECT_EQ(fs::path(second.path).stem().string(), stem + "_(0)") << "two scripts within one second";
    std::string name = stem;
    EXPECT_EQ(readUserPatchScript(name), std::optional<std::string>("<a/>")) << "read back without the byte-order mark";
    std::ifstream raw(first.path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(raw)), {});
    EXPECT_EQ(bytes, "\xEF\xBB\xBF<a/>");
    EXPECT_FALSE(addUserPatchScript("no tag here", now)) << "a script holds a tag";
    EXPECT_FALSE(addUserPatchScript("", now));

    fs::path outside = lunvex::test::makeTempDir("import") / "site rules.xml";
    user_patch_files_test_detail::writeFile(outside, "<x>\x01 bytes</x>");
    auto imported = importUserPatchScript(outside.string());
    ASSERT_TRUE(imported);
    EXPECT_EQ(fs::path(imported.path).parent_path(), fs::path(AppDocLocalPatchFolder()));
    EXPECT_EQ(fs::path(imported.path).filename(), "site rules.xml") << "only the last path component is kept";
    auto again = importUserPatchScript(outside.string());
    ASSERT_TRUE(again);
    EXPECT_EQ(fs::path(again.path).filename(), "site rules_(0).xml");

    fs::path big = outside.parent_path() / "big.xml";
    user_patch_files_test_detail::writeFile(big, "<r>" + std::string(kUserPatchMaxBytes, 'x') + "</r>");
    auto refused = importUserPatchScript(big.string());
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, kUserPatchTooLarge);
}

}  // namespace lunvex
