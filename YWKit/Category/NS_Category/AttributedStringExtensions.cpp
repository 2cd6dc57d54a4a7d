#include "YWKit/Category/NS_Category/AttributedStringExtensions.h"

#include <cmath>
#include <limits>

#include "foundation/log/Log.h"

namespace yw {

namespace {

constexpr double kUnlimited = std::numeric_limits<double>::max();

pf::Range whole(const pf::AttributedString& s) { return pf::Range{0, s.length()}; }

void replace(pf::AttributedString& s, const char* name, const pf::Value& value, pf::Range range) {
    s.removeAttribute(name, range);
    s.addAttribute(name, value, range);
}

pf::ParagraphStylePtr style() { return std::make_shared<pf::ParagraphStyle>(); }

}  // namespace

double qx_boundingWidthForHeight(const pf::AttributedString& s, double height) {
    return s.suggestFrameSize(pf::Size{kUnlimited, height}).width;
}

double qx_boundingHeightForWidth(const pf::AttributedString& s, double width) {
    return s.suggestFrameSize(pf::Size{width, kUnlimited}).height;
}

pf::Size qx_sizeConstrainedToSize(const pf::AttributedString& s, pf::Size size, pf::Range* fitRange) {
    pf::Size suggested = s.suggestFrameSize(size, fitRange);
    return pf::Size{std::floor(suggested.width + 1), std::floor(suggested.height + 1)};
}

pf::Size qx_sizeConstrainedToSize(const pf::AttributedString& s, pf::Size size) {
    return qx_sizeConstrainedToSize(s, size, nullptr);
}

std::optional<std::string> qx_safeSubstringWithRange(const pf::AttributedString& s, pf::Range range) {
    if (!range.found() || range.length <= 0 || range.location < 0 || s.length() == 0) return std::nullopt;
    if (range.location > s.length() || range.length > s.length() - range.location) return std::nullopt;
    return s.substring(range);
}

std::optional<pf::AttributedString> qx_attributedStringWithString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return pf::AttributedString(*text);
}

std::optional<pf::AttributedString> qx_attributedStringWithAttributedString(
    const std::optional<pf::AttributedString>& other) {
    return other;
}

pf::AttributedString mutableAttributedStringWithString(const std::optional<std::string>& text, const pf::FontPtr& font,
                                                       const pf::ColorPtr& color, pf::TextAlignment alignment) {
    pf::AttributedString s(text.value_or(""));
    pf::Range r = whole(s);
    if (color) s.addAttribute(pf::kForegroundColorAttributeName, pf::Value(color), r);
    if (font) {
        if (auto f = pf::Font::withName(font->fontName(), font->pointSize()))
            s.addAttribute(pf::kFontAttributeName, pf::Value(f), r);
    }
    auto p = style();
    p->alignment = alignment;
    s.addAttribute(pf::kParagraphStyleAttributeName, pf::Value(p), r);
    return s;
}

void setQXLineSpacing(pf::AttributedString& s, double lineSpacing, pf::Range range) {
    auto p = style();
    p->lineSpacingAdjustment = lineSpacing;
    replace(s, pf::kParagraphStyleAttributeName, pf::Value(p), range);
}
void setQXLineSpacing(pf::AttributedString& s, double lineSpacing) { setQXLineSpacing(s, lineSpacing, whole(s)); }

void setQXStrokeWidth(pf::AttributedString& s, double width, pf::Range range) {
    replace(s, pf::kStrokeWidthAttributeName, pf::Value(static_cast<double>(static_cast<float>(width))), range);
}
void setQXStrokeWidth(pf::AttributedString& s, double width) { setQXStrokeWidth(s, width, whole(s)); }

void setQXFont(pf::AttributedString& s, const pf::FontPtr& font, pf::Range range) {
    if (!font) return;
    setQXFontName(s, font->fontName(), font->pointSize(), range);
}
void setQXFont(pf::AttributedString& s, const pf::FontPtr& font) { setQXFont(s, font, whole(s)); }

void setQXFontName(pf::AttributedString& s, const std::string& name, double size, pf::Range range) {
    auto f = pf::Font::withName(name, size);
    if (!f) return;
    replace(s, pf::kFontAttributeName, pf::Value(f), range);
}
void setQXFontName(pf::AttributedString& s, const std::string& name, double size) {
    setQXFontName(s, name, size, whole(s));
}

void setQXFontFamily(pf::AttributedString& s, const std::string& family, double size, bool bold, bool italic,
                     pf::Range range) {
    std::uint32_t traits = (italic ? std::uint32_t(pf::kFontItalicTrait) : 0u) | (bold ? std::uint32_t(pf::kFontBoldTrait) : 0u);
    auto f = pf::Font::withFamily(family, size, traits);
    if (!f) return;
    replace(s, pf::kFontAttributeName, pf::Value(f), range);
}

void setQXTextColor(pf::AttributedString& s, const pf::ColorPtr& color, pf::Range range) {
    if (!color) return;
    replace(s, pf::kForegroundColorAttributeName, pf::Value(color), range);
}
void setQXTextColor(pf::AttributedString& s, const pf::ColorPtr& color) { setQXTextColor(s, color, whole(s)); }

void setQXStrokeColor(pf::AttributedString& s, const pf::ColorPtr& color, pf::Range range) {
    if (!color) return;
    replace(s, pf::kStrokeColorAttributeName, pf::Value(color), range);
}
void setQXStrokeColor(pf::AttributedString& s, const pf::ColorPtr& color) { setQXStrokeColor(s, color, whole(s)); }

void setQXTextIsUnderlined(pf::AttributedString& s, bool underlined, pf::Range range) {
    setQXTextUnderlineStyle(s, underlined ? 1 : 0, range);
}
void setQXTextIsUnderlined(pf::AttributedString& s, bool underlined) { setQXTextIsUnderlined(s, underlined, whole(s)); }

void setQXTextUnderlineStyle(pf::AttributedString& s, std::int32_t style, pf::Range range) {
    replace(s, pf::kUnderlineStyleAttributeName, pf::Value(style), range);
}

void setQXTextObliqueness(pf::AttributedString& s, bool oblique, pf::Range range) {
    replace(s, pf::kObliquenessAttributeName, pf::Value(oblique ? 1 : 0), range);
}

void setQXTextUnderlinedColor(pf::AttributedString& s, const pf::ColorPtr& color, pf::Range range) {
    s.removeAttribute(pf::kUnderlineColorAttributeName, range);
    if (color) s.addAttribute(pf::kUnderlineColorAttributeName, pf::Value(color), range);
}
void setQXTextUnderlinedColor(pf::AttributedString& s, const pf::ColorPtr& color) {
    setQXTextUnderlinedColor(s, color, whole(s));
}

void setQXTextBold(pf::AttributedString& s, bool bold, pf::Range range) {
    if (range.length <= 0) return;
    struct Part {
        pf::Range range;
        pf::FontPtr font;
    };
    std::vector<Part> parts;
    s.enumerateAttribute(pf::kFontAttributeName, range, [&](const pf::Value& v, pf::Range r) {
        if (auto f = v.asObjectOf<pf::Font>()) parts.push_back({r, f});
    });
    for (const auto& part : parts) {
        auto variant = part.font->copyWithSymbolicTraits(bold ? std::uint32_t(pf::kFontBoldTrait) : 0u, pf::kFontBoldTrait);
        if (!variant) {
            pf::log::write("[CTCoreTextLayer] Warning: can't find a bold font variant for font " +
                           part.font->fullName() + ". Try another font family (like Helvetica) instead.");
            continue;
        }
        replace(s, pf::kFontAttributeName, pf::Value(variant), part.range);
    }
}
void setQXTextBold(pf::AttributedString& s, bool bold) { setQXTextBold(s, bold, whole(s)); }

void setQXTextAlignment(pf::AttributedString& s, pf::TextAlignment alignment, pf::LineBreakMode mode, pf::Range range) {
    auto p = style();
    p->alignment = alignment;
    p->lineBreakMode = mode;
    replace(s, pf::kParagraphStyleAttributeName, pf::Value(p), range);
}
void setQXTextAlignment(pf::AttributedString& s, pf::TextAlignment alignment, pf::LineBreakMode mode) {
    setQXTextAlignment(s, alignment, mode, whole(s));
}

void setQXTextAlignment(pf::AttributedString& s, pf::TextAlignment alignment, pf::LineBreakMode mode,
                        double lineSpacing, double paragraphSpacing, pf::Range range) {
    auto p = style();
    p->alignment = alignment;
    p->lineBreakMode = mode;
    if (lineSpacing >= -1) p->lineSpacingAdjustment = lineSpacing;
    if (paragraphSpacing >= -1) p->paragraphSpacing = paragraphSpacing;
    replace(s, pf::kParagraphStyleAttributeName, pf::Value(p), range);
}

void removeQXParagraphStyleAttributeWithRange(pf::AttributedString& s, pf::Range range) {
    s.removeAttribute(pf::kParagraphStyleAttributeName, range);
}

}  // namespace yw
