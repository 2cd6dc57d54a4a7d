#include "app/ui/common/theme/CKUtils.h"

#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/settings/Settings.h"
#include "foundation/log/Log.h"

#include <algorithm>
#include <cmath>

namespace lunvex {

namespace ck_utils_detail {

pf::ColorPtr color(const char* name) { return Settings::CASColorForKey(std::string(name)); }

pf::FontPtr font(const char* nameVar, const char* sizeVar) {
    pf::Dictionary vars = Settings::csaVariables();
    const pf::Value& name = vars.get(nameVar);
    const pf::Value& size = vars.get(sizeVar);
    // A missing size reads as 0; a missing name gives no font.
    double points = 0;
    if (size.isNumber()) points = static_cast<float>(size.doubleValue());
    else if (size.isString()) points = static_cast<float>(std::strtod(size.asString().c_str(), nullptr));
    if (!name.isString()) return nullptr;
    return pf::Font::withName(name.asString(), points);
}

pf::AttributedString attributed(const std::string& text, const pf::FontPtr& f, const pf::ColorPtr& c) {
    pf::Dictionary attributes;
    attributes.set(pf::kFontAttributeName, pf::Value(pf::ObjectPtr(f)));
    attributes.set(pf::kForegroundColorAttributeName, pf::Value(pf::ObjectPtr(c)));
    return pf::AttributedString(text, attributes);
}

}  // namespace ck_utils_detail

#define LUNVEX_CK_COLOR(method, var) \
    pf::ColorPtr CKUtils::method() { return ck_utils_detail::color(var); }
LUNVEX_CK_COLOR(AA_AppWindowBackgroundColor, "$appwindow-background-color")
LUNVEX_CK_COLOR(AA_MainBgColor, "$main-bg-color")
LUNVEX_CK_COLOR(AA_SubBgColor, "$sub-bg-color")
LUNVEX_CK_COLOR(AA_MainTextColor, "$main-text-color")
LUNVEX_CK_COLOR(AA_MainTintColor, "$main-tint-color")
LUNVEX_CK_COLOR(AA_MainTopBarTintColor, "$top-bar-tint-color")
LUNVEX_CK_COLOR(AA_ToolbarTintColor, "$toolbar-tint-color")
LUNVEX_CK_COLOR(AA_bottomBarTintColor, "$bottom-bar-tint-color")
LUNVEX_CK_COLOR(AA_SearchBarTextColor, "$search-text-color")
LUNVEX_CK_COLOR(AA_searchBarPlaceHolderColor, "$search-place-holder-color")
LUNVEX_CK_COLOR(AA_searchBarTextFieldBackgroundColor, "$search-text-bg-color")
LUNVEX_CK_COLOR(AA_searchBarTextFieldTranslucentBackgroundColor, "$search-text-tr_bg-color")
LUNVEX_CK_COLOR(AA_searchTintColor, "$search-tint-color")
LUNVEX_CK_COLOR(AA_searchBarTintColor, "$search-bar-tint-color")
LUNVEX_CK_COLOR(AA_SearchBarTranslucentTintColor, "$search-bar-tr-tint-color")
LUNVEX_CK_COLOR(AA_twDivisionlineColor, "$tw-divisionline-color")
LUNVEX_CK_COLOR(AA_DarkAlertBgColor, "$alert_bg_color")
LUNVEX_CK_COLOR(AA_DarkAlertTitleColor, "$alert_title_color")
LUNVEX_CK_COLOR(AA_DarkAlertMessageColor, "$alert_message_color")
LUNVEX_CK_COLOR(AA_DarkAlertTextBgColor, "$alert_text_bg_color")
LUNVEX_CK_COLOR(AA_DarkAlertTextBorderColor, "$alert_text_border_color")
LUNVEX_CK_COLOR(AA_DarkAlertSPLineColor, "$alert_sp_color")
LUNVEX_CK_COLOR(AA_UIContextualActionBgColor1, "$contextualActionBg1")
LUNVEX_CK_COLOR(AA_UIContextualActionBgColor2, "$contextualActionBg2")
LUNVEX_CK_COLOR(AA_UIContextualActionBgColor3, "$contextualActionBg3")
LUNVEX_CK_COLOR(AA_NavResultTextColor, "$nav-result-textColor")
LUNVEX_CK_COLOR(AA_ActivityIndicatorViewColor, "$ativityIndicatorViewColor")
#undef LUNVEX_CK_COLOR

pf::ColorPtr CKUtils::AA_ColorVar(const std::string& name) { return Settings::CASColorForKey(name); }

pf::ColorPtr CKUtils::AA_ColorFromName(const std::string& name) {
    if (!Settings::csaVariables().contains(name)) pf::log::write("AA_ColorFromName " + name + " is nil");
    return Settings::CASColorForKey(name);
}

pf::Dictionary CKUtils::AA_CSAVariables() { return Settings::csaVariables(); }

pf::FontPtr CKUtils::AA_MainTextFont() { return ck_utils_detail::font("$main-font", "$main-font-size"); }
pf::FontPtr CKUtils::AA_MainTextBoldFont() { return ck_utils_detail::font("$main-font-bold", "$main-font-size"); }
pf::FontPtr CKUtils::AA_SubTextFont() { return ck_utils_detail::font("$main-font", "$sub-font-size"); }
pf::FontPtr CKUtils::AA_searchBarTextFont() { return ck_utils_detail::font("$main-font", "$sub-font-size"); }

pf::AttributedString CKUtils::AA_SearchBarAttributedPlaceholder(const std::optional<std::string>& text) {
    pf::FontPtr f = AA_searchBarTextFont();
    pf::ColorPtr c = AA_searchBarPlaceHolderColor();
    if (!f || !c) return pf::AttributedString();
    return ck_utils_detail::attributed(text ? *text : yw::localized("Search"), f, c);
}

pf::Dictionary CKUtils::AA_SearchBarDefaultTextAttributes() {
    pf::Dictionary attributes;
    if (auto f = AA_searchBarTextFont()) attributes.set(pf::kFontAttributeName, pf::Value(pf::ObjectPtr(f)));
    if (auto c = AA_SearchBarTextColor()) attributes.set(pf::kForegroundColorAttributeName, pf::Value(pf::ObjectPtr(c)));
    return attributes;
}

pf::AttributedString CKUtils::AA_TextInputAttributedPlaceholder(const std::optional<std::string>& text) {
    if (!text || text->empty()) return pf::AttributedString();
    pf::Dictionary vars = Settings::csaVariables();
    if (!vars.contains("$main-font") || !vars.contains("$sub-font-size")) return pf::AttributedString();
    pf::FontPtr f = ck_utils_detail::font("$main-font", "$sub-font-size");
    pf::ColorPtr c = Settings::CASColorForKey(std::string("$sub-text-color"));
    if (!f || !c) return pf::AttributedString();
    return ck_utils_detail::attributed(*text, f, c);
}

pf::graphics::Image CKUtils::AA_MainTintImage(const pf::graphics::Image& image) {
    pf::ColorPtr tint = AA_MainTintColor();
    if (!tint || image.isNull()) return image;
    std::vector<std::uint8_t> rgba = image.rgba();
    auto channel = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = channel(tint->red);
        rgba[i + 1] = channel(tint->green);
        rgba[i + 2] = channel(tint->blue);
        rgba[i + 3] = static_cast<std::uint8_t>(std::lround(rgba[i + 3] * std::clamp(tint->alpha, 0.0, 1.0)));
    }
    return pf::graphics::Image(image.pixelWidth(), image.pixelHeight(), std::move(rgba), image.scale(),
                               image.orientation());
}

std::int64_t CKUtils::AA_ActivityIndicatorViewStyle() {
    pf::Dictionary vars = Settings::csaVariables();
    const pf::Value& v = vars.get("$ativityIndicatorViewStyle");
    if (v.isNull()) return Settings::set()->activityIndicatorViewStyle();
    std::int64_t n = v.isString() ? std::strtoll(v.asString().c_str(), nullptr, 10) : v.integerValue();
    // Read as an unsigned index: negative values fall outside the table.
    std::uint64_t index = static_cast<std::uint64_t>(n);
    static const std::int64_t table[] = {kActivityIndicatorLarge, kActivityIndicatorMedium, kActivityIndicatorMedium};
    return index < 3 ? table[index] : kActivityIndicatorMedium;
}

const std::vector<std::string>& CKUtils::themeVariableNames() {
    static const std::vector<std::string> names{
        // read through CKUtils
        "$appwindow-background-color", "$main-bg-color", "$sub-bg-color", "$main-text-color", "$main-tint-color",
        "$top-bar-tint-color", "$toolbar-tint-color", "$bottom-bar-tint-color", "$search-text-color",
        "$search-place-holder-color", "$search-text-bg-color", "$search-text-tr_bg-color", "$search-tint-color",
        "$search-bar-tint-color", "$search-bar-tr-tint-color", "$tw-divisionline-color", "$alert_bg_color",
        "$alert_title_color", "$alert_message_color", "$alert_text_bg_color", "$alert_text_border_color",
        "$alert_sp_color", "$contextualActionBg1", "$contextualActionBg2", "$contextualActionBg3",
        "$nav-result-textColor", "$ativityIndicatorViewColor", "$ativityIndicatorViewStyle", "$main-font",
        "$main-font-bold", "$main-font-size", "$sub-font-size", "$sub-text-color",
        // read elsewhere
        "$grandson-bg-color", "$cell-bg-color", "$cell-section-bg-color", "$cell-section-text-color",
        "$cell-selected-bg-color", "$webtoolbar-bartint-color", "$webNavBottomLineColor", "$webNavBottomLineColor1",
        "$webNavBgColor", "$webNavInputBgColor", "$webBgColor", "$webCellSeparatorColor", "$sub-text-color1",
        "$sub-text-color2", "$foregroundSelectedColor", "$channelActiveColor", "$channelColor", "$popBgColor",
        "$table-separator-color", "$borderColor", "$buttonColor", "$hightLightColor", "$contentTextColor",
        "$sliderColor", "$titleColor", "$textColor", "$commentColor", "$commentMoreBgColor", "$authorColor",
        "$replyColor", "$dateColor", "$floorColor", "$quoteColor", "$quoteLineColor", "$quoteFillColor", "$linkColor",
        "$linkClickColor", "$read-bg-color", "$read-bg-color1", "$read-bg-color2", "$read-bg-color3",
        "$bar-tint-color", "$sgSelectedBg", "$button-font-size", "$base-font-size", "$mid-font-size",
        "$small-font-size"};
    return names;
}

}  // namespace lunvex
