#include "foundation/crypto/Aes.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace pf {
namespace {

std::optional<Data> run(bool encrypt, const Data& in, const Aes256Key& key, const AesBlock& iv) {
    if (in.size() > static_cast<std::size_t>(INT_MAX - 32)) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    if (!EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0))
        return std::nullopt;
    Data out(in.size() + 16);
    int written = 0, tail = 0;
    static const unsigned char kEmpty = 0;
    if (!EVP_CipherUpdate(ctx.get(), out.data(), &written, in.empty() ? &kEmpty : in.data(), static_cast<int>(in.size())))
        return std::nullopt;
    if (!EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail)) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

}  // namespace

std::optional<Data> aes256CbcEncrypt(const Data& plain, const Aes256Key& key, const AesBlock& iv) {
    return run(true, plain, key, iv);
}

std::optional<Data> aes256CbcDecrypt(const Data& cipher, const Aes256Key& key, const AesBlock& iv) {
    return run(false, cipher, key, iv);
}

}  // namespace pf
