#pragma once
// Decoding bytes to UTF-8 text and encoding text to bytes in a CF encoding.
// Decoding is strict: bytes that are malformed or have no mapping make it
// fail, so a caller can move on to the next candidate encoding. The lossy
// form replaces each such sequence by U+FFFD. Neither ever yields invalid UTF-8.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/charset/Encoding.h"

namespace pf::charset {

// With `externalRepresentation` a leading byte-order mark decides the byte
// order of the Unicode encodings and is not part of the text; for the other
// encodings it has no effect.
std::optional<std::string> decode(std::string_view bytes, CFStringEncoding cf, bool externalRepresentation = false);
// The string-encoding form; read as an external representation.
std::optional<std::string> decodeWithStringEncoding(std::string_view bytes, StringEncoding encoding);
// Never fails for an available encoding; `lossy` tells whether anything was replaced.
std::optional<std::string> decodeLossy(std::string_view bytes, CFStringEncoding cf, bool* lossy = nullptr);

// The text's bytes; nullopt when a character has no form in the encoding
// (nothing is dropped) or the text is not valid UTF-8.
std::optional<std::string> encode(std::string_view utf8, CFStringEncoding cf);
std::optional<std::string> encodeWithStringEncoding(std::string_view utf8, StringEncoding encoding);
bool canEncodeLosslessly(std::string_view utf8, CFStringEncoding cf);

}  // namespace pf::charset
