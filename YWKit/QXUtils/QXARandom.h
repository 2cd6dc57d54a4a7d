#pragma once
// QXARandom: the random-digit source of the file utilities.
#include <cstdint>
#include <string>

namespace yw {

class QXARandom {
public:
    // A non-negative random number; reseeds from the clock and the last draw.
    static std::int64_t generateRandomNum();
    // len decimal digits; empty for a non-positive length.
    static std::string generateRandomStringByLen(std::int32_t len);
};

}  // namespace yw
