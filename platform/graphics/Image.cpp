#include "graphics/Image.h"
#include "graphics/ImagePixbuf.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstring>

namespace pf::graphics {

Image imageFromPixbuf(GdkPixbuf* pixbuf, double scale) {
    int w = gdk_pixbuf_get_width(pixbuf);
    int h = gdk_pixbuf_get_height(pixbuf);
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guint8* src = gdk_pixbuf_read_pixels(pixbuf);
    std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const guint8* row = src + std::size_t(y) * stride;
        std::uint8_t* dst = out.data() + std::size_t(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            dst[4 * x] = row[channels * x];
            dst[4 * x + 1] = row[channels * x + 1];
            dst[4 * x + 2] = row[channels * x + 2];
            dst[4 * x + 3] = channels == 4 ? row[channels * x + 3] : 255;
        }
    }
    return Image(w, h, std::move(out), scale);
}

namespace image_detail {

void setError(std::optional<Error>* error, int code, const std::string& text) {
    if (error) *error = Error::make(kImageErrorDomain, code, text);
}

Image finishLoad(GdkPixbuf* raw, double scale, std::optional<Error>* error, GError* gerror) {
    if (!raw) {
        setError(error, 1, gerror ? gerror->message : "The image could not be decoded.");
        if (gerror) g_error_free(gerror);
        return {};
    }
    GdkPixbuf* upright = gdk_pixbuf_apply_embedded_orientation(raw);
    g_object_unref(raw);
    Image image = imageFromPixbuf(upright, scale);
    g_object_unref(upright);
    return image;
}

}  // namespace image_detail

Image::Image(int width, int height, std::vector<std::uint8_t> rgba, double scale, ImageOrientation orientation)
    : width_(width), height_(height), scale_(scale > 0 ? scale : 1.0), orientation_(orientation) {
    if (width > 0 && height > 0 && rgba.size() == std::size_t(width) * height * 4) {
        pixels_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba));
    } else {
        width_ = height_ = 0;
    }
}

Image Image::decode(const Data& bytes, double scale, std::optional<Error>* error) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GError* gerror = nullptr;
    GdkPixbuf* raw = nullptr;
    if (gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &gerror) &&
        gdk_pixbuf_loader_close(loader, &gerror)) {
        raw = gdk_pixbuf_loader_get_pixbuf(loader);
        if (raw) g_object_ref(raw);
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
    return image_detail::finishLoad(raw, scale, error, gerror);
}

Image Image::decodeFile(const std::string& path, double scale, std::optional<Error>* error) {
    GError* gerror = nullptr;
    GdkPixbuf* raw = gdk_pixbuf_new_from_file(path.c_str(), &gerror);
    return image_detail::finishLoad(raw, scale, error, gerror);
}

Image Image::decodeFile(const std::string& path, int maxPixels, std::optional<Error>* error) {
    GError* gerror = nullptr;
    GdkPixbuf* raw = gdk_pixbuf_new_from_file_at_size(path.c_str(), maxPixels, maxPixels, &gerror);
    return image_detail::finishLoad(raw, 1.0, error, gerror);
}

Size Image::size() const {
    Size s{width_ / scale_, height_ / scale_};
    switch (orientation_) {
        case ImageOrientation::Left:
        case ImageOrientation::Right:
        case ImageOrientation::LeftMirrored:
        case ImageOrientation::RightMirrored: return {s.height, s.width};
        default: return s;
    }
}

const std::vector<std::uint8_t>& Image::rgba() const {
    static const std::vector<std::uint8_t> kNone;
    return pixels_ ? *pixels_ : kNone;
}

std::uint32_t Image::pixel(int x, int y) const {
    if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = pixels_->data() + (std::size_t(y) * width_ + x) * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

Image Image::withScale(double scale) const {
    Image copy = *this;
    copy.scale_ = scale > 0 ? scale : 1.0;
    return copy;
}

Image Image::withOrientation(ImageOrientation orientation) const {
    Image copy = *this;
    copy.orientation_ = orientation;
    return copy;
}

Data Image::encode(ImageFormat format, int quality, std::optional<Error>* error) const {
    if (isNull()) {
        image_detail::setError(error, 2, "There is no image to encode.");
        return {};
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(pixels_->data(), GDK_COLORSPACE_RGB, TRUE, 8, width_, height_,
                                                 width_ * 4, nullptr, nullptr);
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* gerror = nullptr;
    gboolean ok;
    if (format == ImageFormat::Png) {
        ok = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", &gerror, nullptr);
    } else {
        // JPEG has no alpha: flatten on white first.
        GdkPixbuf* flat = gdk_pixbuf_composite_color_simple(pixbuf, width_, height_, GDK_INTERP_NEAREST, 255, 8,
                                                            0xffffffff, 0xffffffff);
        std::string q = std::to_string(quality < 0 ? 0 : quality > 100 ? 100 : quality);
        ok = gdk_pixbuf_save_to_buffer(flat, &buffer, &size, "jpeg", &gerror, "quality", q.c_str(), nullptr);
        g_object_unref(flat);
    }
    g_object_unref(pixbuf);
    Data out;
    if (ok) {
        out.assign(reinterpret_cast<std::uint8_t*>(buffer), reinterpret_cast<std::uint8_t*>(buffer) + size);
    } else {
        image_detail::setError(error, 3, gerror ? gerror->message : "The image could not be encoded.");
    }
    if (gerror) g_error_free(gerror);
    g_free(buffer);
    return out;
}

}  // namespace pf::graphics
