#pragma once
// QXRandom: random numbers and digit strings.
#include <cstdint>
#include <string>

namespace yw {

class QXRandom {
public:
    // The system's random() reseeded from the monotonic clock and the previous result.
    static long generateRandomNum();
    // "%.16f" of a uniform 32-bit number / 10^12.
    static std::string MathRandom();
    // 0 ... n - 1; 0 for a bound of 0 or less.
    static std::int32_t randomZeroTo(std::int32_t n);
    static std::string generateRandomStringByLen(std::int32_t length);
};

}  // namespace yw
