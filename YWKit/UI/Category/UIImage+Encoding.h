#pragma once
// Image saving (PNG, JPEG, the photo library: the Pictures folder's "Lunvex"
// folder), rounded images, masking, eager decoding, empty images and Base64 /
// data-URI encoding. Every operation answers a new image; failures answer
// nothing or false. Any thread.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/geometry/Geometry.h"
#include "foundation/value/Data.h"
#include "graphics/Image.h"
#include "YWKit/UI/Category/UIColor+EX.h"
#include "foundation/files/Bundle.h"
#include "ui/View.h"

namespace yw {

// Saving.
bool savePNGToPath(const pf::graphics::Image& image, const std::string& path, bool atomically);
// A quality of exactly 0 means 1.0.
bool saveJPEGToPath(const pf::graphics::Image& image, const std::string& path, double quality, bool atomically);
// Writes a PNG into the photo library; the path written, nothing on failure.
std::optional<std::string> saveToPhotosAlbum(const pf::graphics::Image& image);
// The photo library folder ($LUNVEX_HOME/Pictures/Lunvex in tests).
std::string photoLibraryFolder();

// Rounded corners.
pf::graphics::Image roundedImageOfSize(const pf::graphics::Image& image, pf::Size size, double cornerWidth,
                                       double cornerHeight, const std::optional<KitColor>& backgroundColor);
pf::graphics::Image roundedImageOfSize(const pf::graphics::Image& image, pf::Size size, double cornerSize,
                                       const std::optional<KitColor>& backgroundColor);
pf::graphics::Image roundedImageOfCornerSize(const pf::graphics::Image& image, double cornerSize,
                                             const std::optional<KitColor>& backgroundColor);
pf::graphics::Image roundedImageOfCornerSize(const pf::graphics::Image& image, double cornerSize);
// A radius of 0 rounds with 8.
pf::graphics::Image createRoundedWithRadius(const pf::graphics::Image& image, double radius);
std::optional<pf::graphics::Image> makeRoundCornerImage(const std::optional<pf::graphics::Image>& image,
                                                        std::int64_t ovalWidth, std::int64_t ovalHeight);
pf::graphics::Image createRoundedRectImage(const pf::graphics::Image& image, pf::Size size, std::int64_t radius);
pf::graphics::Image qx_drawRectWithRoundedCorner(const pf::graphics::Image& image, double radius, pf::Size size);

// The receiver scaled to cover the mask, cut to the mask's shape (its alpha).
std::optional<pf::graphics::Image> makeMaskimage(const pf::graphics::Image& image, const pf::graphics::Image& mask);

// Loading.
std::optional<pf::graphics::Image> decode(const std::optional<pf::graphics::Image>& image);
std::optional<pf::graphics::Image> fastImageWithData(const pf::Data& data);
std::optional<pf::graphics::Image> fastImageWithContentsOfFile(const std::string& path);
pf::graphics::Image clearImageWithSize(pf::Size size);

// View capture: the view drawn from its model at the screen's scale (the flag is not used).
pf::graphics::Image imageWithView(const pf::ui::View* view, pf::Size size, bool withScale);
pf::graphics::Image imageWithView(const pf::ui::View* view);
// The same with the view's alpha at 1 for the moment.
pf::graphics::Image imageOfByRenderingView(pf::ui::View& view, pf::Size size, bool withScale);
pf::graphics::Image imageOfByRenderingView(pf::ui::View& view);
// "name@2x.ext" beside the file at scale 2 on a 2× screen, else the file itself.
std::optional<pf::graphics::Image> imageWithContentsOfResolutionIndependentFile(const std::string& path);
std::optional<pf::graphics::Image> imageForResourcePath(const std::string& name, const std::string& type,
                                                        const pf::Bundle& bundle);

// Encoding: PNG bytes as Base64 (lines of 64 characters ended by CR LF).
std::optional<pf::Data> base64EncodeData(const pf::graphics::Image& image);
std::optional<std::string> base64EncodeString(const pf::graphics::Image& image);
std::optional<pf::graphics::Image> ImageWithBase64EncodeData(const std::optional<pf::Data>& data);
std::optional<pf::graphics::Image> ImageWithBase64EncodeString(const std::optional<std::string>& text);
// "data:image/png;base64," and the Base64 text.
std::optional<std::string> dataURISchemeImage(const pf::graphics::Image& image);

}  // namespace yw
