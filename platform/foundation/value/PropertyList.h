#pragma once
// Property lists in and out: XML and binary, through libplist.
//
// Mapping: bool, integer, real, string, data, date, array and dictionary map
// to themselves (dictionaries keep the order the file gives). A UID, which
// only keyed archives use, is read as the dictionary {"CF$UID": n}, the way
// the XML form spells it; such a dictionary is written back as a UID.
// Null and object handles have no property-list form and are refused.
// Dates keep microseconds in the binary form and whole seconds in XML.
#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/error/Error.h"
#include "foundation/value/Value.h"

namespace pf {

enum class PropertyListFormat { XML, Binary };

inline constexpr const char* kPlistUIDKey = "CF$UID";
// Nesting deeper than this is refused, on reading and on writing.
inline constexpr int kPropertyListMaxDepth = 512;

// Error codes (domain "NSCocoaErrorDomain").
inline constexpr std::int64_t kPropertyListReadCorruptError = 3840;
inline constexpr std::int64_t kPropertyListWriteInvalidError = 3852;

// A UID value (a reference into a keyed archive's object table).
Value plistUID(std::uint64_t uid);
// The UID a value stands for, or nullopt when it is not a UID.
std::optional<std::uint64_t> plistUIDValue(const Value& value);

// Reads a property list in either format (told apart by the "bplist00"
// header); formatOut, when given, receives the format found.
// Damaged or hostile input answers nullopt and an error, never a crash.
std::optional<Value> plistParse(std::string_view bytes, ErrorOut error = nullptr,
                                PropertyListFormat* formatOut = nullptr);
inline std::optional<Value> plistParse(const Data& bytes, ErrorOut error = nullptr,
                                       PropertyListFormat* formatOut = nullptr) {
    return plistParse(bytes.view(), error, formatOut);
}

// Writes the value in the format; nullopt and an error when some part has no
// property-list form (null, objects, invalid UTF-8 or NUL in text, dates
// more than 68 years from 2001, nesting too deep).
std::optional<Data> plistSerialize(const Value& value, PropertyListFormat format, ErrorOut error = nullptr);

}  // namespace pf
