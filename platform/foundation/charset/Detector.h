#pragma once
// Detection of an undeclared charset: uchardet first, ICU's detector when
// uchardet finds nothing it or we can name.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/charset/Encoding.h"

namespace pf::charset {

struct Detection {
    StringEncoding encoding = 0;      // 0: nothing found
    std::optional<std::string> text;  // the bytes decoded with it
    bool lossy = false;               // decoding had to replace characters
};

// Detects over all of the bytes; the text is decoded strictly when it can be,
// otherwise with U+FFFD replacements (lossy).
Detection detectEncoding(std::string_view bytes);

// The charset name each engine proposes, for diagnostics and tests ("" for none).
std::string uchardetName(std::string_view bytes);
std::string icuDetectorName(std::string_view bytes);

}  // namespace pf::charset
