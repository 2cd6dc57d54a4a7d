#include "YWKit/UI/Category/UIFont+custom.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>

#include "foundation/log/Log.h"
#include "graphics/FontManager.h"

namespace yw {

namespace uifont_custom_detail {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

pf::graphics::FontWeight weightOf(int fcWeight) {
    if (fcWeight >= FC_WEIGHT_BOLD) return pf::graphics::FontWeight::Bold;
    if (fcWeight >= FC_WEIGHT_DEMIBOLD) return pf::graphics::FontWeight::Semibold;
    if (fcWeight >= FC_WEIGHT_MEDIUM) return pf::graphics::FontWeight::Medium;
    if (fcWeight <= FC_WEIGHT_LIGHT) return pf::graphics::FontWeight::Light;
    return pf::graphics::FontWeight::Regular;
}

// The faces fontconfig knows (the process's own fonts included) that pass the filter.
template <class Visit>
void forEachFace(FcPattern* filter, Visit visit) {
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_WEIGHT, FC_SLANT, FC_STYLE,
                                       nullptr);
    FcFontSet* set = FcFontList(nullptr, filter, os);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) visit(set->fonts[i]);
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
}

std::string stringOf(FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    return FcPatternGetString(p, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value) : "";
}

pf::graphics::Font fontOf(FcPattern* p, double size) {
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(p, FC_SLANT, 0, &slant);
    return pf::graphics::Font(stringOf(p, FC_FAMILY), size, weightOf(weight), slant != FC_SLANT_ROMAN);
}

}  // namespace uifont_custom_detail

std::optional<pf::graphics::Font> fontWithName(const std::string& name, double size) {
    std::optional<pf::graphics::Font> found;
    for (const char* object : {FC_POSTSCRIPT_NAME, FC_FULLNAME}) {
        FcPattern* filter = FcPatternCreate();
        FcPatternAddString(filter, object, reinterpret_cast<const FcChar8*>(name.c_str()));
        uifont_custom_detail::forEachFace(filter, [&](FcPattern* p) {
            if (!found) found = uifont_custom_detail::fontOf(p, size);
        });
        FcPatternDestroy(filter);
        if (found) break;
    }
    return found;
}

std::optional<std::string> fontName(const pf::graphics::Font& font) {
    const int weight = font.weight() >= pf::graphics::FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    std::optional<std::string> best;
    FcPattern* filter = FcPatternCreate();
    FcPatternAddString(filter, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family().c_str()));
    uifont_custom_detail::forEachFace(filter, [&](FcPattern* p) {
        int w = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(p, FC_WEIGHT, 0, &w);
        FcPatternGetInteger(p, FC_SLANT, 0, &slant);
        const bool match = (w >= FC_WEIGHT_BOLD) == (weight >= FC_WEIGHT_BOLD) && (slant != FC_SLANT_ROMAN) == font.italic();
        const std::string ps = uifont_custom_detail::stringOf(p, FC_POSTSCRIPT_NAME);
        if (match && !ps.empty() && (!best || ps < *best)) best = ps;
    });
    FcPatternDestroy(filter);
    return best;
}

namespace uifont_custom_detail {
// The PostScript names of every face in the file, in file order.
std::vector<std::string> postScriptNames(const std::string& path) {
    std::vector<std::string> names;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return names;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), -1, &face) == 0) {
        const long count = face->num_faces;
        FT_Done_Face(face);
        for (long i = 0; i < count; ++i) {
            if (FT_New_Face(library, path.c_str(), i, &face) != 0) continue;
            if (const char* ps = FT_Get_Postscript_Name(face)) names.emplace_back(ps);
            FT_Done_Face(face);
        }
    }
    FT_Done_FreeType(library);
    return names;
}
}  // namespace uifont_custom_detail

std::optional<pf::graphics::Font> customFontWithPath(const std::string& path, double size) {
    const auto names = uifont_custom_detail::postScriptNames(path);
    if (names.empty()) return std::nullopt;
    // Registering the same file again is harmless; the font stays usable by name.
    (void)pf::graphics::FontManager::shared().registerFontFile(path);
    return fontWithName(names.front(), size);
}

std::vector<pf::graphics::Font> customFontArrayWithPath(const std::string& path, double size) {
    std::vector<pf::graphics::Font> fonts;
    const auto names = uifont_custom_detail::postScriptNames(path);
    if (names.empty()) return fonts;
    (void)pf::graphics::FontManager::shared().registerFontFile(path);
    for (const auto& name : names)
        if (auto font = fontWithName(name, size)) fonts.push_back(*font);
    return fonts;
}

std::vector<std::string> fontNamesForFamilyName(const std::string& family) {
    std::vector<std::string> names;
    FcPattern* filter = FcPatternCreate();
    FcPatternAddString(filter, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    uifont_custom_detail::forEachFace(filter, [&](FcPattern* p) {
        const std::string ps = uifont_custom_detail::stringOf(p, FC_POSTSCRIPT_NAME);
        if (!ps.empty() && std::find(names.begin(), names.end(), ps) == names.end()) names.push_back(ps);
    });
    FcPatternDestroy(filter);
    std::sort(names.begin(), names.end());
    return names;
}

namespace uifont_custom_detail {
pf::graphics::Font variant(const pf::graphics::Font& font, bool bold) {
    using uifont_custom_detail::lower;
    for (const auto& name : fontNamesForFamilyName(font.family())) {
        const std::string n = lower(name);
        const bool hasBold = n.find("bold") != std::string::npos;
        const bool hasItalic = n.find("italic") != std::string::npos || n.find("oblique") != std::string::npos;
        if (bold ? (hasBold && !hasItalic) : (hasItalic && !hasBold))
            if (auto f = fontWithName(name, font.pointSize())) return *f;
    }
    return font;
}
}  // namespace uifont_custom_detail

pf::graphics::Font boldVariant(const pf::graphics::Font& font) { return uifont_custom_detail::variant(font, true); }
pf::graphics::Font italicVariant(const pf::graphics::Font& font) { return uifont_custom_detail::variant(font, false); }

pf::Dictionary asDictionary(const pf::graphics::Font& font) {
    pf::Dictionary d;
    d.set("name", pf::Value(fontName(font).value_or(font.family())));
    d.set("size", pf::Value(double(float(font.pointSize()))));
    return d;
}

std::optional<pf::graphics::Font> fontFromDictionary(const pf::Dictionary& dictionary) {
    double size = double(float(dictionary.get("size").doubleValue()));
    if (size == 0) size = kLabelFontSize;
    const pf::Value& name = dictionary.get("name");
    if (!name.isString()) return pf::graphics::Font::systemFont(size);
    return fontWithName(name.asString(), size);
}

std::optional<pf::graphics::Font> fontFromDictionary(const pf::graphics::Font& font, const pf::Dictionary& dictionary) {
    double size = double(float(dictionary.get("size").doubleValue()));
    if (size == 0) size = font.pointSize();
    if (size == 0) size = kLabelFontSize;
    const pf::Value& name = dictionary.get("name");
    if (!name.isString()) return font.withSize(size);
    return fontWithName(name.asString(), size);
}

void printFonts() {
    for (const auto& family : pf::graphics::FontManager::shared().familyNames()) {
        pf::log::write("family:'" + family + "'");
        for (const auto& name : fontNamesForFamilyName(family)) pf::log::write("\tfont:'" + name + "'");
        pf::log::write("-------------");
    }
}

void logAllFonts() {
    for (const auto& family : pf::graphics::FontManager::shared().familyNames()) {
        std::string line = "(";
        for (const auto& name : fontNamesForFamilyName(family)) line += (line.size() > 1 ? ", " : "") + name;
        pf::log::write(line + ")");
    }
}

void FcPatternDeleter::operator()(FcPattern* pattern) const {
    if (pattern) FcPatternDestroy(pattern);
}

namespace uifont_custom_detail {
int fcWeightOf(pf::graphics::FontWeight weight) {
    switch (weight) {
        case pf::graphics::FontWeight::Light: return FC_WEIGHT_LIGHT;
        case pf::graphics::FontWeight::Medium: return FC_WEIGHT_MEDIUM;
        case pf::graphics::FontWeight::Semibold: return FC_WEIGHT_DEMIBOLD;
        case pf::graphics::FontWeight::Bold: return FC_WEIGHT_BOLD;
        case pf::graphics::FontWeight::Regular: break;
    }
    return FC_WEIGHT_REGULAR;
}

// The installed face a font stands for: same family, weight and slant.
FcPattern* faceOf(const pf::graphics::Font& font) {
    FcPattern* found = nullptr;
    FcPattern* filter = FcPatternCreate();
    FcPatternAddString(filter, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family().c_str()));
    forEachFace(filter, [&](FcPattern* p) {
        if (found) return;
        const auto f = fontOf(p, font.pointSize());
        if (f.weight() == font.weight() && f.italic() == font.italic()) {
            found = p;
            FcPatternReference(found);
        }
    });
    FcPatternDestroy(filter);
    return found;
}
}  // namespace uifont_custom_detail

CTFontRef CTFontCreate(const pf::graphics::Font& font) {
    using namespace uifont_custom_detail;
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family().c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, fcWeightOf(font.weight()));
    FcPatternAddInteger(p, FC_SLANT, font.italic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(p, FC_SIZE, font.pointSize());
    if (FcPattern* face = faceOf(font)) {
        for (const char* object : {FC_FULLNAME, FC_POSTSCRIPT_NAME}) {
            const std::string name = stringOf(face, object);
            if (!name.empty()) FcPatternAddString(p, object, reinterpret_cast<const FcChar8*>(name.c_str()));
        }
        FcPatternDestroy(face);
    }
    return CTFontRef(p);
}

CTFontRef CTFontCreateFromUIFont(const pf::graphics::Font& font) { return CTFontCreate(font); }

std::optional<pf::graphics::Font> fontWithCTFont(const FcPattern* font) {
    using namespace uifont_custom_detail;
    if (!font) return std::nullopt;
    auto* p = const_cast<FcPattern*>(font);
    double size = 0;
    if (FcPatternGetDouble(p, FC_SIZE, 0, &size) != FcResultMatch) size = kLabelFontSize;
    for (const char* object : {FC_FULLNAME, FC_POSTSCRIPT_NAME}) {
        const std::string name = stringOf(p, object);
        if (!name.empty()) return fontWithName(name, size);
    }
    return std::nullopt;
}

std::optional<pf::graphics::Font> gGetVariationOfFontWithTrait(const pf::graphics::Font& font, std::uint32_t traits) {
    const bool bold = traits & kCTFontTraitBold, italic = traits & kCTFontTraitItalic;
    std::optional<pf::graphics::Font> found;
    FcPattern* filter = FcPatternCreate();
    FcPatternAddString(filter, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.family().c_str()));
    uifont_custom_detail::forEachFace(filter, [&](FcPattern* p) {
        if (found) return;
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(p, FC_SLANT, 0, &slant);
        // Regular faces only for "not bold" (light and medium weights are other faces).
        const bool faceBold = weight >= FC_WEIGHT_BOLD;
        const bool faceRegular = weight == FC_WEIGHT_REGULAR || weight == FC_WEIGHT_BOOK;
        if ((bold ? faceBold : faceRegular) && (slant != FC_SLANT_ROMAN) == italic)
            found = uifont_custom_detail::fontOf(p, font.pointSize());
    });
    FcPatternDestroy(filter);
    return found;
}

}  // namespace yw
