#pragma once
// Readers of untyped dictionaries that coerce what they find: strings become
// numbers ("true"/"yes", "false"/"no", "nil"/"null", decimals, integers) and
// numbers become strings. The null value in a dictionary counts as present.
#include <optional>
#include <string>

#include "foundation/value/Value.h"

namespace corvik {

// Whether the dictionary has an entry for the key (a null entry included).
bool _kvqx_containsObjectForKey(const pf::Dictionary& dict, const std::string& key);

// A number (returned unchanged) or a string read as one; the default for a
// missing or null entry and for any other kind. "nil" and "null" give a null
// value, not the default.
pf::Value _kvqx_numberValueForKey(const pf::Dictionary& dict, const std::string& key, const pf::Value& defaultValue);

// A string unchanged or a number's description; the default for a missing or
// null entry and for any other kind.
std::optional<std::string> _kvqx_stringValueForKey(const pf::Dictionary& dict, const std::string& key,
                                                   const std::optional<std::string>& defaultValue);

}  // namespace corvik
