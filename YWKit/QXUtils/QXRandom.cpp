#include "YWKit/QXUtils/QXRandom.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "foundation/system/Random.h"

namespace yw {
namespace {

std::mutex gRandomMutex;
long gPrevious = 0;

}  // namespace

long QXRandom::generateRandomNum() {
    std::lock_guard lock(gRandomMutex);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const auto now = static_cast<unsigned long>(ts.tv_sec) * 1000000000ul + static_cast<unsigned long>(ts.tv_nsec);
    srandom(static_cast<unsigned>(now + static_cast<unsigned long>(gPrevious)));
    gPrevious = random();
    return random();
}

std::string QXRandom::MathRandom() {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.16f", static_cast<double>(pf::randomUInt32()) / 1e12);
    return buf;
}

std::int32_t QXRandom::randomZeroTo(std::int32_t n) {
    if (n <= 0) return 0;
    return static_cast<std::int32_t>(pf::randomUniform(static_cast<std::uint32_t>(n)));
}

std::string QXRandom::generateRandomStringByLen(std::int32_t length) {
    std::string out;
    for (std::int32_t i = 0; i < length; ++i) out += static_cast<char>('0' + generateRandomNum() % 10);
    return out;
}

}  // namespace yw
