#pragma once
// String operations built on the common-pattern catalogue: mail and web-link
// validity, hexadecimal conversions and line splitting.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/value/Data.h"

namespace yw {

using StringList = std::vector<std::string>;

// A catalogue pattern found anywhere in the text.
bool qx_isValidMail(std::string_view s);
bool qx_isValidHttp(std::string_view s);
// A catalogue pattern matching the whole text.
bool validEmailUsePredicate(std::string_view s);
bool validHttpUsePredicate(std::string_view s);

// Bytes from hexadecimal digits ("0x" prefix allowed, an odd length reads
// the first digit alone); nullopt when the text holds no letter or digit.
std::optional<pf::Data> qx_hexToData(std::string_view s);
// qx_hexToData read as UTF-8; nullopt when empty or not UTF-8.
std::optional<std::string> qx_hexToString(std::string_view s);
// The UTF-8 bytes as lower-case hexadecimal, after "0x" when prefix is set.
std::string qx_toHexString(std::string_view s, bool prefix);
std::string qx_toHexString(std::string_view s);
std::string qx_HexStringFrom(const pf::Data& data);
// strtoll with base 16, clamped to the signed 64-bit range.
std::int64_t qx_hexValue(std::string_view s);

// Split at every line break (empty lines and a last empty piece included).
StringList qx_everyLines(std::string_view s);
// Rows of fields: blank lines skipped, each line split at commas outside
// double quotes; fields keep their quotes and white space.
std::vector<StringList> qx_csvStringSplitLines(std::string_view s);

}  // namespace yw
