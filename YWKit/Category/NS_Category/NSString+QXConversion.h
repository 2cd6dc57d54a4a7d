#pragma once
// String conversions: numbers and bases, text from data in the Chinese
// legacy encodings and UTF-32, bundle strings, Unix timestamps of any
// precision, version comparison and file-name parts.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/text/Utf16.h"
#include "foundation/value/Data.h"
#include "foundation/value/Value.h"

namespace yw {

// Numbers.
pf::Value numberValue(std::string_view s);
std::int8_t charValue(std::string_view s);
std::uint8_t unsignedCharValue(std::string_view s);
std::int16_t shortValue(std::string_view s);
std::uint16_t unsignedShortValue(std::string_view s);
std::uint32_t unsignedIntValue(std::string_view s);
long longValue(std::string_view s);
unsigned long unsignedLongValue(std::string_view s);
unsigned long long unsignedLongLongValue(std::string_view s);
std::uint64_t unsignedIntegerValue(std::string_view s);
// Reads the first run of digits, skipping everything else before it.
bool scanToUint64(std::string_view s, std::uint64_t* value);
std::string valueOf(std::int32_t v);
std::string stringWithInt(std::int64_t v);
std::string stringWithDouble(double v);
std::string decimalTOBinary(std::uint16_t value, std::int64_t backLength);
std::string ToHex(std::uint64_t value);
// Digits other than 0-9 and A-F are dropped.
std::string getBinaryByhex(std::string_view hex);

// Text from data and files.
pf::Data dataValue(std::string_view s);
pf::Data convertToData(std::string_view s);
std::string getStringFromData(const pf::Data& data);
std::optional<std::string> qx_stringWithUTF8Data(const pf::Data* data);
std::optional<std::string> stringWithGB2312Data(const pf::Data* data);
std::optional<std::string> stringWithGBKData(const pf::Data* data);
std::optional<std::string> stringWithGB18030Data(const pf::Data* data);
std::optional<std::string> stringWithBIG5Data(const pf::Data* data);
std::optional<std::string> stringWithGB2312File(const std::string& path);
std::optional<std::string> stringWithGB18030File(const std::string& path);
std::string qx_stringWithUTF32Char(char32_t c);
std::string qx_stringWithUTF32Chars(const char32_t* chars, std::size_t length);
// Code point, its location from the range's start and its UTF-16 length; set stop to end.
using QXUTF32CharBlock = std::function<void(char32_t c, pf::Range range, bool& stop)>;
void qx_enumerateUTF32CharInRange(std::string_view s, pf::Range range, const QXUTF32CharBlock& block);

// Bundle and system.
pf::Value getMyApplicationVersion();
pf::Value getMyApplicationName();
std::optional<std::string> stringNamed(const std::string& name);
std::string systemLibraryPath(std::string_view s);

// Timestamps, versions, file names.
// Seconds since 1970 of a count in seconds, milliseconds, microseconds …;
// 0 when unusable (at or before 10^9 seconds).
double timestampToStandTimestamp(std::string_view s);
std::optional<std::string> utcTimestampToUTCDateShowString(std::string_view s);
std::optional<std::string> utcTimestampToShowString(std::string_view s);
std::optional<std::string> utcTimestampToAutoDateShowString(std::string_view s);
// -1 ascending, 0 same, 1 descending.
int versionStringCompare(std::string_view s, std::string_view other);
std::string fileMainName(std::string_view s);
std::string fileExtendName(std::string_view s);

}  // namespace yw
