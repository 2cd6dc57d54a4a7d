#include "foundation/crypto/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdio>
#include <stdexcept>

namespace pf {
namespace {

const EVP_MD* evpFor(DigestAlgorithm algorithm) {
    switch (algorithm) {
        case DigestAlgorithm::MD5: return EVP_md5();
        case DigestAlgorithm::SHA1: return EVP_sha1();
        case DigestAlgorithm::SHA224: return EVP_sha224();
        case DigestAlgorithm::SHA256: return EVP_sha256();
        case DigestAlgorithm::SHA384: return EVP_sha384();
        case DigestAlgorithm::SHA512: return EVP_sha512();
    }
    return EVP_sha256();
}

}  // namespace

std::size_t digestLength(DigestAlgorithm algorithm) {
    switch (algorithm) {
        case DigestAlgorithm::MD5: return 16;
        case DigestAlgorithm::SHA1: return 20;
        case DigestAlgorithm::SHA224: return 28;
        case DigestAlgorithm::SHA256: return 32;
        case DigestAlgorithm::SHA384: return 48;
        case DigestAlgorithm::SHA512: return 64;
    }
    return 0;
}

Data digest(DigestAlgorithm algorithm, const void* bytes, std::size_t length) {
    Data out(EVP_MAX_MD_SIZE);
    unsigned int outLength = 0;
    static const unsigned char kEmpty = 0;
    if (!EVP_Digest(bytes ? bytes : &kEmpty, bytes ? length : 0, out.data(), &outLength, evpFor(algorithm), nullptr))
        throw std::runtime_error("EVP_Digest failed");
    out.resize(outLength);
    return out;
}

std::optional<Data> digestOfFile(DigestAlgorithm algorithm, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    Digester d(algorithm);
    std::uint8_t buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        if (n > 0) d.update(buffer, n);
        if (n < sizeof buffer) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    if (!ok) return std::nullopt;
    return d.finish();
}

Data hmac(DigestAlgorithm algorithm, const void* key, std::size_t keyLength, const void* bytes, std::size_t length) {
    static const unsigned char kEmpty = 0;
    Data out(EVP_MAX_MD_SIZE);
    unsigned int outLength = 0;
    // A zero-length key still needs a non-null pointer for OpenSSL.
    if (!HMAC(evpFor(algorithm), key ? key : &kEmpty, static_cast<int>(key ? keyLength : 0),
              static_cast<const unsigned char*>(bytes ? bytes : &kEmpty), bytes ? length : 0, out.data(), &outLength))
        throw std::runtime_error("HMAC failed");
    out.resize(outLength);
    return out;
}

std::string hexString(const void* bytes, std::size_t length) {
    static const char kDigits[] = "0123456789abcdef";
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::string out;
    out.resize(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        out[2 * i] = kDigits[p[i] >> 4];
        out[2 * i + 1] = kDigits[p[i] & 0x0F];
    }
    return out;
}

std::optional<Data> dataFromHexString(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Data out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
    return out;
}

struct Digester::Impl {
    DigestAlgorithm algorithm;
    EVP_MD_CTX* ctx = nullptr;
    explicit Impl(DigestAlgorithm a) : algorithm(a), ctx(EVP_MD_CTX_new()) {
        if (!ctx || !EVP_DigestInit_ex(ctx, evpFor(a), nullptr)) throw std::runtime_error("EVP_DigestInit failed");
    }
    ~Impl() { EVP_MD_CTX_free(ctx); }
};

Digester::Digester(DigestAlgorithm algorithm) : impl_(std::make_unique<Impl>(algorithm)) {}
Digester::~Digester() = default;
Digester::Digester(Digester&&) noexcept = default;
Digester& Digester::operator=(Digester&&) noexcept = default;

void Digester::update(const void* bytes, std::size_t length) {
    if (length == 0 || !bytes) return;
    EVP_DigestUpdate(impl_->ctx, bytes, length);
}

Data Digester::finish() {
    Data out(EVP_MAX_MD_SIZE);
    unsigned int outLength = 0;
    EVP_DigestFinal_ex(impl_->ctx, out.data(), &outLength);
    out.resize(outLength);
    EVP_DigestInit_ex(impl_->ctx, evpFor(impl_->algorithm), nullptr);
    return out;
}

}  // namespace pf
