#pragma once
// Bridges between pf::graphics::Image (straight RGBA bytes) and cairo image
// surfaces (premultiplied ARGB32), and the drawing steps the image operations
// share. Any thread; each surface belongs to its caller.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "graphics/Image.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace yw {

// The platform's drawing interpolation qualities.
enum class CGInterpolationQuality { Default = 0, None = 1, Low = 2, Medium = 4, High = 3 };

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const;
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

struct CairoDeleter {
    void operator()(cairo_t* cr) const;
};
using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;

// A new ARGB32 surface of the image's pixels (orientation not applied); a
// 1×1 clear one for a null image.
SurfacePtr surfaceFromImage(const pf::graphics::Image& image);
// A cleared ARGB32 surface of at least 1×1 pixels.
SurfacePtr newSurface(int width, int height);
CairoPtr newContext(cairo_surface_t* surface);
// The surface's pixels as an image of that scale (up orientation).
pf::graphics::Image imageFromSurface(cairo_surface_t* surface, double scale = 1.0);

// Draws the bitmap (its raw pixels, orientation ignored) scaled into rect.
void drawBitmap(cairo_t* cr, const pf::graphics::Image& image, pf::Rect rect,
                CGInterpolationQuality quality = CGInterpolationQuality::Default);
// Draws the image upright (orientation applied, mirrored ones mirrored) into rect.
void drawOriented(cairo_t* cr, const pf::graphics::Image& image, pf::Rect rect,
                  CGInterpolationQuality quality = CGInterpolationQuality::Default);

// Orientations 2, 3, 6 and 7 swap width and height.
bool isTransposed(pf::graphics::ImageOrientation orientation);

// The image's bitmap as straight RGBA bytes, width × 4 per row.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;
};
PixelBuffer pixelsOf(const pf::graphics::Image& image);
pf::graphics::Image imageFromPixels(PixelBuffer buffer, const pf::graphics::Image& like);

}  // namespace yw
