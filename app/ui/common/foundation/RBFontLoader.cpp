#include "app/ui/common/foundation/RBFontLoader.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "foundation/log/Log.h"
#include "graphics/FontManager.h"

namespace lunvex {

bool RBFontLoader::registerFontsAtPath(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return false;
    auto& fonts = pf::graphics::FontManager::shared();
    // Reading the family list once settles the font map before it changes.
    (void)fonts.familyNames();
    // Adding a file fontconfig already knows replaces nothing and succeeds
    // again, so there is no separate unregistering step.
    std::optional<pf::Error> error;
    bool ok = fonts.registerFontFile(path, &error);
    if (!ok && error) pf::log::write("font registration failed: " + error->localizedDescription());
    return ok;
}

void RBFontLoader::testShowAllFonts() {
    for (const auto& family : pf::graphics::FontManager::shared().familyNames())
        pf::log::write("[family] " + family + " ----");
}

std::optional<double> RBFontLoader::fontSizeWithTextStyle(const std::string& textStyle) {
    // Preferred sizes at the default content size.
    static const std::map<std::string, double> sizes{
        {"largetitle", 34}, {"title1", 28},   {"title2", 22},   {"title3", 20},  {"headline", 17},
        {"body", 17},       {"callout", 16},  {"subheadline", 15}, {"footnote", 13}, {"caption1", 12},
        {"caption2", 11}};
    std::string key = textStyle;
    for (const char* prefix : {"UICTFontTextStyle", "NSFontTextStyle"})
        if (key.rfind(prefix, 0) == 0) key = key.substr(std::string(prefix).size());
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (key == "title0") key = "largetitle";
    auto it = sizes.find(key);
    if (it == sizes.end()) return std::nullopt;
    return it->second;
}

}  // namespace lunvex
