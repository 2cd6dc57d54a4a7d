#pragma once
// pf::graphics::TextMeasurer: lays out an attributed string in a width with
// Pango and answers its size, its lines and the mapping between UTF-16
// positions and points (y downward, origin at the text's top left).
// Any thread; one measurer per thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/attributed/AttributedString.h"
#include "foundation/geometry/Geometry.h"
#include "graphics/Font.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _cairo cairo_t;

namespace pf::graphics {

struct TextLine {
    Range range;  // UTF-16
    Rect frame;
};

class TextMeasurer {
public:
    // font is used where the string carries no font attribute; width <= 0, or one
    // too large for Pango units, means unbounded.
    TextMeasurer(const AttributedString& text, double width, Font font = Font::systemFont(13));
    ~TextMeasurer();
    TextMeasurer(const TextMeasurer&) = delete;
    TextMeasurer& operator=(const TextMeasurer&) = delete;

    Size size() const;
    int lineCount() const;
    std::vector<TextLine> lines() const;
    // The UTF-16 position nearest to a point (clamped into the text).
    std::int64_t indexAtPoint(Point point) const;
    // The top-left of the character at a UTF-16 position (the end for length()).
    Point pointForIndex(std::int64_t index) const;
    // The family Pango actually chose for the first character (fallback shows here).
    std::string resolvedFamily() const;

    // Draws the layout with its top left at origin.
    void draw(cairo_t* cr, Point origin) const;

    // Installs Pango measuring for AttributedString::suggestFrameSize.
    static void installAsAttributedStringMeasurer();

private:
    std::string utf8_;
    PangoLayout* layout_ = nullptr;
};

}  // namespace pf::graphics
