#pragma once
// HTML to text and entity escaping: the classic and the callback-driven
// converters, entity decoding and encoding, XML escaping and sanitising,
// line breaks as <br />, white-space collapsing and URL linkifying.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yw {

// (tag name or white-space run, is-tag, text run, default piece, at end) → piece to append.
using HTMLNodeConvertBlock = std::function<std::optional<std::string>(
    const std::optional<std::string>& tagOrRun, bool isTag, const std::optional<std::string>& text,
    const std::optional<std::string>& defaultPiece, bool atEnd)>;
// (tag name) → drop the element with its content.
using HTMLFilterTagBlock = std::function<bool(const std::string& tag)>;

// Stop characters, white-space characters (UTF-16), then the tag-name letters.
const std::vector<std::u16string>& GSCharters();

std::string htmlTagToPlainTextValue(std::string_view s, bool keepLines);
inline std::string htmlTagToPlainTextValue(std::string_view s) { return htmlTagToPlainTextValue(s, true); }

// ---- converters ----
std::string stringByConvertingHTMLToPlainText(std::string_view s);
std::string qxe_stringByConvertingHTMLToPlainText(std::string_view s, bool keepLines,
                                                  const std::optional<std::vector<std::string>>& filterTags);
std::string qxe_stringByConvertingHTMLToText(std::string_view s, bool keepLines,
                                             const std::optional<std::vector<std::string>>& filterTags);
// Drop script and style.
std::string qxe_stringByConvertingHTMLToPlainText(std::string_view s, bool keepLines);
std::string qxe_stringByConvertingHTMLToText(std::string_view s, bool keepLines);
inline std::string qxe_stringByConvertingHTMLToPlainText(std::string_view s) {
    return qxe_stringByConvertingHTMLToPlainText(s, false);
}
inline std::string qxe_stringByConvertingHTMLToText(std::string_view s) { return qxe_stringByConvertingHTMLToText(s, false); }
std::string qxe_stringByConvertingHTMLToPlainText(std::string_view s, const HTMLNodeConvertBlock& node,
                                                  const HTMLFilterTagBlock& filter);
std::string qxe_stringByConvertingHTMLNodeToString(std::string_view s, const HTMLNodeConvertBlock& node,
                                                   const HTMLFilterTagBlock& filter);
std::string private_stringByConvertingHTMLToPlainText(std::string_view s, const HTMLNodeConvertBlock& node,
                                                      const HTMLFilterTagBlock& filter);
std::string private_stringByConvertingHTMLNodeToString(std::string_view s, const HTMLNodeConvertBlock& node,
                                                       const HTMLFilterTagBlock& filter);

// ---- entities ----
std::string stringByDecodingHTMLEntities(std::string_view s);
std::string stringByEncodingHTMLEntities(std::string_view s);
std::string stringByEncodingHTMLEntities(std::string_view s, bool isUnicode);
std::string qxegtm_stringByEscapingForHTML(std::string_view s);
std::string qxegtm_stringByEscapingForAsciiHTML(std::string_view s);
std::string qxegtm_stringByUnescapingFromHTML(std::string_view s);
std::string qx_decodeHTMLCharacterEntities(std::string_view s);
std::string qx_encodeHTMLCharacterEntities(std::string_view s);

// ---- XML ----
std::string xmlSimpleEscapeString(std::string_view s);
std::string xmlSimpleUnescapeString(std::string_view s);
std::string gtm_stringBySanitizingAndEscapingForXML(std::string_view s);
std::string gtm_stringBySanitizingToXMLSpec(std::string_view s);
std::string AutoreleasedCloneForXML(std::string_view s, bool escaping);

// ---- others ----
std::string stringWithNewLinesAsBRs(std::string_view s);
std::string stringByRemovingNewLinesAndWhitespace(std::string_view s);
std::string stringByLinkifyingURLs(std::string_view s);
bool isWhitespace(std::string_view s);
bool isNewlines(std::string_view s);
std::string removeWrap(std::string_view s);

}  // namespace yw
