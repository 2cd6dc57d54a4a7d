// The image routines of RBUtils: QR codes of source addresses and the
// rounding of the icon drawn in their middle.
#include <algorithm>
#include <cmath>

#include <cairo.h>
#include <qrencode.h>

#include "app/sources/manager/RBUtils.h"
#include "foundation/files/Bundle.h"
#include "graphics/ImageRenderer.h"

namespace lunvex {

namespace utils_image_detail {

constexpr int kQRModulePixels = 9;
// Modules of white around the code, so that readers find its edge.
constexpr int kQRQuietModules = 4;

// The outline of rect with the chosen corners rounded (cairo's y runs down).
void roundedPath(cairo_t* cr, pf::Rect rect, double radius, unsigned corners) {
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const double r = std::max(0.0, std::min(radius, std::min(w, h) / 2));
    auto rOf = [&](unsigned corner) { return (corners & corner) ? r : 0.0; };
    const double tl = rOf(RBUtils::TopLeft), tr = rOf(RBUtils::TopRight), br = rOf(RBUtils::BottomRight),
                 bl = rOf(RBUtils::BottomLeft);
    cairo_new_path(cr);
    cairo_move_to(cr, x + tl, y);
    cairo_line_to(cr, x + w - tr, y);
    if (tr > 0) cairo_arc(cr, x + w - tr, y + tr, tr, -M_PI / 2, 0);
    cairo_line_to(cr, x + w, y + h - br);
    if (br > 0) cairo_arc(cr, x + w - br, y + h - br, br, 0, M_PI / 2);
    cairo_line_to(cr, x + bl, y + h);
    if (bl > 0) cairo_arc(cr, x + bl, y + h - bl, bl, M_PI / 2, M_PI);
    cairo_line_to(cr, x, y + tl);
    if (tl > 0) cairo_arc(cr, x + tl, y + tl, tl, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

pf::Rect inset(pf::Size size, double by) {
    return pf::Rect{{by, by}, {std::max(0.0, size.width - 2 * by), std::max(0.0, size.height - 2 * by)}};
}

std::optional<pf::graphics::Image> namedImage(const std::string& name) {
    auto path = pf::Bundle::main().pathForResource(name, "png");
    if (!path) return std::nullopt;
    auto image = pf::graphics::Image::decodeFile(*path);
    if (image.isNull()) return std::nullopt;
    return image;
}

}  // namespace utils_image_detail

using namespace utils_image_detail;

std::optional<pf::graphics::Image> RBUtils::rqImage(pf::Size iconSize, const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return rqImage(iconSize, text, namedImage("qrappicon"));
}

std::optional<pf::graphics::Image> RBUtils::rqImage(pf::Size iconSize, const std::optional<std::string>& text,
                                                    const std::optional<pf::graphics::Image>& icon) {
    if (!text) return std::nullopt;
    // Medium error correction, so a centred icon of a ninth of the code still reads.
    QRcode* code = QRcode_encodeData(static_cast<int>(text->size()),
                                     reinterpret_cast<const unsigned char*>(text->data()), 0, QR_ECLEVEL_M);
    if (!code) return std::nullopt;
    const int modules = code->width + 2 * kQRQuietModules;
    const int side = modules * kQRModulePixels;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * side * 4, 255);
    for (int my = 0; my < code->width; ++my) {
        for (int mx = 0; mx < code->width; ++mx) {
            if (!(code->data[my * code->width + mx] & 1)) continue;
            const int px0 = (mx + kQRQuietModules) * kQRModulePixels, py0 = (my + kQRQuietModules) * kQRModulePixels;
            for (int py = py0; py < py0 + kQRModulePixels; ++py) {
                std::uint8_t* row = rgba.data() + (static_cast<std::size_t>(py) * side + px0) * 4;
                for (int i = 0; i < kQRModulePixels; ++i, row += 4) row[0] = row[1] = row[2] = 0;
            }
        }
    }
    QRcode_free(code);
    pf::graphics::Image plain(side, side, std::move(rgba));
    if (!icon || icon->isNull()) return plain;
    auto large = image(*icon, pf::Size{iconSize.width * 3, iconSize.height * 3});
    if (!large) return plain;
    auto rounded = image(*large, 18, 6, pf::graphics::Color::rgb(1, 1, 1));
    const pf::Size s{double(side), double(side)};
    return pf::graphics::ImageRenderer(s, 1.0, false).image([&](pf::graphics::GraphicsContext& ctx) {
        ctx.drawImage(plain, pf::Rect{{0, 0}, s});
        ctx.drawImage(rounded, pf::Rect{{(s.width - iconSize.width) / 2, (s.height - iconSize.height) / 2}, iconSize});
    });
}

std::optional<pf::graphics::Image> RBUtils::image(const pf::graphics::Image& source, pf::Size size) {
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    return pf::graphics::ImageRenderer(size, source.scale(), false).image([&](pf::graphics::GraphicsContext& ctx) {
        ctx.drawImage(source, pf::Rect{{0, 0}, size});
    });
}

pf::graphics::Image RBUtils::image(const pf::graphics::Image& source, double radius, double borderWidth,
                                   const std::optional<pf::graphics::Color>& borderColor) {
    return image(source, radius, AllCorners, borderWidth, borderColor, LineJoin::Miter);
}

pf::graphics::Image RBUtils::image(const pf::graphics::Image& source, double radius, unsigned corners,
                                   double borderWidth, const std::optional<pf::graphics::Color>& borderColor,
                                   LineJoin borderLineJoin) {
    const pf::Size size = source.size();
    const double scale = source.scale() > 0 ? source.scale() : 1.0;
    corners &= AllCorners;
    return pf::graphics::ImageRenderer(size, scale, false).image([&](pf::graphics::GraphicsContext& ctx) {
        if (borderWidth >= std::min(size.width, size.height) / 2) return;
        cairo_t* cr = ctx.cairo();
        ctx.save();
        roundedPath(cr, inset(size, borderWidth), radius, corners);
        cairo_clip(cr);
        ctx.drawImage(source, pf::Rect{{0, 0}, size});
        ctx.restore();
        if (!borderColor || borderWidth <= 0) return;
        // On whole device pixels, so a thin border stays sharp.
        const double by = (std::floor(borderWidth * scale) + 0.5) / scale;
        const double r = radius > scale / 2 ? radius - scale / 2 : 0;
        cairo_save(cr);
        roundedPath(cr, inset(size, by), r, corners);
        cairo_set_line_width(cr, borderWidth);
        cairo_set_line_join(cr, borderLineJoin == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                : borderLineJoin == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                    : CAIRO_LINE_JOIN_MITER);
        cairo_set_source_rgba(cr, borderColor->red(), borderColor->green(), borderColor->blue(),
                              borderColor->alpha());
        cairo_stroke(cr);
        cairo_restore(cr);
    });
}

}  // namespace lunvex
