#pragma once
// Edit-distance similarity of two texts, over their UTF-8 bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace yw {

// The Levenshtein distance: single-byte insertions, deletions and
// substitutions, each costing 1.
std::uint64_t ldistanceOne(std::string a, std::string b);
// 1 − distance / max(lengths); 1 when both are empty.
float GetSimilarity(std::string a, std::string b);

class LSDMain {
public:
    static float LSDSimilarity(std::string_view a, std::string_view b);
    // The similarity is at least the threshold.
    static bool LSDSimilarity(std::string_view a, std::string_view b, float maxs);
};

}  // namespace yw
