#include "app/site/text/PacketScanner.h"

#include <algorithm>

namespace lunvex {

namespace {
namespace packet_scanner_detail {
char16_t fold(char16_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c - 'A' + 'a') : c; }
bool markerAt(std::u16string_view text, std::size_t pos, std::size_t limit, std::u16string_view marker) {
    if (marker.empty() || pos + marker.size() > limit) return false;
    for (std::size_t i = 0; i < marker.size(); ++i)
        if (fold(text[pos + i]) != fold(marker[i])) return false;
    return true;
}
}  // namespace packet_scanner_detail
}  // namespace

std::vector<PacketPair> scanPacketPairs(std::u16string_view text, std::u16string_view startMarker,
                                        std::u16string_view endMarker, pf::Range range) {
    using namespace packet_scanner_detail;
    std::vector<PacketPair> out;
    if (!range.found() || startMarker.empty() || endMarker.empty()) return out;
    std::size_t begin = static_cast<std::size_t>(std::max<std::int64_t>(0, range.location));
    std::size_t limit = std::min<std::size_t>(text.size(), static_cast<std::size_t>(range.end()));
    std::vector<pf::Range> stack;
    std::size_t tooDeep = 0;  // start markers past the nesting limit, left as text with their ends
    std::size_t i = begin;
    while (i < limit) {
        if (markerAt(text, i, limit, endMarker)) {
            pf::Range endRange{static_cast<std::int64_t>(i), static_cast<std::int64_t>(endMarker.size())};
            if (tooDeep > 0) {
                --tooDeep;
                i += endMarker.size();
                continue;
            }
            if (stack.empty()) break;
            out.push_back({stack.back(), endRange});
            stack.pop_back();
            i += endMarker.size();
            continue;
        }
        if (markerAt(text, i, limit, startMarker)) {
            // Deeper nesting than any real post holds stays text (the tree walks recurse).
            if (stack.size() >= kMaxPacketNesting) {
                ++tooDeep;
                i += startMarker.size();
                continue;
            }
            stack.push_back({static_cast<std::int64_t>(i), static_cast<std::int64_t>(startMarker.size())});
            i += startMarker.size();
            continue;
        }
        ++i;
    }
    return out;
}

}  // namespace lunvex
