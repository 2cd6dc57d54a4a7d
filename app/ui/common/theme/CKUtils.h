#pragma once
// CKUtils: the current theme's colours, fonts, placeholders and activity
// indicator style by variable name. Stateless: every call reads the
// variables installed at that moment, so a theme switch shows at the next call.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/attributed/AttributedString.h"
#include "foundation/attributed/TextAttributes.h"
#include "foundation/value/Dictionary.h"
#include "graphics/Image.h"

namespace lunvex {

class CKUtils {
public:
    CKUtils() = delete;

    static constexpr std::int64_t kActivityIndicatorLarge = 101;
    static constexpr std::int64_t kActivityIndicatorMedium = 100;

    static pf::ColorPtr AA_AppWindowBackgroundColor();
    static pf::ColorPtr AA_MainBgColor();
    static pf::ColorPtr AA_SubBgColor();
    static pf::ColorPtr AA_MainTextColor();
    static pf::ColorPtr AA_MainTintColor();
    static pf::ColorPtr AA_MainTopBarTintColor();
    static pf::ColorPtr AA_ToolbarTintColor();
    static pf::ColorPtr AA_bottomBarTintColor();
    static pf::ColorPtr AA_SearchBarTextColor();
    static pf::ColorPtr AA_searchBarPlaceHolderColor();
    static pf::ColorPtr AA_searchBarTextFieldBackgroundColor();
    static pf::ColorPtr AA_searchBarTextFieldTranslucentBackgroundColor();
    static pf::ColorPtr AA_searchTintColor();
    static pf::ColorPtr AA_searchBarTintColor();
    static pf::ColorPtr AA_SearchBarTranslucentTintColor();
    static pf::ColorPtr AA_twDivisionlineColor();
    static pf::ColorPtr AA_DarkAlertBgColor();
    static pf::ColorPtr AA_DarkAlertTitleColor();
    static pf::ColorPtr AA_DarkAlertMessageColor();
    static pf::ColorPtr AA_DarkAlertTextBgColor();
    static pf::ColorPtr AA_DarkAlertTextBorderColor();
    static pf::ColorPtr AA_DarkAlertSPLineColor();
    static pf::ColorPtr AA_UIContextualActionBgColor1();
    static pf::ColorPtr AA_UIContextualActionBgColor2();
    static pf::ColorPtr AA_UIContextualActionBgColor3();
    static pf::ColorPtr AA_NavResultTextColor();
    static pf::ColorPtr AA_ActivityIndicatorViewColor();

    static pf::ColorPtr AA_ColorVar(const std::string& name);
    // As AA_ColorVar, logging "AA_ColorFromName <name> is nil" when the theme lacks it.
    static pf::ColorPtr AA_ColorFromName(const std::string& name);
    static pf::Dictionary AA_CSAVariables();

    static pf::FontPtr AA_MainTextFont();
    static pf::FontPtr AA_MainTextBoldFont();
    static pf::FontPtr AA_SubTextFont();
    static pf::FontPtr AA_searchBarTextFont();

    static pf::AttributedString AA_SearchBarAttributedPlaceholder(const std::optional<std::string>& text);
    static pf::Dictionary AA_SearchBarDefaultTextAttributes();
    static pf::AttributedString AA_TextInputAttributedPlaceholder(const std::optional<std::string>& text);

    // The image drawn in the main tint colour (its alpha kept as a mask); the
    // image unchanged when the theme has no tint colour.
    static pf::graphics::Image AA_MainTintImage(const pf::graphics::Image& image);

    static std::int64_t AA_ActivityIndicatorViewStyle();
    static std::int64_t AA_ActivityIndicatorViewLargeStyle() { return kActivityIndicatorLarge; }

    // Every variable a complete theme file defines.
    static const std::vector<std::string>& themeVariableNames();
};

}  // namespace lunvex
