#include "app/ui/common/foundation/DataImage.h"

#include "app/ui/common/foundation/DataDigest.h"

namespace lunvex {

std::optional<pf::Data> W_DataFromImage(const pf::graphics::Image& image) {
    if (image.isNull()) return std::nullopt;
    std::optional<pf::Error> error;
    pf::Data png = image.encode(pf::graphics::ImageFormat::Png, 100, &error);
    if (!png.empty() && !error) return png;
    error.reset();
    pf::Data jpeg = image.encode(pf::graphics::ImageFormat::Jpeg, 100, &error);
    if (!jpeg.empty() && !error) return jpeg;
    return std::nullopt;
}

pf::graphics::Image w_image(const pf::Data& data, double screenScale) {
    std::optional<pf::Error> error;
    return pf::graphics::Image::decode(data, screenScale, &error);
}

std::optional<std::string> W_e64StringFromImage(const pf::graphics::Image& image) {
    auto bytes = W_DataFromImage(image);
    if (!bytes) return std::nullopt;
    return w_e64(*bytes);
}

pf::graphics::Image w_d64image(const std::string& base64Text, double screenScale) {
    auto bytes = w_d64d(pf::Data::fromString(base64Text));
    if (!bytes) return {};
    return w_image(*bytes, screenScale);
}

}  // namespace lunvex
