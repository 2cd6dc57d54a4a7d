#pragma once
// The values attributed strings carry: colours, fonts and paragraph styles,
// held in attribute dictionaries as object values under the names below.
// They describe text only; drawing and font lookup belong to the graphics layer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/object/Object.h"

namespace pf {

// Attribute names.
inline constexpr const char* kForegroundColorAttributeName = "CTForegroundColor";
inline constexpr const char* kFontAttributeName = "NSFont";
inline constexpr const char* kParagraphStyleAttributeName = "NSParagraphStyle";
inline constexpr const char* kStrokeWidthAttributeName = "NSStrokeWidth";
inline constexpr const char* kStrokeColorAttributeName = "NSStrokeColor";
inline constexpr const char* kUnderlineStyleAttributeName = "NSUnderline";
inline constexpr const char* kUnderlineColorAttributeName = "NSUnderlineColor";
inline constexpr const char* kObliquenessAttributeName = "NSObliqueness";
inline constexpr const char* kBackgroundColorAttributeName = "NSBackgroundColor";

// RGBA in 0…1.
class Color : public Object {
public:
    Color(double r, double g, double b, double a = 1.0) : red(r), green(g), blue(b), alpha(a) {}
    static std::shared_ptr<Color> make(double r, double g, double b, double a = 1.0) {
        return std::make_shared<Color>(r, g, b, a);
    }
    std::string className() const override { return "CGColor"; }
    bool operator==(const Color& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    const double red, green, blue, alpha;
};
using ColorPtr = std::shared_ptr<Color>;

// Symbolic traits of a font.
enum FontTraits : std::uint32_t { kFontItalicTrait = 1, kFontBoldTrait = 2 };

// A font by family, point size and traits. Its name is "Family", "Family-Bold",
// "Family-Italic" or "Family-BoldItalic".
class Font : public Object {
public:
    Font(std::string family, double pointSize, std::uint32_t traits = 0)
        : family_(std::move(family)), pointSize_(pointSize), traits_(traits) {}
    // A font of that name and size; nullptr for an empty name or a size below 0.
    static std::shared_ptr<Font> withName(const std::string& name, double pointSize);
    static std::shared_ptr<Font> withFamily(const std::string& family, double pointSize, std::uint32_t traits);

    std::string className() const override { return "CTFont"; }
    const std::string& familyName() const { return family_; }
    double pointSize() const { return pointSize_; }
    std::uint32_t symbolicTraits() const { return traits_; }
    std::string fontName() const;
    std::string fullName() const;  // "Family Bold Italic"
    // A copy with the traits of mask replaced by those of traits; nullptr when no such variant exists.
    std::shared_ptr<Font> copyWithSymbolicTraits(std::uint32_t traits, std::uint32_t mask) const;

private:
    std::string family_;
    double pointSize_;
    std::uint32_t traits_;
};
using FontPtr = std::shared_ptr<Font>;

enum class TextAlignment : std::uint8_t { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };
enum class LineBreakMode : std::uint8_t {
    WordWrapping = 0, CharWrapping = 1, Clipping = 2, TruncatingHead = 3, TruncatingTail = 4, TruncatingMiddle = 5
};

// The settings a paragraph style holds; an unset one keeps its default.
class ParagraphStyle : public Object {
public:
    std::string className() const override { return "CTParagraphStyle"; }
    std::optional<TextAlignment> alignment;
    std::optional<LineBreakMode> lineBreakMode;
    std::optional<double> lineSpacingAdjustment;
    std::optional<double> paragraphSpacing;
};
using ParagraphStylePtr = std::shared_ptr<ParagraphStyle>;

}  // namespace pf
