#pragma once
// pf::ui::BarAppearance: what a bar (navigation bar, search bar) is painted
// with. Unset fields leave the platform's look.
#include <optional>

#include "graphics/Color.h"
#include "graphics/Image.h"

namespace pf::ui {

struct BarAppearance {
    std::optional<graphics::Color> barTintColor;  // the bar's background
    std::optional<graphics::Color> tintColor;     // its buttons
    std::optional<graphics::Color> titleColor;    // its title text
    // Over the background when set; bars paint one-colour images (the middle pixel).
    std::optional<graphics::Image> backgroundImage;
    // The bottom line: unset keeps the platform's own line, an empty image removes
    // it, an image draws it in that image's colour.
    std::optional<graphics::Image> shadowImage;

    // The colour a bar paints for an image: its middle pixel (clear for an empty image).
    static graphics::Color colorOfImage(const graphics::Image& image);
};

}  // namespace pf::ui
