#pragma once
// Small operations on images that screens share: stacking images into one
// tall image, the named placeholder images, the animation test and a
// bounded thumbnail from image data. Pure functions; the named-image calls
// run on the main thread (the icon theme is main-thread only).
#include <string>
#include <vector>

#include "app/ui/images/QXImageDecoder.h"
#include "foundation/geometry/Geometry.h"
#include "graphics/Image.h"

namespace lunvex {

// Width: the widest image; height: the sum of the heights (points).
pf::Size getImageTotalSizeFromImagesArray(const std::vector<pf::graphics::Image>& images);
// The images one below the other, left-aligned, on a transparent canvas at
// `scale`; null for no images.
pf::graphics::Image getImageFromImagesArray(const std::vector<pf::graphics::Image>& images, double scale);
// The named asset; the size and mode take no part in the result.
pf::graphics::Image CacheImage(const std::string& name, pf::Size size, QXImageScaleMode scaleMode);
pf::graphics::Image CacheImage(const std::string& name, pf::Size size);
pf::graphics::Image CacheImageFill(const std::string& name, pf::Size fillSize);
// The placeholder shown while list and gallery images load.
pf::graphics::Image CacheThumbnailLoading(pf::Size size);
// Whether decoded data carried animation frames.
bool isGIF(const QXDecodedImage& image);
// The first image of the data with its longer side at most maxSize pixels,
// orientation applied; null for unreadable data.
pf::graphics::Image ThumbnailImageFrom(const pf::Data& data, int maxSize);

}  // namespace lunvex
