#include "YWKit/UI/Category/UIImage+Compose.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/attributed/AttributedString.h"
#include "graphics/TextMeasurer.h"
#include "YWKit/UI/Support/ImageSurface.h"

namespace yw {

namespace uiimage_compose_detail {

using pf::graphics::Image;

void setSource(cairo_t* cr, const KitColor& color) {
    const auto c = color.color();
    cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha());
}

void ellipsePath(cairo_t* cr, pf::Rect r) {
    if (r.size.width <= 0 || r.size.height <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    cairo_scale(cr, r.size.width / 2, r.size.height / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

struct A8Deleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using A8Ptr = std::unique_ptr<cairo_surface_t, A8Deleter>;

A8Ptr newMask(int w, int h) { return A8Ptr(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h)); }

// A box blur of an ARGB32 surface in place, radius r pixels, three passes each way.
void boxBlur(cairo_surface_t* s, int r) {
    if (r <= 0) return;
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<int> line(static_cast<std::size_t>(std::max(w, h)) * 4);
    auto pass = [&](int count, int length, auto at) {
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < length; ++k)
                for (int c = 0; c < 4; ++c) line[static_cast<std::size_t>(k * 4 + c)] = *at(i, k, c);
            for (int k = 0; k < length; ++k) {
                for (int c = 0; c < 4; ++c) {
                    int sum = 0, n = 0;
                    for (int j = std::max(0, k - r); j <= std::min(length - 1, k + r); ++j, ++n)
                        sum += line[static_cast<std::size_t>(j * 4 + c)];
                    *at(i, k, c) = static_cast<unsigned char>(sum / std::max(1, 2 * r + 1));
                }
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(h, w, [&](int y, int x, int c) { return data + y * stride + x * 4 + c; });
        pass(w, h, [&](int x, int y, int c) { return data + y * stride + x * 4 + c; });
    }
    cairo_surface_mark_dirty(s);
}

}  // namespace uiimage_compose_detail

std::optional<pf::graphics::Image> clipImageAtBounds(const pf::graphics::Image& image, pf::Rect bounds, pf::Rect inRect,
                                                     const KitColor& borderColor, double borderWidth,
                                                     const std::optional<KitGradient>& gradient, pf::Size shadowOffset,
                                                     double shadowBlur, const KitColor& shadowColor) {
    using namespace uiimage_compose_detail;
    const int W = int(inRect.size.width), H = int(inRect.size.height);
    if (W <= 0 || H <= 0 || W > 16384 || H > 16384) return std::nullopt;
    const double b = borderWidth;
    const pf::Rect E = pf::makeRect(b, b, W - 2 * b, H - 2 * b);

    // Mask A: the ellipse; mask B: the slanted highlight band (its geometry in
    // the bottom-up space of a bitmap, turned upright here).
    A8Ptr a = newMask(W, H), band = newMask(W, H);
    {
        cairo_t* cr = cairo_create(a.get());
        ellipsePath(cr, E);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
    }
    {
        cairo_t* cr = cairo_create(band.get());
        cairo_translate(cr, 0, H);
        cairo_scale(cr, 1, -1);
        cairo_translate(cr, -W / 4.0, 3.0 * H / 4.0);
        cairo_rotate(cr, -45);
        cairo_rectangle(cr, 0, 0, 5.0 * W / 8.0, H);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        // The band counts only inside the ellipse.
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(cr, a.get(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }

    SurfacePtr out = newSurface(W, H);
    CairoPtr cr = newContext(out.get());
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    const double ox = inRect.origin.x, oy = inRect.origin.y;
    // The image, cut to the ellipse.
    {
        SurfacePtr picture = newSurface(W, H);
        {
            CairoPtr pc = newContext(picture.get());
            drawOriented(pc.get(), image, pf::makeRect(0, 0, W, H));
            cairo_set_operator(pc.get(), CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_surface(pc.get(), a.get(), 0, 0);
            cairo_paint(pc.get());
        }
        cairo_set_source_surface(cr.get(), picture.get(), ox, oy);
        cairo_paint(cr.get());
    }
    // The gloss: the gradient lightens the band.
    if (gradient && !gradient->stops.empty()) {
        cairo_save(cr.get());
        cairo_pattern_t* lin = cairo_pattern_create_linear(0, bounds.origin.y, 0, bounds.origin.y + bounds.size.height);
        for (const auto& s : gradient->stops) {
            const auto c = s.color.color();
            cairo_pattern_add_color_stop_rgba(lin, std::clamp(s.location, 0.0, 1.0), c.red(), c.green(), c.blue(),
                                              c.alpha());
        }
        cairo_pattern_set_extend(lin, CAIRO_EXTEND_NONE);
        cairo_set_operator(cr.get(), CAIRO_OPERATOR_LIGHTEN);
        cairo_set_source(cr.get(), lin);
        cairo_mask_surface(cr.get(), band.get(), bounds.origin.x, bounds.origin.y);
        cairo_pattern_destroy(lin);
        cairo_restore(cr.get());
    }
    // The border with its shadow (the offset is bottom-up, as the bitmap's space is).
    if (b > 0) {
        if (shadowColor.alpha() > 0) {
            SurfacePtr shadow = newSurface(W, H);
            {
                CairoPtr sc = newContext(shadow.get());
                ellipsePath(sc.get(), E);
                setSource(sc.get(), shadowColor);
                cairo_set_line_width(sc.get(), b);
                cairo_stroke(sc.get());
            }
            boxBlur(shadow.get(), int(std::lround(shadowBlur / 2)));
            cairo_set_source_surface(cr.get(), shadow.get(), ox + shadowOffset.width, oy - shadowOffset.height);
            cairo_paint(cr.get());
        }
        cairo_save(cr.get());
        cairo_translate(cr.get(), ox, oy);
        ellipsePath(cr.get(), E);
        setSource(cr.get(), borderColor);
        cairo_set_line_width(cr.get(), b);
        cairo_stroke(cr.get());
        cairo_restore(cr.get());
    }
    cr.reset();
    return imageFromSurface(out.get(), 1.0);
}

std::optional<pf::graphics::Image> ImageFromString(const std::optional<std::string>& text,
                                                   const std::vector<std::string>& imagePaths,
                                                   const std::optional<pf::graphics::Font>& font, double width,
                                                   const std::optional<KitColor>& contentColor,
                                                   const std::optional<KitColor>& backgroundColor) {
    using namespace uiimage_compose_detail;
    if (!text || text->empty() || width == 0) return std::nullopt;
    const pf::graphics::Font f = font.value_or(pf::graphics::Font::systemFont(14));
    const KitColor background = backgroundColor.value_or(KitColor::rgb(1, 1, 1));
    const KitColor content = contentColor.value_or(KitColor::rgb(0, 0, 0));
    pf::graphics::TextMeasurer measurer(pf::AttributedString(*text), width, f);
    const pf::Size ts = measurer.size();
    const int tw = int(std::ceil(ts.width)), th = int(std::ceil(ts.height));
    if (tw <= 0) return std::nullopt;

    std::vector<Image> pictures;
    for (const auto& path : imagePaths) {
        auto picture = Image::decodeFile(path);
        if (!picture.isNull()) pictures.push_back(std::move(picture));
    }
    long height = th + 16;
    for (const auto& p : pictures) height += p.pixelHeight() + 5;
    height += 8;
    if (height > 8000) return std::nullopt;

    SurfacePtr out = newSurface(tw, int(height));
    CairoPtr cr = newContext(out.get());
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    setSource(cr.get(), background);
    cairo_paint(cr.get());
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_DEFAULT);
    setSource(cr.get(), content);
    measurer.draw(cr.get(), {0, 8});
    // Pictures are drawn upright, each under the one before.
    double y = 8 + ts.height + 8;
    for (const auto& p : pictures) {
        drawBitmap(cr.get(), p, pf::makeRect(0, y, p.pixelWidth(), p.pixelHeight()));
        y += p.pixelHeight() + 5;
    }
    cr.reset();
    return imageFromSurface(out.get(), 1.0);
}

ResizableImage resizableImageWithCapInsets(const pf::graphics::Image& image, pf::EdgeInsets capInsets,
                                           ImageResizingMode mode) {
    return ResizableImage{image, capInsets, mode};
}

std::optional<ResizableImage> resizeImageNamed(const std::string& name, const pf::Bundle& bundle) {
    if (name.empty()) return std::nullopt;
    std::optional<std::string> path = bundle.pathForResource(name, "");
    if (!path) path = bundle.pathForResource(name, "png");
    if (!path) return std::nullopt;
    auto image = pf::graphics::Image::decodeFile(*path);
    if (image.isNull()) return std::nullopt;
    const pf::Size s = image.size();
    const double v = s.height / 2, h = s.width / 2;
    return resizableImageWithCapInsets(image, pf::EdgeInsets{v, h, v, h}, ImageResizingMode::Stretch);
}

std::optional<ResizableImage> resizeImageNamed(const std::string& name) {
    return resizeImageNamed(name, pf::Bundle::main());
}

namespace uiimage_compose_detail {

// Source and target edges of the three slices along one axis: caps keep their
// size, the middle takes what is left (at least one source pixel).
struct Slices {
    int src[4];
    double dst[4];
};

Slices slices(int pixels, double capStart, double capEnd, double imageScale, double target) {
    int a = std::clamp(int(std::lround(capStart * imageScale)), 0, pixels);
    int b = std::clamp(int(std::lround(capEnd * imageScale)), 0, pixels);
    if (a + b > pixels - 1 && pixels > 0) {
        a = std::min(a, (pixels - 1) / 2 + (pixels - 1) % 2);
        b = pixels - 1 - a;
    }
    double da = a / imageScale, db = b / imageScale;
    if (da + db > target && da + db > 0) {
        const double k = target / (da + db);
        da *= k;
        db *= k;
    }
    return Slices{{0, a, pixels - b, pixels}, {0, da, target - db, target}};
}

}  // namespace uiimage_compose_detail

pf::graphics::Image renderResizable(const ResizableImage& r, pf::Size size, double scale) {
    using namespace uiimage_compose_detail;
    const int w = std::max(1, int(std::lround(size.width * scale)));
    const int h = std::max(1, int(std::lround(size.height * scale)));
    SurfacePtr out = newSurface(w, h);
    if (r.image.isNull()) return imageFromSurface(out.get(), scale);
    SurfacePtr source = surfaceFromImage(r.image);
    const double is = r.image.scale() > 0 ? r.image.scale() : 1.0;
    const Slices xs = slices(r.image.pixelWidth(), r.capInsets.left, r.capInsets.right, is, size.width);
    const Slices ys = slices(r.image.pixelHeight(), r.capInsets.top, r.capInsets.bottom, is, size.height);
    CairoPtr cr = newContext(out.get());
    cairo_scale(cr.get(), scale, scale);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int sw = xs.src[i + 1] - xs.src[i], sh = ys.src[j + 1] - ys.src[j];
            const double dw = xs.dst[i + 1] - xs.dst[i], dh = ys.dst[j + 1] - ys.dst[j];
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            cairo_surface_t* piece = cairo_surface_create_for_rectangle(source.get(), xs.src[i], ys.src[j], sw, sh);
            cairo_save(cr.get());
            cairo_rectangle(cr.get(), xs.dst[i], ys.dst[j], dw, dh);
            cairo_clip(cr.get());
            cairo_translate(cr.get(), xs.dst[i], ys.dst[j]);
            const bool tile = r.mode == ImageResizingMode::Tile && (i == 1 || j == 1);
            if (tile) {
                cairo_scale(cr.get(), 1 / is, 1 / is);
            } else {
                cairo_scale(cr.get(), dw / sw, dh / sh);
            }
            cairo_set_source_surface(cr.get(), piece, 0, 0);
            cairo_pattern_set_extend(cairo_get_source(cr.get()), tile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
            cairo_paint(cr.get());
            cairo_restore(cr.get());
            cairo_surface_destroy(piece);
        }
    }
    cr.reset();
    return imageFromSurface(out.get(), scale);
}

}  // namespace yw
