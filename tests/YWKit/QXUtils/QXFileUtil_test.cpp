// ctest-labels: unit concurrency
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <thread>

#include "TestSupport.h"
#include "YWKit/QXUtils/QXFileUtil.h"
#include "YWKit/QXUtils/QXNetFileUtil.h"
#include "foundation/files/FileManager.h"
#include "foundation/log/Log.h"

using yw::QXFileUtil;
using yw::QXNetFileUtil;

namespace {
pf::FileManager& fm() { return pf::FileManager::defaultManager(); }
void write(const std::string& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
std::string read(const std::string& p) { return fm().contentsAtPath(p).value_or(pf::Data()).toString(); }
std::string dir(const char* prefix = "fu") { return lunvex::test::makeTempDir(prefix).string(); }
void setMtime(const std::string& p, double seconds) {
    fm().setAttributes(pf::Dictionary{{pf::kFileModificationDate, pf::Value(pf::Date{seconds})}}, p);
}
}  // namespace

TEST(QXFileUtil, StandardFoldersFollowTheHome) {
    std::string home = lunvex::test::homeDir().string();
    EXPECT_EQ(QXFileUtil::getDocFolder(), home + "/Documents");
    EXPECT_EQ(QXFileUtil::getFileFullPathInLibFolder("x"), home + "/Library/x");
    EXPECT_EQ(QXFileUtil::appCacheDirectoryFile(""), home + "/Caches");
    EXPECT_EQ(QXFileUtil::appTempDirFile(""), home + "/tmp");
    EXPECT_EQ(QXFileUtil::appBundleIdentifierCacheDirectory(), home + "/Caches/app.lunvex");
    EXPECT_EQ(QXFileUtil::appSupportFolderName(), "Lunvex_0.1");
    EXPECT_EQ(QXFileUtil::applicationSupportFolderPath(), home + "/Library/Application Support/Lunvex_0.1");
    EXPECT_TRUE(QXFileUtil::isFolder(home + "/Library/Application Support/Lunvex_0.1"));
    EXPECT_EQ(QXFileUtil::applicationLogsDir(), home + "/Library/Logs/Lunvex");
    EXPECT_EQ(QXFileUtil::systemLibraryPath("WebKit"), "/System/Library/Frameworks/WebKit.framework/WebKit");
    EXPECT_EQ(QXFileUtil::appResourceURLFilePath("a b.html").rfind("file:///", 0), 0u);
    EXPECT_NE(QXFileUtil::appResourceURLFilePath("a b.html").find("a%20b.html"), std::string::npos);
    std::string made = QXFileUtil::cacheDirectoryPathWithName("pages");
    EXPECT_TRUE(QXFileUtil::isFolder(made));
    EXPECT_FALSE(QXFileUtil::isFolder(QXFileUtil::cacheDirectoryPathWithName("later", false)));
}

TEST(QXFileUtil, NamesFromOutsideStayInTheirFolder) {
    std::string d = dir();
    write(d + "/keep", "k");
    std::string inner = d + "/inner";
    fm().createDirectoryAtPath(inner, true);
    EXPECT_FALSE(QXFileUtil::deleteFileInFolder(inner, "../keep"));
    EXPECT_FALSE(QXFileUtil::deleteFileInFolder(inner, ".."));
    EXPECT_TRUE(QXFileUtil::isFileExist(d + "/keep"));
    EXPECT_EQ(QXFileUtil::getFileFullPathInDocument("../../x"), "");
    EXPECT_EQ(QXFileUtil::appTempDirFile("../x"), "");
    EXPECT_EQ(QXFileUtil::documentDirectoryPathWithName("../../escape"), "");
    EXPECT_FALSE(QXFileUtil::rename(inner, "../keep", inner, "k2"));
    EXPECT_FALSE(QXFileUtil::rename(d, "keep", inner, "../../k2"));
    EXPECT_TRUE(QXFileUtil::isFileExist(d + "/keep"));
    EXPECT_EQ(QXFileUtil::OnlyOnePathFrom("../../x", true, inner), "");
}

TEST(QXFileUtil, CopyWithTheReplaceFlag) {
    std::string d = dir();
    write(d + "/src", "new");
    write(d + "/dst", "old");
    EXPECT_TRUE(QXFileUtil::CpFileToPath(d + "/src", d + "/dst", false));
    EXPECT_EQ(read(d + "/dst"), "old");
    EXPECT_EQ(read(d + "/src"), "new");
    EXPECT_TRUE(QXFileUtil::CpFileToPath(d + "/src", d + "/dst", true));
    EXPECT_EQ(read(d + "/dst"), "new");
    EXPECT_FALSE(QXFileUtil::CpFileToPath(d + "/none", d + "/x", true));

    std::string to = d + "/to";
    fm().createDirectoryAtPath(to, true);
    EXPECT_TRUE(QXFileUtil::CpFile(d + "/src", to));
    EXPECT_EQ(read(to + "/src"), "new");
    EXPECT_FALSE(QXFileUtil::CpFileToFolder(d + "/src", d + "/nofolder", true));
}

TEST(QXFileUtil, MoveWithTheKeepFlagDependsOnKinds) {
    std::string d = dir();
    write(d + "/file", "f");
    write(d + "/other", "o");
    fm().createDirectoryAtPath(d + "/folder", true);
    EXPECT_TRUE(QXFileUtil::MVFileToPath(d + "/file", d + "/other", false));   // same kind: kept
    EXPECT_FALSE(QXFileUtil::MVFileToPath(d + "/file", d + "/folder", false)); // other kind: the move fails
    EXPECT_TRUE(QXNetFileUtil::MVFileToPath(d + "/file", d + "/folder", false));
    EXPECT_EQ(read(d + "/file"), "f");
    EXPECT_TRUE(QXFileUtil::MVFileToPath(d + "/file", d + "/other", true));
    EXPECT_EQ(read(d + "/other"), "f");
    EXPECT_FALSE(QXFileUtil::isFileExist(d + "/file"));
}

TEST(QXFileUtil, RenameWithinAndAcrossFolders) {
    std::string d = dir();
    fm().createDirectoryAtPath(d + "/b", true);
    write(d + "/a.txt", "A");
    EXPECT_TRUE(QXFileUtil::rename(d, "a.txt", "a.txt"));
    EXPECT_TRUE(QXFileUtil::rename(d, "a.txt", "c.txt"));
    EXPECT_EQ(read(d + "/c.txt"), "A");
    EXPECT_TRUE(QXFileUtil::rename(d, "c.txt", d + "/b", "d.txt"));
    EXPECT_EQ(read(d + "/b/d.txt"), "A");
    EXPECT_FALSE(QXFileUtil::isFileExist(d + "/c.txt"));
    EXPECT_FALSE(QXFileUtil::rename(d, "missing", "x"));
}

TEST(QXFileUtil, Deletion) {
    std::string d = dir();
    EXPECT_FALSE(QXFileUtil::deleteFileInFolder(d, "missing"));
    EXPECT_TRUE(QXFileUtil::DeleteFile(d + "/missing"));
    EXPECT_TRUE(QXFileUtil::deleteAllFilesInFolder(d));
    EXPECT_TRUE(QXFileUtil::isFolder(d));
    write(d + "/a", "1");
    fm().createDirectoryAtPath(d + "/sub/deep", true);
    EXPECT_TRUE(QXFileUtil::deleteAllFilesInFolder(d));
    EXPECT_TRUE(fm().contentsOfDirectoryAtPath(d)->empty());
    EXPECT_FALSE(QXFileUtil::deleteAllFilesInFolder(d + "/missing"));
    write(d + "/b", "2");
    QXFileUtil::ClearDirectoryAllFile(d);
    EXPECT_TRUE(QXFileUtil::isFolder(d));
    EXPECT_TRUE(fm().contentsOfDirectoryAtPath(d)->empty());
    EXPECT_TRUE(QXFileUtil::deleteFolder(d));
    EXPECT_FALSE(QXFileUtil::isFileExist(d));
}

TEST(QXFileUtil, CleanByDateDiffersAtTheEqualDate) {
    for (bool net : {false, true}) {
        std::string d = dir("clean");
        write(d + "/old", "o");
        write(d + "/equal", "e");
        write(d + "/new", "n");
        setMtime(d + "/old", 1000);
        setMtime(d + "/equal", 2000);
        setMtime(d + "/new", 3000);
        setMtime(d, 5000);
        if (net) QXNetFileUtil::CleanDirectorySubFile(d, pf::Date{2000});
        else QXFileUtil::CleanDirectorySubFile(d, pf::Date{2000});
        EXPECT_FALSE(QXFileUtil::isFileExist(d + "/old"));
        EXPECT_EQ(QXFileUtil::isFileExist(d + "/equal"), net);
        EXPECT_TRUE(QXFileUtil::isFileExist(d + "/new"));
    }
    std::string d = dir("clean");
    write(d + "/a", "a");
    QXFileUtil::CleanDirectorySubFile(d, std::nullopt);
    EXPECT_TRUE(fm().contentsOfDirectoryAtPath(d)->empty());
}

TEST(QXFileUtil, SanitizeFileName) {
    struct Case { std::string in, want; } cases[] = {
        // Escaped rather than dropped, so different names never meet in one file.
        {"a/b:c?.txt", "a%2Fb:c%3F.txt"},
        {"\\?%*|\"<>x", "%5C%3F%25%2A%7C%22%3C%3Ex"},
        {".", "%2E"},
        {"..", "%2E%2E"},
        {"/..", "%2F.."},
        {std::string("a\0b\n\tc", 6), "a%00b%0A%09c"},
        {"...", "%2E%2E%2E"},
    };
    for (const auto& c : cases) EXPECT_EQ(QXFileUtil::sanitizeFileNameString(c.in), c.want) << c.in;
    std::string longName;
    for (int i = 0; i < 200; ++i) longName += "é";  // 400 bytes
    std::string capped = QXFileUtil::sanitizeFileNameString(longName);
    EXPECT_LE(capped.size(), 255u);
    EXPECT_EQ(capped.size() % 2, 0u);  // no half character
}

TEST(QXFileUtil, ParentAndRelativePaths) {
    EXPECT_EQ(QXFileUtil::getParentFolder("/a/b/c"), "/a/b");
    EXPECT_EQ(QXFileUtil::getParentFolder("/a/b/"), "/a");
    EXPECT_EQ(QXFileUtil::getParentFolder("/a"), "");
    EXPECT_EQ(QXFileUtil::getParentFolder(""), "");
    struct Case { const char *to, *from, *want; } cases[] = {
        {"/a/x/y.png", "/a/b/c.html", "../x/y.png"},
        {"/a/b/d.png", "/a/b/c.html", "d.png"},
        {"/z/y.png", "/a/b/c.html", "../../z/y.png"},
        {"/a/b/c/d.png", "/a/b/c.html", "c/d.png"},
        {"/a", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QXFileUtil::RelativePathTo(c.to, c.from), c.want) << c.to;
    std::vector<std::string> logged;
    auto t = pf::log::addSink([&](const std::string& m) { logged.push_back(m); });
    QXNetFileUtil::RelativePathTo("/a/b/d.png", "/a/b/c.html");
    pf::log::removeSink(t);
    EXPECT_EQ(logged, (std::vector<std::string>{"sourcePath:/a/b/c.html, destinationPath:/a/b/d.png,newPath:d.png"}));
}

TEST(QXFileUtil, ComponentWalkNeedsAnAbsolutePath) {
    std::string d = dir();
    EXPECT_FALSE(QXFileUtil::createFullPathIfNecessary("relative/file"));
    EXPECT_FALSE(QXFileUtil::isFileExist("relative"));
    pf::Data bytes("abc");
    EXPECT_TRUE(QXFileUtil::createFullPathIfNecessary(d + "/x/y/z.txt\n", &bytes));
    EXPECT_EQ(read(d + "/x/y/z.txt"), "abc");
    EXPECT_TRUE(QXFileUtil::createFullDirectoryIfNecessary(" " + d + "/p/q\t"));
    EXPECT_TRUE(QXFileUtil::isFolder(d + "/p/q"));
    write(d + "/file", "f");
    EXPECT_FALSE(QXFileUtil::createFullDirectoryIfNecessary(d + "/file/sub"));
    EXPECT_TRUE(QXNetFileUtil::createFullDirectoryIfNecessary(d + "/n1/n2"));
}

TEST(QXFileUtil, OnlyOnePathFromCountsInParentheses) {
    std::string d = dir();
    EXPECT_EQ(QXFileUtil::OnlyOnePathFrom("a.txt", true, d), d + "/a.txt");
    write(d + "/a.txt", "");
    EXPECT_EQ(QXFileUtil::OnlyOnePathFrom("a.txt", true, d), d + "/a(1).txt");
    write(d + "/a(1).txt", "");
    EXPECT_EQ(QXFileUtil::OnlyOnePathFrom("a.txt", true, d), d + "/a(2).txt");
    write(d + "/a(4).txt", "");
    EXPECT_EQ(QXFileUtil::OnlyOnePathFrom("a(4).txt", true, d), d + "/a(5).txt");
    // A folder of the other kind ends the search with that candidate.
    fm().createDirectoryAtPath(d + "/f", true);
    EXPECT_EQ(QXFileUtil::OnlyOnePathFrom("f", true, d), d + "/f");
    EXPECT_EQ(QXFileUtil::OnlyOnePathFrom("f", false, d), d + "/f(1)");
    // Numbers in folder names are not touched.
    std::string numbered = d + "/x(7)";
    fm().createDirectoryAtPath(numbered, true);
    write(numbered + "/b.txt", "");
    EXPECT_EQ(QXFileUtil::OnlyOnePathFrom("b.txt", true, numbered), numbered + "/b(1).txt");
}

TEST(QXFileUtil, RandomNewFilesAreNeverShared) {
    std::string d = dir("rand");
    std::string name = QXFileUtil::generateNewFile(d);
    EXPECT_EQ(name.size(), 4u);
    EXPECT_EQ(name.find_first_not_of("0123456789"), std::string::npos);
    std::vector<std::string> names(8 * 40);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) names[t * 40 + i] = QXFileUtil::createNewFileInFolder(d);
        });
    for (auto& th : threads) th.join();
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.count(""), 0u);
    EXPECT_EQ(unique.size(), names.size());
    EXPECT_EQ(fm().contentsOfDirectoryAtPath(d)->size(), names.size());
    EXPECT_EQ(QXFileUtil::createNewFileInFolder(d + "/missing"), "");
}

TEST(QXFileUtil, SizesCountLinksNotTargets) {
    std::string d = dir("size");
    write(d + "/a", std::string(100, 'a'));
    fm().createDirectoryAtPath(d + "/sub", true);
    write(d + "/sub/b", std::string(50, 'b'));
    std::string outside = dir("outside");
    write(outside + "/big", std::string(10000, 'x'));
    ASSERT_EQ(::symlink((outside + "/big").c_str(), (d + "/link").c_str()), 0);
    std::int64_t linkSize = QXFileUtil::fileSizeAtPath2(d + "/link");
    std::int64_t subDir = QXFileUtil::fileSizeAtPath2(d + "/sub");
    EXPECT_EQ(QXFileUtil::fileSizeAtPath1(d + "/a"), 100);
    EXPECT_EQ(linkSize, std::int64_t((outside + "/big").size()));
    EXPECT_EQ(QXFileUtil::folderSizeAtPath3(d), 150 + linkSize + subDir);
    EXPECT_EQ(QXFileUtil::folderSizeAtPath2(d), 150 + linkSize + subDir);
    EXPECT_EQ(QXFileUtil::folderSizeAtPath1(d), 150 + linkSize + subDir);
    EXPECT_EQ(QXFileUtil::commonSizeAtPath(d + "/a"), 100);
    EXPECT_EQ(QXFileUtil::fileSizeAtPath1(d + "/missing"), 0);
    EXPECT_EQ(QXFileUtil::folderSizeAtPath3(d + "/missing"), 0);
}

TEST(QXFileUtil, MimeTypesAndDigests) {
    struct Case { const char *path, *want; } cases[] = {
        {"/x/a.png", "image/png"}, {"/x/a.HTML", "text/html"}, {"/x/a.json", "application/json"},
        {"/x/noext", ""},           {"/x/a.zzqqxx", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QXFileUtil::FileMIMEType(c.path), c.want) << c.path;

    std::string d = dir("md5");
    write(d + "/empty", "");
    write(d + "/abc", "abc");
    write(d + "/big", std::string(10000, 'z'));
    EXPECT_EQ(QXFileUtil::FileMD5String(d + "/empty"), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(QXNetFileUtil::FileMD5String(d + "/abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(QXFileUtil::FileMD5String(d + "/missing"), "");
    EXPECT_EQ(yw::FileMD5HashCreateWithPath(d + "/big", 0), yw::FileMD5HashCreateWithPath(d + "/big", 7));
}

TEST(QXNetFileUtil, SubFilesOldestFirstWithoutFiltered) {
    std::string d = dir("sub");
    EXPECT_FALSE(QXNetFileUtil::SubFilesAtPath(d, ""));
    write(d + "/b.cache", "");
    write(d + "/a.cache", "");
    write(d + "/c.tmp", "");
    setMtime(d + "/b.cache", 100);
    setMtime(d + "/a.cache", 200);
    setMtime(d + "/c.tmp", 50);
    EXPECT_EQ(*QXNetFileUtil::SubFilesAtPath(d, ".tmp"), (std::vector<std::string>{d + "/b.cache", d + "/a.cache"}));
    EXPECT_EQ(QXNetFileUtil::SubFilesAtPath(d, "")->front(), d + "/c.tmp");
    EXPECT_FALSE(QXNetFileUtil::SubFilesAtPath(d, "."));
    EXPECT_FALSE(QXNetFileUtil::SubFilesAtPath(d + "/b.cache", ""));
}

TEST(QXFileUtil, NamesThatComeOutEmptyNeverDeleteTheFolder) {
    std::string d = dir("emptyname");
    write(d + "/keep", "k");
    for (const char* name : {"", ".", "./", "sub/..", "/"}) {
        EXPECT_FALSE(QXFileUtil::deleteFileInFolder(d, name)) << '"' << name << '"';
        EXPECT_TRUE(QXFileUtil::isFileExist(d + "/keep")) << '"' << name << '"';
    }
}

TEST(QXFileUtil, FailedReplacingCopyLeavesTheOldTarget) {
    std::string d = dir("atomiccopy");
    write(d + "/target", "old");
    // An unreadable source: the copy fails part-way, the old target stays whole.
    write(d + "/source", "new");
    ::chmod((d + "/source").c_str(), 0);
    bool root = ::geteuid() == 0;
    if (!root) {
        EXPECT_FALSE(QXFileUtil::CpFileToPath(d + "/source", d + "/target", true));
        EXPECT_EQ(read(d + "/target"), "old");
    }
    ::chmod((d + "/source").c_str(), 0644);
    // A target folder that is not writable: nothing beside the target can be made.
    fm().createDirectoryAtPath(d + "/ro", true);
    write(d + "/ro/target", "old");
    ::chmod((d + "/ro").c_str(), 0555);
    if (!root) {
        EXPECT_FALSE(QXFileUtil::CpFileToPath(d + "/source", d + "/ro/target", true));
        EXPECT_EQ(read(d + "/ro/target"), "old");
    }
    ::chmod((d + "/ro").c_str(), 0755);
    // A source folder copied over a file target cannot be renamed onto it: the file stays.
    fm().createDirectoryAtPath(d + "/srcdir/inner", true);
    write(d + "/file", "old");
    EXPECT_FALSE(QXFileUtil::CpFileToPath(d + "/srcdir", d + "/file", true));
    EXPECT_EQ(read(d + "/file"), "old");
    // The working case replaces the target and leaves no temporary behind.
    EXPECT_TRUE(QXFileUtil::CpFileToPath(d + "/source", d + "/target", true));
    EXPECT_EQ(read(d + "/target"), "new");
    auto names = fm().contentsOfDirectoryAtPath(d);
    ASSERT_TRUE(names);
    for (const auto& n : *names) EXPECT_EQ(n.find(".tmp-"), std::string::npos) << n;
}
