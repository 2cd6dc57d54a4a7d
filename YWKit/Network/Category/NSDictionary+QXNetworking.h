#pragma once
// Dictionary helpers of the HTTP layer: case-insensitive keys and the
// form, JSON and property-list encodings of a parameter dictionary.
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace yw {

// The value of the first key (in the dictionary's order) equal to `key`
// ignoring case; nullptr when none.
const pf::Value* objectForCaseInsensitiveKey(const pf::Dictionary& dict, const std::string& key);
// Stores under the first existing key equal to `key` ignoring case, else under `key`.
void setObjectForCaseInsensitiveKey(pf::Dictionary& dict, pf::Value object, const std::string& key);

// "k=v&k2=v2" in the dictionary's order; keys and string values through
// mk_urlEncodedString, other values as their description.
std::string urlEncodedKeyValueString(const pf::Dictionary& dict);
// Compact UTF-8 JSON; nullopt (and "JSON Parsing Error: ..." logged) when it has no JSON form.
std::optional<std::string> jsonEncodedKeyValueString(const pf::Dictionary& dict);
// An XML property list; nullopt (and the same log line) on failure.
std::optional<std::string> plistEncodedKeyValueString(const pf::Dictionary& dict);

}  // namespace yw
