#include "YWKit/Utils/LSDString/NSString+LSD.h"

#include "YWKit/Utils/LSDMain.h"
#include "foundation/text/Utf16.h"

namespace yw {

float LSDSimilarity(std::string_view s, std::string_view other) { return LSDMain::LSDSimilarity(s, other); }

bool LSDSimilarityWithMaxs(std::string_view s, std::string_view other, float maxs) {
    return LSDMain::LSDSimilarity(s, other, maxs);
}

float LSDSimilarity(std::string_view s, std::string_view other, std::int64_t smMinLenth) {
    auto min = static_cast<std::uint64_t>(smMinLenth);
    if (static_cast<std::uint64_t>(pf::text::length(s)) < min || static_cast<std::uint64_t>(pf::text::length(other)) < min)
        return 0;
    return LSDMain::LSDSimilarity(s, other);
}

}  // namespace yw
