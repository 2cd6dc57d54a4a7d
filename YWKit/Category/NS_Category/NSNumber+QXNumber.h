#pragma once
// Extensions of the platform number: reading numbers from text, comparisons,
// decimal formatting, overflow-checked addition, integers from byte buffers,
// degree conversion. A number is a pf::Value that isNumber().
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/value/Value.h"

namespace yw {

// "true"/"yes" → true, "false"/"no" → false, "nil"/"null"/"<null>" → nothing
// (trimmed, any case); "0x…"/"-0x…" hexadecimal (as an unsigned 32-bit value,
// saturating); otherwise the text as the current locale's decimal formatter reads it.
std::optional<pf::Value> numberWithString(std::string_view text);

// The number's description text.
std::string qx_string(const pf::Value& number);

bool isLessThan(const pf::Value& number, const pf::Value& other);
bool isGreaterThan(const pf::Value& number, const pf::Value& other);
bool isLessThanOrEqualTo(const pf::Value& number, const pf::Value& other);
bool isGreaterThanOrEqualTo(const pf::Value& number, const pf::Value& other);

// Formatted by the current locale's decimal formatter, rounding half up,
// with count as the secondary grouping size.
std::string stringOfDecimalCount(const pf::Value& number, std::int64_t count);

// Base-10 conversion of the text (leading white space and a sign accepted,
// stopping at the first non-digit). False when there are no digits (result 0)
// or the value is out of range (result the type's limit); nullopt text stores 0.
// The 64-bit forms serve the word-sized ones too.
bool parseString(std::optional<std::string_view> text, std::int64_t* result);
bool parseString(std::optional<std::string_view> text, std::uint64_t* result);

// The byte(s) at offset, 0 when they lie past the end; multi-byte values are
// little-endian, or big-endian (network order) when the flag is set.
std::uint8_t extractUInt8FromData(const pf::Data& data, std::size_t offset);
std::uint16_t extractUInt16FromData(const pf::Data& data, std::size_t offset, bool convertFromNetworkOrder);
std::uint32_t extractUInt32FromData(const pf::Data& data, std::size_t offset, bool convertFromNetworkOrder);

// Compared as 32-bit floats within 1e-6.
bool floatEqualToZero(const pf::Value& number);
bool floatEqualToFloat(const pf::Value& number, const pf::Value& other);

// The wrapping 32-bit sum; *overflow (when given) is 1 when the sign flipped.
std::int32_t addCheckOverflow(std::int32_t a, std::int32_t b, int* overflow);

// Writes the decimal digits of num and a zero byte into buffer (which must
// hold maxLen + 1 bytes) and answers the digit count; -1 and nothing written
// when num has more than maxLen digits or is negative. 0 writes only the zero byte.
int itoa(char* buffer, int maxLen, std::int64_t num);

// degrees × π / 180.
double getRadiusByDegrees(double degrees);

}  // namespace yw
