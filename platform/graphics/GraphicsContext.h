#pragma once
// pf::graphics::GraphicsContext: drawing in points (y downward) on a cairo
// context it does not own. Colours, paths, images and text; a state stack
// through save/restore. The thread of its cairo context.
#include "foundation/attributed/AttributedString.h"
#include "foundation/geometry/Geometry.h"
#include "graphics/BezierPath.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Image.h"

typedef struct _cairo cairo_t;

namespace pf::graphics {

class GraphicsContext {
public:
    explicit GraphicsContext(cairo_t* cr) : cr_(cr) {}
    cairo_t* cairo() const { return cr_; }

    void save();
    void restore();
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);

    void setFillColor(const Color& color) { fill_ = color; }
    void setStrokeColor(const Color& color) { stroke_ = color; }
    void setLineWidth(double width) { lineWidth_ = width; }
    // Multiplies every later paint.
    void setAlpha(double alpha) { alpha_ = alpha; }

    void fillRect(Rect rect);
    void strokeRect(Rect rect);
    void clearRect(Rect rect);
    void fill(const BezierPath& path);
    void stroke(const BezierPath& path);
    void clip(Rect rect);
    void clip(const BezierPath& path);

    // Scales the image into rect, honouring its orientation.
    void drawImage(const Image& image, Rect rect);
    // Lays the text out in rect's width and draws it from rect's top left.
    void drawText(const AttributedString& text, Rect rect, const Font& font = Font::systemFont(13));
    void drawText(const std::string& text, Point origin, const Font& font, const Color& color);

private:
    void addPath(const BezierPath& path);
    void paintWith(const Color& color);

    cairo_t* cr_;
    Color fill_ = Color::black();
    Color stroke_ = Color::black();
    double lineWidth_ = 1.0;
    double alpha_ = 1.0;
};

}  // namespace pf::graphics
