#pragma once
// QXRadix: unsigned 32-bit numbers as digit texts in bases 2 to 16.
#include <cstdint>
#include <string>

namespace yw {

class QXRadix {
public:
    // Digits most significant first, each written in decimal (base 16 gives
    // "15" for a digit F); the empty text for 0 or a radix below 2.
    static std::string getRadixStr(std::uint32_t value, std::int32_t withRadix);
    static std::string get2RadixStr(std::uint32_t value) { return getRadixStr(value, 2); }
    static std::string get8RadixStr(std::uint32_t value) { return getRadixStr(value, 8); }
    static std::string get10RadixStr(std::uint32_t value) { return getRadixStr(value, 10); }
    // Upper-case hex without leading zeros; empty for 0.
    static std::string get16RadixStr(std::uint32_t value);
    // Decimal digit characters read in the radix.
    static std::uint32_t getValueFromStr(const std::string& text, std::int32_t withRadix);
    static std::string getRadixStr(const std::string& text, std::int32_t srcRadix, std::int32_t destRadix);
};

}  // namespace yw
