#include "graphics/FontManager.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <filesystem>

namespace pf::graphics {

FontManager& FontManager::shared() {
    static FontManager manager;
    return manager;
}

bool FontManager::registerFontFile(const std::string& path, std::optional<Error>* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = Error::make(kFontErrorDomain, 1, "The font file does not exist: " + path);
        return false;
    }
    FcConfig* config = FcConfigGetCurrent();
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) {
        if (error) *error = Error::make(kFontErrorDomain, 2, "The font file could not be read: " + path);
        return false;
    }
    // Pango caches the font set: tell its font map that fontconfig changed.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(map));
    return true;
}

std::vector<std::string> FontManager::familyNames() const {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &families, &count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.emplace_back(pango_font_family_get_name(families[i]));
    g_free(families);
    std::sort(names.begin(), names.end());
    return names;
}

bool FontManager::hasFamily(const std::string& family) const {
    auto names = familyNames();
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return g_ascii_strcasecmp(n.c_str(), family.c_str()) == 0; });
}

}  // namespace pf::graphics
