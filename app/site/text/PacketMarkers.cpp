#include "app/site/text/PacketMarkers.h"

#include <algorithm>

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "app/site/text/AttachmentDictionary.h"
#include "app/site/text/ContentPackets.h"
#include "app/site/text/PacketScanner.h"
#include "foundation/value/JSON.h"

namespace lunvex {

namespace {
namespace packet_markers_detail {
struct Pending {
    std::int64_t start, end;
};
// An edit replaced the text before `from`; markers at or after it move by delta.
void shiftPending(std::vector<Pending>& pending, std::size_t firstIndex, std::int64_t from, std::int64_t delta) {
    if (delta == 0) return;
    for (std::size_t i = firstIndex; i < pending.size(); ++i) {
        if (pending[i].start >= from) pending[i].start += delta;
        if (pending[i].end >= from) pending[i].end += delta;
    }
}
char16_t fold(char16_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c - 'A' + 'a') : c; }
bool containsNoCase(const std::u16string& text, const std::u16string& marker) {
    if (marker.empty() || marker.size() > text.size()) return false;
    for (std::size_t i = 0; i + marker.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < marker.size() && fold(text[i + k]) == fold(marker[k])) ++k;
        if (k == marker.size()) return true;
    }
    return false;
}
std::u16string u16(const std::string& s) { return pf::text::toUtf16(s); }
}  // namespace packet_markers_detail
}  // namespace

void _qxe_FinderPacketStart(std::u16string_view text, std::u16string_view start, std::u16string_view end, pf::Range range,
                            const std::function<pf::Range(const QXEFinderReport&)>& runBlock) {
    if (!runBlock) return;
    auto pairs = scanPacketPairs(text, start, end, range);
    for (const auto& p : pairs) {
        QXEFinderReport r{text, range, p.start, p.end, p.content(), p.packet(), true, false};
        pf::Range next = runBlock(r);
        if (!next.found() || next.length == 0) return;
    }
    QXEFinderReport last{text, range, pf::Range::notFound(), pf::Range::notFound(), pf::Range::notFound(), pf::Range::notFound(),
                         false, true};
    runBlock(last);
}

void _qxe_FinderFirstPackStart(std::u16string_view text, std::u16string_view start, std::u16string_view end, pf::Range range,
                               const std::function<void(const QXEFinderReport&)>& runBlock) {
    _qxe_FinderPacketStart(text, start, end, range, [&](const QXEFinderReport& r) {
        if (runBlock) runBlock(r);
        return pf::Range::notFound();
    });
}

std::string packStart(const std::string& text, const std::string& start, const std::string& end,
                      const std::optional<std::string>& replaceStart, const std::optional<std::string>& replaceEnd,
                      bool ignoreNullRange, pf::Range range, const QXEPackBlock& perPack, const QXEPackCompletion& completion) {
    using namespace packet_markers_detail;
    auto root = yw::QXEGRange::RootRange(range);
    if (start.empty() || end.empty()) {
        if (completion) completion(text, std::nullopt, root, 0, true);
        return text;
    }
    std::u16string work = u16(text);
    const std::u16string S = u16(start), E = u16(end), RS = u16(replaceStart.value_or("")), RE = u16(replaceEnd.value_or(""));
    const auto sl = static_cast<std::int64_t>(S.size()), el = static_cast<std::int64_t>(E.size());
    const auto rsl = static_cast<std::int64_t>(RS.size()), rel = static_cast<std::int64_t>(RE.size());
    std::int64_t loc = std::clamp<std::int64_t>(range.location, 0, static_cast<std::int64_t>(work.size()));
    std::int64_t len = std::clamp<std::int64_t>(range.length, 0, static_cast<std::int64_t>(work.size()) - loc);
    // The whole range becomes one more pack, the outermost.
    work.insert(static_cast<std::size_t>(loc + len), E);
    work.insert(static_cast<std::size_t>(loc), S);
    root->setRange({loc, len + sl + el});

    std::vector<Pending> pending;
    for (const auto& p : scanPacketPairs(work, S, E, root->range())) pending.push_back({p.start.location, p.end.location});
    std::int64_t total = 0;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        std::int64_t s = pending[i].start, e = pending[i].end;
        std::int64_t packetLen = e + el - s;
        // A per-pack block that moved text outside its node leaves stale positions: stop rather than cut wrongly.
        if (s < 0 || e < s + sl || e + el > static_cast<std::int64_t>(work.size())) break;
        work.replace(static_cast<std::size_t>(s), static_cast<std::size_t>(sl), RS);
        shiftPending(pending, i + 1, s + sl, rsl - sl);
        std::int64_t e2 = e + rsl - sl;
        work.replace(static_cast<std::size_t>(e2), static_cast<std::size_t>(el), RE);
        shiftPending(pending, i + 1, e2 + el, rel - el);
        std::int64_t change = rsl + rel - sl - el;
        pf::Range N{s + rsl, packetLen + change};
        pf::Range O{s, packetLen};
        auto node = root->AddNestedPairingChildRange(N, O, sl - rsl, el - rel, ignoreNullRange);
        pf::Range rr = root->range();
        root->setRange({rr.location, rr.length + change});
        total += change;
        if (node && perPack) {
            std::int64_t before = static_cast<std::int64_t>(work.size());
            perPack(text, work, root, node, change);
            shiftPending(pending, i + 1, e2 + rel, static_cast<std::int64_t>(work.size()) - before);
        }
    }
    // The markers of the outermost pack the pass added.
    if (!RS.empty())
        if (auto p = work.find(RS); p != std::u16string::npos) {
            work.erase(p, RS.size());
            root->changedInRange({static_cast<std::int64_t>(p), rsl}, -rsl);
        }
    if (!RE.empty())
        if (auto p = work.rfind(RE); p != std::u16string::npos) {
            work.erase(p, RE.size());
            root->changedInRange({static_cast<std::int64_t>(p), rel}, -rel);
        }
    yw::QXEGRangePtr first;
    if (root->subRanges() && !root->subRanges()->empty()) first = root->subRanges()->front();
    std::string cleaned = pf::text::toUtf8(work);
    if (first) {
        first->removeFromParent();
        first->updateToDeep(0);
        first->setType(yw::QXEGRange::kPlain);
        first->useInfo().set("out", pf::Value(cleaned));
        first->useInfo().set("src", pf::Value(text));
        first->useInfo().set("uuid", pf::Value(yw::md5Hash(text)));
    }
    if (completion) completion(text, cleaned, first, total, true);
    return cleaned;
}

std::u16string& findPacketStart(std::u16string& text, const std::string& start, const std::string& end,
                                const QXEPacketReplace& replace, const yw::QXEGRangePtr& node, const QXEPacketBlock& perPacket,
                                const QXEPacketCompletion& completion) {
    using namespace packet_markers_detail;
    const std::u16string S = u16(start), E = u16(end);
    if (!node || S.empty() || E.empty() || S == E || !containsNoCase(text, S) || !containsNoCase(text, E)) {
        if (completion) completion(text, node, 0, true);
        return text;
    }
    const auto sl = static_cast<std::int64_t>(S.size()), el = static_cast<std::int64_t>(E.size());
    std::vector<Pending> pending;
    for (const auto& p : scanPacketPairs(text, S, E, node->range())) pending.push_back({p.start.location, p.end.location});
    std::int64_t total = 0;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        std::int64_t s = pending[i].start, e = pending[i].end;
        std::int64_t packetLen = e + el - s;
        if (s < 0 || e < s + sl || e + el > static_cast<std::int64_t>(text.size())) break;
        std::string whole = pf::text::toUtf8(std::u16string_view(text).substr(static_cast<std::size_t>(s), static_cast<std::size_t>(packetLen)));
        std::string content = pf::text::toUtf8(std::u16string_view(text).substr(static_cast<std::size_t>(s + sl), static_cast<std::size_t>(e - s - sl)));
        std::optional<std::string> replacement = replace ? replace(content) : std::optional<std::string>(std::string());
        std::u16string fresh = u16(replacement.value_or(""));
        text.replace(static_cast<std::size_t>(s), static_cast<std::size_t>(packetLen), fresh);
        std::int64_t change = static_cast<std::int64_t>(fresh.size()) - packetLen;
        shiftPending(pending, i + 1, s + packetLen, change);
        auto packet = yw::QXEGRange::initWithRange({s, static_cast<std::int64_t>(fresh.size())});
        packet->setType(yw::QXEGRange::kPacket);
        packet->useInfo().set("text", pf::Value(whole));
        packet->useInfo().set("content", pf::Value(content));
        node->appendPacktChildRange(packet, change);
        total += change;
        if (perPacket) perPacket(text, node, packet, change);
    }
    if (completion) completion(text, node, total, true);
    return text;
}

std::string filterPack(const std::string& text, const std::vector<std::string>& packs,
                       const std::vector<std::optional<std::string>>& packReplaces, const std::vector<std::string>& packets,
                       const QXEPacketReplace& packetReplace, const QXEPackCompletion& completion) {
    if (packs.size() != 2) {
        if (completion) completion(text, std::nullopt, nullptr, 0, true);
        return text;
    }
    std::optional<std::string> rs = packReplaces.size() > 0 ? packReplaces[0] : std::nullopt;
    std::optional<std::string> re = packReplaces.size() > 1 ? packReplaces[1] : std::nullopt;
    QXEPackBlock perPack = [&](const std::string&, std::u16string& work, const yw::QXEGRangePtr&, const yw::QXEGRangePtr& node,
                               std::int64_t) {
        if (packets.size() == 2 && node->range().length > 0)
            findPacketStart(work, packets[0], packets[1], packetReplace, node, nullptr, nullptr);
    };
    return packStart(text, packs[0], packs[1], rs, re, true, {0, pf::text::length(text)}, perPack, completion);
}

std::string filterQuotePack(const std::string& text, const QXEPacketReplace& packetReplace, const QXEPackCompletion& completion) {
    return filterPack(text, {QXEQuotePackPrefix(), QXEQuotePackSuffix()}, {std::string(), std::string("\n")},
                      {QXEPacketPrefix(), QXEPacketSuffix()}, packetReplace, completion);
}

std::string filterQuotePacks(const std::string& text, const QXEPackCompletion& completion) {
    return filterQuotePack(
        text,
        [](const std::string& content) -> std::optional<std::string> {
            auto parsed = pf::jsonParse(content);
            if (parsed && parsed->isDictionary()) {
                const auto& d = parsed->asDictionary();
                std::int64_t t = ATT_INFO_type(d);
                if (t == kATTLinker || t == kATTAuthorLinker || t == kATTAuthor) {
                    pf::Value title = ATT_INFO_Title(d);
                    return title.isString() ? title.asString() : std::string();
                }
            }
            return std::string("\xEF\xBF\xBC");  // U+FFFC, the attachment placeholder
        },
        completion);
}

}  // namespace lunvex
