#pragma once
// QXRegularKit: holds one source string and one expression compiled from a
// pattern text with its own compile options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/error/Error.h"
#include "foundation/text/Regex.h"

namespace yw {

class QXRegularKit {
public:
    QXRegularKit() = default;
    // Stores both, sets reoption to 24 (dot matches line ends, anchors match lines) and compiles.
    QXRegularKit(std::string string, std::string regex);

    // Compiles regexString with reoption into regExp / regExpError.
    void loadRegexExpress();
    bool isMatch() const;
    bool isMatchWithrange(pf::Range range) const;

    // Case-insensitive; every match over the whole string; nullopt when the
    // pattern does not compile.
    static std::optional<std::vector<pf::RegexMatch>> getCommonResult(const std::string& string, const std::string& pattern);

    std::string srcString;
    std::string regexString;
    pf::RegexPtr regExp;
    std::optional<pf::Error> regExpError;
    std::uint32_t reoption = 0;
};

}  // namespace yw
