#pragma once
// pf::graphics::FontManager: the fonts Pango can use, and font files added at
// run time (fontconfig application fonts). Main thread, or one thread at a time.
#include <string>
#include <vector>

#include "foundation/error/Error.h"

namespace pf::graphics {

class FontManager {
public:
    static FontManager& shared();

    // Adds a font file for this process; its families measure and draw by
    // name afterwards. An error when fontconfig cannot read the file.
    bool registerFontFile(const std::string& path, std::optional<Error>* error = nullptr);
    std::vector<std::string> familyNames() const;
    bool hasFamily(const std::string& family) const;

private:
    FontManager() = default;
};

inline constexpr const char* kFontErrorDomain = "pf.graphics.font";

}  // namespace pf::graphics
