#pragma once
// Message digests and HMAC (OpenSSL 3 EVP underneath). All functions are
// stateless and safe on any thread; Digester is one running digest.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/value/Data.h"

namespace pf {

enum class DigestAlgorithm { MD5, SHA1, SHA224, SHA256, SHA384, SHA512 };

// Digest size in bytes: 16, 20, 28, 32, 48, 64.
std::size_t digestLength(DigestAlgorithm algorithm);

// One-shot digests.
Data digest(DigestAlgorithm algorithm, const void* bytes, std::size_t length);
inline Data digest(DigestAlgorithm algorithm, const Data& data) { return digest(algorithm, data.data(), data.size()); }
inline Data digest(DigestAlgorithm algorithm, std::string_view bytes) { return digest(algorithm, bytes.data(), bytes.size()); }

// The digest of a whole file, read in chunks; nullopt when it cannot be read.
std::optional<Data> digestOfFile(DigestAlgorithm algorithm, const std::string& path);

// HMAC with the key bytes as given (all of them).
Data hmac(DigestAlgorithm algorithm, const void* key, std::size_t keyLength, const void* bytes, std::size_t length);
inline Data hmac(DigestAlgorithm algorithm, const Data& key, const Data& data) {
    return hmac(algorithm, key.data(), key.size(), data.data(), data.size());
}

// Lower-case hex, two digits per byte, no separators.
std::string hexString(const void* bytes, std::size_t length);
inline std::string hexString(const Data& data) { return hexString(data.data(), data.size()); }
// The bytes of a hex text (either case); nullopt for an odd length or a non-hex digit.
std::optional<Data> dataFromHexString(std::string_view hex);

// A running digest for data that arrives in pieces.
class Digester {
public:
    explicit Digester(DigestAlgorithm algorithm);
    ~Digester();
    Digester(const Digester&) = delete;
    Digester& operator=(const Digester&) = delete;
    Digester(Digester&&) noexcept;
    Digester& operator=(Digester&&) noexcept;

    void update(const void* bytes, std::size_t length);
    void update(const Data& data) { update(data.data(), data.size()); }
    // The digest of everything given; the digester starts afresh afterwards.
    Data finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
