#pragma once
// USDResult: what charset detection found for a run of bytes.
#include <optional>
#include <string>

#include "foundation/charset/Encoding.h"

namespace yw {

struct USDResult {
    pf::StringEncoding encoding = 0;       // 0 when nothing was found
    std::optional<std::string> outString;  // the bytes decoded with it
    bool lossyConversion = false;          // decoding had to replace characters

    // Neither 0 nor the invalid string encoding.
    bool encodingValid() const;
    // The IANA name of the encoding, when valid and named.
    std::optional<std::string> ucharset() const;
    // The CF form of the encoding, or the invalid CF encoding.
    pf::CFStringEncoding ucfcharset() const;
};

}  // namespace yw
