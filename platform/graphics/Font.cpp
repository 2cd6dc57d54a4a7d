#include "graphics/Font.h"

#include <cstdio>

#include "foundation/attributed/TextAttributes.h"
#include "graphics/FontManager.h"

namespace pf::graphics {

Font Font::systemFont(double pointSize, FontWeight weight) {
    static const std::string family = FontManager::shared().hasFamily("Cantarell") ? "Cantarell" : "DejaVu Sans";
    return Font(family, pointSize, weight, false);
}

Font Font::fromAttribute(const pf::Font& font) {
    return Font(font.familyName(), font.pointSize(),
                (font.symbolicTraits() & pf::kFontBoldTrait) ? FontWeight::Bold : FontWeight::Regular,
                (font.symbolicTraits() & pf::kFontItalicTrait) != 0);
}

std::string Font::description() const {
    std::string out = family_ + ",";
    switch (weight_) {
        case FontWeight::Light: out += " Light"; break;
        case FontWeight::Medium: out += " Medium"; break;
        case FontWeight::Semibold: out += " Semi-Bold"; break;
        case FontWeight::Bold: out += " Bold"; break;
        case FontWeight::Regular: break;
    }
    if (italic_) out += " Italic";
    char size[32];
    std::snprintf(size, sizeof size, " %gpx", pointSize_);
    return out + size;
}

}  // namespace pf::graphics
