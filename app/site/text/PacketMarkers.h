#pragma once
// Packet markers in engine text: quote packs ("{qt{_" … "_}qt}") and
// attachment packets ("{&{_" … "_}&}") are found (without regard to case, in
// one stack-based scan), their markers replaced or removed, and each piece
// recorded as a node of a range tree (yw::QXEGRange) over the cleaned text.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "YWKit/Text/QXEGRange.h"

namespace lunvex {

struct QXEFinderReport {
    std::u16string_view text;
    pf::Range searchRange, startRange, endRange, contentRange, packetRange;
    bool found = false;
    bool finished = false;
};
// Reports every marker pair in the range (innermost first); the block answers
// the next range to search, and the not-found range stops. A last report has found NO.
void _qxe_FinderPacketStart(std::u16string_view text, std::u16string_view start, std::u16string_view end, pf::Range range,
                            const std::function<pf::Range(const QXEFinderReport&)>& runBlock);
void _qxe_FinderFirstPackStart(std::u16string_view text, std::u16string_view start, std::u16string_view end, pf::Range range,
                               const std::function<void(const QXEFinderReport&)>& runBlock);

// (source, working text, root, new pack node, length change)
using QXEPackBlock = std::function<void(const std::string& src, std::u16string& work, const yw::QXEGRangePtr& root,
                                        const yw::QXEGRangePtr& node, std::int64_t change)>;
// (source, cleaned text or nothing, first pack node, total change, done)
using QXEPackCompletion = std::function<void(const std::string& src, const std::optional<std::string>& cleaned,
                                             const yw::QXEGRangePtr& node, std::int64_t change, bool done)>;
// Content → replacement text, or nothing to remove the packet.
using QXEPacketReplace = std::function<std::optional<std::string>(const std::string& content)>;
// (text, searched node, packet node, change)
using QXEPacketBlock = std::function<void(const std::u16string& text, const yw::QXEGRangePtr& node,
                                          const yw::QXEGRangePtr& packet, std::int64_t change)>;
using QXEPacketCompletion = std::function<void(const std::u16string& text, const yw::QXEGRangePtr& node, std::int64_t change, bool done)>;

// The pack pass over a range (UTF-16 units): answers the cleaned text, or the text itself when a marker is empty.
std::string packStart(const std::string& text, const std::string& start, const std::string& end,
                      const std::optional<std::string>& replaceStart, const std::optional<std::string>& replaceEnd,
                      bool ignoreNullRange, pf::Range range, const QXEPackBlock& perPack, const QXEPackCompletion& completion);
// The packet pass inside a node's range; changes the text in place.
std::u16string& findPacketStart(std::u16string& text, const std::string& start, const std::string& end,
                                const QXEPacketReplace& replace, const yw::QXEGRangePtr& node, const QXEPacketBlock& perPacket,
                                const QXEPacketCompletion& completion);
std::string filterPack(const std::string& text, const std::vector<std::string>& packs,
                       const std::vector<std::optional<std::string>>& packReplaces, const std::vector<std::string>& packets,
                       const QXEPacketReplace& packetReplace, const QXEPackCompletion& completion);
std::string filterQuotePack(const std::string& text, const QXEPacketReplace& packetReplace, const QXEPackCompletion& completion);
// With the standard packet replacement: links and authors become their titles, every other packet U+FFFC.
std::string filterQuotePacks(const std::string& text, const QXEPackCompletion& completion);

}  // namespace lunvex
