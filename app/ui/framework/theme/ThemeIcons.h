#pragma once
// ThemeIcons: the named icons of the screens, loaded from the icons resource
// and, for most, drawn in a colour of the current theme read at the moment
// of the call (nothing is cached, so an icon made after a theme switch has
// the new colour). A missing asset gives a null image. Bar items take the
// symbolic name (iconName), which GTK draws in the bar's text colour.
// Main thread only.
#include <string>

#include "foundation/geometry/Geometry.h"
#include "graphics/Color.h"
#include "graphics/Image.h"
#include "ui/View.h"

namespace lunvex::ui {

// Plain icons: operation and asset.
#define LUNVEX_THEME_PLAIN_ICONS(X)                                  \
    X(theme_web_toobar_icon_favored, "menu_favored")                 \
    X(theme_web_toobar_icon_unfavored, "menu-addfavor")              \
    X(theme_web_toobar_icon_delete, "web_delete")                    \
    X(theme_web_toobar_icon_stop, "web-stop")                        \
    X(theme_web_toobar_icon_reload, "web-reload")                    \
    X(theme_web_toobar_icon_refresh, "web-refresh")                  \
    X(theme_web_toobar_icon_next, "web-next")                        \
    X(theme_web_toobar_icon_prev, "web-prev")                        \
    X(theme_web_toobar_icon_window, "web-wnd1")                      \
    X(theme_web_toobar_icon_menu, "web-menu")                        \
    X(theme_web_toobar_icon_home, "web-home")                        \
    X(theme_web_toobar_icon_loading, "web-loading")                  \
    X(theme_web_toobar_icon_invoke, "web-invoke")                    \
    X(theme_menu_save_icon, "menu-save")                             \
    X(theme_web_search_icon, "site-search")                          \
    X(theme_web_pop_menu_icon_close, "menu-close")                   \
    X(theme_web_pop_menu_icon_setting, "menu-setting")               \
    X(theme_web_pop_menu_icon_share, "menu-share")                   \
    X(theme_nav_bar_more_icon, "rbarbutton_more")                    \
    X(theme_nav_bar_add_yuan_icon, "rbarbutton_add_yuan")            \
    X(theme_nav_bar_add_icon, "rbarbutton_add_btn")                  \
    X(theme_nav_bar_day, "menu-day")                                 \
    X(theme_nav_bar_night, "menu-night")                             \
    X(theme_nav_bar_source_edit_icon, "nav_icon_edit")               \
    X(theme_nav_bar_source_edit_select_icon, "nav_icon_edit_select") \
    X(theme_nav_bar_next_menu, "rbarbutton_menu")                    \
    X(theme_nav_bar_more_clcy_icon, "nav_more_clcy")                 \
    X(theme_nav_bar_more_clcy_select_icon, "nav_more_clcy")          \
    X(theme_pop_qiehuan_icon, "pe_icon_qiehuan")

// Plain icons whose _tint form is the plain one in the toolbar tint.
#define LUNVEX_THEME_TOOLBAR_TINTED(X)                                                                          \
    X(theme_web_toobar_icon_favored) X(theme_web_toobar_icon_unfavored) X(theme_web_toobar_icon_delete)        \
    X(theme_web_toobar_icon_stop) X(theme_web_toobar_icon_reload) X(theme_web_toobar_icon_refresh)             \
    X(theme_web_toobar_icon_invoke) X(theme_web_toobar_icon_top) X(theme_web_toobar_icon_bottom)               \
    X(theme_web_toobar_icon_window) X(theme_web_toobar_icon_menu) X(theme_web_toobar_icon_home)                \
    X(theme_web_toobar_icon_loading) X(theme_web_pop_menu_icon_close) X(theme_web_pop_menu_icon_setting)       \
    X(theme_web_pop_menu_icon_share) X(theme_navigation_icon_back) X(theme_nav_bar_more_icon)                  \
    X(theme_nav_bar_add_yuan_icon) X(theme_nav_bar_add_icon) X(theme_nav_bar_day) X(theme_nav_bar_night)       \
    X(theme_nav_bar_source_edit_icon) X(theme_nav_bar_source_edit_select_icon) X(theme_nav_bar_more_clcy_icon) \
    X(theme_nav_bar_more_clcy_select_icon)

// Assets drawn in the toolbar tint with no plain operation.
#define LUNVEX_THEME_TOOLBAR_ASSETS(X)                              \
    X(theme_nav_bar_scale_icon_tint, "rbarbutton_scale")            \
    X(theme_toolbar_deleted, "menu-deleted")                        \
    X(theme_toolbar_info, "rbarbutton_info")                        \
    X(theme_toolbar_import, "menu_import")                          \
    X(theme_toolbar_help, "rbarbutton_help")                        \
    X(theme_toolbar_test, "nav_tool_test")                          \
    X(theme_forward_left, "wr_forward_btn_normal_rtl")              \
    X(theme_forward_right, "wr_forward_btn_normal")                 \
    X(theme_cycle_forward_left, "wr_forward_btn_normal_clc_rtl")    \
    X(theme_cycle_forward_right, "wr_forward_btn_normal_clc")

class ThemeIcons {
public:
    ThemeIcons() = delete;

    // The asset as an image (null when missing).
    static pf::graphics::Image image(const std::string& asset);
    // The symbolic icon name of an asset for bar items and buttons.
    static std::string iconName(const std::string& asset);
    // Makes the icons known to the icon theme (done by image and iconName).
    static void registerIcons();
    // Whether the icons resource has the asset (read without decoding it).
    static bool hasAsset(const std::string& asset);

#define LUNVEX_DECLARE_PLAIN(op, asset) static pf::graphics::Image op();
    LUNVEX_THEME_PLAIN_ICONS(LUNVEX_DECLARE_PLAIN)
#undef LUNVEX_DECLARE_PLAIN
    static pf::graphics::Image theme_web_toobar_icon_top();
    static pf::graphics::Image theme_web_toobar_icon_bottom();
    static pf::graphics::Image theme_navigation_icon_back();

#define LUNVEX_DECLARE_TINT(op) static pf::graphics::Image op##_tint();
    LUNVEX_THEME_TOOLBAR_TINTED(LUNVEX_DECLARE_TINT)
#undef LUNVEX_DECLARE_TINT
    static pf::graphics::Image theme_web_toobar_icon_next_tint();
    static pf::graphics::Image theme_web_toobar_icon_prev_tint();
    static pf::graphics::Image theme_pop_qiehuan_icon_tint();
    static pf::graphics::Image theme_toolbar_add();
#define LUNVEX_DECLARE_ASSET(op, asset) static pf::graphics::Image op();
    LUNVEX_THEME_TOOLBAR_ASSETS(LUNVEX_DECLARE_ASSET)
#undef LUNVEX_DECLARE_ASSET
    static pf::graphics::Image theme_left_toolbarTint();
    static pf::graphics::Image theme_right_toolbarTint();
    static pf::graphics::Image theme_cycle_left_toolbarTint();
    static pf::graphics::Image theme_cycle_right_toolbarTint();
    static pf::graphics::Image theme_toolbar(const std::string& asset);
    static pf::graphics::Image theme_image_toolbarTint(const std::string& asset);

    // Fixed colours, for dark overlays.
    static pf::graphics::Image theme_menu_back_icon_white();
    static pf::graphics::Image theme_menu_left_icon_white();
    static pf::graphics::Image theme_menu_right_icon_white();
    static pf::graphics::Image theme_menu_close_icon_white();
    static pf::graphics::Image theme_menu_web_site_default_icon();
    static pf::graphics::Image theme_menu_web_site1_default_icon();
    static pf::graphics::Image theme_menu_save_icon_white();
    static pf::graphics::Image theme_menu_set_not_like_icon_read();
    static pf::graphics::Image theme_menu_unset_not_like_icon_white();
    static pf::graphics::Image theme_web_toobar_icon_window_lightGrayColor();
};

// Any image in a theme colour (null stays null).
pf::graphics::Image theme_toolbarTint(const pf::graphics::Image& image);
pf::graphics::Image theme_mainTint(const pf::graphics::Image& image);
pf::graphics::Image theme_navResultTextTint(const pf::graphics::Image& image);
pf::graphics::Image theme_tint(const pf::graphics::Image& image, const pf::graphics::Color& color);
// The image drawn into a transparent bitmap of that size at the main
// screen's scale; null when a side is 0 or less.
pf::graphics::Image qxeScaleImagToSize(const pf::graphics::Image& image, double width, double height);

// A view that makes itself round once, at creation: corner radius half its
// width, no border. It does not follow later size changes.
class RROUNDView : public pf::ui::View {
public:
    explicit RROUNDView(pf::Rect frame = {});
    std::string className() const override { return "RROUNDView"; }
};

}  // namespace lunvex::ui
