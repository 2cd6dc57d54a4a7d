#pragma once
// The order file browsers use for names: letter case and accents matter
// last, and runs of digits compare by their value ("2" before "10").
// Thread-safe.
#include <string_view>

namespace lunvex {

// Negative, zero or positive.
int localizedStandardCompare(std::string_view a, std::string_view b);

}  // namespace lunvex
