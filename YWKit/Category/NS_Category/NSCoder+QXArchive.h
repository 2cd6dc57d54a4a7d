#pragma once
// Coder operations that keep a list or a dictionary under a key as a nested
// keyed archive (a data value holding a complete archive with the list or
// dictionary as root), and read it back only when it has the expected type.
// An empty key stands for no key.
#include <optional>
#include <string>

#include "foundation/archive/Coder.h"

namespace yw {

// A nil list records nothing.
void encodeArray(pf::Coder& coder, const std::optional<pf::Array>& list, const std::string& key);
// The same; true when it recorded data.
bool encodeMutableArray(pf::Coder& coder, const std::optional<pf::Array>& list, const std::string& key);
// No key does nothing; a nil dictionary records an explicit null under the key.
void encodeDictionary(pf::Coder& coder, const std::optional<pf::Dictionary>& dictionary, const std::string& key);
void encodeMutableDictionary(pf::Coder& coder, const std::optional<pf::Dictionary>& dictionary, const std::string& key);

// The nested list or dictionary, or nullopt when the key holds nothing, holds
// something other than non-empty data, or the data is not an archive of a
// list (dictionary). The elements may be of the coder's allowed classes.
std::optional<pf::Array> decodeArrayForKey(pf::Coder& coder, const std::string& key);
std::optional<pf::Array> decodeMutableArrayForKey(pf::Coder& coder, const std::string& key);
std::optional<pf::Dictionary> decodeDictionaryForKey(pf::Coder& coder, const std::string& key);
std::optional<pf::Dictionary> decodeMutableDictionaryForKey(pf::Coder& coder, const std::string& key);

// The value under the key when it is a number (a string); nullopt otherwise.
std::optional<pf::Value> safe_decodeNumberForKey(pf::Coder& coder, const std::string& key);
std::optional<std::string> safe_decodeStringForKey(pf::Coder& coder, const std::string& key);

}  // namespace yw
