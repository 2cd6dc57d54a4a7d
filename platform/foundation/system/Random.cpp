#include "foundation/system/Random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

namespace pf {

void randomBytes(void* buffer, std::size_t length) {
    auto* p = static_cast<unsigned char*>(buffer);
    while (length > 0) {
        ssize_t n = getrandom(p, length, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::abort();  // no entropy source at all: nothing sound to answer
        }
        p += n;
        length -= static_cast<std::size_t>(n);
    }
}

std::uint32_t randomUInt32() {
    std::uint32_t v;
    randomBytes(&v, sizeof v);
    return v;
}

std::uint32_t randomUniform(std::uint32_t bound) {
    if (bound < 2) return 0;
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        std::uint32_t v = randomUInt32();
        if (v >= threshold) return v % bound;
    }
}

}  // namespace pf
