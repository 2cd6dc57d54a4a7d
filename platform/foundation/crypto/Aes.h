#pragma once
// AES-256 in CBC mode with PKCS#7 padding (OpenSSL 3 EVP).
#include <array>
#include <cstdint>
#include <optional>

#include "foundation/value/Data.h"

namespace pf {

using Aes256Key = std::array<std::uint8_t, 32>;
using AesBlock = std::array<std::uint8_t, 16>;

// nullopt when the cipher reports an error (a bad padding on decryption among them).
std::optional<Data> aes256CbcEncrypt(const Data& plain, const Aes256Key& key, const AesBlock& iv = {});
std::optional<Data> aes256CbcDecrypt(const Data& cipher, const Aes256Key& key, const AesBlock& iv = {});

}  // namespace pf
