#include "YWKit/UI/Category/UIImage+Encoding.h"

#include <cairo.h>
#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/files/Folders.h"
#include "ui/Screen.h"
#include "YWKit/Category/NS_Category/DataExtensions.h"
#include "YWKit/UI/Category/UIImage+EX.h"
#include "YWKit/UI/Category/UIView+EX.h"
#include "YWKit/UI/Support/ImageSurface.h"

namespace yw {

namespace uiimage_encoding_detail {

using pf::graphics::Image;

bool writeBytes(const pf::Data& bytes, const std::string& path, bool atomically) {
    if (atomically)
        return g_file_set_contents(path.c_str(), reinterpret_cast<const gchar*>(bytes.data()), gssize(bytes.size()),
                                   nullptr);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

template <class Draw>
Image render(int w, int h, double scale, Draw draw) {
    SurfacePtr s = newSurface(w, h);
    {
        CairoPtr cr = newContext(s.get());
        cairo_scale(cr.get(), scale, scale);
        draw(cr.get());
    }
    return imageFromSurface(s.get(), scale);
}

// The rounded image of (w, h) whole pixels with optional background.
Image rounded(const Image& image, double width, double height, double ow, double oh,
              const std::optional<KitColor>& background) {
    const int w = std::max(1, int(width)), h = std::max(1, int(height));
    return render(w, h, 1.0, [&](cairo_t* cr) {
        cairo_new_path(cr);
        addRoundedRectToPath(cr, pf::makeRect(0, 0, w, h), ow, oh);
        cairo_close_path(cr);
        cairo_clip(cr);
        if (background) {
            const auto c = background->color();
            cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha());
            cairo_paint(cr);
        }
        drawBitmap(cr, image, pf::makeRect(0, 0, w, h));
    });
}

}  // namespace uiimage_encoding_detail

bool savePNGToPath(const pf::graphics::Image& image, const std::string& path, bool atomically) {
    if (image.isNull()) return false;
    std::optional<pf::Error> error;
    const pf::Data bytes = image.encode(pf::graphics::ImageFormat::Png, 90, &error);
    if (error || bytes.empty()) return false;
    return uiimage_encoding_detail::writeBytes(bytes, path, atomically);
}

bool saveJPEGToPath(const pf::graphics::Image& image, const std::string& path, double quality, bool atomically) {
    if (image.isNull()) return false;
    if (quality == 0) quality = 1.0;
    std::optional<pf::Error> error;
    const int q = std::clamp(int(std::lround(quality * 100)), 0, 100);
    const pf::Data bytes = image.encode(pf::graphics::ImageFormat::Jpeg, q, &error);
    if (error || bytes.empty()) return false;
    return uiimage_encoding_detail::writeBytes(bytes, path, atomically);
}

std::string photoLibraryFolder() {
    if (const char* home = std::getenv("LUNVEX_HOME"); home && *home)
        return std::string(home) + "/Pictures/Lunvex";
    const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    const std::string base = pictures ? pictures : std::string(g_get_home_dir()) + "/Pictures";
    return base + "/Lunvex";
}

std::optional<std::string> saveToPhotosAlbum(const pf::graphics::Image& image) {
    const std::string folder = photoLibraryFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::nullopt;
    GDateTime* now = g_date_time_new_now_local();
    gchar* stamp = g_date_time_format(now, "%Y%m%d-%H%M%S");
    const std::string base = folder + "/Lunvex-" + stamp;
    g_free(stamp);
    g_date_time_unref(now);
    std::string path = base + ".png";
    for (int n = 1; std::filesystem::exists(path, ec); ++n) path = base + "-" + std::to_string(n) + ".png";
    if (!savePNGToPath(image, path, true)) return std::nullopt;
    return path;
}

pf::graphics::Image roundedImageOfSize(const pf::graphics::Image& image, pf::Size size, double cornerWidth,
                                       double cornerHeight, const std::optional<KitColor>& backgroundColor) {
    return uiimage_encoding_detail::rounded(image, size.width, size.height, cornerWidth, cornerHeight, backgroundColor);
}
pf::graphics::Image roundedImageOfSize(const pf::graphics::Image& image, pf::Size size, double cornerSize,
                                       const std::optional<KitColor>& backgroundColor) {
    return roundedImageOfSize(image, size, cornerSize, cornerSize, backgroundColor);
}
pf::graphics::Image roundedImageOfCornerSize(const pf::graphics::Image& image, double cornerSize,
                                             const std::optional<KitColor>& backgroundColor) {
    return roundedImageOfSize(image, getCGImageSize(image), cornerSize, backgroundColor);
}
pf::graphics::Image roundedImageOfCornerSize(const pf::graphics::Image& image, double cornerSize) {
    return roundedImageOfCornerSize(image, cornerSize, std::nullopt);
}

pf::graphics::Image createRoundedWithRadius(const pf::graphics::Image& image, double radius) {
    const float r = float(radius == 0 ? 8 : radius);
    const pf::Size s = image.size();
    return uiimage_encoding_detail::rounded(image, s.width, s.height, r, r, std::nullopt);
}

std::optional<pf::graphics::Image> makeRoundCornerImage(const std::optional<pf::graphics::Image>& image,
                                                        std::int64_t ovalWidth, std::int64_t ovalHeight) {
    if (!image || image->isNull()) return std::nullopt;
    const pf::Size s = image->size();
    return uiimage_encoding_detail::rounded(*image, s.width, s.height, double(ovalWidth), double(ovalHeight),
                                            std::nullopt);
}

pf::graphics::Image createRoundedRectImage(const pf::graphics::Image& image, pf::Size size, std::int64_t radius) {
    return uiimage_encoding_detail::rounded(image, size.width, size.height, double(radius), double(radius),
                                            std::nullopt);
}

pf::graphics::Image qx_drawRectWithRoundedCorner(const pf::graphics::Image& image, double radius, pf::Size size) {
    const double scale = pf::ui::Screen::main().scale() > 0 ? pf::ui::Screen::main().scale() : 1.0;
    const int w = std::max(1, int(std::ceil(size.width * scale))), h = std::max(1, int(std::ceil(size.height * scale)));
    return uiimage_encoding_detail::render(w, h, scale, [&](cairo_t* cr) {
        cairo_new_path(cr);
        addRoundedRectToPath(cr, pf::Rect{{0, 0}, size}, 2 * radius, 2 * radius);
        cairo_clip(cr);
        drawOriented(cr, image, pf::Rect{{0, 0}, size});
    });
}

std::optional<pf::graphics::Image> makeMaskimage(const pf::graphics::Image& image, const pf::graphics::Image& mask) {
    if (image.isNull() || mask.isNull()) return std::nullopt;
    const double w = image.size().width, h = image.size().height;
    const double mw = mask.pixelWidth(), mh = mask.pixelHeight();
    double k = mw / w;
    if (mh > h * k) k = mh / h;
    return uiimage_encoding_detail::render(int(mw), int(mh), 1.0, [&](cairo_t* cr) {
        SurfacePtr drawn = newSurface(int(mw), int(mh));
        {
            CairoPtr inner = newContext(drawn.get());
            drawBitmap(inner.get(), image, pf::makeRect(-(w * k - mw) / 2, -(h * k - mh) / 2, w * k, h * k));
        }
        SurfacePtr maskSurface = surfaceFromImage(mask);
        cairo_set_source_surface(cr, drawn.get(), 0, 0);
        cairo_mask_surface(cr, maskSurface.get(), 0, 0);
    });
}

std::optional<pf::graphics::Image> decode(const std::optional<pf::graphics::Image>& image) {
    if (!image) return std::nullopt;
    if (image->isNull()) return image;
    // pf images hold decoded pixels already; the copy is drawn upright at scale 1.
    const pf::Size s = image->size();
    const int w = std::max(1, int(std::ceil(s.width))), h = std::max(1, int(std::ceil(s.height)));
    return uiimage_encoding_detail::render(w, h, 1.0,
                                           [&](cairo_t* cr) { drawOriented(cr, *image, pf::makeRect(0, 0, w, h)); });
}

std::optional<pf::graphics::Image> fastImageWithData(const pf::Data& data) {
    std::optional<pf::Error> error;
    pf::graphics::Image image = pf::graphics::Image::decode(data, 1.0, &error);
    if (error || image.isNull()) return std::nullopt;
    return decode(image);
}

std::optional<pf::graphics::Image> fastImageWithContentsOfFile(const std::string& path) {
    std::optional<pf::Error> error;
    pf::graphics::Image image = pf::graphics::Image::decodeFile(path, 1.0, &error);
    if (error || image.isNull()) return std::nullopt;
    return decode(image);
}

pf::graphics::Image clearImageWithSize(pf::Size size) {
    const double scale = pf::ui::Screen::main().scale() > 0 ? pf::ui::Screen::main().scale() : 1.0;
    const int w = std::max(1, int(std::ceil(size.width * scale))), h = std::max(1, int(std::ceil(size.height * scale)));
    return pf::graphics::Image(w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 0), scale);
}

pf::graphics::Image imageWithView(const pf::ui::View* view, pf::Size size, bool) {
    const double scale = pf::ui::Screen::main().scale() > 0 ? pf::ui::Screen::main().scale() : 1.0;
    const int w = std::max(1, int(std::ceil(size.width * scale))), h = std::max(1, int(std::ceil(size.height * scale)));
    return uiimage_encoding_detail::render(w, h, scale, [&](cairo_t* cr) {
        if (view) renderViewTree(*view, cr);
    });
}
pf::graphics::Image imageWithView(const pf::ui::View* view) {
    return imageWithView(view, view ? view->bounds().size : pf::Size{0, 0}, false);
}
pf::graphics::Image imageOfByRenderingView(pf::ui::View& view, pf::Size size, bool withScale) {
    const double alpha = view.alpha();
    view.setAlpha(1);
    auto image = imageWithView(&view, size, withScale);
    view.setAlpha(alpha);
    return image;
}
pf::graphics::Image imageOfByRenderingView(pf::ui::View& view) {
    return imageOfByRenderingView(view, view.bounds().size, false);
}

std::optional<pf::graphics::Image> imageWithContentsOfResolutionIndependentFile(const std::string& path) {
    if (pf::ui::Screen::main().scale() == 2.0) {
        const std::filesystem::path p(path);
        const std::string doubled =
            (p.parent_path() / (p.stem().string() + "@2x" + p.extension().string())).string();
        std::error_code ec;
        if (std::filesystem::exists(doubled, ec)) {
            std::optional<pf::Error> error;
            auto image = pf::graphics::Image::decodeFile(doubled, 2.0, &error);
            if (!error && !image.isNull()) return image;
        }
    }
    std::optional<pf::Error> error;
    auto image = pf::graphics::Image::decodeFile(path, 1.0, &error);
    if (error || image.isNull()) return std::nullopt;
    return image;
}

std::optional<pf::graphics::Image> imageForResourcePath(const std::string& name, const std::string& type,
                                                        const pf::Bundle& bundle) {
    const auto path = bundle.pathForResource(name, type);
    if (!path) return std::nullopt;
    return fastImageWithContentsOfFile(*path);
}

std::optional<pf::Data> base64EncodeData(const pf::graphics::Image& image) {
    if (image.isNull()) return std::nullopt;
    std::optional<pf::Error> error;
    const pf::Data png = image.encode(pf::graphics::ImageFormat::Png, 90, &error);
    if (error || png.empty()) return std::nullopt;
    return base64Encoded(png);
}

std::optional<std::string> base64EncodeString(const pf::graphics::Image& image) {
    auto data = base64EncodeData(image);
    if (!data) return std::nullopt;
    return data->toString();
}

std::optional<pf::graphics::Image> ImageWithBase64EncodeData(const std::optional<pf::Data>& data) {
    if (!data) return std::nullopt;
    const auto bytes = base64Decoded(*data);
    if (!bytes || bytes->empty()) return std::nullopt;
    std::optional<pf::Error> error;
    pf::graphics::Image image = pf::graphics::Image::decode(*bytes, 1.0, &error);
    if (error || image.isNull()) return std::nullopt;
    return image;
}

std::optional<pf::graphics::Image> ImageWithBase64EncodeString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return ImageWithBase64EncodeData(pf::Data(std::string_view(*text)));
}

std::optional<std::string> dataURISchemeImage(const pf::graphics::Image& image) {
    auto text = base64EncodeString(image);
    if (!text) return std::nullopt;
    return "data:image/png;base64," + *text;
}

}  // namespace yw
