#pragma once
// Image geometry: pixel size, scaling, an orientation-normalising scaled copy,
// cropping, aspect-fit and aspect-fill resizing, square thumbnails with a
// transparent border and rounded corners, thumbnails decoded straight from
// encoded data or files, alpha and the shared rounded-rectangle path. Every
// operation answers a new image (scale 1, up orientation unless stated) and
// leaves the receiver unchanged. Any thread.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/error/Error.h"
#include "foundation/geometry/Geometry.h"
#include "foundation/value/Data.h"
#include "graphics/Image.h"
#include "YWKit/UI/Support/ImageSurface.h"

namespace yw {

// The view content modes the resizing operations accept.
enum class UIViewContentMode : std::int64_t { ScaleToFill = 0, ScaleAspectFit = 1, ScaleAspectFill = 2 };

// The error domain of programming errors raised as pf::Error values here
// ("Unsupported content mode: %@", "Invalid image orientation").
inline constexpr const char* kImageGeometryErrorDomain = "NSInvalidArgumentException";

// Queries.
pf::Size getCGImageSize(const pf::graphics::Image& image);
bool isScreenDoubleScale();
// Every pf image carries an alpha channel; an image counts as having alpha
// when any pixel is not fully opaque.
bool hasAlpha(const pf::graphics::Image& image);

// Scaling and cropping.
pf::graphics::Image scaleImageToScale(const pf::graphics::Image& image, float factor);
pf::graphics::Image scaleToSize(const pf::graphics::Image& image, pf::Size size);
pf::graphics::Image scaledCopyOfSize(const pf::graphics::Image& image, pf::Size target);
std::optional<pf::graphics::Image> getImagePartRect(const pf::graphics::Image& image, pf::Rect rect);
pf::graphics::Image imageByCroppingToRect(const pf::graphics::Image& image, pf::Rect rect);
pf::graphics::Image croppedImage(const pf::graphics::Image& image, pf::Rect rect);

// Resizing (first set: orientation always undone).
pf::graphics::Image imageByResizingTo(const pf::graphics::Image& image, pf::Size size, CGInterpolationQuality quality);
// Nothing, and the error, for a content mode other than 1 and 2.
std::optional<pf::graphics::Image> imageByResizingWithContentMode(const pf::graphics::Image& image,
                                                                  UIViewContentMode mode, pf::Size bounds,
                                                                  CGInterpolationQuality quality,
                                                                  std::optional<pf::Error>* error = nullptr);
pf::graphics::Image imageByresizingToFit(const pf::graphics::Image& image, pf::Size size,
                                         CGInterpolationQuality quality);
pf::graphics::Image imageAsThumbnail(const pf::graphics::Image& image, std::int64_t side,
                                     CGInterpolationQuality quality);

// Resizing (second set: the desktop system is past version 5, so the
// orientation is not undone).
pf::graphics::Image resizedImage(const pf::graphics::Image& image, pf::Size size, CGInterpolationQuality quality);
std::optional<pf::graphics::Image> resizedImageWithContentMode(const pf::graphics::Image& image,
                                                               UIViewContentMode mode, pf::Size bounds,
                                                               CGInterpolationQuality quality,
                                                               std::optional<pf::Error>* error = nullptr);
pf::graphics::Image thumbnailImage(const pf::graphics::Image& image, std::int64_t side, std::uint64_t border,
                                   std::uint64_t cornerRadius, CGInterpolationQuality quality);

// Alpha, borders and corners.
pf::graphics::Image imageWithAlpha(const pf::graphics::Image& image);
pf::graphics::Image transparentBorderImage(const pf::graphics::Image& image, std::uint64_t border);
pf::graphics::Image roundedCornerImage(const pf::graphics::Image& image, std::int64_t cornerSize,
                                       std::int64_t borderSize);
// Adds the rounded rectangle (ellipse-quarter corners) to the cairo path;
// a plain rectangle when either oval size is 0.
void addRoundedRectToPath(cairo_t* cr, pf::Rect rect, double ovalWidth, double ovalHeight);

// Thumbnails from encoded images: at most maxPixelSize on the longer side,
// decoded at reduced size where the format allows. withExif applies the
// embedded orientation. Failures print the messages of the original on
// standard error for data and answer nothing.
std::optional<pf::graphics::Image> ThumbnailImageFromData(const pf::Data& data, std::int64_t maxPixelSize,
                                                          bool withExif);
std::optional<pf::graphics::Image> ThumbnailForFile(const std::string& path, std::int64_t maxPixelSize,
                                                    bool withExif);

}  // namespace yw
