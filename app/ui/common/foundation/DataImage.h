#pragma once
// Images carried as bytes and as base64 text (the widget hand-off stores
// them so). Platform layer only, like the digests beside it.
#include <optional>
#include <string>

#include "foundation/value/Data.h"
#include "graphics/Image.h"

namespace lunvex {

// PNG bytes, or JPEG at full quality when PNG cannot be made; nullopt for no image.
std::optional<pf::Data> W_DataFromImage(const pf::graphics::Image& image);
// The image decoded from the bytes at the given screen scale (null when unreadable).
pf::graphics::Image w_image(const pf::Data& data, double screenScale = 1.0);
std::optional<std::string> W_e64StringFromImage(const pf::graphics::Image& image);
pf::graphics::Image w_d64image(const std::string& base64Text, double screenScale = 1.0);

}  // namespace lunvex
