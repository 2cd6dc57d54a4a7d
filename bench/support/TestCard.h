#pragma once
// A photo-like test card for the image benchmarks: gradients with noise,
// the same pixels on every run.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/Image.h"

namespace bench_support {

inline pf::graphics::Image testCard(int w, int h) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
            p[0] = std::uint8_t(x * 255 / w ^ (seed >> 28));
            p[1] = std::uint8_t(y * 255 / h);
            p[2] = std::uint8_t((x + y) & 0xff);
            p[3] = 255;
        }
    return pf::graphics::Image(w, h, std::move(px));
}

}  // namespace bench_support
