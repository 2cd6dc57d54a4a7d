// ctest-labels: gui
#include "app/ui/settings/RBSettingViewController.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "TestSupport.h"
#include "app/settings/Settings.h"
#include "app/ui/settings/cells/QXSettingCells.h"
#include "ui/Application.h"
#include "ui/Window.h"
#include "ui/test/UITest.h"

extern char** environ;

namespace lunvex::test {

using ui::RBSettingViewController;

namespace {

constexpr double kWidth = 480, kHeight = 640;

// The window showing the screen, its switch of "显示子标题" and what it drew.
struct SettingsWindow {
    std::shared_ptr<RBSettingViewController> vc = RBSettingViewController::NewViewController();
    std::shared_ptr<pf::ui::Window> window;
    pf::ui::IndexPath subTitle{2, 0};

    void show() {
        window = pf::ui::Window::create(pf::makeRect(0, 0, kWidth, kHeight));
        window->setRootViewController(vc);
        window->makeKeyAndVisible();
        ASSERT_TRUE(pf::ui::test::waitForFrame(*window));
    }
    std::shared_ptr<ui::QXSettingSwitchCell> subTitleCell() {
        return std::dynamic_pointer_cast<ui::QXSettingSwitchCell>(vc->tableView()->cellForRow(subTitle));
    }
    pf::ui::test::Pixels settle(const std::string& name) {
        lunvex::test::waitFor([] { return false; }, 0.3);
        pf::ui::test::waitForFrame(*window);
        return pf::ui::test::snapshot(*window, ::testing::TempDir() + name);
    }
    pf::Rect rowRect(pf::ui::IndexPath path) {
        auto table = vc->tableView();
        return table->convert(table->rectForRow(path), window.get());
    }
    // Where the switch of the row is drawn, and the header band above it.
    pf::Rect switchRect() {
        auto r = rowRect(subTitle);
        return pf::makeRect(r.origin.x + r.size.width - 16 - 51 - 8, r.origin.y, 51 + 16, r.size.height);
    }
    pf::Rect headerRect() {
        auto r = rowRect(subTitle);
        return pf::makeRect(0, std::max(0.0, r.origin.y - 30), kWidth / 2, 30);
    }
    ~SettingsWindow() {
        window.reset();
        pf::ui::Application::shared().resetForTesting();
    }
};

std::string readAll(int fd) {
    std::string out;
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) break;
        auto n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, std::size_t(n));
    }
    return out;
}

}  // namespace

TEST(RBSettingViewControllerWindow, ChildShowsTheStoredSwitch) {
    const char* home = std::getenv("LUNVEX_SETTINGS_CHILD_HOME");
    if (!home) GTEST_SKIP() << "run by SwitchWritesTheArchiveAndASecondProcessShowsIt";
    setenv("LUNVEX_HOME", home, 1);
    pf::ui::test::startGtk();
    SettingsWindow w;
    w.show();
    auto cell = w.subTitleCell();
    ASSERT_TRUE(cell);
    auto pixels = w.settle("rbsetting-child.png");
    std::printf("child on=%d ink=%d luma=%.4f\n", int(cell->ctrlValue().isOn()), pixels.inkCount(w.headerRect()),
                pixels.meanLuminance(w.switchRect()));
    std::fflush(stdout);
}

TEST(RBSettingViewControllerWindow, SwitchWritesTheArchiveAndASecondProcessShowsIt) {
    pf::ui::test::startGtk();
    auto settings = Settings::set();
    ASSERT_TRUE(settings);
    const bool before = settings->showSubTitleInSourceList();
    const std::string path = Settings::SetPath();

    double lumaBefore = 0, lumaAfter = 0;
    {
        SettingsWindow w;
        w.show();
        auto cell = w.subTitleCell();
        ASSERT_TRUE(cell) << "the row of 显示子标题 is on screen";
        EXPECT_EQ(cell->titleText(), "显示子标题");
        EXPECT_EQ(cell->ctrlValue().isOn(), before);
        auto first = w.settle("rbsetting-before.png");
        EXPECT_GT(first.inkCount(w.headerRect()), 20) << "the section header shows";
        lumaBefore = first.meanLuminance(w.switchRect());

        std::error_code ec;
        std::filesystem::remove(path, ec);
        cell->ctrlValue().userToggled(!before);
        EXPECT_EQ(cell->ctrlValue().isOn(), !before);
        EXPECT_EQ(settings->showSubTitleInSourceList(), !before);
        EXPECT_TRUE(std::filesystem::exists(path)) << "the setter rewrote the archive";

        auto second = w.settle("rbsetting-after.png");
        EXPECT_GT(second.inkCount(w.headerRect()), 20);
        lumaAfter = second.meanLuminance(w.switchRect());
        EXPECT_NE(lumaBefore, lumaAfter) << "the switch looks different once toggled";
    }

    // A second process over the same home reads the archive afresh.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string filter = "--gtest_filter=RBSettingViewControllerWindow.ChildShowsTheStoredSwitch";
    char* argv[] = {self.data(), filter.data(), nullptr};
    setenv("LUNVEX_SETTINGS_CHILD_HOME", std::getenv("LUNVEX_HOME"), 1);
    pid_t child = 0;
    int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    unsetenv("LUNVEX_SETTINGS_CHILD_HOME");
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    ASSERT_EQ(spawned, 0);
    std::string output = readAll(out[0]);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    auto at = output.find("child on=");
    ASSERT_NE(at, std::string::npos) << output;
    int on = -1, ink = 0;
    double luma = 0;
    ASSERT_EQ(std::sscanf(output.c_str() + at, "child on=%d ink=%d luma=%lf", &on, &ink, &luma), 3);
    EXPECT_EQ(on, int(!before));
    EXPECT_GT(ink, 20) << "the child's screenshot shows the section header";
    EXPECT_NEAR(luma, lumaAfter, std::fabs(lumaAfter - lumaBefore) / 2) << "the child draws the stored state";
}

}  // namespace lunvex::test
