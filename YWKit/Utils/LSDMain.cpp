#include "YWKit/Utils/LSDMain.h"

#include <algorithm>
#include <vector>

namespace yw {

std::uint64_t ldistanceOne(std::string a, std::string b) {
    const std::size_t n = a.size(), m = b.size();
    if (m == 0) return n;
    if (n == 0) return m;
    // Two rows of the matrix are enough: each row needs only the one above.
    std::vector<std::uint64_t> above(m + 1), row(m + 1);
    for (std::size_t j = 0; j <= m; ++j) above[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= m; ++j) {
            std::uint64_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + cost});
        }
        std::swap(above, row);
    }
    return above[m];
}

float GetSimilarity(std::string a, std::string b) {
    const std::size_t longest = std::max(a.size(), b.size());
    if (longest == 0) return 1.0f;
    const auto distance = static_cast<float>(ldistanceOne(std::move(a), std::move(b)));
    return 1.0f - distance / static_cast<float>(longest);
}

float LSDMain::LSDSimilarity(std::string_view a, std::string_view b) { return GetSimilarity(std::string(a), std::string(b)); }

bool LSDMain::LSDSimilarity(std::string_view a, std::string_view b, float maxs) { return LSDSimilarity(a, b) >= maxs; }

}  // namespace yw
