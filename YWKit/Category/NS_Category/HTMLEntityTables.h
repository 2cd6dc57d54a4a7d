#pragma once
// Entity tables shared by the HTML escaping and unescaping.
#include <cstddef>

namespace yw::html_entities {

struct HTMLEscapeMap {
    const char* escapeSequence;
    char16_t uchar;
};

// The HTML 4.01 special-character entities plus "&apos;" (33 entries).
extern const HTMLEscapeMap kUnicodeTable[];
extern const std::size_t kUnicodeTableSize;
// All 252 HTML 4.01 entities plus "&apos;" (253 entries).
extern const HTMLEscapeMap kAsciiTable[];
extern const std::size_t kAsciiTableSize;
// "&nbsp;" … "&yuml;": entry i stands for U+00A0 + i.
extern const char* const kLatin1Names[96];

}  // namespace yw::html_entities
