#pragma once
// QXRxMatch, QXRxMatchGroup: plain detail records of one regex match.
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/Utf16.h"

namespace yw {

struct QXRxMatchGroup {
    // nullopt when the range is empty or the group did not take part.
    std::optional<std::string> value;
    // Not found when the group did not take part.
    pf::Range range;
};

struct QXRxMatch {
    // nullopt when the match is empty.
    std::optional<std::string> value;
    pf::Range range;
    // One per range index, index 0 being the whole match again.
    std::vector<QXRxMatchGroup> groups;
    // The whole searched string.
    std::string original;
};

}  // namespace yw
