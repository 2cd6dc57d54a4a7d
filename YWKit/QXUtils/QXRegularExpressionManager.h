#pragma once
// QXRegularExpressionManager: where a pattern matches, and the mobile numbers
// and web links of a text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/Utf16.h"
#include "foundation/value/Dictionary.h"

namespace yw {

class QXRegularExpressionManager {
public:
    // Ranges of every case-insensitive match in text order; nullopt when the
    // pattern does not compile.
    static std::optional<std::vector<pf::Range>> itemIndexesWithPattern(std::string_view pattern, std::string_view string);
    // One-entry dictionaries: the match's range as "{location, length}" → the matched text.
    static std::vector<pf::Dictionary> matchMobileLink(std::string_view text);
    static std::vector<pf::Dictionary> matchWebLink(std::string_view text);

    // The platform's range text form, "{3, 11}".
    static std::string rangeText(pf::Range range);
};

}  // namespace yw
