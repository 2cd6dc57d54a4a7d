#pragma once
// Composed images: the round badge with border, gloss and shadow, a text
// block followed by pictures, and stretchable images (cap insets drawn as
// nine slices). Every operation answers a new image; failures answer nothing.
// Any thread.
#include <optional>
#include <string>
#include <vector>

#include "foundation/files/Bundle.h"
#include "foundation/geometry/Geometry.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "YWKit/UI/Category/UIColor+EX.h"

namespace yw {

// A linear gradient: colours at locations 0…1, in order.
struct KitGradient {
    struct Stop {
        double location = 0;
        KitColor color;
    };
    std::vector<Stop> stops;
};

// The round badge: the image cut to the ellipse inside inRect less the border,
// a slanted highlight band lightened by the gradient, and the ellipse stroked
// with the border colour under a shadow. Nothing for an empty rectangle.
std::optional<pf::graphics::Image> clipImageAtBounds(const pf::graphics::Image& image, pf::Rect bounds, pf::Rect inRect,
                                                     const KitColor& borderColor, double borderWidth,
                                                     const std::optional<KitGradient>& gradient, pf::Size shadowOffset,
                                                     double shadowBlur, const KitColor& shadowColor);

// The text wrapped in width (14-point system font, black on white by
// default), then each picture that loads, one under the other. Nothing for
// an empty text, a width of 0 or a canvas above 8000 pixels.
std::optional<pf::graphics::Image> ImageFromString(const std::optional<std::string>& text,
                                                   const std::vector<std::string>& imagePaths,
                                                   const std::optional<pf::graphics::Font>& font, double width,
                                                   const std::optional<KitColor>& contentColor,
                                                   const std::optional<KitColor>& backgroundColor);

enum class ImageResizingMode { Tile, Stretch };

// An image with cap insets (points): the corners keep their size, the edges
// and the middle stretch (or tile).
struct ResizableImage {
    pf::graphics::Image image;
    pf::EdgeInsets capInsets;
    ImageResizingMode mode = ImageResizingMode::Stretch;
};
ResizableImage resizableImageWithCapInsets(const pf::graphics::Image& image, pf::EdgeInsets capInsets,
                                           ImageResizingMode mode);
// The named image of the bundle's resources ("name", "name.png" or a path)
// with cap insets of half its height and half its width; nothing when missing.
std::optional<ResizableImage> resizeImageNamed(const std::string& name, const pf::Bundle& bundle);
std::optional<ResizableImage> resizeImageNamed(const std::string& name);
// The resizable image drawn at a size (points) at a scale.
pf::graphics::Image renderResizable(const ResizableImage& image, pf::Size size, double scale = 1.0);

}  // namespace yw
