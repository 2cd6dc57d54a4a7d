#include "app/ui/framework/theme/QXThemeBars.h"

#include <string>

#include "app/settings/Settings.h"
#include "app/ui/common/theme/CKUtils.h"
#include "app/ui/framework/theme/ThemeIcons.h"
#include "ui/StyleSheet.h"

namespace lunvex::ui {

namespace theme_bars_detail {

void define(const char* name, const pf::ColorPtr& c, pf::graphics::Color fallback) {
    pf::graphics::Color color = c ? pf::graphics::Color::rgb(c->red, c->green, c->blue, c->alpha) : fallback;
    // The theme itself is light or dark: one value for both appearances.
    pf::ui::StyleSheet::shared().defineColor(name, color, color);
}

}  // namespace theme_bars_detail

void qx_updateThemeBarColors() {
    auto& sheet = pf::ui::StyleSheet::shared();
    static bool rulesAdded = false;
    const auto fallback = pf::graphics::Color::hex(0x2F6FDE);
    theme_bars_detail::define("qx_top_bar_tint", CKUtils::AA_MainTopBarTintColor(), fallback);
    theme_bars_detail::define("qx_toolbar_tint", CKUtils::AA_ToolbarTintColor(), fallback);
    if (rulesAdded) return;
    rulesAdded = true;
    ThemeIcons::registerIcons();
    const std::string c = std::string(".") + kQXThemedBarsClass;
    sheet.addRules(c + " > headerbar, " + c + " > headerbar .title, " + c + " > headerbar button { color: @qx_top_bar_tint; }\n" +
                   c + " > actionbar button, " + c + " > actionbar button image { color: @qx_toolbar_tint; }");
}

void qx_updateNavButtonColors() {
    static bool rulesAdded = false;
    auto settings = Settings::set();
    theme_bars_detail::define("qx_nav_button", settings->buttonColor(), pf::graphics::Color::hex(0x2F6FDE));
    theme_bars_detail::define("qx_nav_button_disabled", settings->borderColor(), pf::graphics::Color::hex(0xC8C8C8));
    if (rulesAdded) return;
    rulesAdded = true;
    const std::string c = std::string("button.") + kQXNavRightButtonClass;
    pf::ui::StyleSheet::shared().addRules(c + " { color: @qx_nav_button; }\n" + c +
                                          ":disabled { color: @qx_nav_button_disabled; }");
}

}  // namespace lunvex::ui
