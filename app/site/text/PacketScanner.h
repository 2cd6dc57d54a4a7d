#pragma once
// The one marker scan behind attachment packets, quote packs and the packet
// passes: start and end markers are compared without regard to case and
// paired with a stack, so nested packets pair innermost first (in the order
// of their end markers). An end marker with no start before it ends the scan;
// pairs nested deeper than kMaxPacketNesting stay text.
#include <string_view>
#include <vector>

#include "foundation/text/Utf16.h"

namespace lunvex {

inline constexpr std::size_t kMaxPacketNesting = 256;

struct PacketPair {
    pf::Range start;  // the start marker
    pf::Range end;    // the end marker
    pf::Range packet() const { return {start.location, end.end() - start.location}; }
    pf::Range content() const { return {start.end(), end.location - start.end()}; }
};

std::vector<PacketPair> scanPacketPairs(std::u16string_view text, std::u16string_view startMarker,
                                        std::u16string_view endMarker, pf::Range range);

}  // namespace lunvex
