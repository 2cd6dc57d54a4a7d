#pragma once

#include <libxml/HTMLparser.h>

#include <cstddef>

namespace yw {

// Parses an HTML buffer with libxml2, by length, with network access always off.
// libxml2's HTML parser stops at a NUL byte; in the ASCII-based encodings a NUL
// is never part of a character, so it is dropped first. Returns nullptr when
// nothing could be parsed.
htmlDocPtr htmlReadBytes(const char* bytes, std::size_t size, const char* url, const char* encoding, int options);

}  // namespace yw
