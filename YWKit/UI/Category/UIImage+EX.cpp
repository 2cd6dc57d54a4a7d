#include "YWKit/UI/Category/UIImage+EX.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ui/Screen.h"

namespace yw {

namespace uiimage_ex_detail {

using pf::graphics::Image;

int whole(double v) { return std::max(1, int(std::ceil(v - 1e-9))); }

// Renders into a scale-1 canvas of w × h pixels.
template <class Draw>
Image render(int w, int h, Draw draw) {
    SurfacePtr s = newSurface(w, h);
    {
        CairoPtr cr = newContext(s.get());
        draw(cr.get());
    }
    return imageFromSurface(s.get(), 1.0);
}

struct PixbufHolder {
    GdkPixbuf* pixbuf = nullptr;
    ~PixbufHolder() {
        if (pixbuf) g_object_unref(pixbuf);
    }
};

Image imageFromPixbuf(GdkPixbuf* pixbuf) {
    const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
    const int n = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* data = gdk_pixbuf_read_pixels(pixbuf);
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const guchar* row = data + std::size_t(y) * stride;
        for (int x = 0; x < w; ++x) {
            std::uint8_t* out = rgba.data() + (std::size_t(y) * w + x) * 4;
            out[0] = row[x * n];
            out[1] = row[x * n + 1];
            out[2] = row[x * n + 2];
            out[3] = n == 4 ? row[x * n + 3] : 255;
        }
    }
    return Image(w, h, std::move(rgba));
}

struct SizeRequest {
    int maxPixels;
};

void sizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    const int maxPixels = static_cast<SizeRequest*>(data)->maxPixels;
    const int longer = std::max(width, height);
    if (maxPixels <= 0 || longer <= maxPixels) return;
    const double k = double(maxPixels) / longer;
    gdk_pixbuf_loader_set_size(loader, std::max(1, int(std::lround(width * k))), std::max(1, int(std::lround(height * k))));
}

// Decodes at most maxPixels on the longer side; nothing when the bytes are no image.
std::optional<Image> decodeThumbnail(const std::uint8_t* bytes, std::size_t length, std::int64_t maxPixels,
                                     bool withExif) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    SizeRequest request{int(std::clamp<std::int64_t>(maxPixels, 0, 1 << 20))};
    g_signal_connect(loader, "size-prepared", G_CALLBACK(sizePrepared), &request);
    const bool written = gdk_pixbuf_loader_write(loader, bytes, length, nullptr);
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    std::optional<Image> result;
    GdkPixbuf* pixbuf = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (pixbuf) {
        PixbufHolder upright;
        if (withExif) upright.pixbuf = gdk_pixbuf_apply_embedded_orientation(pixbuf);
        result = imageFromPixbuf(upright.pixbuf ? upright.pixbuf : pixbuf);
    }
    g_object_unref(loader);
    return result;
}

}  // namespace uiimage_ex_detail

pf::Size getCGImageSize(const pf::graphics::Image& image) {
    if (image.isNull()) return {0, 0};
    return {double(image.pixelWidth()), double(image.pixelHeight())};
}

bool isScreenDoubleScale() { return pf::ui::Screen::main().scale() > 1.2; }

bool hasAlpha(const pf::graphics::Image& image) {
    if (image.isNull()) return false;
    const auto& px = image.rgba();
    for (std::size_t i = 3; i < px.size(); i += 4)
        if (px[i] != 255) return true;
    return false;
}

pf::graphics::Image scaleImageToScale(const pf::graphics::Image& image, float factor) {
    const pf::Size s = image.size();
    const double k = image.scale() * factor;
    const int w = uiimage_ex_detail::whole(s.width * k), h = uiimage_ex_detail::whole(s.height * k);
    return uiimage_ex_detail::render(w, h, [&](cairo_t* cr) { drawOriented(cr, image, pf::makeRect(0, 0, w, h)); });
}

pf::graphics::Image scaleToSize(const pf::graphics::Image& image, pf::Size size) {
    const int w = uiimage_ex_detail::whole(size.width), h = uiimage_ex_detail::whole(size.height);
    return uiimage_ex_detail::render(w, h, [&](cairo_t* cr) { drawBitmap(cr, image, pf::makeRect(0, 0, w, h)); });
}

pf::graphics::Image scaledCopyOfSize(const pf::graphics::Image& image, pf::Size target) {
    if (image.isNull()) return image;
    const double W = image.pixelWidth(), H = image.pixelHeight();
    pf::Size bounds{W, H};
    if (W > target.width || H > target.height) {
        const double r = W / H;
        bounds = r > 1 ? pf::Size{target.width, target.width / r} : pf::Size{r * target.height, target.height};
    }
    if (isTransposed(image.orientation())) std::swap(bounds.width, bounds.height);
    const int w = uiimage_ex_detail::whole(bounds.width), h = uiimage_ex_detail::whole(bounds.height);
    return uiimage_ex_detail::render(w, h, [&](cairo_t* cr) { drawOriented(cr, image, pf::makeRect(0, 0, w, h)); });
}

std::optional<pf::graphics::Image> getImagePartRect(const pf::graphics::Image& image, pf::Rect rect) {
    if (image.isNull()) return std::nullopt;
    return croppedImage(image, rect);
}

pf::graphics::Image croppedImage(const pf::graphics::Image& image, pf::Rect rect) {
    if (image.isNull()) return image;
    // The bitmap's sub-rectangle, clipped to the bitmap as the platform does.
    const int x0 = std::max(0, int(std::floor(rect.origin.x))), y0 = std::max(0, int(std::floor(rect.origin.y)));
    const int x1 = std::min(image.pixelWidth(), int(std::ceil(rect.origin.x + rect.size.width)));
    const int y1 = std::min(image.pixelHeight(), int(std::ceil(rect.origin.y + rect.size.height)));
    if (x1 <= x0 || y1 <= y0) return {};
    const int w = x1 - x0, h = y1 - y0;
    std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
    const auto& in = image.rgba();
    for (int y = 0; y < h; ++y)
        std::copy_n(in.begin() + (std::size_t(y + y0) * image.pixelWidth() + x0) * 4, std::size_t(w) * 4,
                    out.begin() + std::size_t(y) * w * 4);
    return pf::graphics::Image(w, h, std::move(out), image.scale(), image.orientation());
}

pf::graphics::Image imageByCroppingToRect(const pf::graphics::Image& image, pf::Rect rect) {
    return croppedImage(image, rect);
}

pf::graphics::Image imageByResizingTo(const pf::graphics::Image& image, pf::Size size, CGInterpolationQuality quality) {
    const int w = uiimage_ex_detail::whole(size.width), h = uiimage_ex_detail::whole(size.height);
    return uiimage_ex_detail::render(
        w, h, [&](cairo_t* cr) { drawOriented(cr, image, pf::makeRect(0, 0, w, h), quality); });
}

pf::graphics::Image resizedImage(const pf::graphics::Image& image, pf::Size size, CGInterpolationQuality quality) {
    const int w = uiimage_ex_detail::whole(size.width), h = uiimage_ex_detail::whole(size.height);
    return uiimage_ex_detail::render(
        w, h, [&](cairo_t* cr) { drawBitmap(cr, image, pf::makeRect(0, 0, w, h), quality); });
}

namespace uiimage_ex_detail {
std::optional<double> contentRatio(const pf::graphics::Image& image, UIViewContentMode mode, pf::Size bounds,
                                   std::optional<pf::Error>* error) {
    const pf::Size s = image.size();
    const double horizontal = bounds.width / s.width, vertical = bounds.height / s.height;
    if (mode == UIViewContentMode::ScaleAspectFit) return std::min(horizontal, vertical);
    if (mode == UIViewContentMode::ScaleAspectFill) return std::max(horizontal, vertical);
    if (error)
        *error = pf::Error::make(kImageGeometryErrorDomain, 0,
                                 "Unsupported content mode: " + std::to_string(std::int64_t(mode)));
    return std::nullopt;
}
}  // namespace uiimage_ex_detail

std::optional<pf::graphics::Image> imageByResizingWithContentMode(const pf::graphics::Image& image,
                                                                  UIViewContentMode mode, pf::Size bounds,
                                                                  CGInterpolationQuality quality,
                                                                  std::optional<pf::Error>* error) {
    const auto ratio = uiimage_ex_detail::contentRatio(image, mode, bounds, error);
    if (!ratio) return std::nullopt;
    const pf::Size s = image.size();
    return imageByResizingTo(image, {s.width * *ratio, s.height * *ratio}, quality);
}

std::optional<pf::graphics::Image> resizedImageWithContentMode(const pf::graphics::Image& image,
                                                               UIViewContentMode mode, pf::Size bounds,
                                                               CGInterpolationQuality quality,
                                                               std::optional<pf::Error>* error) {
    const auto ratio = uiimage_ex_detail::contentRatio(image, mode, bounds, error);
    if (!ratio) return std::nullopt;
    const pf::Size s = image.size();
    return resizedImage(image, {s.width * *ratio, s.height * *ratio}, quality);
}

pf::graphics::Image imageByresizingToFit(const pf::graphics::Image& image, pf::Size size,
                                         CGInterpolationQuality quality) {
    const pf::Size s = image.size();
    const double k = std::min(size.width / s.width, size.height / s.height);
    const pf::Size fitted{s.width * k, s.height * k};
    return imageByResizingWithContentMode(image, UIViewContentMode::ScaleAspectFill, fitted, quality).value_or(image);
}

pf::graphics::Image imageAsThumbnail(const pf::graphics::Image& image, std::int64_t side,
                                     CGInterpolationQuality quality) {
    const double S = double(side);
    auto resized = imageByResizingWithContentMode(image, UIViewContentMode::ScaleAspectFill, {S, S}, quality);
    if (!resized) return image;
    const pf::Size s = resized->size();
    return imageByCroppingToRect(
        *resized, pf::makeRect(std::round(float((s.width - S) / 2)), std::round(float((s.height - S) / 2)), S, S));
}

pf::graphics::Image thumbnailImage(const pf::graphics::Image& image, std::int64_t side, std::uint64_t border,
                                   std::uint64_t cornerRadius, CGInterpolationQuality quality) {
    const double S = double(side);
    auto resized = resizedImageWithContentMode(image, UIViewContentMode::ScaleAspectFill, {S, S}, quality);
    if (!resized) return image;
    const pf::Size s = resized->size();
    pf::graphics::Image thumb =
        croppedImage(*resized, pf::makeRect(std::round((s.width - S) / 2), std::round((s.height - S) / 2), S, S));
    if (border != 0) thumb = transparentBorderImage(thumb, border);
    return roundedCornerImage(thumb, std::int64_t(cornerRadius), std::int64_t(border));
}

pf::graphics::Image imageWithAlpha(const pf::graphics::Image& image) { return image; }

pf::graphics::Image transparentBorderImage(const pf::graphics::Image& image, std::uint64_t border) {
    if (image.isNull()) return image;
    const int b = int(border);
    const int w = image.pixelWidth(), h = image.pixelHeight();
    // The frame outside (b, b, w, h) stays transparent, which is what the border mask keeps.
    return uiimage_ex_detail::render(w + 2 * b, h + 2 * b,
                                     [&](cairo_t* cr) { drawBitmap(cr, image, pf::makeRect(b, b, w, h)); });
}

pf::graphics::Image roundedCornerImage(const pf::graphics::Image& image, std::int64_t cornerSize,
                                       std::int64_t borderSize) {
    if (image.isNull()) return image;
    const int w = image.pixelWidth(), h = image.pixelHeight();
    const double b = double(borderSize), c = double(cornerSize);
    return uiimage_ex_detail::render(w, h, [&](cairo_t* cr) {
        cairo_new_path(cr);
        addRoundedRectToPath(cr, pf::makeRect(b, b, w - 2 * b, h - 2 * b), c, c);
        cairo_close_path(cr);
        cairo_clip(cr);
        drawBitmap(cr, image, pf::makeRect(0, 0, w, h));
    });
}

void addRoundedRectToPath(cairo_t* cr, pf::Rect rect, double ovalWidth, double ovalHeight) {
    if (ovalWidth == 0 || ovalHeight == 0) {
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y);
    cairo_scale(cr, ovalWidth, ovalHeight);
    const double fw = rect.size.width / ovalWidth, fh = rect.size.height / ovalHeight;
    // Radius-1 corners in the scaled space: ellipse quarters in the real one.
    cairo_move_to(cr, fw, fh / 2);
    cairo_arc(cr, fw - 1, fh - 1, 1, 0, M_PI / 2);
    cairo_arc(cr, 1, fh - 1, 1, M_PI / 2, M_PI);
    cairo_arc(cr, 1, 1, 1, M_PI, 3 * M_PI / 2);
    cairo_arc(cr, fw - 1, 1, 1, 3 * M_PI / 2, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

std::optional<pf::graphics::Image> ThumbnailImageFromData(const pf::Data& data, std::int64_t maxPixelSize,
                                                          bool withExif) {
    if (data.empty()) {
        std::fputs("Image source is NULL.\n", stderr);
        return std::nullopt;
    }
    auto image = uiimage_ex_detail::decodeThumbnail(data.data(), data.size(), maxPixelSize, withExif);
    if (!image) std::fputs("Thumbnail image not created from image source.\n", stderr);
    return image;
}

std::optional<pf::graphics::Image> ThumbnailForFile(const std::string& path, std::int64_t maxPixelSize,
                                                    bool withExif) {
    std::string expanded = path;
    if (!expanded.empty() && expanded[0] == '~') {
        const char* home = std::getenv("HOME");
        expanded = std::string(home ? home : "") + expanded.substr(1);
    }
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(expanded.c_str(), &contents, &length, nullptr)) return std::nullopt;
    auto image = uiimage_ex_detail::decodeThumbnail(reinterpret_cast<const std::uint8_t*>(contents), length,
                                                    maxPixelSize, withExif);
    g_free(contents);
    return image;
}

}  // namespace yw
