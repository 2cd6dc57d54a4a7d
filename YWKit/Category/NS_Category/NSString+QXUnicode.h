#pragma once
// Unicode escapes ("\u4e2d", "%u4E2D") in and out, and cookie values.
#include <optional>
#include <string>
#include <string_view>

namespace yw {

// Backslash-u (and percent-u) escapes decoded with the old-style
// property-list string rules; the text itself when it does not parse.
std::string StringWithReplaceUnicode(std::string_view text);
std::string decodeUnicode(std::string_view s);
std::string filterUnicodeString(std::string_view s);
// Escapes with or without the "u" ("\4e2d" as well as "\u4e2d").
std::string decodeNOUUnicode(std::string_view s);
// Every "%uXXXX" replaced by its character.
std::string unescapeUnicode(std::string_view s);
// Every UTF-16 unit as "%u" (flag) or "\u" followed by "%4x" upper-cased;
// nullopt for the empty text.
std::optional<std::string> StringWithUnicodeString(std::string_view text, bool withPercentEscapes);
std::optional<std::string> encodeUnicode(std::string_view s);
// Non-lossy ASCII: every non-ASCII unit as "\uxxxx", a backslash doubled.
std::string ac_EncodeUtf8UnicodeString(std::string_view s);
// The reverse; nullopt for non-ASCII input or a malformed escape.
std::optional<std::string> ac_DecodeUtf8UnicodeString(std::string_view s);

// Percent escapes removed (kept as they are when malformed), then "+" → " ".
std::string decodedCookieValue(std::string_view s);
std::string encodedCookieValue(std::string_view s);

}  // namespace yw
