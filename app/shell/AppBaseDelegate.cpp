#include "app/shell/AppBaseDelegate.h"
#include "app/shell/AppURLRoute.h"
#include "app/shell/SiteNetworkState.h"

#include <adwaita.h>
#include <gtkmm.h>
#include <openssl/crypto.h>

#include <atomic>
#include <map>

#include "YWKit/UI/Category/UIApplication+QXLaunch.h"
#include "app/settings/Settings.h"
#include "app/settings/SettingsEnvironment.h"
#include "app/ui/common/url/URLForms.h"
#include "app/shell/FnRSSManager.h"
#include "app/shell/ListMenu.h"
#include "app/shell/QXWidgetManager.h"
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/bgtask/InProcessBgTaskScheduler.h"
#include "app/shell/bgtask/QXAppBgTaskManager.h"
#include "app/shell/system/AppFetchResultOutlet.h"
#include "app/shell/system/AppSourceMessageOutlet.h"
#include "app/shell/system/AppLocalNotifications.h"
#include "app/shell/system/AppNetworkChecks.h"
#include "app/shell/theme/ThemeKitLoader.h"
#include "app/shell/ShortcutsWindowBuilder.h"
#include "corvik/QXDispatch.h"
#include "foundation/defaults/UserDefaults.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/Application.h"

namespace lunvex::shell {

namespace {
AppBaseDelegate* gShared = nullptr;
constexpr const char* kQuickActionOption = "quick-action";
constexpr const char* kQuickActionAction = "quick-action";
// The system's scheme as the settings ask for it (from any thread): 2 dark, 1 light.
std::atomic<std::int64_t> gSystemStyle{1};

void systemDarkChanged(AdwStyleManager* style) {
    gSystemStyle = adw_style_manager_get_dark(style) ? 2 : 1;
}

bool windowIsForeground(Gtk::ApplicationWindow* window) {
    if (!window->get_mapped()) return false;
    auto* surface = gtk_native_get_surface(GTK_NATIVE(window->gobj()));
    if (!surface || !GDK_IS_TOPLEVEL(surface)) return true;
    return (gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED) == 0;
}
}  // namespace

struct AppBaseDelegate::Impl {
    Glib::RefPtr<Gtk::Application> app;
    struct Scene {
        std::unique_ptr<Gtk::ApplicationWindow> window;
        std::unique_ptr<RBMainSplitViewController> root;
        std::int64_t index = -1;
        gulong stateHandler = 0;
    };
    std::vector<Scene> scenes;
    Gtk::Window* shortcuts = nullptr;
    std::shared_ptr<InProcessBgTaskScheduler> scheduler;
    std::shared_ptr<QXAppBgTaskManager> bgTasks;
    std::shared_ptr<AppNetworkChecks> net;
    AppLocalNotifications notifications;
    // Blocks posted for a later turn check it: the delegate may be gone by then.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

AppBaseDelegate::AppBaseDelegate(Options options) : impl_(std::make_unique<Impl>()) {
    // Workers may still hash or cipher while the process exits: the crypto
    // library keeps its state instead of freeing it from an exit handler.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    gShared = this;
    impl_->app = Gtk::Application::create(options.applicationId, options.nonUnique
                                                                     ? Gio::Application::Flags::NON_UNIQUE | Gio::Application::Flags::HANDLES_OPEN
                                                                     : Gio::Application::Flags::HANDLES_OPEN);
    impl_->app->signal_startup().connect([this] { onStartup(); });
    impl_->app->signal_activate().connect([this] { onActivate(); });
    impl_->app->signal_shutdown().connect([this] { onShutdown(); });
    // "--quick-action=<type>" (the desktop file's actions): the running
    // instance performs it; a first instance performs it itself and stays.
    impl_->app->add_main_option_entry(Gio::Application::OptionType::STRING, kQuickActionOption, '\0',
                                      "Performs a quick action in the running instance", "TYPE");
    impl_->app->signal_handle_local_options().connect(
        [this](const Glib::RefPtr<Glib::VariantDict>& options) -> int {
            Glib::ustring type;
            if (!options->lookup_value(kQuickActionOption, type) || type.empty()) return -1;
            auto& app = *impl_->app;
            if (!app.register_application()) return 1;
            app.activate_action(kQuickActionAction, Glib::Variant<Glib::ustring>::create(type));
            return app.is_remote() ? 0 : -1;
        },
        false);
    impl_->app->signal_open().connect([this](const Gio::Application::type_vec_files& files, const Glib::ustring&) {
        std::vector<std::string> uris;
        for (const auto& file : files) uris.push_back(file->get_uri());
        openURIs(uris);
    });
}

AppBaseDelegate::~AppBaseDelegate() {
    // The outlet points into this delegate's notifications.
    if (initialised_) setFetchResultOutlet(nullptr);
    if (impl_->shortcuts) delete impl_->shortcuts;
    if (gShared == this) gShared = nullptr;
}

AppBaseDelegate* AppBaseDelegate::shareApp() { return gShared; }

Gtk::Application& AppBaseDelegate::app() { return *impl_->app; }

int AppBaseDelegate::run(int argc, char** argv) { return impl_->app->run(argc, argv); }

void AppBaseDelegate::quit() { impl_->app->quit(); }

void AppBaseDelegate::initialise() {
    if (initialised_) return;
    initialised_ = true;
    auto defaults = pf::UserDefaults::standard();
    impl_->net = AppNetworkChecks::create();
    impl_->net->startAtLaunch();
    installSiteNetworkState();
    auto& application = pf::ui::Application::shared();
    isFirstLaunch_ = yw::isFirstLaunch(application);
    defaults->setBool(isFirstLaunch_, "_app_isFirstLaunch");
    isCurrentVersionFirstLaunch_ = yw::isCurrentVersionFirstLaunch(application);
    defaults->setBool(isCurrentVersionFirstLaunch_, "_app_isCurrentVersionFirstLaunch");
    defaults->synchronize();
    // APP_FN_LIST
    auto rss = std::make_shared<FnRSSManager>();
    rss->useSourceManager();
    appFns_.push_back(rss);
    // Refresh results: a toast while a window is in front, else a notification.
    setFetchResultOutlet(std::make_shared<AppFetchResultOutlet>(impl_->notifications, [this] { return !inBackground_; }));
    // The sources' own toasts and images.
    setSourceMessageOutlet(std::make_shared<AppSourceMessageOutlet>());

    std::vector<std::string> permitted{kFeedRefreshTaskIdentifier, kArticleCleanTaskIdentifier};
    auto clock = glibBgTaskClock();
    InProcessBgTaskScheduler::Options options;
    options.permittedIdentifiers = permitted;
    options.launchQueue = pf::DispatchQueue::global(pf::QoS::Background);
    impl_->scheduler = std::make_shared<InProcessBgTaskScheduler>(options, clock);
    QXAppBgTaskEnvironment env;
    env.platform = impl_->scheduler;
    env.clock = clock;
    env.applicationIsActive = [this] { return !inBackground_; };
    env.utility = [](std::function<void()> block) { pf::DispatchQueue::global(pf::QoS::Utility)->async(std::move(block)); };
    impl_->bgTasks = QXAppBgTaskManager::create(permitted, env);
}

std::shared_ptr<QXAppBgTaskManager> AppBaseDelegate::bgTaskManager() const { return impl_->bgTasks; }
AppLocalNotifications& AppBaseDelegate::localNotifications() { return impl_->notifications; }
std::shared_ptr<InProcessBgTaskScheduler> AppBaseDelegate::bgTaskScheduler() const { return impl_->scheduler; }

void AppBaseDelegate::onStartup() {
    initialise();
    adw_init();
    // The theme follows the system.
    auto* style = adw_style_manager_get_default();
    adw_style_manager_set_color_scheme(style, ADW_COLOR_SCHEME_DEFAULT);
    systemDarkChanged(style);
    SettingsEnvironment::setInterfaceStyleProvider([] { return gSystemStyle.load(); });
    ThemeKitLoader::AppInit();
    {
        auto settings = Settings::set();
        settings->reSynUserInterfaceStyle();
        settings->autoMatchSystemUIMode();
    }
    g_signal_connect(style, "notify::dark", G_CALLBACK(+[](AdwStyleManager* manager, GParamSpec*, gpointer) {
                         systemDarkChanged(manager);
                         // The settings switch the theme once the system's change has settled.
                         pf::DispatchQueue::main()->after(0.2, [] {
                             auto settings = Settings::set();
                             settings->reSynUserInterfaceStyle();
                             settings->autoMatchSystemUIMode();
                         });
                     }),
                     nullptr);

    auto& app = *impl_->app;
    app.add_action("new-window", [this] { newWindow()->present(); });
    app.add_action("quit", [this] { quit(); });
    app.add_action("shortcuts", [this] { showShortcuts(); });
    impl_->notifications.observe();
    app.add_action_with_parameter("open-notification", Glib::VARIANT_TYPE_STRING, [this](const Glib::VariantBase& v) {
        const auto id = Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(v).get().raw();
        impl_->notifications.openNotification(id, !inBackground_);
        if (auto* w = window()) w->present();
    });
    app.add_action_with_parameter(kQuickActionAction, Glib::VARIANT_TYPE_STRING, [this](const Glib::VariantBase& v) {
        ShortcutItem item;
        item.type = Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(v).get().raw();
        if (impl_->scenes.empty()) {
            // The first scene brings it: performed once its data is ready.
            itemManager_->recordConnectionOptions({item, {}}, true);
            newWindow()->present();
            return;
        }
        auto* w = currentWindow();
        w->present();
        performActionForShortcutItem(w, item, {});
    });
    app.add_action_with_parameter("list-command", Glib::VARIANT_TYPE_STRING, [this](const Glib::VariantBase& v) {
        macOSMenuAction(pf::Value(Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(v).get().raw()));
    });

    auto bar = Gio::Menu::create();
    std::map<std::string, Glib::RefPtr<Gio::Menu>> menus;
    for (const auto& command : menuCommandTable()) {
        auto& menu = menus[command.menu];
        if (!menu) menu = Gio::Menu::create();
        std::string detailed = command.action;
        if (!command.propertyList.empty()) detailed += "::" + command.propertyList;
        auto item = Gio::MenuItem::create(command.title, detailed);
        menu->append_item(item);
        app.set_accel_for_action(detailed, command.accelerator);
    }
    bar->append_submenu("File", menus["File"]);
    auto list = Gio::Menu::create();
    list->append_submenu("Update", menus["Update"]);
    list->append_submenu("Goto", menus["Goto"]);
    bar->append_submenu("List", list);
    bar->append_submenu("Reader", menus["Reader"]);
    bar->append_submenu("Help", menus["Help"]);
    app.set_menubar(bar);

    for (auto& fn : appFns_) fn->APP_WILL_LAUNCH({});
    impl_->bgTasks->applicationDidLaunch();
    for (auto& fn : appFns_) fn->APP_DID_LAUNCH({});
    for (const auto& identifier : impl_->bgTasks->defaultBackgroundTaskIndentifiers())
        for (auto& fn : appFns_)
            if (fn->RegisterBackgroundTask(identifier, *impl_->bgTasks)) break;
}

void AppBaseDelegate::onActivate() {
    if (impl_->scenes.empty()) newWindow();
    window()->present();
}

void AppBaseDelegate::onShutdown() {
    if (!inBackground_) enterBackground();
    for (auto& fn : appFns_) fn->APP_TO_TERMINATE();
}

Gtk::ApplicationWindow* AppBaseDelegate::newWindow() {
    Impl::Scene scene;
    scene.window = std::make_unique<Gtk::ApplicationWindow>();
    scene.root = std::make_unique<RBMainSplitViewController>();
    auto* w = scene.window.get();
    w->set_title("Lunvex");
    w->set_default_size(1100, 720);
    w->set_show_menubar(true);
    w->add_css_class(kMainWindowStyleClass);
    w->set_child(scene.root->widget());
    impl_->app->add_window(*w);
    w->signal_map().connect([this, w] { windowMapped(w); });
    w->signal_unmap().connect([this, w] { windowStateChanged(w); });
    w->property_is_active().signal_changed().connect([this, w] { windowStateChanged(w); });
    w->signal_close_request().connect(
        [this, w] {
            // Gone from the application at once; freed from the main loop.
            for (auto it = impl_->scenes.begin(); it != impl_->scenes.end(); ++it) {
                if (it->window.get() != w) continue;
                auto scene = std::make_shared<Impl::Scene>(std::move(*it));
                impl_->scenes.erase(it);
                scene->window->hide();
                impl_->app->remove_window(*scene->window);
                pf::DispatchQueue::main()->async([scene] {});
                break;
            }
            return true;
        },
        false);
    impl_->scenes.push_back(std::move(scene));
    ThemeKitLoader::ApplyCasToApp();
    return w;
}

void AppBaseDelegate::windowMapped(Gtk::ApplicationWindow* window) {
    for (auto& scene : impl_->scenes) {
        if (scene.window.get() != window) continue;
        if (scene.index < 0) scene.index = uiIndexFinished_++;
        if (!scene.stateHandler) {
            auto* surface = gtk_native_get_surface(GTK_NATIVE(window->gobj()));
            scene.stateHandler = g_signal_connect(surface, "notify::state", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer w) {
                                                      if (auto* d = AppBaseDelegate::shareApp())
                                                          d->windowStateChanged(static_cast<Gtk::ApplicationWindow*>(w));
                                                  }),
                                                  window);
        }
    }
    windowStateChanged(window);
    // The window shows first; the data follows.
    if (!readyStarted_) {
        readyStarted_ = true;
        pf::DispatchQueue::main()->async([this] { readyData(); });
    }
}

void AppBaseDelegate::windowStateChanged(Gtk::ApplicationWindow*) {
    std::int64_t foreground = 0;
    for (auto& scene : impl_->scenes)
        if (windowIsForeground(scene.window.get())) ++foreground;
    appWindowActiveCount_ = foreground;
    if (foreground == 0 && !inBackground_ && uiIndexFinished_ > 0) enterBackground();
    else if (foreground > 0 && inBackground_) enterForeground();
}

void AppBaseDelegate::enterBackground() {
    inBackground_ = true;
    itemManager_->clearLaunchOptions();
    ++backgroundCount_;
    impl_->scheduler->setApplicationActive(false);
    impl_->net->resetActiveFlags();
    impl_->notifications.clearBadge();
    impl_->bgTasks->applicationDidBackground();
    for (auto& fn : appFns_) fn->APP_TO_BACKGROUND();
}

void AppBaseDelegate::enterForeground() {
    inBackground_ = false;
    impl_->scheduler->setApplicationActive(true);
    impl_->bgTasks->applicationWillEnterForeground();
    for (auto& fn : appFns_) fn->APP_TO_FOREGROUND();
    // The manager opens the group store: made off the main thread.
    corvik::QXDispatch::ASYN_Task([] { QXWidgetManager::mg()->appWillEnterForegroundWidgetHandle(); });
    pf::Dictionary info;
    info.set("backgroundCount", pf::Value(backgroundCount_));
    pf::NotificationCenter::defaultCenter().post(kAppFromBackgroundToActiveNotification, nullptr, info);
    // Records that came while no window could act; never before the first
    // window's data is ready.
    if (dataReady_)
        pf::DispatchQueue::main()->async([this, alive = std::weak_ptr<bool>(impl_->alive)] {
            if (alive.expired()) return;
            if (auto* w = currentWindow()) handleAppLaunchParam(w);
        });
}

void AppBaseDelegate::readyData() {
    // One function after another, each once the previous one finished.
    auto next = std::make_shared<std::function<void(std::size_t)>>();
    *next = [this, next](std::size_t i) {
        if (i >= appFns_.size()) {
            dataReady_ = true;
            pf::NotificationCenter::defaultCenter().post(kAppDataReadyFinishedNotification);
            corvik::QXDispatch::ASYN_Task([] { QXWidgetManager::mg()->appLuanchedWidgetHandle(); });
            pf::DispatchQueue::main()->async([this, alive = std::weak_ptr<bool>(impl_->alive)] {
                if (alive.expired()) return;
                if (auto* w = window()) handleAppLaunchParam(w);
            });
            *next = nullptr;  // breaks the cycle
            return;
        }
        appFns_[i]->readyDataOnWindow({}, [next, i](AppFnProtocol&, bool) {
            if (*next) (*next)(i + 1);
        });
    };
    (*next)(0);
}

Gtk::ApplicationWindow* AppBaseDelegate::window() const {
    return impl_->scenes.empty() ? nullptr : impl_->scenes.front().window.get();
}

Gtk::ApplicationWindow* AppBaseDelegate::currentWindow() const {
    for (auto& scene : impl_->scenes)
        if (scene.window->is_active()) return scene.window.get();
    return window();
}

std::vector<Gtk::ApplicationWindow*> AppBaseDelegate::windows() const {
    std::vector<Gtk::ApplicationWindow*> out;
    for (auto& scene : impl_->scenes) out.push_back(scene.window.get());
    return out;
}

RBMainSplitViewController* AppBaseDelegate::rootForWindow(const Gtk::ApplicationWindow* window) const {
    for (auto& scene : impl_->scenes)
        if (scene.window.get() == window) return scene.root.get();
    return nullptr;
}

std::int64_t AppBaseDelegate::windowIndex(const Gtk::ApplicationWindow* window) const {
    for (auto& scene : impl_->scenes)
        if (scene.window.get() == window) return scene.index;
    return -1;
}

bool AppBaseDelegate::macOSMenuAction(const pf::Value& propertyList) {
    for (auto& fn : appFns_)
        if (fn->reMenuActionHandle(propertyList)) return true;
    return false;
}

void AppBaseDelegate::showShortcuts() {
    if (!impl_->shortcuts) impl_->shortcuts = newShortcutsWindow();
    if (!impl_->shortcuts) return;
    if (auto* w = window()) impl_->shortcuts->set_transient_for(*w);
    impl_->shortcuts->present();
}

void AppBaseDelegate::openURIs(const std::vector<std::string>& uris) {
    std::vector<pf::URL> urls;
    for (const auto& uri : uris)
        if (auto url = pf::URL::parse(uri)) urls.push_back(*url);
    if (urls.empty()) return;
    if (impl_->scenes.empty()) {
        // The first scene connects with them: replayed once its data is ready.
        itemManager_->recordConnectionOptions({std::nullopt, urls}, true);
        newWindow()->present();
        return;
    }
    auto* w = currentWindow();
    w->present();
    itemManager_->recordOpenURLContexts(urls);
    if (_handleAppLaunchParam(w, urls)) itemManager_->markOpenURLContextsRun();
}

void AppBaseDelegate::handleAppLaunchParam(Gtk::ApplicationWindow* window) {
    auto& store = *itemManager_;
    if (auto options = store.takeMainConnectionOptions()) _handleAppLaunchParam(window, *options, true);
    if (auto options = store.takeSubConnectionOptions()) _handleAppLaunchParam(window, *options, false);
    if (auto contexts = store.takeOpenURLContexts())
        if (!contexts->URLContexts.empty() && !contexts->run) _handleAppLaunchParam(window, contexts->URLContexts);
    if (auto pending = store.takeShortcutItem()) {
        // With the recorded scene's window while it is still there.
        Gtk::ApplicationWindow* target = nullptr;
        for (auto& scene : impl_->scenes)
            if (scene.window.get() == pending->windowScene) target = pending->windowScene;
        this->window(target, pending->shortcutItem, pending->completionHandler);
    }
}

void AppBaseDelegate::performActionForShortcutItem(Gtk::ApplicationWindow* window, const ShortcutItem& item,
                                                   ShortcutCompletion completion) {
    // A scene in front with its data ready acts; any other waits for the replay.
    const bool sceneActive = window && dataReady_ && !inBackground_ && windowIsForeground(window);
    if (!sceneActive) {
        itemManager_->recordShortcutItem({window, item, std::move(completion)});
        return;
    }
    this->window(window, item, completion);
}

bool AppBaseDelegate::window(Gtk::ApplicationWindow* window, const ShortcutItem& item,
                             const ShortcutCompletion& completion) {
    for (auto& fn : appFns_)
        if (fn->window(window, item, completion)) return true;
    return false;
}

bool AppBaseDelegate::_handleAppLaunchParam(Gtk::ApplicationWindow* window,
                                            const RUIItemManger::ConnectionOptions& options, bool) {
    if (options.empty()) return false;
    if (options.shortcutItem) {
        this->window(window, *options.shortcutItem, [](bool) {});
        return false;
    }
    return _handleAppLaunchParam(window, options.URLContexts);
}

bool AppBaseDelegate::_handleAppLaunchParam(Gtk::ApplicationWindow* window, const std::vector<pf::URL>& urlContext) {
    for (const auto& url : urlContext) {
        pf::Dictionary options;
        options.set("UIApplicationOpenURLOptionsOpenInPlaceKey", pf::Value(false));
        if (this->window(window, url, options)) return true;
    }
    return false;
}

bool AppBaseDelegate::window(Gtk::ApplicationWindow* window, const pf::URL& url, const pf::Dictionary& options) {
    AppURLRoute::Handlers h;
    for (auto& fn : appFns_) {
        if (!fn->APPSCHEMEList()) continue;
        h.appScheme = [fn, window, &options](const std::string& scheme, const std::string& host,
                                             const pf::Dictionary& query) {
            return fn->window(window, scheme, host, query, options);
        };
        break;
    }
    h.handleExtensionURL = [this, window, &options](const pf::URL& u, const std::string& scheme) {
        return handleExtensionURL(u, scheme, window, options);
    };
    auto offer = [this](bool (AppFnProtocol::*op)(const pf::URL&)) {
        return [this, op](const pf::URL& u) {
            for (auto& fn : appFns_)
                if (((*fn).*op)(u)) return true;
            return false;
        };
    };
    h.openDeskLinkCallBack = offer(&AppFnProtocol::openDeskLinkCallBack);
    h.openAppInBoxDocFileUrl = offer(&AppFnProtocol::openAppInBoxDocFileUrl);
    h.openDocFileUrl = offer(&AppFnProtocol::openDocFileUrl);
    h.isAppDocFileUrl = [](const pf::URL& u) { return isAppDocFileUrl(u); };
    return AppURLRoute::openURL(url, h);
}

bool AppBaseDelegate::handleExtensionURL(const pf::URL& url, const std::string& scheme, Gtk::ApplicationWindow* window,
                                         const pf::Dictionary&) {
    if (scheme != kWidgetURLScheme) return false;
    return QXWidgetManager::HandleWidgetUrl(url, window);
}

}  // namespace lunvex::shell
