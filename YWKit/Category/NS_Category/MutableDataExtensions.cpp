#include "YWKit/Category/NS_Category/MutableDataExtensions.h"

#include <cstdio>

namespace yw {

void append8B(pf::Data& data, std::int8_t value) { data.push_back(static_cast<std::uint8_t>(value)); }
void appendU8B(pf::Data& data, std::uint8_t value) { data.push_back(value); }
void appendByte(pf::Data& data, std::int32_t value) { data.push_back(static_cast<std::uint8_t>(value & 0xFF)); }

void append16BE(pf::Data& data, std::int32_t value) {
    data.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    data.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

void append16LE(pf::Data& data, std::int32_t value) {
    data.push_back(static_cast<std::uint8_t>(value & 0xFF));
    data.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void append32BE(pf::Data& data, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) data.push_back(static_cast<std::uint8_t>(v >> shift));
}

void appendUTF8String(pf::Data& data, const std::string& text) { data.insert(data.end(), text.begin(), text.end()); }

std::uint16_t crc16(const pf::Data& data) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t byte : data) {
        crc ^= byte;
        for (int i = 0; i < 8; ++i) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

std::uint8_t crc8(const pf::Data& data) {
    if (data.empty()) {
        std::printf("In  cor_ap_checksum the input pointer is null !!!! \n ");
        return 0xFF;
    }
    std::uint8_t x = 0;
    for (std::uint8_t byte : data) x ^= byte;
    return x;
}

}  // namespace yw
