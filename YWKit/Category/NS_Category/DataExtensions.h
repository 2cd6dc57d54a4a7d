#pragma once
// Extensions of the data type: digests, dumps, Base64, JSON, the kit's two
// ciphers for stored data, byte-stream repair and gzip. Free functions,
// receiver first; nothing keeps state between calls.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/error/Error.h"
#include "foundation/value/Data.h"
#include "foundation/value/Value.h"

namespace yw {

// Digests and dumps (lower-case hex).
pf::Data md5Digest(const pf::Data& data);
std::string md5DigestString(const pf::Data& data);
std::string md5Hash(const pf::Data& data);
pf::Data sha1Digest(const pf::Data& data);
std::string sha1Hash(const pf::Data& data);
std::string _sha512String(const pf::Data& data);

// HMAC algorithm numbers: 0 SHA-1, 1 MD5, 2 SHA-256, 3 SHA-384, 4 SHA-512, 5 SHA-224.
// The key text is used up to its first zero byte; nullopt above 5.
std::optional<std::string> _hmacStringUsingAlg(const pf::Data& data, std::uint32_t alg, const std::string& key);
std::optional<pf::Data> hmacDataUsingAlg(const pf::Data& data, std::uint32_t alg, const pf::Data& key);
std::string _hmacMD5StringWithKey(const pf::Data& data, const std::string& key);
std::string _hmacSHA1StringWithKey(const pf::Data& data, const std::string& key);
std::string _hmacSHA512StringWithKey(const pf::Data& data, const std::string& key);

// "%02lx" per byte.
std::string hexStringValue(const pf::Data& data);
// "%lx" per byte, unpadded (not reversible).
std::string normalStringValue(const pf::Data& data);
// Standard output dumps: "%#X " per byte; by 4- or 2-byte host-order words.
void print(const pf::Data& data);
void printWithUint(const pf::Data& data, int unit);

// Base64: standard alphabet, "=" padding, CRLF every 64 characters; decoding
// skips characters outside the alphabet.
std::string base64EncodedString(const pf::Data& data);
std::string base64Encoding(const pf::Data& data);
pf::Data base64Encoded(const pf::Data& data);
std::optional<pf::Data> base64Decoded(const pf::Data& data);
std::optional<pf::Data> dataWithBase64EncodedString(const std::string& text);
std::optional<std::string> base64DecodedToString(const pf::Data& data);

// The JSON array or object of the data; nullopt (logged) on a parse error.
std::optional<pf::Value> _jsonValueDecoded(const pf::Data& data);

// AES-256-CBC, zero IV, PKCS#7; key = the text's UTF-8 bytes (first 32) zero-padded to 32.
std::optional<pf::Data> qx_AES256EncryptWithKey(const pf::Data& data, const std::string& key);
std::optional<pf::Data> qx_AES256DecryptWithKey(const pf::Data& data, const std::string& key);
// The same with the kit's AES key string (QXKitKeys).
std::optional<pf::Data> qx_AES256Encrypt(const pf::Data& data);
std::optional<pf::Data> qx_AES256Decrypt(const pf::Data& data);
// The kit's chained data cipher (QXAESObject).
std::optional<pf::Data> QXAESEncodeData(const pf::Data& data);
std::optional<pf::Data> QXAESDecodeData(const pf::Data& data);
// system true: AES-256 with the kit key string; false: the chained data cipher.
bool writeAESEcodeToFile(const pf::Data& data, const std::string& path, bool atomically, bool system);
// nullopt when unreadable; empty contents come back as they are; decodeFlag is not used.
std::optional<pf::Data> DataFromAESEcodeFile(const std::string& path, bool decodeFlag, bool system);

// Repair and recognition.
pf::Data UTF8Data(const pf::Data& data);
pf::Data dataByHealingGB18030Stream(const pf::Data& data);
std::optional<std::string> GB18030String(const pf::Data& data);  // as UTF-8
bool isGif(const pf::Data& data);
// Form-encodes into buffer (which must hold len + 1 bytes); the count written.
int URLEncode(const pf::Data& data, char* buffer, std::int32_t len);

// gzip through zlib; every inflater stops at QXKitKeys::inflateOutputCap() with an error.
std::optional<pf::Data> gzipDeflate(const pf::Data& data, pf::ErrorOut error = nullptr);
std::optional<pf::Data> gzipDeflate(const pf::Data& data, int level, int windowBits, int memLevel, int strategy,
                                    pf::ErrorOut error = nullptr);
std::optional<pf::Data> gzipInflate(const pf::Data& data, pf::ErrorOut error = nullptr);
std::optional<pf::Data> gzipInflate(const pf::Data& data, int windowBits, pf::ErrorOut error = nullptr);
// gzip or zlib stream; nullopt unless the stream ends within the cap.
std::optional<pf::Data> gzipUnpack(const pf::Data& data);

}  // namespace yw
