#include "app/shell/theme/ThemeKitLoader.h"

#include <cairo.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <mutex>

#include "YWKit/QXUtils/QXFileUtil.h"
#include "app/settings/QXBaseSettings.h"
#include "app/settings/Settings.h"
#include "app/settings/ThemeLoader.h"
#include "corvik/QXDispatch.h"
#include "foundation/files/Bundle.h"
#include "foundation/files/FileManager.h"
#include "foundation/notification/NotificationCenter.h"
#include "foundation/value/PropertyList.h"

namespace lunvex::shell {

namespace theme_kit_loader_detail {

GtkCssProvider* gProvider = nullptr;
GtkCssProvider* gDefaultSheet = nullptr;
GFileMonitor* gWatcher = nullptr;
std::string gWatchedPath;

// "#RGB", "#RRGGBB" or "#RRGGBBAA" to CSS; nullopt for anything else.
std::optional<std::string> cssColour(const pf::Value* value) {
    if (!value || !value->isString()) return std::nullopt;
    const std::string& s = value->asString();
    if (s.size() < 4 || s[0] != '#') return std::nullopt;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (!g_ascii_isxdigit(s[i])) return std::nullopt;
    if (s.size() != 4 && s.size() != 7 && s.size() != 9) return std::nullopt;
    return s;
}

bool parseHex(const std::string& s, double rgba[4]) {
    auto v = pf::Value(s);
    if (!cssColour(&v)) return false;
    auto hex = [&](std::size_t at, std::size_t n) { return std::stoi(s.substr(at, n), nullptr, 16); };
    rgba[3] = 1.0;
    if (s.size() == 4) {
        for (int i = 0; i < 3; ++i) rgba[i] = hex(1 + i, 1) * 17 / 255.0;
    } else {
        for (int i = 0; i < 3; ++i) rgba[i] = hex(1 + 2 * i, 2) / 255.0;
        if (s.size() == 9) rgba[3] = hex(7, 2) / 255.0;
    }
    return true;
}

bool isMainWindow(GtkWindow* window) {
    return GTK_IS_APPLICATION_WINDOW(window) && gtk_widget_has_css_class(GTK_WIDGET(window), kMainWindowStyleClass);
}

// The derived variables every installed theme carries.
void addDerived(pf::Dictionary& vars) {
    if (!vars.find("$bar-tint-image")) {
        const pf::Value* tint = vars.find("$top-bar-tint-color");
        auto image = ThemeKitLoader::createColorCasCacheImage(tint && tint->isString() ? tint->asString() : "#FFFFFF",
                                                              "bar-tint-image");
        vars.set("$bar-tint-image", pf::Value(image.second));
    }
    vars.set("$sys-font-size", pf::Value(17.0));
    vars.set("$sys-font-size-small", pf::Value(12.0));
    vars.set("$sys-font-size-button", pf::Value(15.0));
    vars.set("$sys-font-size-label", pf::Value(17.0));
}

}  // namespace theme_kit_loader_detail

using namespace theme_kit_loader_detail;

void ThemeKitLoader::AppInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        GdkDisplay* display = gdk_display_get_default();
        if (!display) return;
        gProvider = gtk_css_provider_new();
        gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(gProvider),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        AttachCasDefaultFile();
        pf::NotificationCenter::defaultCenter().addObserver(
            kQXSettingThemeDidChangeNotification, nullptr, nullptr,
            [](const pf::Notification&) { corvik::QXDispatch::ASYN_Main([] { ApplyCasToApp(); }); });
        Settings::set()->loadCas(false);
    });
    ApplyCasToApp();
}

void ThemeKitLoader::Cas_updateStyling() {
    // Targets are the application's current windows: nothing to record.
}

pf::Dictionary ThemeKitLoader::values() { return ThemeLoader::variables(); }

std::string ThemeKitLoader::currentCss() {
    pf::Dictionary vars = values();
    std::string css;
    if (auto bg = cssColour(vars.find("$appwindow-background-color")))
        css += "window." + std::string(kMainWindowStyleClass) + " { background-color: " + *bg + "; }\n";
    const pf::Value* tintOn = vars.find("$set-wnd-tint");
    if (tintOn && tintOn->isNumber() && tintOn->boolValue()) {
        if (auto tint = cssColour(vars.find("$main-tint-color")))
            // Named colours are display-wide in GTK: the tint reaches every window.
            css += "@define-color accent_color " + *tint + ";\n@define-color accent_bg_color " + *tint + ";\n";
    }
    return css;
}

void ThemeKitLoader::ApplyCasToApp() {
    Cas_updateStyling();
    pf::Dictionary vars = values();
    if (vars.size() > 0 && !vars.find("$bar-tint-image")) {
        addDerived(vars);
        ThemeLoader::setVariables(vars);
    }
    if (!gProvider) return;
    const std::string css = currentCss();
#if GTK_CHECK_VERSION(4, 12, 0)
    gtk_css_provider_load_from_string(gProvider, css.c_str());
#else
    gtk_css_provider_load_from_data(gProvider, css.c_str(), gssize(css.size()));
#endif
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
        auto* window = GTK_WINDOW(g_list_model_get_item(toplevels, i));
        if (isMainWindow(window)) gtk_widget_queue_draw(GTK_WIDGET(window));
        g_object_unref(window);
    }
}

std::optional<pf::Dictionary> ThemeKitLoader::LoadWithThemeVariables(const std::string& name) {
    auto& bundle = pf::Bundle::main();
    auto path = bundle.pathForResource(name, "plist", "themes");
    if (!path) path = bundle.pathForResource(name, "plist");
    if (!path) return std::nullopt;
    return LoadWithThemeVariablesFromPath(*path);
}

std::optional<pf::Dictionary> ThemeKitLoader::LoadWithThemeVariablesFromPath(const std::string& path) {
    auto bytes = pf::FileManager::defaultManager().contentsAtPath(path);
    if (!bytes) return std::nullopt;
    auto parsed = pf::plistParse(*bytes);
    if (!parsed || !parsed->isDictionary()) return std::nullopt;
    pf::Dictionary vars = parsed->asDictionary();
    addDerived(vars);
    return vars;
}

void ThemeKitLoader::UpdateThemeVariables(const pf::Dictionary& variables) { ThemeLoader::setVariables(variables); }

void ThemeKitLoader::AttachCasDefaultFile() {
    auto path = pf::Bundle::main().pathForResource("stylesheet", "css", "themes");
    GdkDisplay* display = gdk_display_get_default();
    if (!path || !display) return;  // no default sheet shipped: nothing to attach
    if (!gDefaultSheet) {
        gDefaultSheet = gtk_css_provider_new();
        gtk_style_context_add_provider_for_display(display, GTK_STYLE_PROVIDER(gDefaultSheet),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION - 1);
    }
    gtk_css_provider_load_from_path(gDefaultSheet, path->c_str());
}

std::string ThemeKitLoader::cacheFolder() {
    return (std::filesystem::path(yw::QXFileUtil::appCacheDirectory()) / "ThemeKitImages").string();
}

std::pair<bool, std::string> ThemeKitLoader::createColorCasCacheImage(const std::string& hexColor,
                                                                      const std::string& imageName) {
    const std::string folder = cacheFolder();
    const std::string text = "cache://ThemeKitImages/" + imageName + ".png";
    // The name stays one file inside the folder.
    if (imageName.empty() || imageName.find('/') != std::string::npos || imageName == "." || imageName == "..")
        return {false, text};
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    double rgba[4] = {1, 1, 1, 1};
    parseHex(hexColor, rgba);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, rgba[0], rgba[1], rgba[2], rgba[3]);
    cairo_paint(cr);
    cairo_destroy(cr);
    const std::string file = (std::filesystem::path(folder) / (imageName + ".png")).string();
    const std::string temp = file + ".tmp";
    bool ok = cairo_surface_write_to_png(surface, temp.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (ok) {
        std::filesystem::rename(temp, file, ec);
        ok = !ec;
    }
    return {ok, text};
}

void ThemeKitLoader::InstallCasTheme(const std::string& name, const ResourceBlock& resource,
                                     const VariablesBlock& configVariables, const FinishedBlock& finished) {
    std::optional<pf::Error> error;
    if (auto vars = LoadWithThemeVariables(name)) {
        if (resource) resource(name, std::string(), nullptr);
        if (configVariables) {
            pf::Dictionary use = configVariables(name, *vars);
            if (use.size() > 0) {
                UpdateThemeVariables(use);
                AttachCasDefaultFile();
                ApplyCasToApp();
            }
        }
    } else {
        error = pf::Error("ThemeKitLoader", -1, pf::Dictionary{{"info", pf::Value("plist not exist!")}});
    }
    if (finished) finished(name, error ? &*error : nullptr);
}

void ThemeKitLoader::setWatchFilePath(const std::string& path) {
    if (gWatcher && gWatchedPath == path) return;
    if (gWatcher) {
        g_file_monitor_cancel(gWatcher);
        g_object_unref(gWatcher);
        gWatcher = nullptr;
    }
    GFile* file = g_file_new_for_path(path.c_str());
    gWatcher = g_file_monitor_file(file, G_FILE_MONITOR_NONE, nullptr, nullptr);
    g_object_unref(file);
    if (!gWatcher) return;
    gWatchedPath = path;
    g_signal_connect(gWatcher, "changed",
                     G_CALLBACK(+[](GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer) {
                         if (event != G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT && event != G_FILE_MONITOR_EVENT_DELETED &&
                             event != G_FILE_MONITOR_EVENT_CREATED)
                             return;
                         corvik::QXDispatch::ASYN_Main([] {
                             if (auto vars = LoadWithThemeVariablesFromPath(gWatchedPath)) {
                                 UpdateThemeVariables(*vars);
                                 ApplyCasToApp();
                             }
                         });
                     }),
                     nullptr);
}

}  // namespace lunvex::shell
