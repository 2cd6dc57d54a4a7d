// ctest-labels: unit
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <tuple>
#include <vector>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/FileManagerAppFolders.h"
#include "foundation/files/Path.h"
#include "foundation/log/Log.h"

namespace {

pf::FileManager& appFoldersManager() { return pf::FileManager::defaultManager(); }
void touch(const std::string& p, const std::string& s = "x") { std::ofstream(p) << s; }
bool exists(const std::string& p) { return appFoldersManager().fileExistsAtPath(p); }

// A fresh LUNVEX_HOME for each test.
class AppFolders : public ::testing::Test {
protected:
    void SetUp() override {
        home = lunvex::test::makeTempDir("home").string();
        setenv("LUNVEX_HOME", home.c_str(), 1);
    }
    void TearDown() override { setenv("LUNVEX_HOME", lunvex::test::homeDir().c_str(), 1); }
    std::string home;
};

}  // namespace

TEST_F(AppFolders, LaunchCreatesTheThreeFoldersInOrder) {
    std::vector<std::tuple<std::uint64_t, std::uint64_t, std::string, bool, bool>> calls;
    yw::appLuanchCreateFolders(appFoldersManager(), [&](std::uint64_t total, std::uint64_t i, const std::string& p, bool created,
                                         bool last) { calls.emplace_back(total, i, p, created, last); });
    std::string lib = home + "/Library";
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_tuple(3u, 0u, lib + "/com.qx.appconfigs", true, false));
    EXPECT_EQ(calls[1], std::make_tuple(3u, 1u, lib + "/com.qx.appconfigs/Web", true, false));
    EXPECT_EQ(calls[2], std::make_tuple(3u, 2u, lib + "/com.qx.appDataCaches", true, true));
    EXPECT_TRUE(exists(lib + "/com.qx.appconfigs/Web"));
    EXPECT_TRUE(exists(lib + "/com.qx.appDataCaches"));
    yw::appLuanchCreateFolders(appFoldersManager(), nullptr);  // a second launch with no completion is fine
}

TEST_F(AppFolders, ConfigComesBackButWebDoesNot) {
    yw::appLuanchCreateFolders(appFoldersManager(), nullptr);
    std::string config = yw::appLibraryConfig(appFoldersManager());
    appFoldersManager().removeItemAtPath(config);
    EXPECT_EQ(yw::appLibraryConfigWebModal(appFoldersManager()), config + "/Web");
    EXPECT_FALSE(exists(config));
    EXPECT_EQ(yw::appLibraryConfig(appFoldersManager()), config);
    EXPECT_TRUE(exists(config));
    EXPECT_FALSE(exists(config + "/Web"));
}

TEST_F(AppFolders, NamedPaths) {
    std::string lib = home + "/Library", doc = home + "/Documents";
    EXPECT_EQ(yw::appDocCloudDirName(appFoldersManager()), "BK_app.lunvex");
    EXPECT_EQ(yw::appDocCloudDirPath(appFoldersManager()), doc + "/BK_app.lunvex");
    EXPECT_TRUE(exists(doc + "/BK_app.lunvex"));
    EXPECT_EQ(yw::appDocUserDownloadDir(appFoldersManager()), doc + "/Downloads");
    EXPECT_EQ(yw::appDocHTTPUploadDir(appFoldersManager()), doc + "/user_uploader");
    EXPECT_EQ(yw::appDocUserWifiDir(appFoldersManager()), doc);
    EXPECT_EQ(yw::appDocDir(appFoldersManager(), ""), doc);
    EXPECT_EQ(yw::appLibraryConfig(appFoldersManager(), "feeds"), lib + "/com.qx.appconfigs/feeds");
    EXPECT_FALSE(exists(lib + "/com.qx.appconfigs/feeds"));
    EXPECT_EQ(yw::appCacheDir(appFoldersManager()), home + "/Caches");
    EXPECT_EQ(yw::appLibraryWebKitContentRuleListsFile(appFoldersManager(), ""), lib + "/WebKit/app.lunvex/ContentRuleLists");
    EXPECT_EQ(yw::appLibraryWebKitContentRuleListsFile(appFoldersManager(), "adblock"),
              lib + "/WebKit/app.lunvex/ContentRuleLists/ContentRuleList-adblock");
    EXPECT_EQ(yw::deviceAppLibraryWebKitContentRuleListsFile(appFoldersManager(), "adblock"),
              lib + "/WebKit/ContentRuleLists/ContentRuleList-adblock");
}

TEST_F(AppFolders, ChildNamesCannotLeaveTheirFolder) {
    for (const char* name : {"../../x", "..", "a/../../b", "../com.qx.appDataCaches"}) {
        EXPECT_EQ(yw::appLibraryConfig(appFoldersManager(), name), "") << name;
        EXPECT_EQ(yw::appDocDir(appFoldersManager(), name), "") << name;
        EXPECT_EQ(yw::appLibraryAppDataCache(appFoldersManager(), name), "") << name;
        EXPECT_EQ(yw::appDocCloudDirPath(appFoldersManager(), name), "") << name;
        EXPECT_EQ(yw::getNotExistPathInDirectory(appFoldersManager(), home, name), "") << name;
        EXPECT_FALSE(yw::setupFromMainBundleToibraryConfig(appFoldersManager(), name)) << name;
    }
    EXPECT_EQ(yw::appLibraryWebKitContentRuleListsFile(appFoldersManager(), "x/../../../../y"), "");
}

TEST_F(AppFolders, SkipBackupAnswersForExistingItems) {
    std::vector<std::string> logged;
    auto t = pf::log::addSink([&](const std::string& m) { logged.push_back(m); });
    EXPECT_FALSE(yw::skipBackupItemAtPath(appFoldersManager(), home + "/missing"));
    EXPECT_TRUE(yw::skipBackupItemAtPath(appFoldersManager(), home));
    pf::log::removeSink(t);
    EXPECT_TRUE(logged.empty());
}

TEST_F(AppFolders, FreeNumberedNames) {
    std::string d = home;
    struct Case { std::vector<std::string> taken; std::string name; std::string want; } cases[] = {
        {{}, "a.txt", "a.txt"},
        {{"a.txt"}, "a.txt", "a_(0).txt"},
        {{"a.txt", "a_(0).txt", "a_(1).txt"}, "a.txt", "a_(2).txt"},
        {{"a_(7).txt"}, "a_(7).txt", "a_(0).txt"},
        {{"report"}, "report", "report_(0)"},
        {{"x."}, "x.", "x_(0)"},
        {{"v1.2.tar"}, "v1.2.tar", "v1.2_(0).tar"},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string folder = d + "/case" + std::to_string(n++);
        appFoldersManager().createDirectoryAtPath(folder, true);
        for (const auto& t : c.taken) touch(folder + "/" + t);
        EXPECT_EQ(yw::getNotExistPathInDirectory(appFoldersManager(), folder, c.name), folder + "/" + c.want) << c.name;
    }
}

TEST_F(AppFolders, TheNumberGoesIntoTheLastComponentOnly) {
    std::string folder = home + "/n";
    appFoldersManager().createDirectoryAtPath(folder + "/dir_(3)", true);
    touch(folder + "/dir_(3)/f.txt");
    EXPECT_EQ(yw::getNotExistPathInDirectory(appFoldersManager(), folder, "dir_(3)/f.txt"), folder + "/dir_(3)/f_(0).txt");
}

TEST_F(AppFolders, BrowserBlockAlwaysGetsANumberedName) {
    std::string folder = home + "/pages";
    appFoldersManager().createDirectoryAtPath(folder, true);
    std::vector<std::pair<std::string, std::int64_t>> seen;
    auto block = [&](const std::string& p, std::int64_t counter, bool exists) {
        seen.emplace_back(pf::path::lastComponent(p), counter);
        return counter == 0 || exists;
    };
    EXPECT_EQ(yw::getNotExistPathInDirectory(appFoldersManager(), folder, "page.png", block), folder + "/page_(0).png");
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::int64_t>>{{"page.png", 0}, {"page_(0).png", 1}}));
    touch(folder + "/page_(0).png");
    seen.clear();
    EXPECT_EQ(yw::getNotExistPathInDirectory(appFoldersManager(), folder, "page.png", block), folder + "/page_(1).png");
    EXPECT_EQ(seen.size(), 3u);
    std::set<std::string> unique;
    for (auto& s : seen) unique.insert(s.first);
    EXPECT_EQ(unique.size(), seen.size());  // each candidate once
}

TEST_F(AppFolders, SearchGivesUpInsteadOfLoopingForever) {
    int calls = 0;
    auto never = [&](const std::string&, std::int64_t, bool) { return ++calls, true; };
    EXPECT_EQ(yw::getNotExistPathInDirectory(appFoldersManager(), home, "a.txt", never), "");
    EXPECT_EQ(calls, 100000);
}

TEST_F(AppFolders, MatchIndexContinuesAfterAnExistingNumber) {
    std::string folder = home + "/dl";
    appFoldersManager().createDirectoryAtPath(folder, true);
    touch(folder + "/movie_(3).mp4");
    touch(folder + "/movie_(4).mp4");
    auto existsBlock = [](const std::string&, std::int64_t, bool exists) { return exists; };
    EXPECT_EQ(yw::getMatchIndexNotExistPathInDirectory(appFoldersManager(), folder, "movie_(3).mp4", existsBlock),
              folder + "/movie_(5).mp4");
    EXPECT_EQ(yw::getMatchIndexNotExistPathInDirectory(appFoldersManager(), folder, "new.mp4", existsBlock), folder + "/new.mp4");
    touch(folder + "/new.mp4");
    EXPECT_EQ(yw::getMatchIndexNotExistPathInDirectory(appFoldersManager(), folder, "new.mp4", existsBlock), folder + "/new_(0).mp4");
}

TEST_F(AppFolders, SetupFromMainBundleNeverOverwrites) {
    std::string res = lunvex::test::makeTempDir("res").string();
    touch(res + "/defaults.json", "shipped");
    setenv("LUNVEX_RESOURCES", res.c_str(), 1);
    std::string target = yw::appLibraryConfig(appFoldersManager(), "defaults.json");
    EXPECT_TRUE(yw::setupFromMainBundleToibraryConfig(appFoldersManager(), "defaults.json"));
    EXPECT_EQ(appFoldersManager().contentsAtPath(target)->toString(), "shipped");
    touch(target, "edited");
    EXPECT_TRUE(yw::setupFromMainBundleToibraryConfig(appFoldersManager(), "defaults.json"));
    EXPECT_EQ(appFoldersManager().contentsAtPath(target)->toString(), "edited");
    EXPECT_TRUE(yw::setupFromMainBundleToibraryConfig(appFoldersManager(), "defaults.json", "sub"));
    EXPECT_TRUE(exists(yw::appLibraryConfig(appFoldersManager(), "sub") + "/defaults.json"));

    std::vector<std::string> logged;
    auto t = pf::log::addSink([&](const std::string& m) { logged.push_back(m); });
    EXPECT_FALSE(yw::setupFromMainBundleToibraryConfig(appFoldersManager(), "missing.json"));
    pf::log::removeSink(t);
    EXPECT_EQ(logged, (std::vector<std::string>{"setupFromMainBundle failed!"}));
    unsetenv("LUNVEX_RESOURCES");
}

TEST_F(AppFolders, ADanglingLinkIsNotAFreeName) {
    std::string folder = home + "/links";
    appFoldersManager().createDirectoryAtPath(folder, true);
    ASSERT_TRUE(appFoldersManager().createSymbolicLinkAtPath(folder + "/a.txt", home + "/outside/nowhere"));
    EXPECT_EQ(yw::getNotExistPathInDirectory(appFoldersManager(), folder, "a.txt"), folder + "/a_(0).txt");
}
