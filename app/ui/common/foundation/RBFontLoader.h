#pragma once
// RBFontLoader: registers downloaded font files for this process (fontconfig
// application fonts, then the Pango font map is told) and reads the point
// size of a text style's preferred font.
#include <optional>
#include <string>

namespace lunvex {

class RBFontLoader {
public:
    RBFontLoader() = delete;
    // false when no file is at the path or it cannot be registered.
    static bool registerFontsAtPath(const std::string& path);
    static void testShowAllFonts();
    // The preferred size of a text style ("UICTFontTextStyleBody", …, or
    // the short names "body", "headline"…); nullopt for an unknown style.
    static std::optional<double> fontSizeWithTextStyle(const std::string& textStyle);
};

}  // namespace lunvex
