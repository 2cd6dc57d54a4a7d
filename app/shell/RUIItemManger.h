#pragma once
// The scene manager's launch-options store: URLs and quick actions that
// reached the application before a window could act on them. They wait
// here until the first replay for a window, or until the application goes
// to the background, whichever comes first. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/url/URL.h"

namespace Gtk {
class ApplicationWindow;
}

namespace lunvex::shell {

// A quick action from the desktop: its type and its "scheme" entry.
struct ShortcutItem {
    std::string type;
    std::optional<std::string> scheme;
};
using ShortcutCompletion = std::function<void(bool)>;

class RUIItemManger {
public:
    static RUIItemManger& shared();

    // One set of connection options: what a scene brought when it connected.
    struct ConnectionOptions {
        std::optional<ShortcutItem> shortcutItem;
        std::vector<pf::URL> URLContexts;
        bool empty() const { return !shortcutItem && URLContexts.empty(); }
    };
    struct OpenURLContexts {
        std::vector<pf::URL> URLContexts;
        // Handled when they arrived: the replay leaves them alone.
        bool run = false;
    };
    struct PendingShortcut {
        Gtk::ApplicationWindow* windowScene = nullptr;
        ShortcutItem shortcutItem;
        ShortcutCompletion completionHandler;
    };

    // "mainConnectionOptions": the first scene's; "subConnectionOptions":
    // a later scene's (the newest replaces an older one).
    void recordConnectionOptions(ConnectionOptions options, bool main);
    // "scene:openURLContexts:"; an empty set records nothing. Contexts that
    // arrive before the last unhandled ones were replayed join them.
    void recordOpenURLContexts(std::vector<pf::URL> contexts);
    // "scene:openURLContexts:_run".
    void markOpenURLContextsRun();
    void recordShortcutItem(PendingShortcut pending);

    // Each taker removes its record: a record is acted upon at most once.
    std::optional<ConnectionOptions> takeMainConnectionOptions();
    std::optional<ConnectionOptions> takeSubConnectionOptions();
    std::optional<OpenURLContexts> takeOpenURLContexts();
    std::optional<PendingShortcut> takeShortcutItem();

    // At every entry into the background.
    void clearLaunchOptions();
    bool hasLaunchOptions() const;

private:
    std::optional<ConnectionOptions> main_, sub_;
    std::optional<OpenURLContexts> urls_;
    std::optional<PendingShortcut> shortcut_;
};

}  // namespace lunvex::shell
