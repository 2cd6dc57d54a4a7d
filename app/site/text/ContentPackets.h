#pragma once
// Content packets: attachment packets ("{&{_" JSON "_}&}") and quote packs
// ("{qt{_" text "_}qt}") in engine text, their makers, the listing of the
// attachments of a text and the usable ranges around used ones.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/Regex.h"
#include "foundation/value/Value.h"

namespace lunvex {

const std::string& QXEPacketPrefix();
const std::string& QXEPacketSuffix();
const std::string& QXEQuotePackPrefix();
const std::string& QXEQuotePackSuffix();
const std::string& QXEAttachmentsRegex();
const std::string& QXEAttachmentsQuoteRegex();
// Compiled once per process.
pf::RegexPtr QXEAttachmentsParserRegex();
pf::RegexPtr QXEAttachmentsParserQuoteRegex();

std::string qxePacketString(std::string_view text);
std::string qxeQuotePack(std::string_view text);
std::string matchAttachmentsTextCopy(std::string_view text, std::string_view start, std::string_view end);
std::string matchAttachmentsTextCopy(std::string_view text);
std::string matchAttachmentsQuoteTextCopy(std::string_view text);
std::optional<std::string> attachmentsPack(std::string_view text);
// The attachment dictionaries of the packets of a text, in text order.
std::vector<pf::Dictionary> enumAttachmentsList(std::string_view text,
                                                const std::function<bool(const pf::Dictionary&)>& filter = nullptr);
std::vector<pf::Dictionary> attachmentsImageList(std::string_view text);

std::string QXEMakeEmojiLocalImagePacket(std::string_view name);
std::string QXEMakeAuthorPacket(std::string_view author);
std::string QXEMakeOutVideoPacket();

struct QXEUsableRange {
    pf::Range rang;
    std::optional<std::string> text;
};
using QXEAbleUseBlock = std::function<void(std::string_view text, bool withText, const std::optional<std::string>& sub,
                                           std::int64_t location, std::int64_t length)>;
std::vector<QXEUsableRange> ableUseRangsWithUsedRangs(std::string_view text, const std::vector<pf::Range>& used, bool withText,
                                                      const QXEAbleUseBlock& block = nullptr);

}  // namespace lunvex
