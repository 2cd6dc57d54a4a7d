#include "app/ui/framework/theme/ThemeIcons.h"

#include <gio/gio.h>

#include <mutex>

#include "YWKit/UI/Category/UIImage+Effects.h"
#include "app/ui/common/theme/CKUtils.h"
#include "corvik/QXRUtils.h"
#include "foundation/value/Data.h"
#include "graphics/ImageRenderer.h"
#include "ui/Screen.h"
#include "ui/StyleSheet.h"

extern "C" void lunvex_icons_register_resource(void);

namespace lunvex::ui {

namespace theme_icons_detail {

constexpr const char* kIconFolder = "/org/lunvex/icons";

pf::graphics::Color colorOf(const pf::ColorPtr& c) {
    return c ? pf::graphics::Color::rgb(c->red, c->green, c->blue, c->alpha) : pf::graphics::Color::black();
}

pf::graphics::Image toolbar(const pf::graphics::Image& image) { return theme_toolbarTint(image); }

}  // namespace theme_icons_detail

void ThemeIcons::registerIcons() {
    static std::once_flag once;
    std::call_once(once, [] { lunvex_icons_register_resource(); });
    pf::ui::StyleSheet::shared().addIconResourcePath(theme_icons_detail::kIconFolder);
}

std::string ThemeIcons::iconName(const std::string& asset) {
    registerIcons();
    return asset + "-symbolic";
}

bool ThemeIcons::hasAsset(const std::string& asset) {
    registerIcons();
    if (asset.empty() || asset.find('/') != std::string::npos) return false;
    std::string path = std::string(theme_icons_detail::kIconFolder) + "/scalable/actions/" + asset + "-symbolic.svg";
    return g_resources_get_info(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr);
}

pf::graphics::Image ThemeIcons::image(const std::string& asset) {
    registerIcons();
    // Asset names are ours, never outside input; still keep to one folder.
    if (asset.empty() || asset.find('/') != std::string::npos) return {};
    std::string path = std::string(theme_icons_detail::kIconFolder) + "/scalable/actions/" + asset + "-symbolic.svg";
    GBytes* bytes = g_resources_lookup_data(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (!bytes) return {};
    gsize size = 0;
    auto* p = static_cast<const std::uint8_t*>(g_bytes_get_data(bytes, &size));
    pf::Data data(std::vector<std::uint8_t>(p, p + size));
    g_bytes_unref(bytes);
    return pf::graphics::Image::decode(data, 1.0);
}

#define LUNVEX_DEFINE_PLAIN(op, asset) \
    pf::graphics::Image ThemeIcons::op() { return image(asset); }
LUNVEX_THEME_PLAIN_ICONS(LUNVEX_DEFINE_PLAIN)
#undef LUNVEX_DEFINE_PLAIN

pf::graphics::Image ThemeIcons::theme_web_toobar_icon_top() {
    auto i = theme_web_toobar_icon_prev();
    return i.isNull() ? i : i.withOrientation(pf::graphics::ImageOrientation::Right);
}

pf::graphics::Image ThemeIcons::theme_web_toobar_icon_bottom() {
    auto i = theme_web_toobar_icon_next();
    return i.isNull() ? i : i.withOrientation(pf::graphics::ImageOrientation::Right);
}

pf::graphics::Image ThemeIcons::theme_navigation_icon_back() {
    return corvik::IsRTLLanguage() ? theme_web_toobar_icon_next() : theme_web_toobar_icon_prev();
}

#define LUNVEX_DEFINE_TINT(op) \
    pf::graphics::Image ThemeIcons::op##_tint() { return theme_icons_detail::toolbar(op()); }
LUNVEX_THEME_TOOLBAR_TINTED(LUNVEX_DEFINE_TINT)
#undef LUNVEX_DEFINE_TINT

pf::graphics::Image ThemeIcons::theme_web_toobar_icon_next_tint() {
    return theme_icons_detail::toolbar(corvik::IsRTLLanguage() ? theme_web_toobar_icon_prev()
                                                               : theme_web_toobar_icon_next());
}

pf::graphics::Image ThemeIcons::theme_web_toobar_icon_prev_tint() {
    return theme_icons_detail::toolbar(corvik::IsRTLLanguage() ? theme_web_toobar_icon_next()
                                                               : theme_web_toobar_icon_prev());
}

pf::graphics::Image ThemeIcons::theme_pop_qiehuan_icon_tint() { return theme_mainTint(image("pe_icon_qiehuan")); }
pf::graphics::Image ThemeIcons::theme_toolbar_add() { return theme_icons_detail::toolbar(theme_nav_bar_add_icon()); }

#define LUNVEX_DEFINE_ASSET(op, asset) \
    pf::graphics::Image ThemeIcons::op() { return theme_icons_detail::toolbar(image(asset)); }
LUNVEX_THEME_TOOLBAR_ASSETS(LUNVEX_DEFINE_ASSET)
#undef LUNVEX_DEFINE_ASSET

pf::graphics::Image ThemeIcons::theme_left_toolbarTint() { return theme_toolbarTint(theme_forward_left()); }
pf::graphics::Image ThemeIcons::theme_right_toolbarTint() { return theme_toolbarTint(theme_forward_right()); }
pf::graphics::Image ThemeIcons::theme_cycle_left_toolbarTint() { return theme_toolbarTint(theme_cycle_forward_left()); }
pf::graphics::Image ThemeIcons::theme_cycle_right_toolbarTint() {
    return theme_toolbarTint(theme_cycle_forward_right());
}
pf::graphics::Image ThemeIcons::theme_toolbar(const std::string& asset) { return theme_toolbarTint(image(asset)); }
pf::graphics::Image ThemeIcons::theme_image_toolbarTint(const std::string& asset) { return theme_toolbar(asset); }

pf::graphics::Image ThemeIcons::theme_menu_back_icon_white() {
    return theme_tint(theme_web_toobar_icon_stop(), pf::graphics::Color::white());
}
pf::graphics::Image ThemeIcons::theme_menu_left_icon_white() {
    return theme_tint(theme_web_toobar_icon_prev(), pf::graphics::Color::white());
}
pf::graphics::Image ThemeIcons::theme_menu_right_icon_white() {
    return theme_tint(theme_web_toobar_icon_next(), pf::graphics::Color::white());
}
pf::graphics::Image ThemeIcons::theme_menu_close_icon_white() {
    return theme_tint(image("browser-web-close"), pf::graphics::Color::white());
}
pf::graphics::Image ThemeIcons::theme_menu_web_site_default_icon() {
    return theme_tint(image("browser-web-site"), pf::graphics::Color::white());
}
pf::graphics::Image ThemeIcons::theme_menu_web_site1_default_icon() {
    return theme_tint(image("web-site"), pf::graphics::Color::white());
}
pf::graphics::Image ThemeIcons::theme_menu_save_icon_white() {
    return theme_tint(theme_menu_save_icon(), pf::graphics::Color::white());
}
pf::graphics::Image ThemeIcons::theme_menu_set_not_like_icon_read() {
    // The system red.
    return theme_tint(image("menu_set_not_like"), pf::graphics::Color::rgb(1, 59 / 255.0, 48 / 255.0));
}
pf::graphics::Image ThemeIcons::theme_menu_unset_not_like_icon_white() {
    return theme_tint(image("menu_set_not_like"), pf::graphics::Color::grey(0.7, 0.9));
}
pf::graphics::Image ThemeIcons::theme_web_toobar_icon_window_lightGrayColor() {
    // The system light grey.
    return theme_tint(theme_web_toobar_icon_window(), pf::graphics::Color::grey(2 / 3.0));
}

// --- any image --------------------------------------------------------------

pf::graphics::Image theme_tint(const pf::graphics::Image& image, const pf::graphics::Color& color) {
    if (image.isNull()) return image;
    return yw::qx_imageWithTintColor(image, yw::KitColor(color));
}

pf::graphics::Image theme_toolbarTint(const pf::graphics::Image& image) {
    return theme_tint(image, theme_icons_detail::colorOf(CKUtils::AA_ToolbarTintColor()));
}

pf::graphics::Image theme_mainTint(const pf::graphics::Image& image) {
    return theme_tint(image, theme_icons_detail::colorOf(CKUtils::AA_MainTintColor()));
}

pf::graphics::Image theme_navResultTextTint(const pf::graphics::Image& image) {
    return theme_tint(image, theme_icons_detail::colorOf(CKUtils::AA_NavResultTextColor()));
}

pf::graphics::Image qxeScaleImagToSize(const pf::graphics::Image& image, double width, double height) {
    if (width <= 0 || height <= 0 || image.isNull()) return {};
    pf::graphics::ImageRenderer renderer(pf::Size{width, height}, pf::ui::Screen::main().scale());
    return renderer.image([&](pf::graphics::GraphicsContext& g) { g.drawImage(image, pf::makeRect(0, 0, width, height)); });
}

RROUNDView::RROUNDView(pf::Rect frame) : pf::ui::View(frame) {
    auto l = layer();
    l.cornerRadius = frame.size.width / 2;
    l.borderWidth = 0;
    setLayer(l);
}

}  // namespace lunvex::ui
