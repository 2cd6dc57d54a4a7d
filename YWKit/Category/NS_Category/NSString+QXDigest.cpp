#include "YWKit/Category/NS_Category/NSString+QXDigest.h"

#include "YWKit/Category/NS_Category/DataExtensions.h"
#include "foundation/text/Utf16.h"

namespace yw {

namespace {

pf::Data bytes(std::string_view s) { return pf::Data(s); }

std::optional<std::string> utf8Text(const std::optional<pf::Data>& data) {
    if (!data || data->empty()) return std::nullopt;
    std::string text = data->toString();
    if (!pf::text::isValidUtf8(text)) return std::nullopt;
    return text;
}

}  // namespace

std::string md5Hash(std::string_view s) { return md5Hash(bytes(s)); }
std::string MD5String(std::string_view s) { return md5Hash(s); }
std::string hex_MD5String(std::string_view s) { return md5Hash(s); }
std::string _md5String(std::string_view s) { return md5Hash(s); }
std::string sha1Hash(std::string_view s) { return sha1Hash(bytes(s)); }
std::string hex_SHA1String(std::string_view s) { return sha1Hash(s); }
std::string _sha1String(std::string_view s) { return sha1Hash(s); }
std::string _sha512String(std::string_view s) { return _sha512String(bytes(s)); }
std::string _hmacMD5StringWithKey(std::string_view s, const std::string& key) { return _hmacMD5StringWithKey(bytes(s), key); }
std::string _hmacSHA1StringWithKey(std::string_view s, const std::string& key) { return _hmacSHA1StringWithKey(bytes(s), key); }
std::string _hmacSHA512StringWithKey(std::string_view s, const std::string& key) {
    return _hmacSHA512StringWithKey(bytes(s), key);
}

std::string base64EncodedString(std::string_view s) { return base64EncodedString(bytes(s)); }
std::string _base64EncodedString(std::string_view s) { return base64EncodedString(s); }
std::string hex_BASE64EncodedString(std::string_view s) { return base64EncodedString(s); }
pf::Data hex_BASE64EncodedToData(std::string_view s) { return base64Encoded(bytes(s)); }
std::optional<pf::Data> hex_BASE64DecodedData(std::string_view s) { return base64Decoded(bytes(s)); }
std::optional<std::string> hex_BASE64DecodedString(std::string_view s) { return utf8Text(hex_BASE64DecodedData(s)); }
std::optional<std::string> base64DecodedString(std::string_view s) { return hex_BASE64DecodedString(s); }

std::optional<std::string> _base64DecodedString(std::string_view s) {
    auto data = dataWithBase64EncodedString(std::string(s));
    if (!data) return std::nullopt;
    std::string text = data->toString();
    if (!pf::text::isValidUtf8(text)) return std::nullopt;
    return text;
}

std::optional<pf::Data> aesEncode(std::string_view s) { return qx_AES256Encrypt(bytes(s)); }

std::optional<std::string> aesEncodeToBase64(std::string_view s) {
    auto enciphered = aesEncode(s);
    if (!enciphered || enciphered->empty()) return std::nullopt;
    return base64EncodedString(*enciphered);
}

std::optional<pf::Data> aesBase64Decode(std::string_view s) {
    auto data = base64Decoded(bytes(s));
    if (!data) return std::nullopt;
    return qx_AES256Decrypt(*data);
}

std::optional<std::string> aesFromBase64DecodeToString(std::string_view s) {
    auto data = aesBase64Decode(s);
    if (!data) return std::nullopt;
    std::string text = data->toString();
    if (!pf::text::isValidUtf8(text)) return std::nullopt;
    return text;
}

std::string md5(std::string_view s) { return _md5String(s); }
std::string sha1(std::string_view s) { return _sha1String(s); }
std::string sha512(std::string_view s) { return _sha512String(s); }
std::string hmac_md5(std::string_view s, const std::string& key) { return _hmacMD5StringWithKey(s, key); }
std::string hmac_sha1(std::string_view s, const std::string& key) { return _hmacSHA1StringWithKey(s, key); }
std::string hmac_sha512(std::string_view s, const std::string& key) { return _hmacSHA512StringWithKey(s, key); }
std::string base64(std::string_view s) { return _base64EncodedString(s); }

}  // namespace yw
