#pragma once
// Private helpers of the charset and URL classes: the charset declaration
// patterns and the small text clean-ups they need.
#include <optional>
#include <string>
#include <string_view>

namespace yw::charset_detail {

inline constexpr const char* kMetaPattern =
    "(<meta[^>]*?charset=)([a-z|A-Z|0-9]*[\\-]*[a-z|A-Z|0-9]*[\\-]*[0-9]*[\\-]*[0-9]*)([\\s|\\S]*)";
inline constexpr const char* kQuotedMetaPattern =
    "(<meta[^>]*?charset=\")([a-z|A-Z|0-9]*[\\-]*[a-z|A-Z|0-9]*[\\-]*[0-9]*[\\-]*[0-9]*)";
inline constexpr const char* kXMLPattern =
    "(<?xml[^>]*?encoding=\")([a-z|A-Z|0-9]*[\\-]*[a-z|A-Z|0-9]*[\\-]*[0-9]*[\\-]*[0-9]*)([\\s|\\S]*)";
inline constexpr const char* kAttributePattern =
    "(\\s+charset\\s*=\\s*['\"]*)([a-z|A-Z|0-9]*[\\-]*[a-z|A-Z|0-9]*[\\-]*[0-9]*[\\-]*[0-9]*)(['\"]*\\S+)";
inline constexpr const char* kXMLDeclarationPattern = "<\\?xml(.*)\\?>";

// Group `group` of the first match; nullopt without a match or for a bad pattern.
std::optional<std::string> firstCapture(std::string_view text, std::string_view pattern, std::size_t group,
                                        bool caseInsensitive = false);
// Every match replaced by the template ($n = group n); nullopt for a bad pattern.
std::optional<std::string> replaceAll(std::string_view text, std::string_view pattern, std::string_view templ,
                                      bool caseInsensitive = false);
// A literal for use inside a replacement template.
std::string escapeTemplate(std::string_view literal);

// White space and line breaks trimmed at both ends.
std::string trimWhitespace(std::string_view s);
// ASCII case-insensitive equality.
bool equalsNoCase(std::string_view a, std::string_view b);
std::string lowercase(std::string_view s);

}  // namespace yw::charset_detail
