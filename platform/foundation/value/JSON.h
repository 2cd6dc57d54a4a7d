#pragma once
// JSON text in and out for pf::Value, through nlohmann-json.
//
// Reading keeps the key order of objects, keeps integers apart from reals
// (an integer beyond the signed 64-bit range becomes a real) and refuses
// invalid UTF-8 and nesting deeper than kJSONMaxDepth.
// Writing accepts null, bool, numbers, strings, arrays and dictionaries;
// data, dates, objects, NaN and infinities have no JSON form and are refused.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/error/Error.h"
#include "foundation/value/Value.h"

namespace pf {

inline constexpr int kJSONMaxDepth = 512;
// Error code of unreadable or unwritable JSON (domain "NSCocoaErrorDomain").
inline constexpr std::int64_t kJSONReadCorruptError = 3840;
inline constexpr std::int64_t kJSONWriteInvalidError = 3852;

struct JSONWriteOptions {
    bool pretty = false;      // indented by two blanks, one entry a line
    bool sortedKeys = false;  // object keys in byte order instead of their own order
};

std::optional<Value> jsonParse(std::string_view text, ErrorOut error = nullptr);
std::optional<std::string> jsonSerialize(const Value& value, JSONWriteOptions options = {}, ErrorOut error = nullptr);

// Whether jsonSerialize would accept the value.
bool jsonIsValidObject(const Value& value);

}  // namespace pf
