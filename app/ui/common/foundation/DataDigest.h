#pragma once
// Digests, base64 and the UTF-8 byte-order mark, on data and strings.
// Depends on the platform layer only, so the subscribe helper compiles the
// same file and makes the same identifiers.
//
// Note: the string form of ml_sha256 answers the MD5 text (32 digits), as
// identifiers already written into the shared store were made that way.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/value/Data.h"

namespace lunvex {

pf::Data ml_md5Data(const pf::Data& data);
std::string ml_md5String(const pf::Data& data);
pf::Data sha256Data(const pf::Data& data);
std::string sha256String(const pf::Data& data);
std::function<std::string()> ml_md5(const pf::Data& data);
std::function<std::string()> ml_sha256(const pf::Data& data);

std::string _ml_md5String(std::string_view text);
std::string _ml_sha256String(std::string_view text);
std::function<std::string()> ml_md5(std::string_view text);
std::function<std::string()> ml_sha256(std::string_view text);

// Base64 in lines of 64 characters joined by CR LF (none after the last).
std::string w_e64(const pf::Data& data);
// Decodes base64 text held in the data, skipping characters outside the
// alphabet; nullopt when what remains is not base64.
std::optional<pf::Data> w_d64d(const pf::Data& base64Text);
std::optional<std::string> w_d64(const pf::Data& base64Text);

bool PFG_hasUTF8BOM(const pf::Data& data);
pf::Data PFG_removeUTF8BOM(const pf::Data& data);
pf::Data PFG_autoAddUTF8BOM(const pf::Data& data);
// Atomic writes go through a temporary file renamed into place.
bool PFG_writeToUTF8File(const pf::Data& data, const std::string& path, bool atomically);
bool PFG_writeToUTF8File(std::string_view text, const std::string& path, bool atomically);
std::optional<pf::Data> PFG_dataWithContentsOfFile(const std::string& path);

}  // namespace lunvex
