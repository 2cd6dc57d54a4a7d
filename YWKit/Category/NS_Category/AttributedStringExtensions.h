#pragma once
// Measuring and styling attributed strings. Every setter first removes its
// attribute over the range and then adds the new value there.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/attributed/AttributedString.h"
#include "foundation/attributed/TextAttributes.h"

namespace yw {

// Measurements through the installed layout engine.
double qx_boundingWidthForHeight(const pf::AttributedString& s, double height);
double qx_boundingHeightForWidth(const pf::AttributedString& s, double width);
// Each dimension rounded to floor(value + 1).
pf::Size qx_sizeConstrainedToSize(const pf::AttributedString& s, pf::Size size, pf::Range* fitRange);
pf::Size qx_sizeConstrainedToSize(const pf::AttributedString& s, pf::Size size);
// The plain text of the range; nothing for a not-found, empty or overlong range.
std::optional<std::string> qx_safeSubstringWithRange(const pf::AttributedString& s, pf::Range range);

std::optional<pf::AttributedString> qx_attributedStringWithString(const std::optional<std::string>& text);
std::optional<pf::AttributedString> qx_attributedStringWithAttributedString(
    const std::optional<pf::AttributedString>& other);
pf::AttributedString mutableAttributedStringWithString(const std::optional<std::string>& text, const pf::FontPtr& font,
                                                       const pf::ColorPtr& color, pf::TextAlignment alignment);

void setQXLineSpacing(pf::AttributedString& s, double lineSpacing, pf::Range range);
void setQXLineSpacing(pf::AttributedString& s, double lineSpacing);
void setQXStrokeWidth(pf::AttributedString& s, double width, pf::Range range);
void setQXStrokeWidth(pf::AttributedString& s, double width);
void setQXFont(pf::AttributedString& s, const pf::FontPtr& font, pf::Range range);
void setQXFont(pf::AttributedString& s, const pf::FontPtr& font);
void setQXFontName(pf::AttributedString& s, const std::string& name, double size, pf::Range range);
void setQXFontName(pf::AttributedString& s, const std::string& name, double size);
void setQXFontFamily(pf::AttributedString& s, const std::string& family, double size, bool bold, bool italic,
                     pf::Range range);
void setQXTextColor(pf::AttributedString& s, const pf::ColorPtr& color, pf::Range range);
void setQXTextColor(pf::AttributedString& s, const pf::ColorPtr& color);
void setQXStrokeColor(pf::AttributedString& s, const pf::ColorPtr& color, pf::Range range);
void setQXStrokeColor(pf::AttributedString& s, const pf::ColorPtr& color);
void setQXTextIsUnderlined(pf::AttributedString& s, bool underlined, pf::Range range);
void setQXTextIsUnderlined(pf::AttributedString& s, bool underlined);
void setQXTextUnderlineStyle(pf::AttributedString& s, std::int32_t style, pf::Range range);
void setQXTextObliqueness(pf::AttributedString& s, bool oblique, pf::Range range);
void setQXTextUnderlinedColor(pf::AttributedString& s, const pf::ColorPtr& color, pf::Range range);
void setQXTextUnderlinedColor(pf::AttributedString& s, const pf::ColorPtr& color);
void setQXTextBold(pf::AttributedString& s, bool bold, pf::Range range);
void setQXTextBold(pf::AttributedString& s, bool bold);
void setQXTextAlignment(pf::AttributedString& s, pf::TextAlignment alignment, pf::LineBreakMode mode, pf::Range range);
void setQXTextAlignment(pf::AttributedString& s, pf::TextAlignment alignment, pf::LineBreakMode mode);
// Line and paragraph spacing below -1 are left out of the style.
void setQXTextAlignment(pf::AttributedString& s, pf::TextAlignment alignment, pf::LineBreakMode mode,
                        double lineSpacing, double paragraphSpacing, pf::Range range);
void removeQXParagraphStyleAttributeWithRange(pf::AttributedString& s, pf::Range range);

}  // namespace yw
