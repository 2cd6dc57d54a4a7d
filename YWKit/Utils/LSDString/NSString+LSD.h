#pragma once
// Edit-distance similarity of a text with another (over UTF-8 bytes).
#include <cstdint>
#include <string_view>

namespace yw {

float LSDSimilarity(std::string_view s, std::string_view other);
// Whether the similarity is at least the threshold.
bool LSDSimilarityWithMaxs(std::string_view s, std::string_view other, float maxs);
// 0 when either text has fewer UTF-16 units than the minimum (compared unsigned,
// so a negative minimum admits nothing); else the similarity.
float LSDSimilarity(std::string_view s, std::string_view other, std::int64_t smMinLenth);

}  // namespace yw
