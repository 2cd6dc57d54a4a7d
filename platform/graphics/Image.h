#pragma once
// pf::graphics::Image: an immutable bitmap (8-bit RGBA, not premultiplied)
// with a scale (pixels per point) and an orientation. Copies share the pixels.
// Decoding goes through gdk-pixbuf, so PNG, JPEG, GIF, WebP and SVG read when
// their loaders are installed. Any thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/geometry/Geometry.h"
#include "foundation/value/Data.h"

namespace pf::graphics {

enum class ImageOrientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

enum class ImageFormat { Png, Jpeg };

class Image {
public:
    Image() = default;
    // width*height*4 bytes of RGBA.
    Image(int width, int height, std::vector<std::uint8_t> rgba, double scale = 1.0,
          ImageOrientation orientation = ImageOrientation::Up);

    // Decodes encoded bytes; embedded orientation (EXIF) is applied to the
    // pixels, so the result is upright. An error for unreadable data.
    static Image decode(const Data& bytes, double scale = 1.0, std::optional<Error>* error = nullptr);
    static Image decodeFile(const std::string& path, double scale = 1.0, std::optional<Error>* error = nullptr);
    // Decodes at most maxPixels on the longer side (vector images render at that size).
    static Image decodeFile(const std::string& path, int maxPixels, std::optional<Error>* error);

    bool isNull() const { return !pixels_; }
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    ImageOrientation orientation() const { return orientation_; }
    // The size in points as drawn: pixels over scale, swapped for a quarter turn.
    Size size() const;
    const std::vector<std::uint8_t>& rgba() const;
    // The RGBA of one pixel (row-major, y downward).
    std::uint32_t pixel(int x, int y) const;

    Image withScale(double scale) const;
    Image withOrientation(ImageOrientation orientation) const;

    // Encodes to PNG or JPEG (quality 0…100 for JPEG).
    Data encode(ImageFormat format, int quality = 90, std::optional<Error>* error = nullptr) const;

private:
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1.0;
    ImageOrientation orientation_ = ImageOrientation::Up;
    std::shared_ptr<const std::vector<std::uint8_t>> pixels_;
};

// The error domain of image decoding and encoding.
inline constexpr const char* kImageErrorDomain = "pf.graphics.image";

}  // namespace pf::graphics
