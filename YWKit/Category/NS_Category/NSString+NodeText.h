#pragma once
// String helpers of the node-text layer: containment, trimming, tag
// flattening, the block tags that break a line, and paragraph normalisation.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace yw {

// Case-sensitive literal containment; an empty text never matches.
bool p_isContainOfString(std::string_view s, std::string_view part);
std::string p_stringByTrimming(std::string_view s);
// Every tag replaced by one blank.
std::string p_StringFlattenHTML(std::string_view html);
std::string p_filterStringToNull(std::string_view s, std::string_view part);
// The NUL-terminated UTF-8 bytes, valid as long as the string lives.
inline const char* p_xmlChar(const std::string& s) { return s.c_str(); }
bool shouldAddWrap(std::string_view tagName);
// (text built so far, paragraph) → replacement paragraph.
using StandPlainTextBlock = std::function<std::string(const std::string& built, const std::string& paragraph)>;
std::string standPlainText(std::string_view s, bool indent, const StandPlainTextBlock& block = nullptr);

}  // namespace yw
