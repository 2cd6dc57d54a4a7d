// The GTK side of pf::ui::Application: one GtkApplication with libadwaita,
// its actions and accelerators, the menubar, dark mode and the style sheet.
#include <adwaita.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>

#include <memory>

#include "ui/Application.h"
#include "ui/Menu.h"
#include "ui/StyleSheet.h"
#include "ui/gtk/Backend.h"
#include "ui/gtk/GtkState.h"

namespace pf::ui::gtk {

namespace gtk_application_detail {

void reloadStyleSheet() {
    auto& state = GtkState::shared();
    if (!state.css) {
        state.css = gtk_css_provider_new();
        gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(state.css),
                                                   GTK_STYLE_PROVIDER_PRIORITY_USER);
    }
    std::string text = StyleSheet::shared().cssText(Application::shared().traitCollection().userInterfaceStyle);
    gtk_css_provider_load_from_data(state.css, text.c_str(), gssize(text.size()));
    // Icon folders are added once each; the theme keeps them.
    static std::size_t iconPathsAdded = 0;
    const auto& paths = StyleSheet::shared().iconResourcePaths();
    GtkIconTheme* icons = gtk_icon_theme_get_for_display(gdk_display_get_default());
    for (; iconPathsAdded < paths.size(); ++iconPathsAdded) {
        gtk_icon_theme_add_resource_path(icons, paths[iconPathsAdded].c_str());
    }
}

// Changes of the sheet made in one turn of the loop reload it once.
void scheduleStyleSheetReload() {
    static bool pending = false;
    if (pending) return;
    pending = true;
    g_idle_add_full(G_PRIORITY_HIGH_IDLE, +[](gpointer) -> gboolean {
        pending = false;
        reloadStyleSheet();
        return G_SOURCE_REMOVE;
    }, nullptr, nullptr);
}

void onStartup(GApplication*, gpointer) {
    // The peers mix gtkmm widgets with C ones: gtkmm's wrappers need their types.
    Gtk::init_gtkmm_internals();
    adw_init();
    AdwStyleManager* manager = adw_style_manager_get_default();
    adw_style_manager_set_color_scheme(manager, ADW_COLOR_SCHEME_FORCE_LIGHT);
    g_signal_connect(manager, "notify::dark", G_CALLBACK(+[](GObject* object, GParamSpec*, gpointer) {
                         bool dark = adw_style_manager_get_dark(ADW_STYLE_MANAGER(object));
                         Application::shared().systemAppearanceChanged(dark);
                     }),
                     nullptr);
    reloadStyleSheet();
    StyleSheet::shared().setChangeHandler(scheduleStyleSheetReload);
}

void onActivate(GSimpleAction* action, GVariant*, gpointer) {
    Application::shared().runAction(g_action_get_name(G_ACTION(action)), false);
}

void onChangeState(GSimpleAction* action, GVariant* value, gpointer) {
    g_simple_action_set_state(action, value);
    Application::shared().runAction(g_action_get_name(G_ACTION(action)), g_variant_get_boolean(value));
}

// A key given as a character ("↑") becomes its key name ("uparrow").
std::string normalizedAccelerator(const std::string& accel) {
    guint key = 0;
    GdkModifierType mods{};
    if (gtk_accelerator_parse(accel.c_str(), &key, &mods)) return accel;
    std::size_t end = accel.rfind('>');
    std::string prefix = end == std::string::npos ? "" : accel.substr(0, end + 1);
    std::string keyText = accel.substr(prefix.size());
    if (keyText.empty() || !g_utf8_validate(keyText.c_str(), -1, nullptr)) return accel;
    guint keyval = gdk_unicode_to_keyval(g_utf8_get_char(keyText.c_str()));
    const char* name = gdk_keyval_name(keyval);
    return name ? prefix + name : accel;
}

GMenu* buildMenu(const Menu& menu) {
    GMenu* out = g_menu_new();
    GMenu* section = nullptr;
    for (const auto& element : menu.children) {
        if (auto a = std::get_if<std::shared_ptr<MenuAction>>(&element)) {
            if ((*a)->attributes & kMenuHidden) continue;
            std::string detailed = (*a)->identifier.empty() ? std::string() : "app." + (*a)->identifier;
            GMenuItem* item = g_menu_item_new((*a)->title.c_str(), detailed.empty() ? nullptr : detailed.c_str());
            if (!detailed.empty() && !(*a)->input.empty()) {
                std::string accel = normalizedAccelerator((*a)->accelerator());
                g_menu_item_set_attribute(item, "accel", "s", accel.c_str());
            }
            g_menu_append_item(section ? section : out, item);
            g_object_unref(item);
        } else if (auto m = std::get_if<std::shared_ptr<Menu>>(&element)) {
            GMenu* sub = buildMenu(**m);
            if ((*m)->displayInline) {
                g_menu_append_section(out, nullptr, G_MENU_MODEL(sub));
            } else {
                g_menu_append_submenu(out, (*m)->title.c_str(), G_MENU_MODEL(sub));
            }
            g_object_unref(sub);
        }
    }
    return out;
}

}  // namespace gtk_application_detail

GtkState& GtkState::shared() {
    static GtkState state;
    return state;
}

void startApplication(Application&, const std::string& applicationId, bool nonUnique) {
    auto& state = GtkState::shared();
    if (state.app) return;
    GApplicationFlags flags = nonUnique ? G_APPLICATION_NON_UNIQUE : G_APPLICATION_DEFAULT_FLAGS;
    state.app = gtk_application_new(applicationId.c_str(), flags);
    g_signal_connect(state.app, "startup", G_CALLBACK(gtk_application_detail::onStartup), nullptr);
    g_signal_connect(state.app, "activate", G_CALLBACK(+[](GApplication*, gpointer) {}), nullptr);
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(state.app), nullptr, &error)) {
        g_warning("pf::ui: the application could not register: %s", error ? error->message : "?");
        g_clear_error(&error);
    }
}

int runApplication(Application&) {
    auto& state = GtkState::shared();
    if (!state.app) return 1;
    return g_application_run(G_APPLICATION(state.app), 0, nullptr);
}

void addAction(const std::string& name, bool stateful, bool initialState) {
    auto& state = GtkState::shared();
    if (!state.app) return;
    g_action_map_remove_action(G_ACTION_MAP(state.app), name.c_str());
    GSimpleAction* action;
    if (stateful) {
        action = g_simple_action_new_stateful(name.c_str(), nullptr, g_variant_new_boolean(initialState));
        g_signal_connect(action, "change-state", G_CALLBACK(gtk_application_detail::onChangeState), nullptr);
    } else {
        action = g_simple_action_new(name.c_str(), nullptr);
        g_signal_connect(action, "activate", G_CALLBACK(gtk_application_detail::onActivate), nullptr);
    }
    g_action_map_add_action(G_ACTION_MAP(state.app), G_ACTION(action));
    g_object_unref(action);
}

void setActionState(const std::string& name, bool value) {
    auto& state = GtkState::shared();
    if (!state.app) return;
    GAction* action = g_action_map_lookup_action(G_ACTION_MAP(state.app), name.c_str());
    if (action) g_simple_action_set_state(G_SIMPLE_ACTION(action), g_variant_new_boolean(value));
}

void setActionEnabled(const std::string& name, bool enabled) {
    auto& state = GtkState::shared();
    if (!state.app) return;
    GAction* action = g_action_map_lookup_action(G_ACTION_MAP(state.app), name.c_str());
    if (action) g_simple_action_set_enabled(G_SIMPLE_ACTION(action), enabled);
}

void setAccelerators(const std::string& name, const std::vector<std::string>& accels) {
    auto& state = GtkState::shared();
    if (!state.app) return;
    std::vector<std::string> normalized;
    for (auto& a : accels) normalized.push_back(gtk_application_detail::normalizedAccelerator(a));
    std::vector<const char*> list;
    for (auto& a : normalized) list.push_back(a.c_str());
    list.push_back(nullptr);
    std::string detailed = "app." + name;
    gtk_application_set_accels_for_action(state.app, detailed.c_str(), list.data());
}

void setMenuBar(const Menu& menu) {
    auto& state = GtkState::shared();
    if (!state.app) return;
    GMenu* model = gtk_application_detail::buildMenu(menu);
    gtk_application_set_menubar(state.app, G_MENU_MODEL(model));
    if (state.menubar) g_object_unref(state.menubar);
    state.menubar = model;
}

void setDarkAppearance(bool dark) {
    if (!GtkState::shared().app) return;
    adw_style_manager_set_color_scheme(adw_style_manager_get_default(),
                                       dark ? ADW_COLOR_SCHEME_FORCE_DARK : ADW_COLOR_SCHEME_FORCE_LIGHT);
    gtk_application_detail::reloadStyleSheet();
}

void openURL(const std::string& url) {
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) g_clear_error(&error);
}

}  // namespace pf::ui::gtk
