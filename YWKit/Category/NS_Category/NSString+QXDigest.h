#pragma once
// Digests, Base64 and the kit's AES cipher of a string's UTF-8 bytes.
// Digest texts are lower-case hexadecimal; Base64 text is written in lines of
// 64 characters (CR LF between lines) and read ignoring other characters.
// HMAC keys are used up to their first NUL.
//
// The chainable accessors `md5`, `sha1`, `sha512`, `hmac_md5`, `hmac_sha1`,
// `hmac_sha512` and `base64` are plain functions of the receiver.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/value/Data.h"

namespace yw {

std::string md5Hash(std::string_view s);
std::string MD5String(std::string_view s);
std::string hex_MD5String(std::string_view s);
std::string _md5String(std::string_view s);
std::string sha1Hash(std::string_view s);
std::string hex_SHA1String(std::string_view s);
std::string _sha1String(std::string_view s);
std::string _sha512String(std::string_view s);
std::string _hmacMD5StringWithKey(std::string_view s, const std::string& key);
std::string _hmacSHA1StringWithKey(std::string_view s, const std::string& key);
std::string _hmacSHA512StringWithKey(std::string_view s, const std::string& key);

std::string base64EncodedString(std::string_view s);
std::string _base64EncodedString(std::string_view s);
std::string hex_BASE64EncodedString(std::string_view s);
pf::Data hex_BASE64EncodedToData(std::string_view s);
std::optional<pf::Data> hex_BASE64DecodedData(std::string_view s);
// nullopt when decoding gives nothing or the bytes are not UTF-8.
std::optional<std::string> hex_BASE64DecodedString(std::string_view s);
std::optional<std::string> base64DecodedString(std::string_view s);
std::optional<std::string> _base64DecodedString(std::string_view s);

std::optional<pf::Data> aesEncode(std::string_view s);
std::optional<std::string> aesEncodeToBase64(std::string_view s);
std::optional<pf::Data> aesBase64Decode(std::string_view s);
std::optional<std::string> aesFromBase64DecodeToString(std::string_view s);

std::string md5(std::string_view s);
std::string sha1(std::string_view s);
std::string sha512(std::string_view s);
std::string hmac_md5(std::string_view s, const std::string& key);
std::string hmac_sha1(std::string_view s, const std::string& key);
std::string hmac_sha512(std::string_view s, const std::string& key);
std::string base64(std::string_view s);

}  // namespace yw
