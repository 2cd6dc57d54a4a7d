// ctest-labels: gui
#include <gtest/gtest.h>

#include <adwaita.h>
#include <gtkmm.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "StationTestDefaults.h"
#include "WindowSnapshotTestSupport.h"
#include "TestSupport.h"
#include "YWKit/UI/Category/UIApplication+QXLaunch.h"
#include "app/settings/Settings.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/ListMenu.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/ShortcutsWindowBuilder.h"
#include "app/shell/bgtask/InProcessBgTaskScheduler.h"
#include "app/shell/theme/ThemeKitLoader.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/value/Date.h"
#include "ProgramTestSupport.h"

namespace {
namespace app_base_delegate_test_detail {

using lunvex::shell::AppBaseDelegate;
using lunvex::shell::AppDelegate;
using lunvex::shell_test::distinctColours;

// Every delegate (and the program the tests start) checks only loopback servers.
class LoopbackStation : public ::testing::Environment {
public:
    void SetUp() override { lunvex::test::useLoopbackStation(); }
};
[[maybe_unused]] ::testing::Environment* const gLoopbackStation =
    ::testing::AddGlobalTestEnvironment(new LoopbackStation);

// Runs the delegate's application until body calls done (or 20 s pass).
void runApplication(AppBaseDelegate& delegate, std::function<void(std::function<void()> done)> body) {
    auto& app = delegate.app();
    bool finished = false;
    auto done = [&] {
        finished = true;
        lunvex::shell_test::closeAndQuit(delegate);
    };
    app.signal_activate().connect([&] { body(done); });
    auto timeout = Glib::signal_timeout().connect_seconds([&] {
        ADD_FAILURE() << "the application did not finish";
        done();
        return false;
    }, 60);
    lunvex::shell_test::runProgram(delegate);
    timeout.disconnect();
    EXPECT_TRUE(finished);
}

TEST(AppShellWindow, MapsTabsAndDetailAndMakesDataReadyOnce) {
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.test", true});
    int readyPosts = 0;
    bool mappedBeforeReady = false;
    auto& centre = pf::NotificationCenter::defaultCenter();
    auto token = centre.addObserver(lunvex::shell::kAppDataReadyFinishedNotification, nullptr, nullptr,
                                    [&](const pf::Notification&) {
                                        ++readyPosts;
                                        auto* w = delegate.window();
                                        mappedBeforeReady = w && w->get_mapped();
                                    });
    std::size_t colours = 0;
    std::int64_t secondIndex = -1, backgroundBefore = -1, backgroundAfterHide = -1;
    double refreshIn = -1;
    std::optional<pf::Dictionary> returnedInfo;
    int returnedPosts = 0;
    auto back = centre.addObserver(lunvex::shell::kAppFromBackgroundToActiveNotification, nullptr, nullptr,
                                   [&](const pf::Notification& n) {
                                       ++returnedPosts;
                                       returnedInfo = n.userInfo;
                                   });
    std::string tab;
    runApplication(delegate, [&](std::function<void()> done) {
        Glib::signal_idle().connect_once([&, done] {
            lunvex::test::waitFor([&] { return delegate.dataReady(); }, 10);
            lunvex::test::waitFor([] { return false; }, 0.3);  // a few frames
            auto* w = delegate.window();
            colours = distinctColours(*w, ::testing::TempDir() + "shell-window.png");
            tab = delegate.rootForWindow(w)->visibleTab();
            auto* second = delegate.newWindow();
            second->present();
            lunvex::test::waitFor([&] { return delegate.windowIndex(second) >= 0; }, 5);
            secondIndex = delegate.windowIndex(second);
            lunvex::test::waitFor([] { return false; }, 0.3);
            // Both hidden: one entry into the background; one shown again: back.
            backgroundBefore = delegate.backgroundCount();
            w->set_visible(false);
            second->set_visible(false);
            lunvex::test::waitFor([] { return false; }, 0.3);
            backgroundAfterHide = delegate.backgroundCount();
            for (auto& r : delegate.bgTaskScheduler()->pendingRequests())
                if (r->identifier == lunvex::shell::kFeedRefreshTaskIdentifier && r->earliestBeginDate)
                    refreshIn = *r->earliestBeginDate - pf::Date::now().secondsSince1970;
            w->present();
            lunvex::test::waitFor([&] { return returnedInfo.has_value(); }, 5);
            done();
        });
    });
    centre.removeObserver(token);
    centre.removeObserver(back);
    EXPECT_EQ(backgroundBefore, 0);
    EXPECT_EQ(backgroundAfterHide, 1);
    // Entering the background submitted the feed refresh five minutes on.
    EXPECT_GT(refreshIn, 290.0);
    EXPECT_LE(refreshIn, 300.0);
    // Closing the last window entered the background again before the end.
    EXPECT_EQ(delegate.backgroundCount(), 2);
    EXPECT_EQ(returnedPosts, 1);
    ASSERT_TRUE(returnedInfo.has_value());
    ASSERT_NE(returnedInfo->find("backgroundCount"), nullptr);
    EXPECT_EQ(returnedInfo->find("backgroundCount")->integerValue(), 1);
    EXPECT_GT(colours, 8u) << "the window drew next to nothing";
    EXPECT_EQ(tab, "home");
    EXPECT_EQ(readyPosts, 1);
    EXPECT_TRUE(mappedBeforeReady);
    EXPECT_EQ(secondIndex, 1);
    EXPECT_TRUE(pf::UserDefaults::standard()->boolForKey("_app_isFirstLaunch"));
}

TEST(AppShellWindow, SystemDarkSchemeDarkensTheWindowAndReachesTheSettings) {
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.test3", true});
    double light = -1, dark = -1;
    std::int64_t style = -1;
    std::string installed, css;
    lunvex::Settings::set()->setAutoSystemTheme(true);
    runApplication(delegate, [&](std::function<void()> done) {
        Glib::signal_idle().connect_once([&, done] {
            auto* style_manager = adw_style_manager_get_default();
            adw_style_manager_set_color_scheme(style_manager, ADW_COLOR_SCHEME_FORCE_LIGHT);
            lunvex::test::waitFor([&] { return delegate.dataReady(); }, 10);
            lunvex::test::waitFor([] { return false; }, 0.3);
            distinctColours(*delegate.window(), ::testing::TempDir() + "shell-light.png", &light);
            adw_style_manager_set_color_scheme(style_manager, ADW_COLOR_SCHEME_FORCE_DARK);
            // Redrawn on a later frame; slow builds take longer.
            lunvex::test::waitFor([] { return false; }, 1.5);
            distinctColours(*delegate.window(), ::testing::TempDir() + "shell-dark.png", &dark);
            style = lunvex::Settings::set()->synUserInterfaceStyle();
            installed = lunvex::Settings::set()->lastThemeVariablePListName();
            css = lunvex::shell::ThemeKitLoader::currentCss();
            adw_style_manager_set_color_scheme(style_manager, ADW_COLOR_SCHEME_DEFAULT);
            done();
        });
    });
    EXPECT_GT(light, 0);
    EXPECT_LT(dark, light * 0.6) << "light " << light << ", dark " << dark;
    EXPECT_EQ(style, 2);
    // Theme matching installed the dark theme and its window colour.
    EXPECT_EQ(installed, "style_dark");
    EXPECT_NE(css.find("window.lunvex-main { background-color: #121214; }"), std::string::npos) << css;
}

TEST(AppShellWindow, MenuAcceleratorsAndListCommands) {
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.test2", true});
    std::vector<std::string> posted;
    pf::Dictionary gotoInfo;
    auto& centre = pf::NotificationCenter::defaultCenter();
    std::vector<pf::NotificationCenter::Token> tokens;
    for (const char* name : {lunvex::shell::kListRefreshSourceNotification, lunvex::shell::kListGotoNotification,
                             lunvex::shell::kListRefreshMainNotification}) {
        tokens.push_back(centre.addObserver(name, nullptr, nullptr, [&](const pf::Notification& n) {
            posted.push_back(n.name);
            if (n.name == lunvex::shell::kListGotoNotification) gotoInfo = n.userInfo;
        }));
    }
    std::map<std::string, std::vector<Glib::ustring>> accels;
    const std::string shortcuts = lunvex::shell::shortcutsWindowDescription();
    bool shortcutsBuilt = false;
    runApplication(delegate, [&](std::function<void()> done) {
        Glib::signal_idle().connect_once([&, done] {
            for (const auto& c : lunvex::shell::menuCommandTable()) {
                std::string detailed = c.action + (c.propertyList.empty() ? "" : "::" + c.propertyList);
                accels[detailed] = delegate.app().get_accels_for_action(detailed);
            }
            delegate.showShortcuts();
            GList* toplevels = gtk_window_list_toplevels();
            for (GList* l = toplevels; l; l = l->next)
                if (GTK_IS_SHORTCUTS_WINDOW(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data))) shortcutsBuilt = true;
            g_list_free(toplevels);
            delegate.app().activate_action("list-command", Glib::Variant<Glib::ustring>::create("menu_refreshAction"));
            delegate.app().activate_action("list-command",
                                           Glib::Variant<Glib::ustring>::create("menu_list_goto_end_action"));
            done();
        });
    });
    for (auto t : tokens) centre.removeObserver(t);
    for (const auto& c : lunvex::shell::menuCommandTable()) {
        std::string detailed = c.action + (c.propertyList.empty() ? "" : "::" + c.propertyList);
        ASSERT_EQ(accels[detailed].size(), 1u) << detailed;
        guint key = 0, wantKey = 0;
        GdkModifierType mods{}, wantMods{};
        ASSERT_TRUE(gtk_accelerator_parse(accels[detailed][0].c_str(), &key, &mods));
        ASSERT_TRUE(gtk_accelerator_parse(c.accelerator.c_str(), &wantKey, &wantMods)) << c.accelerator;
        EXPECT_EQ(key, wantKey) << detailed;
        EXPECT_EQ(mods, wantMods) << detailed;
        EXPECT_NE(shortcuts.find(">" + Glib::Markup::escape_text(c.accelerator).raw() + "<"), std::string::npos)
            << "missing from the shortcuts window: " << c.title;
    }
    EXPECT_TRUE(shortcutsBuilt);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0], lunvex::shell::kListRefreshSourceNotification);
    EXPECT_EQ(posted[1], lunvex::shell::kListGotoNotification);
    ASSERT_NE(gotoInfo.find("end"), nullptr);
    EXPECT_EQ(gotoInfo.find("end")->integerValue(), 1);
}

// The program itself, twice on one fresh home: first launch, then not.
std::optional<bool> storedFirstLaunch(const std::filesystem::path& plist) {
    std::ifstream in(plist);
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    const std::string s = text.str();
    static const std::regex re("<key>_app_isFirstLaunch</key>\\s*<(true|false)/>");
    if (!std::regex_search(s, m, re)) return std::nullopt;
    return m[1] == "true";
}

std::optional<bool> runProgramOnce(const std::filesystem::path& home) {
    const auto plist = home / "config" / "app.lunvex.plist";
    const auto feeds = home / "Library" / "com.qx.appconfigs" / "feeds";
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("LUNVEX_HOME", home.c_str(), 1);
        execl(LUNVEX_PROGRAM, LUNVEX_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    // The news database opens after the window maps, so after the launch
    // stored its answers.
    for (int i = 0; i < 600 && !std::filesystem::exists(feeds / "feeds.db"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto seen = storedFirstLaunch(plist);
    // Still running with its window, not ended by a fault.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended by itself";
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    // The next run makes its database again: its appearance marks that run.
    std::filesystem::remove_all(feeds);
    return seen;
}

TEST(AppShellProgram, FirstLaunchIsYesThenNo) {
    const auto home = lunvex::test::makeTempDir("program-home");
    EXPECT_EQ(runProgramOnce(home), std::optional<bool>(true));
    EXPECT_EQ(runProgramOnce(home), std::optional<bool>(false));
}

// One instance per session: a second start hands over to the first and ends.
TEST(AppShellProgram, SecondStartLeavesOneProcess) {
    if (std::system("command -v dbus-run-session >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dbus-run-session";
    const auto home = lunvex::test::makeTempDir("single-home");
    // The second start waits for the first to own the name: the news database
    // opens only after the first window maps, which follows the registration.
    const std::string out = lunvex::shell_test::runSecondStart(LUNVEX_PROGRAM, home);
    EXPECT_NE(out.find("second=0"), std::string::npos) << out;
    EXPECT_NE(out.find("first-alive"), std::string::npos) << out;
}

TEST(AppShellSplit, DisplayModeCyclesAndIsStored) {
    EXPECT_EQ(lunvex::shell::RBMainSplitViewController::displayModeForWidth(0, 1200), 2);
    EXPECT_EQ(lunvex::shell::RBMainSplitViewController::displayModeForWidth(0, 500), 1);
    EXPECT_EQ(lunvex::shell::RBMainSplitViewController::displayModeForWidth(3, 500), 3);
    // Made only for the wrappers it registers.
    auto wrappers = Gtk::Application::create("app.lunvex.split", Gio::Application::Flags::NON_UNIQUE);
    gtk_init();
    adw_init();
    lunvex::shell::RBMainSplitViewController split;
    split.setPreferredDisplayMode(2);
    std::vector<std::int64_t> seen;
    for (int i = 0; i < 3; ++i) {
        split.cycleDisplayMode();
        seen.push_back(split.preferredDisplayMode());
    }
    EXPECT_EQ(seen, (std::vector<std::int64_t>{3, 0, 2}));
    lunvex::shell::RBMainSplitViewController again;
    EXPECT_EQ(again.preferredDisplayMode(), 2);
    EXPECT_EQ(pf::UserDefaults::standard()->integerForKey(lunvex::shell::kSplitPreferredDisplayModeKey), 2);
}

}  // namespace app_base_delegate_test_detail
}  // namespace
