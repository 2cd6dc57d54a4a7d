// ctest-labels: unit
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "TestSupport.h"
#include "foundation/files/FileManager.h"
#include "foundation/files/Folders.h"

namespace {

// Sets an environment variable for one scope.
class EnvScope {
public:
    EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvScope() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(Folders, LunvexHomeHoldsEverything) {
    std::string home = lunvex::test::makeTempDir("home").string();
    EnvScope h("LUNVEX_HOME", home);
    EXPECT_EQ(pf::folders::libraryDir(), home + "/Library");
    EXPECT_EQ(pf::folders::documentsDir(), home + "/Documents");
    EXPECT_EQ(pf::folders::cachesDir(), home + "/Caches");
    EXPECT_EQ(pf::folders::groupContainerDir(), home + "/group");
    EXPECT_EQ(pf::folders::configDir(), home + "/config");
    EXPECT_EQ(pf::folders::tmpDir(), home + "/tmp");
    auto& fm = pf::FileManager::defaultManager();
    EXPECT_EQ(fm.searchPaths(pf::SearchPathDirectory::Caches).front(), home + "/Caches");
    EXPECT_TRUE(fm.searchPaths(pf::SearchPathDirectory::Caches, pf::SystemDomainMask).empty());
}

TEST(Folders, XdgMappingWithoutLunvexHome) {
    std::string root = lunvex::test::makeTempDir("xdg").string();
    EnvScope h("LUNVEX_HOME", std::nullopt);
    EnvScope d("XDG_DATA_HOME", root + "/data");
    EnvScope c("XDG_CACHE_HOME", root + "/cache");
    EnvScope r("XDG_RUNTIME_DIR", root + "/run");
    ::mkdir((root + "/run").c_str(), 0700);
    EXPECT_EQ(pf::folders::libraryDir(), root + "/data/lunvex/Library");
    EXPECT_EQ(pf::folders::documentsDir(), root + "/data/lunvex/Documents");
    EXPECT_EQ(pf::folders::groupContainerDir(), root + "/data/lunvex/group");
    EXPECT_EQ(pf::folders::cachesDir(), root + "/cache/lunvex");
    EXPECT_EQ(pf::folders::tmpDir(), root + "/run/lunvex");
    // A relative XDG value does not count.
    EnvScope rel("XDG_CACHE_HOME", "relative/cache");
    EnvScope home("HOME", root);
    EXPECT_EQ(pf::folders::cachesDir(), root + "/.cache/lunvex");
}

TEST(Folders, TmpIsPrivate) {
    std::string dir = pf::folders::tmpDir();
    struct stat st {};
    ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

TEST(Folders, TmpTakenByAFileFallsBackToAFreshFolder) {
    std::string home = lunvex::test::makeTempDir("taken").string();
    EnvScope h("LUNVEX_HOME", home);
    std::ofstream(home + "/tmp") << "not a folder";
    std::string dir = pf::folders::tmpDir();
    EXPECT_NE(dir, home + "/tmp");
    struct stat st {};
    ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
