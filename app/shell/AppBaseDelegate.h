#pragma once
// The application delegate: owns the GTK application "app.lunvex" (one
// instance per session). "startup" runs the initialiser and both launch
// steps, "activate" opens a window when none is open, "shutdown" the
// termination step. Each window is a scene with its activation index; the
// first one to map gets its data made ready off the main thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/AppFnProtocol.h"
#include "app/shell/RUIItemManger.h"

namespace Gtk {
class Application;
class ApplicationWindow;
}  // namespace Gtk

namespace lunvex::shell {

inline constexpr const char* kAppDataReadyFinishedNotification = "__QXAPP_APP_DATA_READY_FINISHED__";
inline constexpr const char* kAppFromBackgroundToActiveNotification = "_app_from_background_to_active_";

class RBMainSplitViewController;
class QXAppBgTaskManager;
class InProcessBgTaskScheduler;
class AppLocalNotifications;

// The permitted background task identifiers.
inline constexpr const char* kFeedRefreshTaskIdentifier = "app.lunvex.feedRefresh";
inline constexpr const char* kArticleCleanTaskIdentifier = "app.lunvex.article_db_clean";

class AppBaseDelegate {
public:
    struct Options {
        std::string applicationId = "app.lunvex";
        // Tests run without a session bus: no single-instance check.
        bool nonUnique = false;
    };
    explicit AppBaseDelegate(Options options);
    AppBaseDelegate() : AppBaseDelegate(Options{}) {}
    virtual ~AppBaseDelegate();
    AppBaseDelegate(const AppBaseDelegate&) = delete;
    AppBaseDelegate& operator=(const AppBaseDelegate&) = delete;

    // The running delegate (nullptr before one is made).
    static AppBaseDelegate* shareApp();

    int run(int argc, char** argv);
    void quit();

    // The initialiser's launch tracking and application functions (also run
    // by "startup"); safe to call once per delegate.
    void initialise();

    Gtk::Application& app();
    Gtk::ApplicationWindow* window() const;
    // The last window in front, else the first one.
    Gtk::ApplicationWindow* currentWindow() const;
    std::vector<Gtk::ApplicationWindow*> windows() const;
    Gtk::ApplicationWindow* newWindow();
    RBMainSplitViewController* rootForWindow(const Gtk::ApplicationWindow* window) const;

    const std::vector<AppFnPtr>& appFns() const { return appFns_; }
    // A function after the program's own (for the program's extensions).
    void addAppFn(AppFnPtr fn) { appFns_.push_back(std::move(fn)); }
    // A function before the program's own (one that stands in for it first).
    void insertAppFn(AppFnPtr fn) { appFns_.insert(appFns_.begin(), std::move(fn)); }
    // The background task scheduler (made by the initialiser).
    std::shared_ptr<QXAppBgTaskManager> bgTaskManager() const;
    std::shared_ptr<InProcessBgTaskScheduler> bgTaskScheduler() const;
    // Article notifications and the kept badge count.
    AppLocalNotifications& localNotifications();
    bool isFirstLaunch() const { return isFirstLaunch_; }
    bool isCurrentVersionFirstLaunch() const { return isCurrentVersionFirstLaunch_; }
    bool dataReady() const { return dataReady_; }
    // A window is in front (the application is not in the background).
    bool isActive() const { return !inBackground_; }
    std::int64_t backgroundCount() const { return backgroundCount_; }
    std::int64_t appWindowActiveCount() const { return appWindowActiveCount_; }
    std::int64_t uiIndexFinished() const { return uiIndexFinished_; }
    // The activation index a window got (-1 for none).
    std::int64_t windowIndex(const Gtk::ApplicationWindow* window) const;

    // A menu command's property list, offered to the functions in order.
    bool macOSMenuAction(const pf::Value& propertyList);
    void showShortcuts();

    // ---- launch parameters
    // GApplication's "open" (URIs and files given to any instance): before a
    // window is there they wait for its data; else they are opened at once
    // and, when nothing took them, once more at the next replay.
    void openURIs(const std::vector<std::string>& uris);
    // Acts on the launch-options store's records for window.
    void handleAppLaunchParam(Gtk::ApplicationWindow* window);
    bool _handleAppLaunchParam(Gtk::ApplicationWindow* window, const RUIItemManger::ConnectionOptions& options,
                               bool main);
    // Opens each URL until one is handled.
    bool _handleAppLaunchParam(Gtk::ApplicationWindow* window, const std::vector<pf::URL>& urlContext);
    // A URL down the road: application function, widget scheme, web link, document.
    bool window(Gtk::ApplicationWindow* window, const pf::URL& url, const pf::Dictionary& options);
    bool handleExtensionURL(const pf::URL& url, const std::string& scheme, Gtk::ApplicationWindow* window,
                            const pf::Dictionary& options);
    // A desktop quick action (the application action "quick-action" with the
    // item's type, reached from any "lunvex --quick-action=<type>"): at once
    // while a window with ready data is in front, else recorded and replayed
    // when one is.
    void performActionForShortcutItem(Gtk::ApplicationWindow* window, const ShortcutItem& item,
                                      ShortcutCompletion completion);
    // Offers the item to the functions until one answers YES.
    bool window(Gtk::ApplicationWindow* window, const ShortcutItem& item, const ShortcutCompletion& completion);
    // The launch-options store (the process's one unless a test gives its own).
    RUIItemManger& itemManager() { return *itemManager_; }
    void setItemManager(RUIItemManger* manager) { itemManager_ = manager ? manager : &RUIItemManger::shared(); }

private:
    struct Impl;
    void onStartup();
    void onActivate();
    void onShutdown();
    void windowMapped(Gtk::ApplicationWindow* window);
    void windowStateChanged(Gtk::ApplicationWindow* window);
    void readyData();
    void enterBackground();
    void enterForeground();

    std::unique_ptr<Impl> impl_;
    std::vector<AppFnPtr> appFns_;
    RUIItemManger* itemManager_ = &RUIItemManger::shared();
    bool initialised_ = false;
    bool isFirstLaunch_ = false;
    bool isCurrentVersionFirstLaunch_ = false;
    bool dataReady_ = false;
    bool readyStarted_ = false;
    std::atomic<bool> inBackground_{false};
    std::int64_t backgroundCount_ = 0;
    std::int64_t appWindowActiveCount_ = 0;
    std::int64_t uiIndexFinished_ = 0;
};

// The class the program runs; the chain passes through to the base.
class AppCommonDelegate : public AppBaseDelegate {
public:
    using AppBaseDelegate::AppBaseDelegate;
};
class AppDelegate : public AppCommonDelegate {
public:
    using AppCommonDelegate::AppCommonDelegate;
};

}  // namespace lunvex::shell
