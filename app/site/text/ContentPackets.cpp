#include "app/site/text/ContentPackets.h"

#include <algorithm>

#include "app/site/rules/RuleSupport.h"
#include "app/site/text/AttachmentDictionary.h"
#include "app/site/text/PacketScanner.h"
#include "foundation/text/Utf16.h"
#include "foundation/value/JSON.h"

namespace lunvex {

const std::string& QXEPacketPrefix() {
    static const std::string s = "{&{_";
    return s;
}
const std::string& QXEPacketSuffix() {
    static const std::string s = "_}&}";
    return s;
}
const std::string& QXEQuotePackPrefix() {
    static const std::string s = "{qt{_";
    return s;
}
const std::string& QXEQuotePackSuffix() {
    static const std::string s = "_}qt}";
    return s;
}
const std::string& QXEAttachmentsRegex() {
    static const std::string s = "\\{&\\{_([^_]+)_\\}&\\}";
    return s;
}
const std::string& QXEAttachmentsQuoteRegex() {
    static const std::string s = "\\{qt\\{_([^_]+)_\\}qt\\}";
    return s;
}
pf::RegexPtr QXEAttachmentsParserRegex() {
    static const pf::RegexPtr rx = pf::Regex::compile(QXEAttachmentsRegex());
    return rx;
}
pf::RegexPtr QXEAttachmentsParserQuoteRegex() {
    static const pf::RegexPtr rx = pf::Regex::compile(QXEAttachmentsQuoteRegex());
    return rx;
}

std::string qxePacketString(std::string_view text) { return QXEPacketPrefix() + std::string(text) + QXEPacketSuffix(); }
std::string qxeQuotePack(std::string_view text) { return QXEQuotePackPrefix() + std::string(text) + QXEQuotePackSuffix(); }

std::string matchAttachmentsTextCopy(std::string_view text, std::string_view start, std::string_view end) {
    if (text.find('_') == std::string_view::npos) return std::string(text);
    std::u16string u = pf::text::toUtf16(text);
    std::u16string s = pf::text::toUtf16(start), e = pf::text::toUtf16(end);
    std::u16string out = u;
    for (std::size_t h = 0; h < u.size(); ++h) {
        if (u[h] != u'_') continue;
        if (h + 1 < s.size()) continue;
        if (h + 1 >= s.size() && u.compare(h + 1 - s.size(), s.size(), s) == 0) continue;
        if (h + e.size() > u.size()) continue;
        if (u.compare(h, e.size(), e) == 0) continue;
        out[h] = u'#';
    }
    return pf::text::toUtf8(out);
}
std::string matchAttachmentsTextCopy(std::string_view text) { return matchAttachmentsTextCopy(text, QXEPacketPrefix(), QXEPacketSuffix()); }
std::string matchAttachmentsQuoteTextCopy(std::string_view text) {
    return matchAttachmentsTextCopy(text, QXEQuotePackPrefix(), QXEQuotePackSuffix());
}

std::optional<std::string> attachmentsPack(std::string_view text) {
    const auto& p = QXEPacketPrefix();
    const auto& s = QXEPacketSuffix();
    if (text.size() < p.size() + s.size()) return std::nullopt;
    if (!rules::hasPrefix(rules::lowered(text), p) || !rules::hasSuffix(rules::lowered(text), s)) return std::nullopt;
    return std::string(text.substr(p.size(), text.size() - p.size() - s.size()));
}

std::vector<pf::Dictionary> enumAttachmentsList(std::string_view text, const std::function<bool(const pf::Dictionary&)>& filter) {
    std::vector<pf::Dictionary> out;
    std::u16string u = pf::text::toUtf16(text);
    auto pairs = scanPacketPairs(u, pf::text::toUtf16(QXEPacketPrefix()), pf::text::toUtf16(QXEPacketSuffix()),
                                 {0, static_cast<std::int64_t>(u.size())});
    std::sort(pairs.begin(), pairs.end(), [](const PacketPair& a, const PacketPair& b) { return a.start.location < b.start.location; });
    for (const auto& pair : pairs) {
        pf::Range c = pair.content();
        if (c.length <= 0) continue;
        auto parsed = pf::jsonParse(pf::text::toUtf8(std::u16string_view(u).substr(c.location, c.length)));
        if (!parsed || !parsed->isDictionary()) continue;
        if (!filter || filter(parsed->asDictionary())) out.push_back(parsed->asDictionary());
    }
    return out;
}

std::vector<pf::Dictionary> attachmentsImageList(std::string_view text) {
    return enumAttachmentsList(text, [](const pf::Dictionary& d) { return ATT_INFO_isImg(d); });
}

namespace {
namespace content_packets_detail {
std::string packetOf(const std::optional<pf::Dictionary>& d) {
    if (!d) return "";
    auto json = pf::jsonSerialize(pf::Value(*d));
    return json ? qxePacketString(*json) : "";
}
}  // namespace content_packets_detail
}  // namespace

std::string QXEMakeEmojiLocalImagePacket(std::string_view name) {
    if (name.empty()) return "";
    std::string p = content_packets_detail::packetOf(INITFROMBTitle(std::nullopt, false, std::nullopt, std::nullopt, std::string(name),
                                                                    std::nullopt, std::nullopt, std::nullopt, kATTEmojiKey, 30, 30, false));
    return p.empty() ? "" : p + "\n";
}

std::string QXEMakeAuthorPacket(std::string_view author) {
    if (author.empty()) return "";
    return content_packets_detail::packetOf(INITFROMBTitle(std::string(author), false, std::nullopt, std::nullopt, std::nullopt,
                                                           std::nullopt, std::nullopt, std::nullopt, kATTAuthor, 0, 0, false));
}

std::string QXEMakeOutVideoPacket() {
    return content_packets_detail::packetOf(INITFROMBTitle(std::string("外部视频"), false, std::nullopt, std::string(), std::nullopt,
                                                           std::nullopt, std::string(), std::nullopt, kATTVideo, 0, 0, true));
}

std::vector<QXEUsableRange> ableUseRangsWithUsedRangs(std::string_view text, const std::vector<pf::Range>& usedIn, bool withText,
                                                      const QXEAbleUseBlock& block) {
    std::int64_t length = pf::text::length(text);
    std::vector<pf::Range> used;
    for (auto r : usedIn)
        if (r.found() && r.length > 0) used.push_back(r);
    // Merge overlapping ranges (sharing at least one position) until none overlap.
    std::sort(used.begin(), used.end(), [](const pf::Range& a, const pf::Range& b) { return a.location < b.location; });
    std::vector<pf::Range> merged;
    for (auto r : used) {
        if (!merged.empty() && r.location < merged.back().end()) {
            std::int64_t end = std::max(merged.back().end(), r.end());
            merged.back().length = end - merged.back().location;
        } else {
            merged.push_back(r);
        }
    }
    std::vector<QXEUsableRange> out;
    auto add = [&](std::int64_t loc, std::int64_t len) {
        QXEUsableRange e{{loc, len}, std::nullopt};
        if (withText) e.text = pf::text::substring(text, loc, len);
        out.push_back(e);
        if (block) block(text, withText, e.text, loc, len);
    };
    pf::Range cursor{0, 0};
    for (auto r : merged) {
        if (cursor.end() >= length) break;
        if (r.end() <= cursor.end()) continue;
        if (r.location > cursor.end()) add(cursor.end(), std::min(r.location, length) - cursor.end());
        cursor = r;
    }
    if (cursor.end() < length) add(cursor.end(), length - cursor.end());
    return out;
}

}  // namespace lunvex
