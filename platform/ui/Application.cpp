#include "ui/Application.h"

#include <algorithm>

#include "foundation/notification/NotificationCenter.h"
#include "ui/FrameClock.h"
#include "ui/MenuBuilder.h"
#include "ui/MainThread.h"
#include "ui/Window.h"
#include "ui/gtk/Backend.h"

namespace pf::ui {

Application& Application::shared() {
    static Application app;
    return app;
}

Application::~Application() {
    // Windows leaving now must not find themselves in a list being destroyed.
    auto windows = std::move(windows_);
    windows_.clear();
    keyWindow_ = nullptr;
}

void Application::start(Backend backend, const std::string& applicationId, ApplicationIdentity identity) {
    if (started_) return;
    backend_ = backend;
    started_ = true;
    if (backend == Backend::Gtk) {
        FrameClock::shared().setManual(false);
        gtk::startApplication(*this, applicationId, identity == ApplicationIdentity::NonUnique);
        // Actions added before start reach GTK now.
        for (auto& [name, a] : actions_) gtk::addAction(name, a.stateful, a.state);
        for (auto& [name, accels] : accels_) gtk::setAccelerators(name, accels);
        if (menuBar_) gtk::setMenuBar(*menuBar_);
    } else {
        FrameClock::shared().setManual(true);
    }
}

int Application::run(std::function<void()> launched) {
    if (!started_) start(Backend::Gtk);
    if (launched) launched();
    if (backend_ == Backend::Gtk) return gtk::runApplication(*this);
    return 0;
}

void Application::addWindow(const WindowPtr& window) {
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

void Application::removeWindow(Window* window) {
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [&](const WindowPtr& w) { return w.get() == window; }),
                   windows_.end());
    if (keyWindow_ == window) keyWindow_ = nullptr;
}

void Application::addAction(const std::string& name, ActionHandler handler) {
    if (!isMainThread()) return postToMain([this, name, handler] { addAction(name, handler); });
    Action a;
    a.handler = std::move(handler);
    actions_[name] = std::move(a);
    if (isGtk()) gtk::addAction(name, false, false);
}

void Application::addStatefulAction(const std::string& name, bool initial, StateHandler handler) {
    if (!isMainThread()) return postToMain([this, name, initial, handler] { addStatefulAction(name, initial, handler); });
    Action a;
    a.stateHandler = std::move(handler);
    a.stateful = true;
    a.state = initial;
    actions_[name] = std::move(a);
    if (isGtk()) gtk::addAction(name, true, initial);
}

bool Application::activateAction(const std::string& name) {
    auto it = actions_.find(name);
    if (it == actions_.end() || !it->second.enabled) return false;
    runAction(name, !it->second.state);
    if (it->second.stateful && isGtk()) gtk::setActionState(name, it->second.state);
    return true;
}

void Application::runAction(const std::string& name, bool state) {
    auto it = actions_.find(name);
    if (it == actions_.end() || !it->second.enabled) return;
    if (it->second.stateful) {
        it->second.state = state;
        if (auto h = it->second.stateHandler) h(state);
    } else if (auto h = it->second.handler) {
        h();
    }
}

void Application::setActionState(const std::string& name, bool state) {
    auto it = actions_.find(name);
    if (it == actions_.end() || !it->second.stateful) return;
    it->second.state = state;
    if (isGtk()) gtk::setActionState(name, state);
}

bool Application::actionState(const std::string& name) const {
    auto it = actions_.find(name);
    return it != actions_.end() && it->second.state;
}

void Application::setActionEnabled(const std::string& name, bool enabled) {
    auto it = actions_.find(name);
    if (it == actions_.end()) return;
    it->second.enabled = enabled;
    if (isGtk()) gtk::setActionEnabled(name, enabled);
}

void Application::setAccelerators(const std::string& name, std::vector<std::string> accels) {
    accels_[name] = accels;
    if (isGtk()) gtk::setAccelerators(name, accels);
}

std::vector<std::string> Application::accelerators(const std::string& name) const {
    auto it = accels_.find(name);
    return it == accels_.end() ? std::vector<std::string>{} : it->second;
}

void Application::addKeyCommand(const KeyCommand& command, ActionHandler handler) {
    keyCommands_.push_back(command);
    addAction(command.actionName, std::move(handler));
    setAccelerators(command.actionName, {command.accelerator()});
}

namespace application_detail {
void eachAction(const Menu& menu, const std::function<void(const std::shared_ptr<MenuAction>&)>& f) {
    for (const auto& e : menu.children) {
        if (auto a = std::get_if<std::shared_ptr<MenuAction>>(&e); a && *a) f(*a);
        if (auto m = std::get_if<std::shared_ptr<Menu>>(&e); m && *m) eachAction(**m, f);
    }
}
}  // namespace application_detail

void Application::setMenuBar(std::shared_ptr<Menu> menu) {
    if (!isMainThread()) return postToMain([this, menu] { setMenuBar(menu); });
    menuBar_ = std::move(menu);
    if (!menuBar_) return;
    application_detail::eachAction(*menuBar_, [this](const std::shared_ptr<MenuAction>& a) {
        if (a->handler && (a->identifier.empty() || !hasAction(a->identifier))) {
            if (a->identifier.empty()) a->identifier = "pf-menu-" + std::to_string(++menuActions_);
            std::weak_ptr<MenuAction> weak = a;
            addAction(a->identifier, [weak] {
                if (auto action = weak.lock()) action->perform();
            });
        }
        if (!a->identifier.empty() && !a->input.empty() && hasAction(a->identifier)) {
            setAccelerators(a->identifier, {a->accelerator()});
        }
    });
    if (isGtk()) gtk::setMenuBar(*menuBar_);
}

void Application::buildMenuBar(std::function<void(MenuBuilder&)> build) {
    buildMenu_ = std::move(build);
    rebuildMenuBar();
}

void Application::rebuildMenuBar() {
    MenuBuilder builder;
    if (buildMenu_) buildMenu_(builder);
    setMenuBar(builder.root());
}

void Application::setUserInterfaceStyle(UserInterfaceStyle style) {
    if (!isMainThread()) return postToMain([this, style] { setUserInterfaceStyle(style); });
    if (traits_.userInterfaceStyle == style) return;
    TraitCollection previous = traits_;
    traits_.userInterfaceStyle = style;
    if (isGtk()) gtk::setDarkAppearance(style == UserInterfaceStyle::Dark);
    auto windows = windows_;
    for (auto& w : windows) w->traitsChanged(previous);
}

void Application::systemAppearanceChanged(bool dark) {
    setUserInterfaceStyle(dark ? UserInterfaceStyle::Dark : UserInterfaceStyle::Light);
}

void Application::openURL(const std::string& url, std::function<void(bool)> completion) {
    bool ok = false;
    if (isGtk()) {
        gtk::openURL(url);
        ok = true;
    }
    if (completion) completion(ok);
}

void Application::simulateMemoryWarning() {
    pf::NotificationCenter::defaultCenter().post(kApplicationDidReceiveMemoryWarningNotification);
    auto windows = windows_;
    for (auto& w : windows) {
        if (w->kind() == Window::Kind::Normal) w->memoryWarning();
    }
}

void Application::resetForTesting() {
    auto windows = windows_;
    for (auto& w : windows) w->close();
    windows_.clear();
    keyWindow_ = nullptr;
    actions_.clear();
    accels_.clear();
    keyCommands_.clear();
    menuBar_.reset();
    buildMenu_ = nullptr;
    if (isGtk() && traits_.userInterfaceStyle == UserInterfaceStyle::Dark) gtk::setDarkAppearance(false);
    traits_ = TraitCollection();
    FrameClock::shared().flush();
}

}  // namespace pf::ui
