// Build step: copies the web view bundle and enciphers its script and
// template folders with a key pair made for this build. The public key goes
// into a header (compiled into the reader); the private key is never written.
//
//   webview_encipher <source bundle> <output bundle> <header>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool enciphered(const fs::path& relative) {
    std::string r = relative.generic_string();
    return r.rfind("javascript/", 0) == 0 || r.rfind("plugin/templete/", 0) == 0;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: webview_encipher <source bundle> <output bundle> <header>\n");
        return 2;
    }
    fs::path src = argv[1], out = argv[2], header = argv[3];
    EVP_PKEY* key = EVP_RSA_gen(1024);
    if (!key) return 1;
    unsigned char* der = nullptr;
    int derLen = i2d_PUBKEY(key, &der);
    std::vector<unsigned char> b64(static_cast<std::size_t>(4 * ((derLen + 2) / 3) + 1));
    EVP_EncodeBlock(b64.data(), der, derLen);
    OPENSSL_free(der);
    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out);
    int block = EVP_PKEY_get_size(key);
    std::size_t chunk = static_cast<std::size_t>(block - 11);
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        fs::path rel = fs::relative(e.path(), src);
        if (e.is_directory()) {
            fs::create_directories(out / rel);
            continue;
        }
        if (!enciphered(rel)) {
            fs::copy_file(e.path(), out / rel, fs::copy_options::overwrite_existing);
            continue;
        }
        std::string plain = readAll(e.path());
        std::string cipher;
        for (std::size_t off = 0; off < plain.size(); off += chunk) {
            std::size_t n = std::min(chunk, plain.size() - off);
            EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
            std::vector<unsigned char> sig(static_cast<std::size_t>(block));
            size_t sigLen = sig.size();
            // A type-1 (private key) block of the raw bytes.
            if (!ctx || EVP_PKEY_sign_init(ctx) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) != 1 ||
                EVP_PKEY_sign(ctx, sig.data(), &sigLen, reinterpret_cast<const unsigned char*>(plain.data() + off), n) != 1) {
                std::fprintf(stderr, "webview_encipher: %s failed\n", rel.c_str());
                return 1;
            }
            EVP_PKEY_CTX_free(ctx);
            cipher.append(reinterpret_cast<const char*>(sig.data()), sigLen);
        }
        std::ofstream(out / rel, std::ios::binary) << cipher;
    }
    EVP_PKEY_free(key);
    fs::create_directories(header.parent_path());
    std::ofstream h(header);
    h << "// Made by the build: the public key of this build's web view bundle.\n#pragma once\n"
      << "#define LUNVEX_WEBVIEW_PUKEY \"" << reinterpret_cast<const char*>(b64.data()) << "\"\n";
    return 0;
}
