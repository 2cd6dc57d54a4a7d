#include "YWKit/QXUtils/QXRadix.h"

#include <cmath>

namespace yw {

std::string QXRadix::getRadixStr(std::uint32_t value, std::int32_t withRadix) {
    const auto radix = static_cast<std::int8_t>(withRadix & 0xFF);
    // A radix below 2 would never finish.
    if (radix < 2) return {};
    std::string out;
    while (value > 0) {
        out.insert(0, std::to_string(value % static_cast<std::uint32_t>(radix)));
        value /= static_cast<std::uint32_t>(radix);
    }
    return out;
}

std::string QXRadix::get16RadixStr(std::uint32_t value) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    while (value > 0) {
        out.insert(out.begin(), kDigits[value % 16]);
        value /= 16;
    }
    return out;
}

std::uint32_t QXRadix::getValueFromStr(const std::string& text, std::int32_t withRadix) {
    double sum = 0;
    int place = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it, ++place)
        sum += static_cast<double>(*it - '0') * std::pow(static_cast<double>(withRadix), place);
    if (!(sum > -9.0e18 && sum < 1.8e19)) return 0;
    if (sum < 0) return static_cast<std::uint32_t>(static_cast<std::int64_t>(sum));
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(sum));
}

std::string QXRadix::getRadixStr(const std::string& text, std::int32_t srcRadix, std::int32_t destRadix) {
    return getRadixStr(getValueFromStr(text, srcRadix), destRadix);
}

}  // namespace yw
