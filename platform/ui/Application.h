#pragma once
// pf::ui::Application: the shared application. It runs on the GTK backend
// (a GtkApplication with libadwaita; windows, actions, accelerators, menubar,
// toasts and dark mode) or headless (GTK never initialised; everything else
// works the same, which is how unit tests drive controllers).
// Main thread only; calls from other threads are posted to the main queue.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/Object.h"
#include "ui/Forward.h"
#include "ui/Menu.h"
#include "ui/TraitCollection.h"

namespace pf::ui {

enum class Backend { Headless, Gtk };
enum class ApplicationIdentity { Unique, NonUnique };

// The desktop has no on-screen keyboard: these names exist for observers and
// are never posted.
inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";

class Application {
public:
    static Application& shared();

    // Chooses the backend. Gtk registers a GtkApplication (non-unique for tests:
    // there is no session bus under Xvfb) and initialises GTK and libadwaita.
    void start(Backend backend, const std::string& applicationId = "org.lunvex.Lunvex",
               ApplicationIdentity identity = ApplicationIdentity::Unique);
    // Runs the main loop until the last window closes (Gtk) ; launched runs first.
    int run(std::function<void()> launched);
    Backend backend() const { return backend_; }
    bool isGtk() const { return backend_ == Backend::Gtk && started_; }
    bool isStarted() const { return started_; }

    // Windows.
    const std::vector<WindowPtr>& windows() const { return windows_; }
    Window* keyWindow() const { return keyWindow_; }
    void addWindow(const WindowPtr& window);
    void removeWindow(Window* window);
    void setKeyWindow(Window* window) { keyWindow_ = window; }

    // Actions ("app.<name>") and accelerators ("<Primary>r").
    using ActionHandler = std::function<void()>;
    using StateHandler = std::function<void(bool state)>;
    void addAction(const std::string& name, ActionHandler handler);
    void addStatefulAction(const std::string& name, bool initial, StateHandler handler);
    bool hasAction(const std::string& name) const { return actions_.count(name) != 0; }
    // Runs an action as if chosen; answers false for an unknown or disabled one.
    bool activateAction(const std::string& name);
    void setActionState(const std::string& name, bool state);
    bool actionState(const std::string& name) const;
    void setActionEnabled(const std::string& name, bool enabled);
    void setAccelerators(const std::string& name, std::vector<std::string> accels);
    std::vector<std::string> accelerators(const std::string& name) const;
    // A key command: its action with the command's accelerator.
    void addKeyCommand(const KeyCommand& command, ActionHandler handler);
    const std::vector<KeyCommand>& keyCommands() const { return keyCommands_; }

    // The menubar: items whose identifier names an action run it; items with
    // a handler and no action get one of their own; commands with an input
    // set their action's accelerator.
    void setMenuBar(std::shared_ptr<Menu> menu);
    const std::shared_ptr<Menu>& menuBar() const { return menuBar_; }
    // Builds the bar from the standard menus through build, and keeps build
    // for rebuildMenuBar (nothing else is kept between builds).
    void buildMenuBar(std::function<void(MenuBuilder&)> build);
    void rebuildMenuBar();

    // Appearance.
    const TraitCollection& traitCollection() const { return traits_; }
    void setUserInterfaceStyle(UserInterfaceStyle style);
    // From the backend when the system switches (pf::ui internal).
    void systemAppearanceChanged(bool dark);

    void openURL(const std::string& url, std::function<void(bool)> completion = {});
    // Delivers a memory warning to every controller of every window.
    void simulateMemoryWarning();

    // Internal: called by the backend for the action named.
    void runAction(const std::string& name, bool state);
    // Resets everything (tests).
    void resetForTesting();

private:
    Application() = default;
    ~Application();
    struct Action {
        ActionHandler handler;
        StateHandler stateHandler;
        bool stateful = false;
        bool state = false;
        bool enabled = true;
    };
    Backend backend_ = Backend::Headless;
    bool started_ = false;
    std::vector<WindowPtr> windows_;
    Window* keyWindow_ = nullptr;
    std::map<std::string, Action> actions_;
    std::map<std::string, std::vector<std::string>> accels_;
    std::vector<KeyCommand> keyCommands_;
    std::shared_ptr<Menu> menuBar_;
    std::function<void(MenuBuilder&)> buildMenu_;
    long menuActions_ = 0;
    TraitCollection traits_;
};

}  // namespace pf::ui
