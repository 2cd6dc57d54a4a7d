#pragma once
// Font extensions: fonts loaded from files at run time (registered with
// fontconfig for this process and answered by their PostScript name, read
// with FreeType), fonts by PostScript name, bold and italic variants from a
// family's faces, and a two-key dictionary form. Web pages do not see fonts
// added here. Main thread, or one thread at a time (fontconfig).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value/Dictionary.h"
#include "graphics/Font.h"

typedef struct _FcPattern FcPattern;

namespace yw {

// The text stack's own font object (a fontconfig pattern of a face at a size:
// family, weight, slant, size and the face's names), where the other platform
// has its Core Text fonts. The caller owns it.
struct FcPatternDeleter {
    void operator()(FcPattern* pattern) const;
};
using CTFontRef = std::unique_ptr<FcPattern, FcPatternDeleter>;
// Core Text's symbolic trait bits that a face can have here.
inline constexpr std::uint32_t kCTFontTraitItalic = 1u << 0;
inline constexpr std::uint32_t kCTFontTraitBold = 1u << 1;

// The font object of the font's name and point size.
CTFontRef CTFontCreate(const pf::graphics::Font& font);
CTFontRef CTFontCreateFromUIFont(const pf::graphics::Font& font);
// The font named by the object's full name at its size; nothing when no face answers.
std::optional<pf::graphics::Font> fontWithCTFont(const FcPattern* font);
// The face of the font's family with exactly those traits (bold, italic) at its
// size; nothing when the family has no such face.
std::optional<pf::graphics::Font> gGetVariationOfFontWithTrait(const pf::graphics::Font& font, std::uint32_t traits);

// The platform's standard label font size.
inline constexpr double kLabelFontSize = 17.0;

// The installed (or registered) face of that PostScript or full name, at a size.
std::optional<pf::graphics::Font> fontWithName(const std::string& name, double size);
// The PostScript name of the face a font resolves to; nothing when none does.
std::optional<std::string> fontName(const pf::graphics::Font& font);

// Registers the file for this process and answers its (first) font by name.
std::optional<pf::graphics::Font> customFontWithPath(const std::string& path, double size);
// Every font of the file, in file order; empty when it holds none.
std::vector<pf::graphics::Font> customFontArrayWithPath(const std::string& path, double size);

// The family's first face naming bold (neither italic nor oblique) / italic
// or oblique (not bold), else the font itself.
pf::graphics::Font boldVariant(const pf::graphics::Font& font);
pf::graphics::Font italicVariant(const pf::graphics::Font& font);
// The PostScript names of the family's faces, as fontconfig lists them.
std::vector<std::string> fontNamesForFamilyName(const std::string& family);

pf::Dictionary asDictionary(const pf::graphics::Font& font);
std::optional<pf::graphics::Font> fontFromDictionary(const pf::Dictionary& dictionary);
std::optional<pf::graphics::Font> fontFromDictionary(const pf::graphics::Font& font, const pf::Dictionary& dictionary);

void printFonts();
void logAllFonts();

}  // namespace yw
