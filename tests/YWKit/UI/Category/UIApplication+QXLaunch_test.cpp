// ctest-labels: unit
#include "YWKit/UI/Category/UIApplication+QXLaunch.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "ui/ViewController.h"
#include "ui/test/UITest.h"

namespace {
namespace qxlaunch_test {

struct RunResult {
    int first = -1, count = -1, versionFirst = -1, versionCount = -1;
};

// Runs this test program once more as a separate "launch" of the application.
RunResult launch(const std::string& home, const std::string& resources) {
    std::vector<std::string> env = {"LUNVEX_LAUNCH_HOME=" + home, "LUNVEX_LAUNCH_RESOURCES=" + resources};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LUNVEX_LAUNCH_", 14) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exe = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=KitLaunchTrackingRun.*";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    gchar* out = nullptr;
    gint status = 0;
    EXPECT_TRUE(g_spawn_sync(nullptr, argv, envp.data(), G_SPAWN_DEFAULT, nullptr, nullptr, &out, nullptr, &status,
                             nullptr));
    RunResult r;
    const std::string text = out ? out : "";
    g_free(out);
    const auto at = text.find("LAUNCH ");
    if (at != std::string::npos)
        std::sscanf(text.c_str() + at, "LAUNCH first=%d count=%d vfirst=%d vcount=%d", &r.first, &r.count,
                    &r.versionFirst, &r.versionCount);
    return r;
}

void writeVersion(const std::string& resources, const std::string& version) {
    std::ofstream(resources + "/Info.json") << "{\"CFBundleShortVersionString\": \"" << version << "\"}";
}

}  // namespace qxlaunch_test
}  // namespace

// One launch: the child side of the test below (it does nothing on its own).
TEST(KitLaunchTrackingRun, AnswersTheLaunchQuestionsOnce) {
    const char* home = std::getenv("LUNVEX_LAUNCH_HOME");
    const char* resources = std::getenv("LUNVEX_LAUNCH_RESOURCES");
    if (!home || !resources) GTEST_SKIP() << "run by KitLaunchTracking";
    setenv("LUNVEX_HOME", home, 1);
    setenv("LUNVEX_RESOURCES", resources, 1);
    auto& app = pf::ui::Application::shared();
    const bool first = yw::isFirstLaunch(app);
    EXPECT_EQ(yw::isFirstLaunch(app), first);  // the answer holds for the run
    const bool versionFirst = yw::isCurrentVersionFirstLaunch(app);
    EXPECT_EQ(yw::isCurrentVersionFirstLaunch(app), versionFirst);
    std::printf("LAUNCH first=%d count=%d vfirst=%d vcount=%d\n", int(first), int(yw::launchCount(app)),
                int(versionFirst), int(yw::currentVersionLuanchCount(app)));
}

TEST(KitLaunchTracking, TwoProcessesCountLaunchesAndVersions) {
    const std::string home = lunvex::test::homeDir().string() + "/launch-home";
    const std::string resources = lunvex::test::homeDir().string() + "/launch-resources";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(resources);
    qxlaunch_test::writeVersion(resources, "1.0");

    const auto first = qxlaunch_test::launch(home, resources);
    EXPECT_EQ(first.first, 1);
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(first.versionFirst, 1);
    EXPECT_EQ(first.versionCount, 1);

    const auto second = qxlaunch_test::launch(home, resources);
    EXPECT_EQ(second.first, 0);
    EXPECT_EQ(second.count, 2);
    EXPECT_EQ(second.versionFirst, 0);
    EXPECT_EQ(second.versionCount, 2);

    qxlaunch_test::writeVersion(resources, "2.0");
    const auto upgraded = qxlaunch_test::launch(home, resources);
    EXPECT_EQ(upgraded.first, 0);
    EXPECT_EQ(upgraded.count, 3);
    EXPECT_EQ(upgraded.versionFirst, 1);
    EXPECT_EQ(upgraded.versionCount, 1);
}

TEST(KitLaunchTracking, MainWindowTagsAndTheMainWindowTest) {
    pf::ui::test::startHeadless();
    yw::resetLaunchMemosForTesting();
    auto& app = pf::ui::Application::shared();
    EXPECT_EQ(yw::mainWindowTag(app), 4361);
    EXPECT_EQ(yw::lastMainWindowTag(app), 4361);
    EXPECT_EQ(yw::nextMainWindowTag(app), 4362);
    EXPECT_EQ(yw::nextMainWindowTag(app), 4363);
    EXPECT_EQ(yw::lastMainWindowTag(app), 4363);

    auto window = pf::ui::Window::create();
    window->setRootViewController(std::make_shared<pf::ui::ViewController>());
    window->makeKeyAndVisible();
    for (long tag : {4361L, 8457L, 8458L, 4360L}) {
        window->setTag(tag);
        EXPECT_EQ(yw::isMainWindow(app, *window), tag >= 4361 && tag <= 8457) << tag;
    }
    window->setTag(4361);
    EXPECT_EQ(yw::lastTopMainWindow(app), window);

    bool called = false, success = true;
    EXPECT_FALSE(yw::openSchemeURL(app, std::nullopt, [&](const std::optional<std::string>& url, bool ok) {
        called = true;
        success = ok || url.has_value();
    }));
    EXPECT_TRUE(called);
    EXPECT_FALSE(success);
}
