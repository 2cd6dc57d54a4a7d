#pragma once
// QXImageDecoder: the image loader's decoding over gdk-pixbuf (PNG, JPEG,
// GIF with animation, WebP and SVG as their loaders are installed). The
// image's size is read from its header before any pixel is decoded, so an
// image over the pixel cap is refused without decoding; a thumbnail size
// makes the decoder work at that size (JPEG decodes scaled down). Pure
// functions, any thread.
#include <cstdint>
#include <optional>

#include "foundation/error/Error.h"
#include "foundation/geometry/Geometry.h"
#include "foundation/value/Data.h"
#include "graphics/Image.h"

namespace lunvex {

inline constexpr const char* kQXImageDecoderErrorDomain = "QXImageDecoderErrorDomain";
enum QXImageDecoderError : std::int64_t {
    QXImageDecoderErrorUnreadable = 1,
    QXImageDecoderErrorTooLarge = 2,
};

// How an image is fitted into a size: stretched, whole (fit) or covering it (fill).
enum class QXImageScaleMode : int { Stretch = 0, Fit = 1, Fill = 2 };

struct QXDecodedImage {
    pf::graphics::Image image;
    // The data holds animation frames (the image is the first of them).
    bool animated = false;
    // The size the header declared, in pixels.
    int sourceWidth = 0;
    int sourceHeight = 0;
};

struct QXImageDecodeOptions {
    // Pixel box the result fits into (aspect kept, never enlarged); 0 × 0 for full size.
    pf::Size thumbnailPixelSize;
    // Pixels per point of the result.
    double scale = 1.0;
    // Images over this many pixels are refused from their header.
    std::int64_t maxSourcePixels = 100'000'000;
    // With no thumbnail size, decode at most this many pixels (0: no limit).
    std::int64_t scaleDownPixels = 0;
};

class QXImageDecoder {
public:
    QXImageDecoder() = delete;
    // The declared size from the header alone; nullopt when unreadable.
    static std::optional<pf::Size> headerPixelSize(const pf::Data& data);
    static QXDecodedImage decode(const pf::Data& data, const QXImageDecodeOptions& options,
                                 std::optional<pf::Error>* error = nullptr);
    // The size (w, h) fitted into box keeping its aspect, never larger than itself.
    static pf::Size fittedPixelSize(pf::Size source, pf::Size box);
    // The image redrawn at `size` (points, at the image's scale) in the mode:
    // fit leaves transparent bands, fill crops the centre.
    static pf::graphics::Image resize(const pf::graphics::Image& image, pf::Size size, QXImageScaleMode mode);
};

}  // namespace lunvex
