// ctest-labels: gui
#include <gtest/gtest.h>

#include <gtkmm.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramTestSupport.h"
#include "StationTestDefaults.h"
#include "TestSupport.h"
#include "app/shell/AppBaseDelegate.h"
#include "app/shell/FnRSSManager.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/RBRouter.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "ui/Pasteboard.h"

namespace {
namespace app_quick_action_test_detail {

using namespace lunvex::shell;

// Takes every quick action and records it with whether the data was ready.
class RecordingFn : public lunvex::shell_test::ReadyAtOnceFn {
public:
    using AppFnProtocol::window;
    bool window(Gtk::ApplicationWindow* w, const ShortcutItem& item, const ShortcutCompletion& completion) override {
        performed.push_back(item.type);
        readyAtPerform.push_back(delegate && delegate->dataReady() && w != nullptr);
        if (completion) completion(false);
        return true;
    }
    std::vector<std::string> performed;
    std::vector<bool> readyAtPerform;
    AppBaseDelegate* delegate = nullptr;
};

void quickAction(AppBaseDelegate& delegate, const std::string& type) {
    delegate.app().activate_action("quick-action", Glib::Variant<Glib::ustring>::create(type));
}

// One that comes before the first window waits for its data and is performed
// once; one that comes while the window is in front is performed at once.
TEST(AppQuickAction, BeforeTheWindowReplaysOnceAndLaterOnesActAtOnce) {
    lunvex::test::useLoopbackStation();
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.quickaction", true});
    auto fn = std::make_shared<RecordingFn>();
    fn->delegate = &delegate;
    bool finished = false;
    std::size_t windowsAtFirst = 0;
    delegate.app().signal_startup().connect([&] {
        delegate.insertAppFn(fn);
        quickAction(delegate, "app.lunvex.favorite");
        windowsAtFirst = delegate.windows().size();
    });
    delegate.app().signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            [&] {
                ASSERT_TRUE(lunvex::test::waitFor([&] { return delegate.dataReady(); }, 20));
                ASSERT_TRUE(lunvex::test::waitFor([&] { return fn->performed.size() == 1; }, 10));
                // Later replays find nothing left to perform.
                delegate.handleAppLaunchParam(delegate.window());
                lunvex::test::waitFor([] { return false; }, 0.1);
                EXPECT_EQ(fn->performed.size(), 1u);
                ASSERT_TRUE(lunvex::test::waitFor([&] { return delegate.window()->get_mapped(); }, 10));
                quickAction(delegate, "app.lunvex.search");
                lunvex::test::waitFor([&] { return fn->performed.size() == 2; }, 10);
                finished = true;
            }();
            lunvex::shell_test::closeAndQuit(delegate);
        });
    });
    lunvex::shell_test::runProgram(delegate);
    ASSERT_TRUE(finished);
    EXPECT_EQ(windowsAtFirst, 1u) << "the quick action brings the first window";
    EXPECT_EQ(fn->performed, (std::vector<std::string>{"app.lunvex.favorite", "app.lunvex.search"}));
    EXPECT_EQ(fn->readyAtPerform, (std::vector<bool>{true, true}));
}

// What the feed reader does with each quick action type: the clipboard is
// read for the URL and the search text; every action completes with NO.
TEST(AppQuickAction, TypesReachTheirScreensWithTheClipboard) {
    lunvex::test::useLoopbackStation();
    AppDelegate delegate(AppBaseDelegate::Options{"app.lunvex.quicktypes", true});
    for (const char* name : {"RBAddSourceViewController", "RBFlagTableViewController"})
        RBRouter::registerScreen(name, [name](const pf::Dictionary& p) -> RBScreenPtr {
            return std::make_shared<RBPlaceholderScreen>(name, name, p);
        });
    struct Case {
        const char* type;
        std::optional<std::string> scheme;
        std::string clipboard;
        std::string masterTop, detailTop, addText;
        std::optional<std::string> search;
    } cases[] = {
        {"app.lunvex.subscribe", {}, "https://q.example/feed", "", "RBAddSourceViewController",
         "https://q.example/feed", {}},
        // The item's own address wins over the clipboard.
        {"app.lunvex.subscribe", "https://item.example/rss", "https://q.example/feed", "", "RBAddSourceViewController",
         "https://item.example/rss", {}},
        // Nothing usable on the clipboard: the add-source screen alone.
        {"app.lunvex.subscribe", {}, "no address here", "", "RBAddSourceViewController", "", {}},
        {"app.lunvex.favorite", {}, "", "RBFlagTableViewController", "", "", {}},
        {"app.lunvex.search", {}, std::string(35, 's'), "", "", "", std::string(30, 's')},
        {"app.lunvex.search", {}, "short", "", "", "", std::string("short")},
        {"app.lunvex.other", {}, "https://q.example/feed", "", "", "", {}},
    };
    struct Reached {
        std::string masterTop, detailTop, addText;
        std::optional<std::string> search;
        bool searched = false, answer = true;
        std::vector<bool> completions;
    };
    std::vector<Reached> reached;
    bool finished = false;
    delegate.app().signal_activate().connect([&] {
        Glib::signal_idle().connect_once([&] {
            [&] {
                ASSERT_TRUE(lunvex::test::waitFor([&] { return delegate.dataReady(); }, 20));
                FnRSSManager fn;
                Reached r;
                RBRouter::mainSearchText = [&r](const std::optional<std::string>& text) {
                    r.searched = true;
                    r.search = text;
                };
                for (const auto& c : cases) {
                    r = Reached{};
                    pf::ui::Pasteboard::general().setString(c.clipboard);
                    bool done = false;
                    r.answer = fn.window(delegate.window(), ShortcutItem{c.type, c.scheme}, [&](bool result) {
                        r.completions.push_back(result);
                        done = true;
                    });
                    lunvex::test::waitFor([&] { return done; }, 10);
                    // The home routes finish on the main queue.
                    lunvex::test::waitFor([] { return false; }, 0.05);
                    auto* m = RBRouter::RootNav();
                    auto* d = RBRouter::RootDetailNav();
                    if (m->stackCount() > 1) r.masterTop = m->topClassName();
                    if (d->stackCount() > 1) {
                        r.detailTop = d->topClassName();
                        if (const auto* t = d->topViewController()->parameters().find(RBRouter::kAddSourceTextKey))
                            r.addText = t->asString();
                    }
                    reached.push_back(r);
                    m->popToRootViewController(false);
                    d->popToRootViewController(false);
                }
                RBRouter::mainSearchText = nullptr;
                finished = true;
            }();
            lunvex::shell_test::closeAndQuit(delegate);
        });
    });
    lunvex::shell_test::runProgram(delegate);
    for (const char* name : {"RBAddSourceViewController", "RBFlagTableViewController"})
        RBRouter::registerScreen(name, nullptr);
    ASSERT_TRUE(finished);
    ASSERT_EQ(reached.size(), std::size(cases));
    for (std::size_t i = 0; i < reached.size(); ++i) {
        const auto& c = cases[i];
        const auto& r = reached[i];
        SCOPED_TRACE(std::string(c.type) + " / " + c.clipboard);
        EXPECT_EQ(r.masterTop, c.masterTop);
        EXPECT_EQ(r.detailTop, c.detailTop);
        EXPECT_EQ(r.addText, c.addText);
        EXPECT_EQ(r.searched, c.search.has_value());
        EXPECT_EQ(r.search, c.search);
        EXPECT_FALSE(r.answer);
        EXPECT_EQ(r.completions, std::vector<bool>{false});
    }
}

// The desktop file offers the three actions, each handing its type to the
// running instance.
TEST(AppQuickAction, DesktopFileDeclaresTheActions) {
    // Beside this file's folder in the source tree.
    const auto desktopFile = std::filesystem::path(__FILE__).parent_path() / "../../../app/shell/app.lunvex.desktop";
    std::ifstream in(desktopFile);
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    const std::string desktop = text.str();
    EXPECT_NE(desktop.find("\nActions=subscribe;favorite;search;\n"), std::string::npos);
    for (const char* name : {"subscribe", "favorite", "search"}) {
        SCOPED_TRACE(name);
        const std::string group = std::string("[Desktop Action ") + name + "]\n";
        const auto at = desktop.find(group);
        ASSERT_NE(at, std::string::npos);
        const auto exec = desktop.find("Exec=lunvex --quick-action=app.lunvex." + std::string(name) + "\n", at);
        const auto next = desktop.find("[Desktop Action", at + group.size());
        EXPECT_NE(exec, std::string::npos);
        EXPECT_LT(exec, next);
    }
}

// A second "lunvex --quick-action=…" hands the action to the running
// instance and ends; the first one performs it and stays.
TEST(AppQuickAction, SecondProgramHandsTheActionToTheFirst) {
    if (std::system("command -v dbus-run-session >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dbus-run-session";
    const auto home = lunvex::test::makeTempDir("quick-home");
    const std::string out =
        lunvex::shell_test::runSecondStart(LUNVEX_PROGRAM, home, " --quick-action=app.lunvex.favorite");
    EXPECT_NE(out.find("second=0"), std::string::npos) << out;
    EXPECT_NE(out.find("first-alive"), std::string::npos) << out;
}

}  // namespace app_quick_action_test_detail
}  // namespace
