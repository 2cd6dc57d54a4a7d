#include "YWKit/QXUtils/QXARandom.h"

#include <cstdlib>
#include <ctime>
#include <mutex>

namespace yw {

namespace {
// A private generator state, so reseeding never disturbs other users of random().
std::mutex gMutex;
std::int64_t gStored = 0;
random_data gState{};
char gBuffer[64];
bool gInit = false;

std::int64_t monotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
}  // namespace

std::int64_t QXARandom::generateRandomNum() {
    std::lock_guard lock(gMutex);
    unsigned seed = unsigned(std::uint32_t(monotonicNanos()) + std::uint64_t(gStored));
    if (!gInit) {
        initstate_r(seed, gBuffer, sizeof gBuffer, &gState);
        gInit = true;
    } else {
        srandom_r(seed, &gState);
    }
    int32_t a = 0, b = 0;
    random_r(&gState, &a);
    random_r(&gState, &b);
    gStored = a;
    return b;
}

std::string QXARandom::generateRandomStringByLen(std::int32_t len) {
    std::string out;
    if (len <= 0) return out;
    out.reserve(std::size_t(len));
    for (std::int32_t i = 0; i < len; ++i) out.push_back(char('0' + std::llabs(generateRandomNum()) % 10));
    return out;
}

}  // namespace yw
