#include "YWKit/Category/NS_Category/DataExtensions.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "YWKit/QXUtils/QXKitKeys.h"
#include "YWKit/Utils/QXAESObject.h"
#include "foundation/crypto/Aes.h"
#include "foundation/crypto/Digest.h"
#include "foundation/crypto/Gzip.h"
#include "foundation/files/FileManager.h"
#include "foundation/text/Utf16.h"

namespace yw {
namespace {

std::optional<pf::DigestAlgorithm> hmacAlgorithm(std::uint32_t alg) {
    switch (alg) {
        case 0: return pf::DigestAlgorithm::SHA1;
        case 1: return pf::DigestAlgorithm::MD5;
        case 2: return pf::DigestAlgorithm::SHA256;
        case 3: return pf::DigestAlgorithm::SHA384;
        case 4: return pf::DigestAlgorithm::SHA512;
        case 5: return pf::DigestAlgorithm::SHA224;
        default: return std::nullopt;
    }
}

pf::Aes256Key aesKeyFromText(const std::string& text) {
    pf::Aes256Key key{};
    std::memcpy(key.data(), text.data(), std::min(text.size(), key.size()));
    return key;
}

pf::Value fromJson(const nlohmann::ordered_json& j) {
    switch (j.type()) {
        case nlohmann::ordered_json::value_t::null: return pf::Value();
        case nlohmann::ordered_json::value_t::boolean: return pf::Value(j.get<bool>());
        case nlohmann::ordered_json::value_t::number_integer: return pf::Value(j.get<std::int64_t>());
        case nlohmann::ordered_json::value_t::number_unsigned: {
            auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(INT64_MAX)) return pf::Value(static_cast<double>(u));
            return pf::Value(static_cast<std::int64_t>(u));
        }
        case nlohmann::ordered_json::value_t::number_float: return pf::Value(j.get<double>());
        case nlohmann::ordered_json::value_t::string: return pf::Value(j.get<std::string>());
        case nlohmann::ordered_json::value_t::array: {
            pf::Array a;
            a.reserve(j.size());
            for (const auto& e : j) a.push_back(fromJson(e));
            return pf::Value(std::move(a));
        }
        case nlohmann::ordered_json::value_t::object: {
            pf::Dictionary d;
            for (auto it = j.begin(); it != j.end(); ++it) d.set(it.key(), fromJson(it.value()));
            return pf::Value(std::move(d));
        }
        default: return pf::Value();
    }
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(const pf::Data& data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4 + data.size() / 24 + 2);
    std::size_t column = 0;
    auto put = [&](char c) {
        if (column == 64) {
            out += "\r\n";
            column = 0;
        }
        out += c;
        ++column;
    };
    std::size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        std::uint32_t v = std::uint32_t{data[i]} << 16 | std::uint32_t{data[i + 1]} << 8 | data[i + 2];
        put(kBase64Alphabet[v >> 18]);
        put(kBase64Alphabet[(v >> 12) & 63]);
        put(kBase64Alphabet[(v >> 6) & 63]);
        put(kBase64Alphabet[v & 63]);
    }
    if (i < data.size()) {
        std::uint32_t v = std::uint32_t{data[i]} << 16 | (i + 1 < data.size() ? std::uint32_t{data[i + 1]} << 8 : 0);
        put(kBase64Alphabet[v >> 18]);
        put(kBase64Alphabet[(v >> 12) & 63]);
        put(i + 1 < data.size() ? kBase64Alphabet[(v >> 6) & 63] : '=');
        put('=');
    }
    return out;
}

std::optional<pf::Data> base64Decode(const std::uint8_t* p, std::size_t n) {
    if (n == 0) return pf::Data();
    pf::Data out;
    out.reserve(n / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t c = p[i];
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=') break;  // padding ends the data
        else continue;
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// One ICU converter per healing pass; every check decodes a short run with the stop callback.
class GB18030Checker {
public:
    GB18030Checker() {
        UErrorCode status = U_ZERO_ERROR;
        cnv_ = ucnv_open("GB18030", &status);
        if (U_FAILURE(status)) cnv_ = nullptr;
        if (cnv_) {
            status = U_ZERO_ERROR;
            ucnv_setToUCallBack(cnv_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        }
    }
    ~GB18030Checker() {
        if (cnv_) ucnv_close(cnv_);
    }
    bool decodes(const std::uint8_t* bytes, std::size_t length) {
        if (!cnv_) return false;
        ucnv_reset(cnv_);
        UChar out[8];
        UErrorCode status = U_ZERO_ERROR;
        std::int32_t n = ucnv_toUChars(cnv_, out, 8, reinterpret_cast<const char*>(bytes), static_cast<std::int32_t>(length), &status);
        return U_SUCCESS(status) && n > 0;
    }

private:
    UConverter* cnv_ = nullptr;
};

std::optional<std::string> decodeGB18030(const pf::Data& data) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open("GB18030", &status);
    if (U_FAILURE(status)) return std::nullopt;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> guard(cnv, ucnv_close);
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::u16string utf16(data.size() * 2 + 2, u'\0');
    status = U_ZERO_ERROR;
    std::int32_t n = ucnv_toUChars(cnv, reinterpret_cast<UChar*>(utf16.data()), static_cast<std::int32_t>(utf16.size()),
                                   reinterpret_cast<const char*>(data.data()), static_cast<std::int32_t>(data.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    utf16.resize(static_cast<std::size_t>(n));
    // UTF-16 → UTF-8
    UConverter* utf8 = ucnv_open("UTF-8", &status);
    if (U_FAILURE(status)) return std::nullopt;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> guard8(utf8, ucnv_close);
    std::string out(utf16.size() * 3 + 1, '\0');
    std::int32_t m = ucnv_fromUChars(utf8, out.data(), static_cast<std::int32_t>(out.size()),
                                     reinterpret_cast<const UChar*>(utf16.data()), n, &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(m));
    return out;
}

bool writeFile(const pf::Data& data, const std::string& path, bool atomically) {
    std::string target = path;
    std::string temp;
    if (atomically) {
        temp = path + ".tmp-XXXXXX";
        int fd = mkstemp(temp.data());
        if (fd < 0) return false;
        close(fd);
        target = temp;
    }
    bool ok;
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.flush();
        ok = static_cast<bool>(out);
    }
    std::error_code ec;
    if (atomically) {
        if (ok) std::filesystem::rename(temp, path, ec);
        if (!ok || ec) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    return ok;
}

}  // namespace

pf::Data md5Digest(const pf::Data& data) { return pf::digest(pf::DigestAlgorithm::MD5, data); }
std::string md5DigestString(const pf::Data& data) { return pf::hexString(md5Digest(data)); }
std::string md5Hash(const pf::Data& data) { return md5DigestString(data); }
pf::Data sha1Digest(const pf::Data& data) { return pf::digest(pf::DigestAlgorithm::SHA1, data); }
std::string sha1Hash(const pf::Data& data) { return pf::hexString(sha1Digest(data)); }
std::string _sha512String(const pf::Data& data) { return pf::hexString(pf::digest(pf::DigestAlgorithm::SHA512, data)); }

std::optional<std::string> _hmacStringUsingAlg(const pf::Data& data, std::uint32_t alg, const std::string& key) {
    auto algorithm = hmacAlgorithm(alg);
    if (!algorithm) return std::nullopt;
    const char* k = key.c_str();
    return pf::hexString(pf::hmac(*algorithm, k, std::strlen(k), data.data(), data.size()));
}

std::optional<pf::Data> hmacDataUsingAlg(const pf::Data& data, std::uint32_t alg, const pf::Data& key) {
    auto algorithm = hmacAlgorithm(alg);
    if (!algorithm) return std::nullopt;
    return pf::hmac(*algorithm, key, data);
}

std::string _hmacMD5StringWithKey(const pf::Data& data, const std::string& key) { return *_hmacStringUsingAlg(data, 1, key); }
std::string _hmacSHA1StringWithKey(const pf::Data& data, const std::string& key) { return *_hmacStringUsingAlg(data, 0, key); }
std::string _hmacSHA512StringWithKey(const pf::Data& data, const std::string& key) { return *_hmacStringUsingAlg(data, 4, key); }

std::string hexStringValue(const pf::Data& data) { return pf::hexString(data); }

std::string normalStringValue(const pf::Data& data) {
    std::string out;
    char buf[4];
    for (std::uint8_t b : data) {
        std::snprintf(buf, sizeof buf, "%lx", static_cast<unsigned long>(b));
        out += buf;
    }
    return out;
}

void print(const pf::Data& data) {
    for (std::uint8_t b : data) std::printf("%#X ", static_cast<unsigned>(b));
}

void printWithUint(const pf::Data& data, int unit) {
    std::size_t i = 0;
    if (unit == 4) {
        for (; i + 4 <= data.size(); i += 4) {
            std::uint32_t w;
            std::memcpy(&w, data.data() + i, 4);
            std::printf("%#X ", w);
        }
    } else if (unit == 2) {
        for (; i + 2 <= data.size(); i += 2) {
            std::uint16_t w;
            std::memcpy(&w, data.data() + i, 2);
            std::printf("%#X ", static_cast<unsigned>(w));
        }
    } else if (unit != 1) {
        return;
    }
    for (; i < data.size(); ++i) std::printf("%#X ", static_cast<unsigned>(data[i]));
}

std::string base64EncodedString(const pf::Data& data) { return base64Encode(data); }
std::string base64Encoding(const pf::Data& data) { return base64Encode(data); }
pf::Data base64Encoded(const pf::Data& data) { return pf::Data(base64Encode(data)); }
std::optional<pf::Data> base64Decoded(const pf::Data& data) { return base64Decode(data.data(), data.size()); }

std::optional<pf::Data> dataWithBase64EncodedString(const std::string& text) {
    return base64Decode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::optional<std::string> base64DecodedToString(const pf::Data& data) {
    auto bytes = base64Decoded(data);
    if (!bytes) return std::nullopt;
    std::string text = bytes->toString();
    if (!pf::text::isValidUtf8(text)) return std::nullopt;
    return text;
}

std::optional<pf::Value> _jsonValueDecoded(const pf::Data& data) {
    try {
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(data.begin(), data.end());
        if (!j.is_array() && !j.is_object()) throw std::invalid_argument("JSON text did not start with array or object");
        return fromJson(j);
    } catch (const std::exception& e) {
        spdlog::warn("jsonValueDecoded error:{}", e.what());
        return std::nullopt;
    }
}

std::optional<pf::Data> qx_AES256EncryptWithKey(const pf::Data& data, const std::string& key) {
    return pf::aes256CbcEncrypt(data, aesKeyFromText(key));
}

std::optional<pf::Data> qx_AES256DecryptWithKey(const pf::Data& data, const std::string& key) {
    return pf::aes256CbcDecrypt(data, aesKeyFromText(key));
}

std::optional<pf::Data> qx_AES256Encrypt(const pf::Data& data) { return qx_AES256EncryptWithKey(data, QXKitKeys::aesKeyString()); }
std::optional<pf::Data> qx_AES256Decrypt(const pf::Data& data) { return qx_AES256DecryptWithKey(data, QXKitKeys::aesKeyString()); }
std::optional<pf::Data> QXAESEncodeData(const pf::Data& data) { return QXAESObject::AESEncodeData(data); }
std::optional<pf::Data> QXAESDecodeData(const pf::Data& data) { return QXAESObject::AESDecodeData(data); }

bool writeAESEcodeToFile(const pf::Data& data, const std::string& path, bool atomically, bool system) {
    auto enciphered = system ? qx_AES256Encrypt(data) : QXAESEncodeData(data);
    if (!enciphered || path.empty()) return false;
    return writeFile(*enciphered, path, atomically);
}

std::optional<pf::Data> DataFromAESEcodeFile(const std::string& path, bool /*decodeFlag*/, bool system) {
    if (path.empty()) return std::nullopt;
    auto contents = pf::FileManager::defaultManager().contentsAtPath(path);
    if (!contents || contents->empty()) return contents;
    return system ? qx_AES256Decrypt(*contents) : QXAESDecodeData(*contents);
}

pf::Data UTF8Data(const pf::Data& data) {
    static const std::uint8_t kReplacement[] = {0xEF, 0xBF, 0xBD};
    pf::Data out;
    out.reserve(data.size());
    std::size_t i = 0;
    const std::size_t n = data.size();
    while (i < n) {
        std::uint8_t c = data[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        std::size_t len;
        if ((c & 0xE0) == 0xC0 && c != 0xC0 && c != 0xC1) len = 2;
        else if ((c & 0xF0) == 0xE0) len = 3;
        else if (c >= 0xF0 && c <= 0xF4) len = 4;
        else {
            out.insert(out.end(), kReplacement, kReplacement + 3);
            ++i;
            continue;
        }
        // Overlong forms, surrogates and values past U+10FFFF are broken at their second byte,
        // so the result always decodes as UTF-8.
        std::uint8_t low = 0x80, high = 0xBF;
        if (c == 0xE0) low = 0xA0;
        else if (c == 0xED) high = 0x9F;
        else if (c == 0xF0) low = 0x90;
        else if (c == 0xF4) high = 0x8F;
        std::size_t k = 1;
        if (i + 1 < n && data[i + 1] >= low && data[i + 1] <= high) {
            k = 2;
            while (k < len && i + k < n && (data[i + k] & 0xC0) == 0x80) ++k;
        }
        if (k == len)
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i), data.begin() + static_cast<std::ptrdiff_t>(i + k));
        else
            out.insert(out.end(), kReplacement, kReplacement + 3);
        i += k;
    }
    return out;
}

pf::Data dataByHealingGB18030Stream(const pf::Data& data) {
    if (data.empty()) return data;
    GB18030Checker checker;
    pf::Data out;
    out.reserve(data.size());
    const std::size_t n = data.size();
    std::size_t i = 0;
    while (i < n) {
        std::uint8_t c = data[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        if (c == 0x80 || c == 0xFF) {
            ++i;
            continue;
        }
        if (i + 1 >= n) break;  // a lone lead byte at the end is dropped
        std::uint8_t next = data[i + 1];
        if (next >= 0x40) {
            if (checker.decodes(data.data() + i, 2)) {
                out.push_back(c);
                out.push_back(next);
                i += 2;
            } else {
                out.push_back('?');
                ++i;
            }
        } else if (next >= 0x30 && next <= 0x39) {
            if (n - i < 4) break;
            std::uint8_t third = data[i + 2], fourth = data[i + 3];
            if (third >= 0x81 && third <= 0xFE && fourth >= 0x30 && fourth <= 0x39 && checker.decodes(data.data() + i, 4)) {
                out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i), data.begin() + static_cast<std::ptrdiff_t>(i + 4));
                i += 4;
            } else {
                out.push_back('?');
                ++i;
            }
        } else {
            out.push_back('?');
            ++i;
        }
    }
    return out;
}

std::optional<std::string> GB18030String(const pf::Data& data) {
    if (auto text = decodeGB18030(data)) return text;
    return decodeGB18030(dataByHealingGB18030Stream(data));
}

bool isGif(const pf::Data& data) {
    return data.size() > 4 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F' && data[3] == '8';
}

int URLEncode(const pf::Data& data, char* buffer, std::int32_t len) {
    if (!buffer) return 0;
    if (len <= 0 || data.empty()) {
        buffer[0] = 0;
        return 0;
    }
    std::int32_t written = 0;
    for (std::size_t i = 0; i < data.size() && written < len; ++i) {
        std::uint8_t c = data[i];
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            buffer[written++] = static_cast<char>(c);
        } else if (c == ' ') {
            buffer[written++] = '+';
        } else {
            if (written + 3 >= len) return 0;
            std::snprintf(buffer + written, 4, "%%%02X", static_cast<unsigned>(c));
            written += 3;
        }
    }
    buffer[written] = 0;
    return written;
}

std::optional<pf::Data> gzipDeflate(const pf::Data& data, pf::ErrorOut error) {
    return pf::gzipCompress(data, -1, pf::kGzipWindowBits, 8, 0, error);
}

std::optional<pf::Data> gzipDeflate(const pf::Data& data, int level, int windowBits, int memLevel, int strategy,
                                    pf::ErrorOut error) {
    return pf::gzipCompress(data, level, windowBits, memLevel, strategy, error);
}

std::optional<pf::Data> gzipInflate(const pf::Data& data, pf::ErrorOut error) {
    return pf::gzipInflate(data, pf::kGzipWindowBits, error);
}

std::optional<pf::Data> gzipInflate(const pf::Data& data, int windowBits, pf::ErrorOut error) {
    return pf::gzipInflate(data, windowBits, error);
}

std::optional<pf::Data> gzipUnpack(const pf::Data& data) {
    if (data.empty()) return data;
    return pf::gzipInflate(data, pf::kAutoWindowBits);
}

}  // namespace yw
