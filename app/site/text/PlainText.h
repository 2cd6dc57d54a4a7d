#pragma once
// Plain-text conversion and text clean-up of engine values (in their own
// name space: the feed reader keeps lighter helpers of the same names): markup, entities
// and escapes to plain text, fragment joining, paragraphs, list-cell
// descriptions, blocked words, exclude strings, characters XML does not
// allow, video times, timestamps and small trimmers and predicates.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lunvex::sitetext {

std::string qxe_convertToPlainText(std::string_view text, bool keepLines);
std::string qxe_commonDecodeUnicode(std::string_view text, bool* decoded = nullptr);
bool haveHtmlTag(std::string_view text);
inline bool v_isHaveHTML(std::string_view text) { return haveHtmlTag(text); }
bool shouldHtmlDecode(std::string_view text);
bool qxe_isMatchBase64(std::string_view text);
bool qxe_isBase64CharCheck(std::string_view text);

std::string appendSTextContentString(std::string_view text, std::string_view fragment);
void appendMTextContentString(std::string& text, std::string_view fragment);
using QXEParagraphBlock = std::function<std::string(const std::string& built, const std::string& paragraph)>;
std::string standPlainParagraphsText(std::string_view text, bool indent, const QXEParagraphBlock& block);
std::string standPlainParagraphsText(std::string_view text);

std::string qx_sortOutValidDesc(std::string_view text, std::int64_t maximum);
inline std::string qx_cellValidDesc(std::string_view text) { return qx_sortOutValidDesc(text, 60); }
std::string qx_subStringToSentenceEndMax(std::string_view text, std::int64_t maximum);

// Blocked words: each listed word masked with as many "*" as it has characters.
std::string uiString(std::string_view text, const std::vector<std::string>& fadeWords);
bool isfadeWord(std::string_view text, const std::vector<std::string>& fadeWords);
std::string handleExcludesTextWithArray(std::string_view text, const std::vector<std::string>& excludes);
// Removes invalid UTF-8 and code points XML does not allow; emoji and other astral characters stay.
std::string qx_filterNoUTF8Char(std::string_view text);
std::optional<std::string> convertToVideoTime(std::string_view text);
std::string showDateFromTimestamp(std::string_view text);

std::string removePrefix(std::string_view text, std::string_view prefix);
std::string removeSuffix(std::string_view text, std::string_view suffix);
std::string removeWhitespaceStartAndEnd(std::string_view text);
bool isEndQXECharacter(std::string_view text);
bool richTextWrap(std::string_view tag);
bool v_isHTMLNode(std::string_view word);
bool v_isJson(std::string_view text);
// Double quotes become apostrophes. For display texts only; SQL always binds its values.
std::string cvSqlString(std::string_view text);
std::int64_t imagelayoutType(std::string_view text);
std::string reverseString(std::string_view text);
bool stringContainsEmoji(std::string_view text);

}  // namespace lunvex::sitetext
