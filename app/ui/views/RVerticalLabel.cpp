#include "app/ui/views/RVerticalLabel.h"

#include <algorithm>
#include <cmath>

#include "foundation/attributed/AttributedString.h"
#include "foundation/attributed/TextAttributes.h"
#include "graphics/GraphicsContext.h"
#include "graphics/TextMeasurer.h"

namespace lunvex::ui {

namespace vertical_label {

// Whole characters: a surrogate half or a lone byte cannot be drawn alone.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

bool turns(const std::string& s) {
    for (const char* b : {"(", ")", "【", "】", "[", "]", "{", "}"})
        if (s.find(b) != std::string::npos) return true;
    return false;
}

}  // namespace vertical_label

void RVerticalLabel::setText(const std::string& text) {
    text_ = text;
    updateAttribute();
    setNeedsDisplay();
}

void RVerticalLabel::setTextColor(const pf::graphics::Color& color) {
    textColor_ = color;
    updateAttribute();
    setNeedsDisplay();
}

void RVerticalLabel::updateAttribute() {
    drawingFont_ = font_;
    attributes_ = pf::Dictionary{};
    attributes_.set(pf::kFontAttributeName, pf::Value(std::make_shared<pf::Font>(font_.family(), font_.pointSize())));
    attributes_.set(pf::kForegroundColorAttributeName,
                    pf::Value(pf::Color::make(textColor_.red(), textColor_.green(), textColor_.blue(), textColor_.alpha())));
    attributes_.set("NSVerticalGlyphForm", pf::Value(0));
}

pf::Size RVerticalLabel::measure(const std::string& text) const {
    if (text.empty()) return {0, 0};
    pf::graphics::TextMeasurer measurer(pf::AttributedString(text, attributes_), 0, drawingFont_);
    return measurer.size();
}

float RVerticalLabel::kerningForCharacter(const std::string& first, const std::string& after) const {
    return float(measure(after).width + measure(first).width - measure(after + first).width);
}

std::vector<RVerticalLabel::Glyph> RVerticalLabel::layoutGlyphs(pf::Rect r) const {
    std::vector<Glyph> out;
    if (text_.empty()) return out;
    auto chars = vertical_label::characters(text_);
    pf::Rect R{{r.origin.x + 1, r.origin.y + 1}, {r.size.width - 2, r.size.height - 2}};
    // The pitch: the font's line, less a point, as the column's rows sit close.
    double h = std::max(1.0, measure("国").height - 1);
    double c = measure(text_).width;
    long n = long(std::max(1.0, R.size.height / h));
    long length = long(chars.size());
    long k = length / n;
    if (k == 0) k = 1;
    double x0 = R.origin.x + (R.size.width - double(k) * c) / 2;
    double y0 = R.origin.y + (R.size.height - double(n) * h) / 2;
    if (length < n) y0 = R.origin.y + (R.size.height - double(length) * h) / 2;
    // Several columns share the whole text's width as their pitch, left to right.
    for (long i = 0; i < length; ++i) {
        const std::string& s = chars[std::size_t(i)];
        pf::Size sz = measure(s);
        pf::Rect box{{x0 + double(i / n) * c + std::max(0.0, (c - sz.width) / 2),
                      y0 + double(i % n) * h + std::max(0.0, (h - sz.height) / 2)},
                     sz};
        out.push_back({s, box, vertical_label::turns(s)});
    }
    return out;
}

void RVerticalLabel::draw(pf::graphics::GraphicsContext& context, pf::Rect rect) {
    for (const auto& g : layoutGlyphs(rect)) {
        pf::AttributedString s(g.text, attributes_);
        if (!g.rotated) {
            context.drawText(s, g.rect, drawingFont_);
            continue;
        }
        double cx = g.rect.origin.x + g.rect.size.width / 2, cy = g.rect.origin.y + g.rect.size.height / 2;
        context.save();
        context.translate(cx, cy);
        context.rotate(M_PI / 2);
        context.translate(-cx, -cy);
        context.drawText(s, g.rect, drawingFont_);
        context.restore();
    }
}

}  // namespace lunvex::ui
