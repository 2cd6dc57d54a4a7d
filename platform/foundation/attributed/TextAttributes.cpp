#include "foundation/attributed/TextAttributes.h"

namespace pf {

std::shared_ptr<Font> Font::withName(const std::string& name, double pointSize) {
    if (name.empty() || pointSize < 0) return nullptr;
    std::string family = name;
    std::uint32_t traits = 0;
    if (auto dash = name.rfind('-'); dash != std::string::npos && dash > 0) {
        std::string style = name.substr(dash + 1);
        if (style == "Bold") traits = kFontBoldTrait;
        else if (style == "Italic" || style == "Oblique") traits = kFontItalicTrait;
        else if (style == "BoldItalic" || style == "BoldOblique") traits = kFontBoldTrait | kFontItalicTrait;
        if (traits || style == "Regular") family = name.substr(0, dash);
    }
    return std::make_shared<Font>(family, pointSize, traits);
}

std::shared_ptr<Font> Font::withFamily(const std::string& family, double pointSize, std::uint32_t traits) {
    if (family.empty() || pointSize < 0) return nullptr;
    return std::make_shared<Font>(family, pointSize, traits & (kFontBoldTrait | kFontItalicTrait));
}

std::string Font::fontName() const {
    bool b = traits_ & kFontBoldTrait, i = traits_ & kFontItalicTrait;
    if (b && i) return family_ + "-BoldItalic";
    if (b) return family_ + "-Bold";
    if (i) return family_ + "-Italic";
    return family_;
}

std::string Font::fullName() const {
    std::string n = family_;
    if (traits_ & kFontBoldTrait) n += " Bold";
    if (traits_ & kFontItalicTrait) n += " Italic";
    return n;
}

std::shared_ptr<Font> Font::copyWithSymbolicTraits(std::uint32_t traits, std::uint32_t mask) const {
    return withFamily(family_, pointSize_, (traits_ & ~mask) | (traits & mask));
}

}  // namespace pf
