#include "YWKit/UI/Category/UIImage+Effects.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/log/Log.h"
#include "ui/Screen.h"
#include "YWKit/UI/Support/ImageSurface.h"

namespace yw {

namespace uiimage_effects_detail {

using pf::graphics::Image;

int wholePixels(double v) { return std::max(1, int(std::ceil(v - 1e-9))); }

double screenScale() {
    const double s = pf::ui::Screen::main().scale();
    return s > 0 ? s : 1.0;
}

// A canvas of the image's point size at a scale; draw works in points.
template <class Draw>
Image renderPoints(pf::Size size, double scale, Draw draw) {
    const int w = wholePixels(size.width * scale), h = wholePixels(size.height * scale);
    SurfacePtr s = newSurface(w, h);
    {
        CairoPtr cr = newContext(s.get());
        cairo_scale(cr.get(), scale, scale);
        draw(cr.get());
    }
    return imageFromSurface(s.get(), scale);
}

void setSource(cairo_t* cr, const KitColor& color) {
    const auto c = color.color();
    cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha());
}

cairo_operator_t operatorFor(CGBlendMode mode) {
    switch (mode) {
        case CGBlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case CGBlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
        case CGBlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
        case CGBlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
        case CGBlendMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
        case CGBlendMode::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case CGBlendMode::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case CGBlendMode::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case CGBlendMode::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case CGBlendMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
        case CGBlendMode::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
        case CGBlendMode::Hue: return CAIRO_OPERATOR_HSL_HUE;
        case CGBlendMode::Saturation: return CAIRO_OPERATOR_HSL_SATURATION;
        case CGBlendMode::Color: return CAIRO_OPERATOR_HSL_COLOR;
        case CGBlendMode::Luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case CGBlendMode::Clear: return CAIRO_OPERATOR_CLEAR;
        case CGBlendMode::Copy: return CAIRO_OPERATOR_SOURCE;
        case CGBlendMode::SourceIn: return CAIRO_OPERATOR_IN;
        case CGBlendMode::SourceOut: return CAIRO_OPERATOR_OUT;
        case CGBlendMode::SourceAtop: return CAIRO_OPERATOR_ATOP;
        case CGBlendMode::DestinationOver: return CAIRO_OPERATOR_DEST_OVER;
        case CGBlendMode::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
        case CGBlendMode::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
        case CGBlendMode::DestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case CGBlendMode::XOR: return CAIRO_OPERATOR_XOR;
        // cairo has no plus-darker; multiply darkens the same way for the kit's uses.
        case CGBlendMode::PlusDarker: return CAIRO_OPERATOR_MULTIPLY;
        case CGBlendMode::PlusLighter: return CAIRO_OPERATOR_ADD;
        default: return CAIRO_OPERATOR_OVER;
    }
}

// Fills the image's shape (its alpha) with a colour.
void fillShape(cairo_t* cr, const Image& image, pf::Rect rect, const KitColor& color) {
    SurfacePtr s = surfaceFromImage(image);
    cairo_save(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y);
    cairo_scale(cr, rect.size.width / image.pixelWidth(), rect.size.height / image.pixelHeight());
    setSource(cr, color);
    cairo_mask_surface(cr, s.get(), 0, 0);
    cairo_restore(cr);
}

std::uint8_t clampByte(double v) { return std::uint8_t(std::clamp(v, 0.0, 255.0)); }

int g_tintDrawCount = 0;

}  // namespace uiimage_effects_detail

// ---- colour and gradient images --------------------------------------------------------------

pf::graphics::Image YWImageWithColor(const KitColor& color) { return YWImageWithColor(color, pf::Size{1, 1}); }
pf::graphics::Image YWImageWithColor(const KitColor& color, pf::Size size) {
    return YWImageWithColor(color, pf::Rect{{0, 0}, size});
}
pf::graphics::Image YWImageWithColor(const KitColor& color, pf::Rect rect) {
    return uiimage_effects_detail::renderPoints(rect.size, 1.0, [&](cairo_t* cr) {
        uiimage_effects_detail::setSource(cr, color);
        cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_fill(cr);
    });
}

pf::graphics::Image YWImageWithGradient(const pf::graphics::Image& image, const KitColor& startColor,
                                        const KitColor& endColor) {
    if (image.isNull()) return image;
    const pf::Size size = image.size();
    return uiimage_effects_detail::renderPoints(size, image.scale(), [&](cairo_t* cr) {
        drawOriented(cr, image, pf::Rect{{0, 0}, size});
        // Start colour at the top edge, end colour at the bottom, inside the image's shape.
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, size.height);
        const auto s = startColor.color(), e = endColor.color();
        cairo_pattern_add_color_stop_rgba(gradient, 0, s.red(), s.green(), s.blue(), s.alpha());
        cairo_pattern_add_color_stop_rgba(gradient, 1, e.red(), e.green(), e.blue(), e.alpha());
        SurfacePtr mask = surfaceFromImage(image);
        cairo_set_source(cr, gradient);
        cairo_pattern_t* scaled = cairo_pattern_create_for_surface(mask.get());
        cairo_matrix_t m;
        cairo_matrix_init_scale(&m, image.pixelWidth() / size.width, image.pixelHeight() / size.height);
        cairo_pattern_set_matrix(scaled, &m);
        cairo_mask(cr, scaled);
        cairo_pattern_destroy(scaled);
        cairo_pattern_destroy(gradient);
    });
}

// ---- tinting ---------------------------------------------------------------------------------

pf::graphics::Image qx_imageWithTintColor(const pf::graphics::Image& image, const KitColor& color) {
    return qx_imageWithTintColor(image, color, CGBlendMode::DestinationIn);
}

pf::graphics::Image qx_imageWithTintColor(const pf::graphics::Image& image, const KitColor& color,
                                          CGBlendMode blendMode) {
    using namespace uiimage_effects_detail;
    g_tintDrawCount = 0;
    if (image.isNull()) return image;
    const pf::Size size = image.size();
    return renderPoints(size, screenScale(), [&](cairo_t* cr) {
        const pf::Rect all{{0, 0}, size};
        setSource(cr, color);
        cairo_paint(cr);
        cairo_set_operator(cr, operatorFor(blendMode));
        drawOriented(cr, image, all);
        ++g_tintDrawCount;
        if (blendMode != CGBlendMode::DestinationIn) {
            // Keeps the image's own transparency.
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
            drawOriented(cr, image, all);
            ++g_tintDrawCount;
        }
    });
}

int qx_lastTintDrawCount() { return uiimage_effects_detail::g_tintDrawCount; }

namespace uiimage_effects_detail {
Image shapeFillAndRedraw(const Image& image, const KitColor& fill, cairo_operator_t op) {
    if (image.isNull()) return image;
    const pf::Size size = image.size();
    return renderPoints(size, 1.0, [&](cairo_t* cr) {
        const pf::Rect all{{0, 0}, size};
        fillShape(cr, image, all, fill);
        cairo_set_operator(cr, op);
        drawBitmap(cr, image, all);
    });
}
}  // namespace uiimage_effects_detail

pf::graphics::Image imageByColourising(const pf::graphics::Image& image, const KitColor& color) {
    return uiimage_effects_detail::shapeFillAndRedraw(image, color, CAIRO_OPERATOR_MULTIPLY);
}
pf::graphics::Image colorizeImageEx(const pf::graphics::Image& image, const KitColor& color) {
    return uiimage_effects_detail::shapeFillAndRedraw(image, color, CAIRO_OPERATOR_HSL_HUE);
}
pf::graphics::Image imageBlendWhiteColor(const pf::graphics::Image& image, float alpha) {
    return uiimage_effects_detail::shapeFillAndRedraw(image, KitColor::white(1.0, alpha), CAIRO_OPERATOR_HSL_HUE);
}

std::optional<pf::graphics::Image> colorizeImage(const pf::graphics::Image& image, const KitColor& color) {
    if (image.isNull()) return std::nullopt;
    const auto c = color.color();
    const double rgb[3] = {c.red(), c.green(), c.blue()};
    double hsl[3];
    RGB2HSL(rgb, hsl);
    const double hc = hsl[0], sc = hsl[1], lc = hsl[2];
    PixelBuffer px = pixelsOf(image);
    for (std::size_t i = 0; i + 3 < px.bytes.size(); i += 4) {
        std::uint8_t* p = &px.bytes[i];
        if (p[3] == 0) continue;
        const double in[3] = {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
        double own[3];
        RGB2HSL(in, own);
        const double l = std::clamp(own[2] + lc - 0.5, 0.0, 1.0);
        double r, g, b;
        if (sc == 0) {
            r = g = b = l;
        } else {
            const double q = float(l < 0.5 ? l * (1 + sc) : l + sc - l * sc);
            const double pp = float(2 * l - q);
            r = Hue2RGB(pp, q, hc + 1.0 / 3);
            g = Hue2RGB(pp, q, hc);
            b = Hue2RGB(pp, q, hc - 1.0 / 3);
        }
        p[0] = std::uint8_t(r * 255);
        p[1] = std::uint8_t(g * 255);
        p[2] = std::uint8_t(b * 255);
    }
    return imageFromPixels(std::move(px), image);
}

std::optional<pf::graphics::Image> imageAsGreyscale(const pf::graphics::Image& image, double level) {
    if (image.isNull()) return std::nullopt;
    const pf::Size size = image.size();
    const int w = uiimage_effects_detail::wholePixels(size.width), h = uiimage_effects_detail::wholePixels(size.height);
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    {
        CairoPtr cr = newContext(s.get());
        const double c = level <= 1 ? level : level - 1;
        cairo_set_source_rgb(cr.get(), c, c, c);
        cairo_paint(cr.get());
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_MULTIPLY);
        drawBitmap(cr.get(), image, pf::makeRect(0, 0, w, h));
        if (level > 1) {
            cairo_set_operator(cr.get(), CAIRO_OPERATOR_ADD);
            drawBitmap(cr.get(), image, pf::makeRect(0, 0, w, h));
        }
    }
    // A grey-scale context keeps one channel: the luminance of what was drawn.
    PixelBuffer px = pixelsOf(imageFromSurface(s.get(), 1.0));
    for (std::size_t i = 0; i + 3 < px.bytes.size(); i += 4) {
        std::uint8_t* p = &px.bytes[i];
        const auto y = std::uint8_t(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
        p[0] = p[1] = p[2] = y;
        p[3] = 255;
    }
    return pf::graphics::Image(px.width, px.height, std::move(px.bytes));
}

pf::graphics::Image setAlpha(const pf::graphics::Image& image, double alpha) {
    if (image.isNull()) return image;
    const pf::Size size = image.size();
    return uiimage_effects_detail::renderPoints(size, uiimage_effects_detail::screenScale(), [&](cairo_t* cr) {
        SurfacePtr s = surfaceFromImage(image);
        cairo_scale(cr, size.width / image.pixelWidth(), size.height / image.pixelHeight());
        cairo_set_source_surface(cr, s.get(), 0, 0);
        cairo_paint_with_alpha(cr, alpha);
    });
}

pf::graphics::Image invertContrast(const pf::graphics::Image& image) {
    if (image.isNull()) return image;
    PixelBuffer px = pixelsOf(image);
    for (std::size_t i = 0; i + 3 < px.bytes.size(); i += 4)
        for (int c = 0; c < 3; ++c) px.bytes[i + c] = std::uint8_t(255 - px.bytes[i + c]);
    return imageFromPixels(std::move(px), image);
}

// ---- colour models -------------------------------------------------------------------------------

hsv_color HSVfromRGB(rgb_color rgb) {
    hsv_color out;
    const double mx = std::max({rgb.r, rgb.g, rgb.b}), mn = std::min({rgb.r, rgb.g, rgb.b});
    out.val = mx;
    if (mx == 0) return out;
    out.sat = (mx - mn) / mx;
    if (out.sat == 0) return out;
    if (rgb.r == mx) {
        out.hue = 60 * (rgb.g - rgb.b) / (mx - mn);
        if (out.hue < 0) out.hue += 360;
    } else if (rgb.g == mx) {
        out.hue = 120 + 60 * (rgb.b - rgb.r) / (mx - mn);
    } else {
        out.hue = 240 + 60 * (rgb.r - rgb.g) / (mx - mn);
    }
    return out;
}

void RGB2HSL(const double* rgb, double* hsl) {
    const double r = rgb[0], g = rgb[1], b = rgb[2];
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    double h = 0, s = 0;
    const double l = (mx + mn) / 2;
    if (d != 0) {
        s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
        const double dr = ((mx - r) / 6 + d / 2) / d, dg = ((mx - g) / 6 + d / 2) / d, db = ((mx - b) / 6 + d / 2) / d;
        if (r == mx)
            h = db - dg;
        else if (g == mx)
            h = 1.0 / 3 + dr - db;
        else
            h = 2.0 / 3 + dg - dr;
        if (h < 0) h += 1;
        if (h > 1) h -= 1;
    }
    hsl[0] = h;
    hsl[1] = s;
    hsl[2] = l;
}

float Hue2RGB(double p, double q, double h) {
    if (h < 0) h += 1;
    if (h > 1) h -= 1;
    if (6 * h < 1) return float(p + (q - p) * 6 * h);
    if (2 * h < 1) return float(q);
    if (3 * h < 2) return float(p + (q - p) * (2.0 / 3 - h) * 6);
    return float(p);
}

// ---- pixel filters --------------------------------------------------------------------------------

pf::graphics::Image applyFilter(const pf::graphics::Image& image, QXPixelFilter filter, const void* context) {
    if (image.isNull() || !filter) return image;
    PixelBuffer px = pixelsOf(image);
    const std::size_t length = px.bytes.size();
    for (std::size_t offset = 0; offset < length; offset += 4) filter(px.bytes.data(), std::int32_t(offset), context);
    return imageFromPixels(std::move(px), image);
}

void filterOpacity(std::uint8_t* pixels, std::int32_t offset, const void* context) {
    const double t = *static_cast<const double*>(context);
    pixels[offset + 3] = uiimage_effects_detail::clampByte(pixels[offset + 3] * t);
}
void filterBrightness(std::uint8_t* pixels, std::int32_t offset, const void* context) {
    const double t = *static_cast<const double*>(context);
    for (int c = 0; c < 3; ++c) pixels[offset + c] = uiimage_effects_detail::clampByte(pixels[offset + c] * t);
}
void filterSaturation(std::uint8_t* pixels, std::int32_t offset, const void* context) {
    const double s = *static_cast<const double*>(context);
    const double r = pixels[offset], g = pixels[offset + 1], b = pixels[offset + 2];
    const double grey = 0.3086 * r + 0.6094 * g + 0.082 * b;
    pixels[offset] = uiimage_effects_detail::clampByte((1 - s) * grey + s * r);
    pixels[offset + 1] = uiimage_effects_detail::clampByte((1 - s) * grey + s * g);
    pixels[offset + 2] = uiimage_effects_detail::clampByte((1 - s) * grey + s * b);
}
void filterContrast(std::uint8_t* pixels, std::int32_t offset, const void* context) {
    const double t = *static_cast<const double*>(context);
    for (int c = 0; c < 3; ++c)
        pixels[offset + c] = uiimage_effects_detail::clampByte(pixels[offset + c] * t + (1 - t) * 128);
}
void filterPosterize(std::uint8_t* pixels, std::int32_t offset, const void* context) {
    const double t = *static_cast<const double*>(context);
    const int q = t == 0 ? 255 : int(255 / t);
    if (q <= 0) return;  // a parameter above 255: no defined step, the pixel stays
    for (int c = 0; c < 3; ++c) pixels[offset + c] = std::uint8_t(pixels[offset + c] - pixels[offset + c] % q);
}
void filterDesaturate(std::uint8_t* pixels, std::int32_t offset, const void*) {
    const double grey = 0.3086 * pixels[offset] + 0.6094 * pixels[offset + 1] + 0.082 * pixels[offset + 2];
    const std::uint8_t v = uiimage_effects_detail::clampByte(grey);
    pixels[offset] = pixels[offset + 1] = pixels[offset + 2] = v;
}
void filterInvert(std::uint8_t* pixels, std::int32_t offset, const void*) {
    for (int c = 0; c < 3; ++c) pixels[offset + c] = std::uint8_t(255 - pixels[offset + c]);
}
void filterTint(std::uint8_t* pixels, std::int32_t offset, const void* context) {
    const auto* colours = static_cast<const std::uint8_t*>(context);
    for (int c = 0; c < 3; ++c) {
        const double upper = colours[c], lower = colours[4 + c];
        if (upper == lower) continue;  // no defined result; the channel stays
        pixels[offset + c] = uiimage_effects_detail::clampByte(255 / (upper - lower) * (pixels[offset + c] - lower));
    }
}
void filterOverlay(std::uint8_t* base, const std::uint8_t* overlay, std::int32_t offset) {
    for (int c = 0; c < 3; ++c)
        base[offset + c] =
            uiimage_effects_detail::clampByte(calcOverlay(float(base[offset + c]), float(overlay[offset + c])));
}
float calcOverlay(float a, float b) {
    if (a > 128) return 255 - (255 - a) * 2 * (255 - b) / 255;
    return a * b * 2 / 255;
}

// ---- convolution -------------------------------------------------------------------------------------

pf::graphics::Image applyConvolution(const pf::graphics::Image& image, const QXKernel& kernel) {
    if (image.isNull() || kernel.empty() || kernel[0].empty()) return image;
    const PixelBuffer in = pixelsOf(image);
    PixelBuffer out = in;
    const int rows = int(kernel.size()), cols = int(kernel[0].size());
    const int w = in.width, h = in.height;
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            double sum[3] = {0, 0, 0};
            for (int r = 0; r < rows; ++r) {
                const int y = i + r - rows / 2;
                if (y < 0 || y >= h) continue;
                for (int k = 0; k < cols; ++k) {
                    const double weight = kernel[std::size_t(r)][std::size_t(k)];
                    const int x = j + k - cols / 2;
                    if (weight == 0 || x < 0 || x >= w) continue;
                    const std::uint8_t* p = &in.bytes[(std::size_t(y) * w + x) * 4];
                    for (int c = 0; c < 3; ++c) sum[c] += weight * p[c];
                }
            }
            std::uint8_t* o = &out.bytes[(std::size_t(i) * w + j) * 4];
            for (int c = 0; c < 3; ++c) o[c] = uiimage_effects_detail::clampByte(std::trunc(sum[c]));
            o[3] = 255;
        }
    }
    return imageFromPixels(std::move(out), image);
}

pf::graphics::Image sharpen(const pf::graphics::Image& image) {
    return applyConvolution(image, {{0, 0, -0.2, 0, 0}, {0, -0.2, 1.8, -0.2, 0}, {0, 0, -0.2, 0, 0}, {0, 0, 0, 0, 0},
                                    {0, 0, 0, 0, 0}});
}
pf::graphics::Image edgeEnhance(const pf::graphics::Image& image) {
    return applyConvolution(image, {{0, 0, 0, 0, 0}, {0, -1, 1, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
                                    {0, 0, 0, 0, 0}});
}
pf::graphics::Image edgeDetect(const pf::graphics::Image& image) {
    return applyConvolution(image, {{0, 0, 1, 0, 0}, {0, 1, -4, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0},
                                    {0, 0, 0, 0, 0}});
}
pf::graphics::Image emboss(const pf::graphics::Image& image) {
    return applyConvolution(image, {{0, -2, -1, 0, 0}, {0, -1, 1, 1, 0}, {0, 0, 1, 2, 0}, {0, 0, 0, 0, 0},
                                    {0, 0, 0, 0, 0}});
}

// ---- blurs -----------------------------------------------------------------------------------------------

int blurredImageBoxSize(double amount) {
    const int base = amount < 0 || amount > 1 ? 20 : int(40 * amount);
    return base | 1;
}

void boxConvolve(const std::uint8_t* in, std::uint8_t* out, int width, int height, int size) {
    if (width <= 0 || height <= 0) return;
    const int half = std::max(0, size / 2);
    const int n = 2 * half + 1;
    std::vector<std::uint8_t> mid(std::size_t(width) * height * 4);
    std::vector<int> sum(4);
    // Horizontal, then vertical; edges extend the outermost pixel.
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = in + std::size_t(y) * width * 4;
        std::uint8_t* dst = mid.data() + std::size_t(y) * width * 4;
        std::fill(sum.begin(), sum.end(), 0);
        for (int k = -half; k <= half; ++k) {
            const int x = std::clamp(k, 0, width - 1);
            for (int c = 0; c < 4; ++c) sum[std::size_t(c)] += row[x * 4 + c];
        }
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) dst[x * 4 + c] = std::uint8_t((sum[std::size_t(c)] + n / 2) / n);
            const int add = std::min(x + half + 1, width - 1), drop = std::max(x - half, 0);
            for (int c = 0; c < 4; ++c) sum[std::size_t(c)] += row[add * 4 + c] - row[drop * 4 + c];
        }
    }
    const std::size_t stride = std::size_t(width) * 4;
    std::vector<int> column(stride);
    std::fill(column.begin(), column.end(), 0);
    for (int k = -half; k <= half; ++k) {
        const int y = std::clamp(k, 0, height - 1);
        for (std::size_t i = 0; i < stride; ++i) column[i] += mid[std::size_t(y) * stride + i];
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* dst = out + std::size_t(y) * stride;
        for (std::size_t i = 0; i < stride; ++i) dst[i] = std::uint8_t((column[i] + n / 2) / n);
        const std::size_t add = std::size_t(std::min(y + half + 1, height - 1)) * stride;
        const std::size_t drop = std::size_t(std::max(y - half, 0)) * stride;
        for (std::size_t i = 0; i < stride; ++i) column[i] += mid[add + i] - mid[drop + i];
    }
}

pf::graphics::Image blurredImage(const pf::graphics::Image& image, double amount) {
    if (image.isNull()) return image;
    const int box = blurredImageBoxSize(amount);
    PixelBuffer px = pixelsOf(image);
    std::vector<std::uint8_t> second(px.bytes.size());
    boxConvolve(px.bytes.data(), second.data(), px.width, px.height, box);
    boxConvolve(second.data(), px.bytes.data(), px.width, px.height, box);
    // An opaque result (the alpha is skipped).
    for (std::size_t i = 3; i < px.bytes.size(); i += 4) px.bytes[i] = 255;
    return pf::graphics::Image(px.width, px.height, std::move(px.bytes));
}

int gaussianBoxSize(double radiusPixels) {
    int d = int(std::floor(radiusPixels * 3.0 * std::sqrt(2 * M_PI) / 4 + 0.5));
    if (d % 2 != 1) d += 1;
    return d;
}

namespace uiimage_effects_detail {
// Premultiplied bytes, as the effect buffers hold them.
void premultiply(std::vector<std::uint8_t>& b) {
    for (std::size_t i = 0; i + 3 < b.size(); i += 4)
        for (int c = 0; c < 3; ++c) b[i + c] = std::uint8_t((b[i + c] * b[i + 3] + 127) / 255);
}
void unpremultiply(std::vector<std::uint8_t>& b) {
    for (std::size_t i = 0; i + 3 < b.size(); i += 4) {
        const int a = b[i + 3];
        for (int c = 0; c < 3; ++c) b[i + c] = std::uint8_t(a ? std::min(255, (b[i + c] * 255 + a / 2) / a) : 0);
    }
}
}  // namespace uiimage_effects_detail

std::optional<pf::graphics::Image> applyBlurWithRadius(const pf::graphics::Image& image, double radius,
                                                       const std::optional<KitColor>& tintColor,
                                                       double saturationDeltaFactor,
                                                       const std::optional<pf::graphics::Image>& maskImage) {
    using namespace uiimage_effects_detail;
    const pf::Size size = image.isNull() ? pf::Size{0, 0} : image.size();
    if (size.width < 1 || size.height < 1) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "*** error: invalid size: (%.2f x %.2f). Both dimensions must be >= 1: <image>", size.width,
                      size.height);
        pf::log::write(line);
        return std::nullopt;
    }
    if (maskImage && maskImage->isNull()) {
        pf::log::write("*** error: maskImage must be backed by a CGImage: <image>");
        return std::nullopt;
    }
    const double epsilon = 1.1920928955078125e-7;
    const bool hasBlur = radius > epsilon;
    const bool hasSaturation = std::fabs(saturationDeltaFactor - 1) > epsilon;
    const double scale = screenScale();
    pf::graphics::Image effect = image;
    if (hasBlur || hasSaturation) {
        // The input context: the image drawn upright at the screen's scale.
        pf::graphics::Image input =
            renderPoints(size, scale, [&](cairo_t* cr) { drawOriented(cr, image, pf::Rect{{0, 0}, size}); });
        PixelBuffer a = pixelsOf(input);
        premultiply(a.bytes);
        std::vector<std::uint8_t> b(a.bytes.size());
        std::vector<std::uint8_t>* last = &a.bytes;
        if (hasBlur) {
            const int d = gaussianBoxSize(radius * scale);
            boxConvolve(a.bytes.data(), b.data(), a.width, a.height, d);
            boxConvolve(b.data(), a.bytes.data(), a.width, a.height, d);
            boxConvolve(a.bytes.data(), b.data(), a.width, a.height, d);
            last = &b;
        }
        if (hasSaturation) {
            const double s = saturationDeltaFactor;
            // Rows: input blue, green, red; columns: output blue, green, red (fixed point /256).
            const double m[3][3] = {{0.0722 + 0.9278 * s, 0.0722 - 0.0722 * s, 0.0722 - 0.0722 * s},
                                    {0.7152 - 0.7152 * s, 0.7152 + 0.2848 * s, 0.7152 - 0.7152 * s},
                                    {0.2126 - 0.2126 * s, 0.2126 - 0.2126 * s, 0.2126 + 0.7873 * s}};
            int fixed[3][3];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) fixed[i][j] = int(std::lround(m[i][j] * 256));
            std::vector<std::uint8_t>& src = *last;
            std::vector<std::uint8_t>& dst = hasBlur ? a.bytes : b;
            for (std::size_t i = 0; i + 3 < src.size(); i += 4) {
                const int in[3] = {src[i + 2], src[i + 1], src[i]};  // blue, green, red
                int out[3];
                for (int j = 0; j < 3; ++j) out[j] = (in[0] * fixed[0][j] + in[1] * fixed[1][j] + in[2] * fixed[2][j]) / 256;
                const int alpha = src[i + 3];
                dst[i + 2] = std::uint8_t(std::clamp(out[0], 0, alpha));
                dst[i + 1] = std::uint8_t(std::clamp(out[1], 0, alpha));
                dst[i] = std::uint8_t(std::clamp(out[2], 0, alpha));
                dst[i + 3] = std::uint8_t(alpha);
            }
            last = &dst;
        }
        unpremultiply(*last);
        effect = pf::graphics::Image(a.width, a.height, std::move(*last), scale);
    }
    return renderPoints(size, scale, [&](cairo_t* cr) {
        const pf::Rect all{{0, 0}, size};
        drawOriented(cr, image, all);
        if (hasBlur) {
            cairo_save(cr);
            if (maskImage) {
                // Only where the mask is drawn does the effect show.
                SurfacePtr effectSurface = surfaceFromImage(effect);
                SurfacePtr maskSurface = surfaceFromImage(*maskImage);
                cairo_save(cr);
                cairo_scale(cr, size.width / effect.pixelWidth(), size.height / effect.pixelHeight());
                cairo_set_source_surface(cr, effectSurface.get(), 0, 0);
                cairo_restore(cr);
                cairo_pattern_t* mask = cairo_pattern_create_for_surface(maskSurface.get());
                cairo_matrix_t mm;
                cairo_matrix_init_scale(&mm, maskImage->pixelWidth() / size.width, maskImage->pixelHeight() / size.height);
                cairo_pattern_set_matrix(mask, &mm);
                cairo_mask(cr, mask);
                cairo_pattern_destroy(mask);
            } else {
                drawBitmap(cr, effect, all);
            }
            cairo_restore(cr);
        } else if (hasSaturation) {
            drawBitmap(cr, effect, all);
        }
        if (tintColor) {
            setSource(cr, *tintColor);
            cairo_paint(cr);
        }
    });
}

std::optional<pf::graphics::Image> applyLightEffect(const pf::graphics::Image& image) {
    return applyBlurWithRadius(image, 30, KitColor::white(1.0, 0.3), 1.8, std::nullopt);
}
std::optional<pf::graphics::Image> applyExtraLightEffect(const pf::graphics::Image& image) {
    return applyBlurWithRadius(image, 20, KitColor::white(0.97, 0.82), 1.8, std::nullopt);
}
std::optional<pf::graphics::Image> applyDarkEffect(const pf::graphics::Image& image) {
    return applyBlurWithRadius(image, 20, KitColor::white(0.11, 0.73), 1.8, std::nullopt);
}
std::optional<pf::graphics::Image> applyTintEffectWithColor(const pf::graphics::Image& image, const KitColor& color) {
    KitColor tint = color;
    if (color.componentCount() == 2) {
        tint = KitColor::white(color.components()[0], 0.6);
    } else {
        double r, g, b;
        if (qx_c_red(color, &r, &g, &b, nullptr)) tint = KitColor::rgb(r, g, b, 0.6);
    }
    return applyBlurWithRadius(image, 10, tint, -1.0, std::nullopt);
}

}  // namespace yw
