#pragma once
// Extensions of mutable data for building binary messages.
#include <cstdint>
#include <string>

#include "foundation/value/Data.h"

namespace yw {

void append8B(pf::Data& data, std::int8_t value);
void appendU8B(pf::Data& data, std::uint8_t value);
void appendByte(pf::Data& data, std::int32_t value);
void append16BE(pf::Data& data, std::int32_t value);
void append16LE(pf::Data& data, std::int32_t value);
void append32BE(pf::Data& data, std::int32_t value);
void appendUTF8String(pf::Data& data, const std::string& text);
// CRC-16/MODBUS over all bytes.
std::uint16_t crc16(const pf::Data& data);
// XOR of all bytes (not a CRC); 0xFF for empty data.
std::uint8_t crc8(const pf::Data& data);

}  // namespace yw
