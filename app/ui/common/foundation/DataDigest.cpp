#include "app/ui/common/foundation/DataDigest.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "foundation/crypto/Digest.h"
#include "foundation/value/UUID.h"

namespace lunvex {

pf::Data ml_md5Data(const pf::Data& data) { return pf::digest(pf::DigestAlgorithm::MD5, data); }
std::string ml_md5String(const pf::Data& data) { return pf::hexString(ml_md5Data(data)); }
pf::Data sha256Data(const pf::Data& data) { return pf::digest(pf::DigestAlgorithm::SHA256, data); }
std::string sha256String(const pf::Data& data) { return pf::hexString(sha256Data(data)); }
std::function<std::string()> ml_md5(const pf::Data& data) {
    return [data] { return ml_md5String(data); };
}
std::function<std::string()> ml_sha256(const pf::Data& data) {
    return [data] { return sha256String(data); };
}

std::string _ml_md5String(std::string_view text) { return ml_md5String(pf::Data(text)); }
std::string _ml_sha256String(std::string_view text) { return ml_md5String(pf::Data(text)); }
std::function<std::string()> ml_md5(std::string_view text) {
    return [t = std::string(text)] { return _ml_md5String(t); };
}
std::function<std::string()> ml_sha256(std::string_view text) {
    return [t = std::string(text)] { return _ml_sha256String(t); };
}

namespace data_digest_detail {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace data_digest_detail

std::string w_e64(const pf::Data& data) {
    std::string plain;
    plain.reserve((data.size() + 2) / 3 * 4);
    const char* a = data_digest_detail::kAlphabet;
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        plain += a[(v >> 18) & 63];
        plain += a[(v >> 12) & 63];
        plain += a[(v >> 6) & 63];
        plain += a[v & 63];
    }
    if (data.size() - i == 1) {
        unsigned v = data[i] << 16;
        plain += a[(v >> 18) & 63];
        plain += a[(v >> 12) & 63];
        plain += "==";
    } else if (data.size() - i == 2) {
        unsigned v = (data[i] << 16) | (data[i + 1] << 8);
        plain += a[(v >> 18) & 63];
        plain += a[(v >> 12) & 63];
        plain += a[(v >> 6) & 63];
        plain += '=';
    }
    std::string out;
    out.reserve(plain.size() + plain.size() / 32);
    for (std::size_t p = 0; p < plain.size(); p += 64) {
        if (p) out += "\r\n";
        out.append(plain, p, 64);
    }
    return out;
}

std::optional<pf::Data> w_d64d(const pf::Data& base64Text) {
    // Characters outside the alphabet (line breaks, blanks) are skipped;
    // "=" only pads the end.
    std::string symbols;
    std::size_t padding = 0;
    for (unsigned char c : base64Text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        if (data_digest_detail::value(c) < 0) continue;
        if (padding) return std::nullopt;  // data after padding
        symbols += static_cast<char>(c);
    }
    if (symbols.size() % 4 == 1) return std::nullopt;
    if (padding > 2 || (padding && (symbols.size() + padding) % 4 != 0)) return std::nullopt;
    pf::Data out;
    out.reserve(symbols.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    for (unsigned char c : symbols) {
        buffer = (buffer << 6) | static_cast<unsigned>(data_digest_detail::value(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

std::optional<std::string> w_d64(const pf::Data& base64Text) {
    auto bytes = w_d64d(base64Text);
    if (!bytes) return std::nullopt;
    std::string s = bytes->toString();
    // Valid UTF-8 only.
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return std::nullopt;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return std::nullopt;
        i += n;
    }
    return s;
}

bool PFG_hasUTF8BOM(const pf::Data& data) {
    return data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
}

pf::Data PFG_removeUTF8BOM(const pf::Data& data) {
    if (!PFG_hasUTF8BOM(data)) return data;
    return pf::Data(data.begin() + 3, data.end());
}

pf::Data PFG_autoAddUTF8BOM(const pf::Data& data) {
    if (PFG_hasUTF8BOM(data)) return data;
    pf::Data out;
    out.reserve(data.size() + 3);
    out.push_back(0xEF);
    out.push_back(0xBB);
    out.push_back(0xBF);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

bool PFG_writeToUTF8File(const pf::Data& data, const std::string& path, bool atomically) {
    pf::Data bytes = PFG_autoAddUTF8BOM(data);
    std::string target = atomically ? path + ".tmp-" + pf::uuidString() : path;
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            if (atomically) std::remove(target.c_str());
            return false;
        }
    }
    if (atomically && std::rename(target.c_str(), path.c_str()) != 0) {
        std::remove(target.c_str());
        return false;
    }
    return true;
}

bool PFG_writeToUTF8File(std::string_view text, const std::string& path, bool atomically) {
    return PFG_writeToUTF8File(pf::Data(text), path, atomically);
}

std::optional<pf::Data> PFG_dataWithContentsOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    pf::Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return PFG_removeUTF8BOM(bytes);
}

}  // namespace lunvex
