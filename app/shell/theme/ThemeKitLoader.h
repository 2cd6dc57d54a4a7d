#pragma once
// ThemeKitLoader: turns the installed theme's variables (ThemeLoader) into
// GTK CSS on one display-wide provider and applies it to the application's
// main windows (window background, and the main tint when "$set-wnd-tint").
// A theme change of the settings re-applies it. Main thread only, except the
// file watch, whose events arrive on GIO's thread and reload on the main queue.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "foundation/error/Error.h"
#include "foundation/value/Value.h"

namespace lunvex::shell {

// The CSS class that marks a main window of the application.
inline constexpr const char* kMainWindowStyleClass = "lunvex-main";

class ThemeKitLoader {
public:
    ThemeKitLoader() = delete;

    // Once per run: the provider, the theme-change observer, the first apply.
    static void AppInit();
    static void Cas_updateStyling();
    static void ApplyCasToApp();
    static pf::Dictionary values();
    static std::optional<pf::Dictionary> LoadWithThemeVariables(const std::string& name);
    static std::optional<pf::Dictionary> LoadWithThemeVariablesFromPath(const std::string& path);
    static void UpdateThemeVariables(const pf::Dictionary& variables);
    static void AttachCasDefaultFile();
    // The 1 × 1 PNG of the colour in the loader's cache folder: (written, "cache://<folder>/<name>.png").
    static std::pair<bool, std::string> createColorCasCacheImage(const std::string& hexColor, const std::string& imageName);

    using ResourceBlock = std::function<void(const std::string& name, const std::string&, const pf::Error*)>;
    using VariablesBlock = std::function<pf::Dictionary(const std::string& name, pf::Dictionary& variables)>;
    using FinishedBlock = std::function<void(const std::string& name, const pf::Error* error)>;
    static void InstallCasTheme(const std::string& name, const ResourceBlock& resource,
                                const VariablesBlock& configVariables, const FinishedBlock& finished);

    // The CSS the current variables give (tests read it).
    static std::string currentCss();
    // The cache folder of the colour images.
    static std::string cacheFolder();

    // Reloads the theme from the file whenever it changes (development aid).
    static void setWatchFilePath(const std::string& path);
};

}  // namespace lunvex::shell
