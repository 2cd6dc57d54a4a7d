#pragma once
// Image bytes for the image tests: encoded pictures, a PNG header that
// declares a huge size, a two-frame GIF.
#include <cstdint>
#include <string>

#include "foundation/value/Data.h"
#include "graphics/Image.h"

namespace lunvex::test {

// A w × h picture (a gradient, so scaling shows) encoded as PNG or JPEG.
inline pf::Data encodedPicture(int w, int h, pf::graphics::ImageFormat format = pf::graphics::ImageFormat::Png) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = rgba.data() + (std::size_t(y) * w + x) * 4;
            p[0] = std::uint8_t(x * 255 / std::max(1, w - 1));
            p[1] = std::uint8_t(y * 255 / std::max(1, h - 1));
            p[2] = 128;
            p[3] = 255;
        }
    return pf::graphics::Image(w, h, std::move(rgba)).encode(format, 85);
}

inline std::string asString(const pf::Data& data) {
    return std::string(reinterpret_cast<const char*>(data.data()), data.size());
}

inline std::uint32_t fixtureCrc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// A PNG signature and IHDR declaring w × h RGBA, with a tiny IDAT: decoding
// it in full would need w·h·4 bytes.
inline pf::Data hugePNGHeader(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto put32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
    };
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& body) {
        put32(std::uint32_t(body.size()));
        std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), body.begin(), body.end());
        put32(fixtureCrc32(out.data() + start, out.size() - start));
    };
    std::vector<std::uint8_t> ihdr;
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) ihdr.push_back(std::uint8_t(v >> s));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    // zlib of a few zero bytes (stored block).
    chunk("IDAT", {0x78, 0x01, 0x01, 0x04, 0x00, 0xfb, 0xff, 0, 0, 0, 0, 0x00, 0x04, 0x00, 0x01});
    return pf::Data(std::move(out));
}

// A 1 × 1 GIF of two frames.
inline pf::Data twoFrameGIF() {
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                                     0, 0, 0, 255, 255, 255,
                                     0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    for (int frame = 0; frame < 2; ++frame) {
        gif.insert(gif.end(), {0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00});
        gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x00});
        gif.insert(gif.end(), {0x02, 0x02, std::uint8_t(frame ? 0x4C : 0x44), 0x01, 0x00});
    }
    gif.push_back(0x3B);
    return pf::Data(std::move(gif));
}

}  // namespace lunvex::test
