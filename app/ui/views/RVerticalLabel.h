#pragma once
// RVerticalLabel: text drawn top to bottom, one character under the other,
// centred in the bounds; brackets and parentheses turn a quarter turn to
// face along the column. The drawing attributes are rebuilt when the text
// or its colour is set; a font change alone waits for the next of those.
// Main thread.
#include <string>
#include <vector>

#include "foundation/value/Dictionary.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "ui/View.h"

namespace lunvex::ui {

class RVerticalLabel : public pf::ui::View {
public:
    using pf::ui::View::View;
    std::string className() const override { return "RVerticalLabel"; }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const pf::graphics::Color& textColor() const { return textColor_; }
    void setTextColor(const pf::graphics::Color& color);
    const pf::graphics::Font& font() const { return font_; }
    void setFont(const pf::graphics::Font& font) { font_ = font; }
    const pf::Dictionary& attributedDictionary() const { return attributes_; }
    void updateAttribute();
    // The font the attributes were built with.
    const pf::graphics::Font& drawingFont() const { return drawingFont_; }

    // One character's place: its text, its rectangle and whether it turns.
    struct Glyph {
        std::string text;
        pf::Rect rect;
        bool rotated = false;
    };
    // Where each character of the text goes in rect (empty for no text).
    std::vector<Glyph> layoutGlyphs(pf::Rect rect) const;
    // The width a pair of characters loses when set together.
    float kerningForCharacter(const std::string& first, const std::string& after) const;
    void draw(pf::graphics::GraphicsContext& context, pf::Rect rect) override;

private:
    pf::Size measure(const std::string& text) const;
    std::string text_;
    pf::graphics::Color textColor_ = pf::graphics::Color::black();
    pf::graphics::Font font_ = pf::graphics::Font::systemFont(17);
    pf::graphics::Font drawingFont_ = pf::graphics::Font::systemFont(17);
    pf::Dictionary attributes_;
};

}  // namespace lunvex::ui
