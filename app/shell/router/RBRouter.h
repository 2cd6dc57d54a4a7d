#pragma once
// RBRouter: where screens go. Class methods only and no state: each call
// looks up the current window's root (the split controller), its master
// navigation (the tab bar at its root) and its detail navigation
// (BRSplitDetailHomeEmpty at its root). Screens are made by class name from
// a table; a class whose screen comes later opens a titled placeholder until
// its screen registers. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "app/shell/router/RBNavigation.h"
#include "foundation/value/Value.h"

namespace Gtk {
class ApplicationWindow;
}

namespace lunvex::shell {

class RBMainSplitViewController;

class RBRouter {
public:
    RBRouter() = delete;

    // Makes the screen of a class (its parameters: "title", "flagType", "ops").
    using ScreenFactory = std::function<RBScreenPtr(const pf::Dictionary& parameters)>;
    static void registerScreen(const std::string& className, ScreenFactory factory);
    static RBScreenPtr NewViewController(const std::string& className, const pf::Dictionary& parameters = {});

    static Gtk::ApplicationWindow* AppFirstActivedWindow();
    static RBMainSplitViewController* RootVC();
    static RBNavigation* RootNav();
    static RBNavigation* RootDetailNav();

    static void RouterDetailNavToRoot();
    static void RouterDetailToRoot();
    // 0 none found, 1 found on top, 2 found and popped to. No test: nothing matches.
    static int RouterNav(RBNavigation* nav, const std::string& className,
                         const std::function<bool(const RBScreen&)>& test, bool animated);
    // Back to the tab bar (and the detail to its root when containsDetailNav),
    // unless keep answers true; then completion.
    static void RouterToHome(const std::function<bool(RBNavigation&)>& keep, bool containsDetailNav, bool animated,
                             const std::function<void()>& completion);
    static void RouterToHome() { RouterToHome({}, true, false, {}); }
    static void RouterMainNavToHome(bool animated) { RouterToHome({}, false, animated, {}); }
    static bool RootNavPushViewController(const RBScreenPtr& screen, bool withDetail, bool topReplace, bool animated);
    static bool RouterRootNavPushDetailViewController(const RBScreenPtr& screen);

    // Utility screens: into the detail column, else the master navigation.
    static bool RouterRBSetVc(bool shouldDetail);
    static bool RouterDownloadVc(bool shouldDetail);
    static bool RouterMyFiles(bool shouldDetail);
    static bool RouterMyOfflineFiles();
    static bool RouterAccountsList();
    static bool RouterToAddFeedbinAccount();
    static bool RouterAddCustomFeed();
    // The application's browser in the detail column.
    static void RouterToCustomWebBrowserCompletion(const std::function<void()>& completion);
    // The favourite (0), deleted (1) and history (2) article lists.
    static bool RouterToFlagVC(std::int64_t flagType);
    // The deleted feeds (ops 0) and other source option lists.
    static bool RouterToSourceOption(std::int64_t ops, const std::string& title);
};

}  // namespace lunvex::shell
