#include "app/ui/images/UIImageUtilities.h"

#include <cmath>
#include <map>

#include "app/ui/framework/theme/ThemeIcons.h"
#include "graphics/ImageRenderer.h"

namespace lunvex {

pf::Size getImageTotalSizeFromImagesArray(const std::vector<pf::graphics::Image>& images) {
    pf::Size total;
    for (const auto& image : images) {
        pf::Size s = image.size();
        total.width = std::max(total.width, s.width);
        total.height += s.height;
    }
    return total;
}

pf::graphics::Image getImageFromImagesArray(const std::vector<pf::graphics::Image>& images, double scale) {
    pf::Size total = getImageTotalSizeFromImagesArray(images);
    if (total.width <= 0 || total.height <= 0) return {};
    return pf::graphics::ImageRenderer(total, scale).image([&](pf::graphics::GraphicsContext& context) {
        double y = 0;
        for (const auto& image : images) {
            pf::Size s = image.size();
            context.drawImage(image, {{0, y}, s});
            // Each running total is cut to a whole number.
            y = std::trunc(y + s.height);
        }
    });
}

pf::graphics::Image CacheImage(const std::string& name, pf::Size, QXImageScaleMode) {
    // The named-image cache: one decoded image per name.
    static std::map<std::string, pf::graphics::Image>* cache = new std::map<std::string, pf::graphics::Image>();
    auto it = cache->find(name);
    if (it != cache->end()) return it->second;
    pf::graphics::Image image = ui::ThemeIcons::image(name);
    if (!image.isNull()) (*cache)[name] = image;
    return image;
}

pf::graphics::Image CacheImage(const std::string& name, pf::Size size) {
    return CacheImage(name, size, QXImageScaleMode::Fit);
}

pf::graphics::Image CacheImageFill(const std::string& name, pf::Size fillSize) {
    return CacheImage(name, fillSize, QXImageScaleMode::Fill);
}

pf::graphics::Image CacheThumbnailLoading(pf::Size size) { return CacheImage("thumbnail_loading", size); }

bool isGIF(const QXDecodedImage& image) { return image.animated; }

pf::graphics::Image ThumbnailImageFrom(const pf::Data& data, int maxSize) {
    QXImageDecodeOptions options;
    if (maxSize > 0) options.thumbnailPixelSize = {double(maxSize), double(maxSize)};
    return QXImageDecoder::decode(data, options).image;
}

}  // namespace lunvex
