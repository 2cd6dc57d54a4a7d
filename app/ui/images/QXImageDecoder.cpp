#include "app/ui/images/QXImageDecoder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>

#include "graphics/ImagePixbuf.h"

namespace lunvex {

namespace qx_image_decoder {

// Feeding the bytes piecewise lets a refusal from the header stop the
// decoder before the rest is read.
constexpr std::size_t kChunk = 16 * 1024;

struct LoadState {
    QXImageDecodeOptions options;
    int width = 0, height = 0;
    bool sized = false;
    bool refused = false;
    bool headerOnly = false;
};

void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
    auto* state = static_cast<LoadState*>(data);
    state->width = width;
    state->height = height;
    state->sized = true;
    if (state->headerOnly || width <= 0 || height <= 0 ||
        std::int64_t(width) * std::int64_t(height) > state->options.maxSourcePixels) {
        state->refused = !state->headerOnly;
        // A zero size makes the loaders stop before they allocate the image.
        gdk_pixbuf_loader_set_size(loader, 0, 0);
        return;
    }
    pf::Size box = state->options.thumbnailPixelSize;
    if ((box.width <= 0 || box.height <= 0) && state->options.scaleDownPixels > 0 &&
        std::int64_t(width) * height > state->options.scaleDownPixels) {
        double f = std::sqrt(double(state->options.scaleDownPixels) / (double(width) * height));
        box = {std::floor(width * f), std::floor(height * f)};
    }
    if (box.width > 0 && box.height > 0) {
        pf::Size fitted = QXImageDecoder::fittedPixelSize({double(width), double(height)}, box);
        if (int(fitted.width) != width || int(fitted.height) != height)
            gdk_pixbuf_loader_set_size(loader, std::max(1, int(fitted.width)), std::max(1, int(fitted.height)));
    }
}

GdkPixbuf* toPixbuf(const pf::graphics::Image& image) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, image.pixelWidth(), image.pixelHeight());
    if (!pixbuf) return nullptr;
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guint8* dst = gdk_pixbuf_get_pixels(pixbuf);
    const auto& rgba = image.rgba();
    for (int y = 0; y < image.pixelHeight(); ++y)
        std::copy_n(rgba.data() + std::size_t(y) * image.pixelWidth() * 4, std::size_t(image.pixelWidth()) * 4,
                    dst + std::size_t(y) * stride);
    return pixbuf;
}

void fail(std::optional<pf::Error>* error, std::int64_t code, const std::string& text) {
    if (error) *error = pf::Error::make(kQXImageDecoderErrorDomain, code, text);
}

// Runs the loader over the data; answers the loader (closed) or null.
GdkPixbufLoader* runLoader(const pf::Data& data, LoadState& state, GError** gerror) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    g_signal_connect(loader, "size-prepared", G_CALLBACK(onSizePrepared), &state);
    const auto* bytes = reinterpret_cast<const guint8*>(data.data());
    std::size_t offset = 0;
    bool ok = true;
    while (ok && offset < data.size() && !state.refused && !(state.headerOnly && state.sized)) {
        std::size_t n = std::min(kChunk, data.size() - offset);
        ok = gdk_pixbuf_loader_write(loader, bytes + offset, n, gerror);
        offset += n;
    }
    if (ok) {
        ok = gdk_pixbuf_loader_close(loader, gerror);
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    (void)ok;
    return loader;
}

}  // namespace qx_image_decoder

using namespace qx_image_decoder;

std::optional<pf::Size> QXImageDecoder::headerPixelSize(const pf::Data& data) {
    if (data.empty()) return std::nullopt;
    LoadState state;
    state.headerOnly = true;
    GError* gerror = nullptr;
    GdkPixbufLoader* loader = runLoader(data, state, &gerror);
    if (gerror) g_error_free(gerror);
    g_object_unref(loader);
    if (!state.sized) return std::nullopt;
    return pf::Size{double(state.width), double(state.height)};
}

QXDecodedImage QXImageDecoder::decode(const pf::Data& data, const QXImageDecodeOptions& options,
                                      std::optional<pf::Error>* error) {
    QXDecodedImage result;
    if (data.empty()) {
        fail(error, QXImageDecoderErrorUnreadable, "The image data is empty.");
        return result;
    }
    LoadState state;
    state.options = options;
    GError* gerror = nullptr;
    GdkPixbufLoader* loader = runLoader(data, state, &gerror);
    result.sourceWidth = state.width;
    result.sourceHeight = state.height;
    if (state.refused) {
        if (gerror) g_error_free(gerror);
        g_object_unref(loader);
        fail(error, QXImageDecoderErrorTooLarge,
             "The image is too large (" + std::to_string(state.width) + " × " + std::to_string(state.height) + ").");
        return result;
    }
    GdkPixbuf* pixbuf = gerror ? nullptr : gdk_pixbuf_loader_get_pixbuf(loader);
    if (!pixbuf) {
        fail(error, QXImageDecoderErrorUnreadable, gerror ? gerror->message : "The image could not be decoded.");
        if (gerror) g_error_free(gerror);
        g_object_unref(loader);
        return result;
    }
    if (GdkPixbufAnimation* animation = gdk_pixbuf_loader_get_animation(loader))
        result.animated = !gdk_pixbuf_animation_is_static_image(animation);
    GdkPixbuf* upright = gdk_pixbuf_apply_embedded_orientation(pixbuf);
    result.image = pf::graphics::imageFromPixbuf(upright ? upright : pixbuf, options.scale > 0 ? options.scale : 1.0);
    if (upright) g_object_unref(upright);
    g_object_unref(loader);
    return result;
}

pf::Size QXImageDecoder::fittedPixelSize(pf::Size source, pf::Size box) {
    if (source.width <= 0 || source.height <= 0 || box.width <= 0 || box.height <= 0) return source;
    double f = std::min({box.width / source.width, box.height / source.height, 1.0});
    return {std::max(1.0, std::round(source.width * f)), std::max(1.0, std::round(source.height * f))};
}

pf::graphics::Image QXImageDecoder::resize(const pf::graphics::Image& image, pf::Size size, QXImageScaleMode mode) {
    if (image.isNull() || size.width <= 0 || size.height <= 0) return image;
    double scale = image.scale();
    int tw = std::max(1, int(std::lround(size.width * scale)));
    int th = std::max(1, int(std::lround(size.height * scale)));
    GdkPixbuf* source = toPixbuf(image);
    if (!source) return image;
    int sw = image.pixelWidth(), sh = image.pixelHeight();
    GdkPixbuf* target = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, tw, th);
    if (!target) {
        g_object_unref(source);
        return image;
    }
    gdk_pixbuf_fill(target, 0);
    double fx = double(tw) / sw, fy = double(th) / sh;
    if (mode == QXImageScaleMode::Fit) fx = fy = std::min(fx, fy);
    if (mode == QXImageScaleMode::Fill) fx = fy = std::max(fx, fy);
    double ox = (tw - sw * fx) / 2, oy = (th - sh * fy) / 2;
    int dx = std::max(0, int(std::floor(ox))), dy = std::max(0, int(std::floor(oy)));
    int dw = std::min(tw, int(std::ceil(ox + sw * fx))) - dx;
    int dh = std::min(th, int(std::ceil(oy + sh * fy))) - dy;
    if (dw > 0 && dh > 0)
        gdk_pixbuf_scale(source, target, dx, dy, dw, dh, ox, oy, fx, fy, GDK_INTERP_BILINEAR);
    pf::graphics::Image out = pf::graphics::imageFromPixbuf(target, scale);
    g_object_unref(target);
    g_object_unref(source);
    return out;
}

}  // namespace lunvex
