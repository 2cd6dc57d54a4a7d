#pragma once
// Cryptographically strong random numbers from the kernel (getrandom).
#include <cstddef>
#include <cstdint>

namespace pf {

std::uint32_t randomUInt32();
// Uniform in [0, bound) without modulo bias; 0 for a bound of 0.
std::uint32_t randomUniform(std::uint32_t bound);
void randomBytes(void* buffer, std::size_t length);

}  // namespace pf
