#pragma once
// pf::graphics::ImageRenderer: draws into an off-screen bitmap of a size in
// points at a scale and answers the Image. Any thread.
#include <functional>

#include "graphics/GraphicsContext.h"
#include "graphics/Image.h"

namespace pf::graphics {

class ImageRenderer {
public:
    explicit ImageRenderer(Size size, double scale = 1.0, bool opaque = false)
        : size_(size), scale_(scale > 0 ? scale : 1.0), opaque_(opaque) {}
    Image image(const std::function<void(GraphicsContext&)>& actions) const;

private:
    Size size_;
    double scale_;
    bool opaque_;
};

}  // namespace pf::graphics
