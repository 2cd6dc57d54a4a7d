#include "YWKit/Utils/QXC2Cipher.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "YWKit/QXUtils/QXKitKeys.h"

namespace yw {
namespace {

// A fixed permutation of the byte values; part of the stored format.
constexpr std::uint8_t kSBox[256] = {
    0xb1, 0x03, 0x70, 0x00, 0x24, 0xf1, 0x89, 0xa6, 0xd0, 0xa0, 0x5b, 0xa1,
    0xc3, 0x97, 0x47, 0x37, 0xb7, 0x29, 0xaf, 0x59, 0x08, 0x86, 0xd4, 0xe8,
    0xcf, 0xc8, 0xa8, 0xf3, 0x91, 0x95, 0xf6, 0x73, 0xdd, 0x3e, 0x17, 0x98,
    0x42, 0x6a, 0xbf, 0x02, 0x13, 0x05, 0x2b, 0x93, 0x63, 0x20, 0xa9, 0xb2,
    0x4e, 0x1a, 0xe7, 0x87, 0x1e, 0x9d, 0x0d, 0xe4, 0x2d, 0xac, 0x51, 0xd9,
    0xfb, 0x5f, 0x7a, 0xcc, 0xff, 0x75, 0x44, 0x6d, 0xee, 0x85, 0x7e, 0x0c,
    0x1d, 0xe2, 0xad, 0x12, 0xba, 0xdc, 0x45, 0xdb, 0x26, 0x9b, 0x23, 0x66,
    0xf8, 0xbc, 0x1c, 0xd6, 0x3c, 0xb4, 0xd8, 0x09, 0x5e, 0x4f, 0x96, 0x68,
    0x35, 0x7c, 0xc5, 0xbd, 0x8f, 0xd1, 0xb5, 0x65, 0x77, 0xc2, 0xc1, 0xda,
    0xfe, 0x07, 0x25, 0x31, 0xef, 0x0f, 0x30, 0xe6, 0x55, 0xfc, 0x34, 0xfd,
    0x99, 0x27, 0x53, 0x67, 0x1f, 0x3f, 0x40, 0xed, 0x2c, 0xd2, 0xec, 0x4d,
    0x78, 0xa3, 0x28, 0x8b, 0x71, 0x1b, 0x43, 0x88, 0x52, 0x57, 0xa2, 0x2a,
    0x79, 0x81, 0x38, 0x74, 0x56, 0xeb, 0xaa, 0x9a, 0x21, 0xc4, 0xc7, 0xf2,
    0x8a, 0x06, 0xe9, 0x0a, 0xce, 0x41, 0x7d, 0x6e, 0x9e, 0xf9, 0xc0, 0x46,
    0xd5, 0xc6, 0xa4, 0x3b, 0x48, 0xf7, 0x3d, 0x0e, 0x62, 0x60, 0x10, 0x72,
    0x4c, 0x64, 0xd7, 0xcd, 0xb6, 0x15, 0x9f, 0x80, 0x83, 0x01, 0xde, 0x7b,
    0x39, 0xe0, 0xe5, 0x94, 0x11, 0xca, 0x22, 0x6b, 0xb8, 0x58, 0xf5, 0x8e,
    0x2e, 0xdf, 0xf0, 0xcb, 0x16, 0x0b, 0x8d, 0xae, 0xd3, 0x50, 0x3a, 0x18,
    0x36, 0x04, 0x90, 0xea, 0x54, 0xc9, 0xb0, 0x82, 0xbb, 0x7f, 0x61, 0x19,
    0x69, 0xe1, 0xb9, 0xf4, 0x6f, 0x6c, 0x76, 0xa7, 0x4b, 0x49, 0xfa, 0x4a,
    0x5a, 0xa5, 0xab, 0x32, 0x5c, 0xe3, 0x14, 0xbe, 0x84, 0x9c, 0x2f, 0x33,
    0x8c, 0x5d, 0x92, 0xb3
};

inline std::uint8_t rotl8(std::uint8_t v, int n) { return static_cast<std::uint8_t>((v << n) | (v >> (8 - n))); }
inline std::uint32_t rotl32(std::uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

inline std::uint32_t load32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

inline void store32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

void keySchedule(const std::uint8_t key[7], std::uint32_t* roundKeys, int n) {
    std::uint32_t h = std::uint32_t{key[0]} << 16 | std::uint32_t{key[1]} << 8 | key[2];
    std::uint32_t l = load32(key + 3);
    for (int i = 0; i < n; ++i) {
        roundKeys[i] = l + (std::uint32_t{kSBox[(h & 0xFF) ^ static_cast<std::uint32_t>(i)]} << 4);
        std::uint32_t newL = (l << 17) | ((h >> 7) & 0x1FFFF);
        std::uint32_t newH = ((h << 17) | (l >> 15)) & 0xFFFFFF;
        l = newL;
        h = newH;
    }
}

// The next block's key: the starting key XOR (low 24 bits of a, then b).
void chainKey(const std::uint8_t start[7], std::uint32_t a, std::uint32_t b, std::uint8_t out[7]) {
    out[0] = static_cast<std::uint8_t>(start[0] ^ (a >> 16));
    out[1] = static_cast<std::uint8_t>(start[1] ^ (a >> 8));
    out[2] = static_cast<std::uint8_t>(start[2] ^ a);
    out[3] = static_cast<std::uint8_t>(start[3] ^ (b >> 24));
    out[4] = static_cast<std::uint8_t>(start[4] ^ (b >> 16));
    out[5] = static_cast<std::uint8_t>(start[5] ^ (b >> 8));
    out[6] = static_cast<std::uint8_t>(start[6] ^ b);
}

using C2Chain = void (*)(const std::uint8_t*, std::uint8_t*, std::int32_t);

int cipherFile(const char* srcPath, const char* tagPath, C2Chain chain) {
    std::FILE* src = std::fopen(srcPath, "rb");
    if (!src) return -1;
    std::FILE* tag = std::fopen(tagPath, "ab");
    if (!tag) {
        std::fclose(src);
        return -1;
    }
    const QXKitKeys::FileKey key = QXKitKeys::fileKey();
    std::uint8_t work[2 * kQXC2SegmentBytes];
    int result = 0;
    for (;;) {
        std::memset(work, 0, sizeof work);
        std::size_t n = std::fread(work, 1, kQXC2SegmentBytes, src);
        if (n == 0) break;
        chain(key.data(), work, static_cast<std::int32_t>(n));
        std::size_t out = static_cast<std::size_t>(QX_C2EDCBCOutBufferBytes(static_cast<std::int32_t>(n)));
        if (std::fwrite(work, 1, out, tag) != out) {
            std::printf("write failed!\n");
            result = 1;
            break;
        }
    }
    std::fclose(src);
    if (std::fclose(tag) != 0 && result == 0) {
        std::printf("write failed!\n");
        result = 1;
    }
    return result;
}

}  // namespace

std::uint32_t F(std::uint32_t half, std::uint32_t roundKey) {
    std::uint32_t w = half + roundKey;
    std::uint8_t y0 = kSBox[w & 0xFF];
    std::uint8_t b1 = static_cast<std::uint8_t>(w >> 8);
    std::uint8_t b2 = static_cast<std::uint8_t>(w >> 16);
    std::uint8_t b3 = static_cast<std::uint8_t>(w >> 24);
    std::uint8_t y1 = b1 ^ rotl8(y0 ^ 0x65, 1);
    std::uint8_t y2 = b2 ^ rotl8(y0 ^ 0x2B, 5);
    std::uint8_t y3 = b3 ^ rotl8(y0 ^ 0xC9, 2);
    std::uint32_t u = std::uint32_t{y3} << 24 | std::uint32_t{y2} << 16 | std::uint32_t{y1} << 8 | y0;
    return u ^ rotl32(u, 9) ^ rotl32(u, 22);
}

void QX_C2_E(const std::uint8_t key[7], std::uint8_t block[8]) {
    std::uint32_t k[10];
    keySchedule(key, k, 10);
    std::uint32_t left = load32(block), right = load32(block + 4);
    for (int r = 0; r < 10; ++r) {
        std::uint32_t next = left + F(right, k[r]);
        left = right;
        right = next;
    }
    store32(block, right);
    store32(block + 4, left);
}

void QX_C2_D(const std::uint8_t key[7], std::uint8_t block[8]) {
    std::uint32_t k[10];
    keySchedule(key, k, 10);
    std::uint32_t left = load32(block), right = load32(block + 4);
    for (int r = 9; r >= 0; --r) {
        std::uint32_t next = left - F(right, k[r]);
        left = right;
        right = next;
    }
    store32(block, right);
    store32(block + 4, left);
}

std::int32_t QX_C2EDCBCOutBufferBytes(std::int32_t length) {
    if (length <= 0) return 0;
    return static_cast<std::int32_t>((static_cast<std::int64_t>(length) + 7) / 8 * 8);
}

void QX_C2_ECBC(const std::uint8_t key[7], std::uint8_t* buffer, std::int32_t length) {
    if (length <= 0 || !buffer) return;
    std::uint8_t current[7];
    std::memcpy(current, key, 7);
    std::uint32_t k[10];
    for (std::int32_t offset = 0; offset < length; offset += 8) {
        const int n = offset == 0 ? 10 : 2;
        keySchedule(current, k, n);
        std::uint8_t* block = buffer + offset;
        std::uint32_t left = load32(block), right = load32(block + 4);
        for (int r = 0; r < 10; ++r) {
            std::uint32_t next = left + F(right, k[r % n]);
            left = right;
            right = next;
            if (r == 4) chainKey(key, left, right, current);
        }
        store32(block, right);
        store32(block + 4, left);
    }
}

void QX_C2_DCBC(const std::uint8_t key[7], std::uint8_t* buffer, std::int32_t length) {
    if (length <= 0 || !buffer) return;
    std::uint8_t current[7];
    std::memcpy(current, key, 7);
    std::uint32_t k[10];
    for (std::int32_t offset = 0; offset < length; offset += 8) {
        const int n = offset == 0 ? 10 : 2;
        keySchedule(current, k, n);
        std::uint8_t* block = buffer + offset;
        std::uint32_t left = load32(block), right = load32(block + 4);
        for (int r = 9; r >= 0; --r) {
            std::uint32_t next = left - F(right, k[r % n]);
            left = right;
            right = next;
            if (r == 5) chainKey(key, right, left, current);
        }
        store32(block, right);
        store32(block + 4, left);
    }
}

std::uint32_t QXAES_ECBC(std::uint8_t* buffer, std::uint32_t length) {
    const QXKitKeys::FileKey key = QXKitKeys::fileKey();
    QX_C2_ECBC(key.data(), buffer, static_cast<std::int32_t>(length));
    return static_cast<std::uint32_t>(QX_C2EDCBCOutBufferBytes(static_cast<std::int32_t>(length)));
}

std::uint32_t QXAES_DCBC(std::uint8_t* buffer, std::uint32_t length) {
    const QXKitKeys::FileKey key = QXKitKeys::fileKey();
    QX_C2_DCBC(key.data(), buffer, static_cast<std::int32_t>(length));
    return static_cast<std::uint32_t>(QX_C2EDCBCOutBufferBytes(static_cast<std::int32_t>(length)));
}

int QX_AESEFile(const char* srcPath, const char* tagPath) {
    assert(srcPath != NULL);
    assert(tagPath != NULL);
    if (!srcPath || !tagPath) return -1;
    return cipherFile(srcPath, tagPath, QX_C2_ECBC);
}

int QX_AESDFile(const char* srcPath, const char* tagPath) {
    assert(srcPath != NULL);
    assert(tagPath != NULL);
    if (!srcPath || !tagPath) return -1;
    return cipherFile(srcPath, tagPath, QX_C2_DCBC);
}

}  // namespace yw
