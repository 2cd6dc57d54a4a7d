#pragma once
// The kit's chained 64-bit block cipher (56-bit key) for stored data. The
// names say AES for historical reasons; the cipher is not AES. Enciphered
// data is the enciphered 1024-byte segments back to back, each padded with
// zeros to a multiple of 8 and each chained afresh from the file key.
#include <cstdint>

namespace yw {

inline constexpr int kQXC2SegmentBytes = 1024;

// One 8-byte block in place, with a 7-byte key.
void QX_C2_E(const std::uint8_t key[7], std::uint8_t block[8]);
void QX_C2_D(const std::uint8_t key[7], std::uint8_t block[8]);
// The round function.
std::uint32_t F(std::uint32_t half, std::uint32_t roundKey);

// length rounded up to a multiple of 8 (0 for 0 or less).
std::int32_t QX_C2EDCBCOutBufferBytes(std::int32_t length);
// Chained mode in place. The buffer must hold QX_C2EDCBCOutBufferBytes(length)
// bytes: a last partial block is processed whole. length <= 0 does nothing.
void QX_C2_ECBC(const std::uint8_t key[7], std::uint8_t* buffer, std::int32_t length);
void QX_C2_DCBC(const std::uint8_t key[7], std::uint8_t* buffer, std::int32_t length);

// The same with the kit's file key; answer the rounded-up length.
std::uint32_t QXAES_ECBC(std::uint8_t* buffer, std::uint32_t length);
std::uint32_t QXAES_DCBC(std::uint8_t* buffer, std::uint32_t length);

// Whole files, segment by segment, appended to the target.
// 0 on success, -1 when a file cannot be opened, 1 on a short write.
int QX_AESEFile(const char* srcPath, const char* tagPath);
int QX_AESDFile(const char* srcPath, const char* tagPath);

}  // namespace yw
