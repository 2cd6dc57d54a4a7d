#pragma once
// pf::text: positions in UTF-8 strings counted the way the rest of the
// system counts them, in UTF-16 code units.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace pf {

// A text range: location and length in UTF-16 code units.
struct Range {
    static constexpr std::int64_t kNotFound = std::numeric_limits<std::int64_t>::max();
    std::int64_t location = kNotFound;
    std::int64_t length = 0;

    static Range notFound() { return {}; }
    bool found() const { return location != kNotFound; }
    std::int64_t end() const { return location + length; }
    bool operator==(const Range&) const = default;
};

namespace text {

// UTF-8 ↔ UTF-16. Invalid UTF-8 sequences become U+FFFD.
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

// The number of UTF-16 code units of a UTF-8 string.
std::int64_t length(std::string_view utf8);
// The UTF-8 byte offset of a UTF-16 position (clamped to the text);
// a position inside a surrogate pair moves to the pair's start.
std::size_t byteOffset(std::string_view utf8, std::int64_t utf16Pos);
// The UTF-16 position of a UTF-8 byte offset.
std::int64_t utf16Offset(std::string_view utf8, std::size_t byteOffset);
// The substring at a UTF-16 range (clamped to the text).
std::string substring(std::string_view utf8, std::int64_t location, std::int64_t length);
std::string substringFrom(std::string_view utf8, std::int64_t location);
std::string substringTo(std::string_view utf8, std::int64_t location);
// Byte range ↔ UTF-16 range.
Range rangeFromBytes(std::string_view utf8, std::size_t byteStart, std::size_t byteLength);
std::pair<std::size_t, std::size_t> bytesFromRange(std::string_view utf8, Range range);

// Appends one code point as UTF-8; surrogates and values past U+10FFFF become U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

// Whether the bytes are valid UTF-8.
bool isValidUtf8(std::string_view bytes);
// The bytes with every invalid sequence replaced by U+FFFD.
std::string repairUtf8(std::string_view bytes);

}  // namespace text
}  // namespace pf
