#include "YWKit/Network/QXWebpImage.h"

#include <webp/decode.h>
#include <zlib.h>

#include <fstream>

#include "foundation/files/FileManager.h"

namespace yw {
namespace {

// Pictures above this many pixels are refused: a hostile file must not make
// us allocate gigabytes.
constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

void put32(pf::Data& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void chunk(pf::Data& out, const char type[4], const std::uint8_t* body, std::size_t size) {
    put32(out, static_cast<std::uint32_t>(size));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), body, body + size);
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    put32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

QXWebpImagePtr QXWebpImage::imageWithWebpData(const pf::Data& data) {
    int w = 0, h = 0;
    if (data.empty() || !WebPGetInfo(data.data(), data.size(), &w, &h)) return nullptr;
    if (w <= 0 || h <= 0 || static_cast<std::int64_t>(w) * h > kMaxPixels) return nullptr;
    auto img = std::make_shared<QXWebpImage>();
    img->width_ = w;
    img->height_ = h;
    img->rgba_.resize(static_cast<std::size_t>(w) * h * 4);
    if (!WebPDecodeRGBAInto(data.data(), data.size(), img->rgba_.data(), img->rgba_.size(), w * 4)) return nullptr;
    return img;
}

pf::Data QXWebpImage::PNGRepresentation() const {
    pf::Data out;
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    pf::Data ihdr;
    put32(ihdr, static_cast<std::uint32_t>(width_));
    put32(ihdr, static_cast<std::uint32_t>(height_));
    ihdr.push_back(8);  // bit depth
    ihdr.push_back(6);  // RGBA
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    chunk(out, "IHDR", ihdr.data(), ihdr.size());
    // Each row starts with filter type 0 (none).
    std::size_t stride = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba_.begin() + static_cast<std::ptrdiff_t>(y * stride),
                   rgba_.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
    chunk(out, "IDAT", packed.data(), packedSize);
    chunk(out, "IEND", nullptr, 0);
    return out;
}

std::optional<pf::Data> QXWebpImage::JPEGRepresentation(double) const { return std::nullopt; }

bool QXWebpImage::savePNGToPath(const std::string& path, bool atomically) const {
    pf::Data png = PNGRepresentation();
    if (png.empty()) return false;
    if (atomically) return pf::FileManager::defaultManager().createFileAtPath(path, &png);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return out.good();
}

bool QXWebpConvertFileToPng(const std::string& source, const std::string& target) {
    auto bytes = pf::FileManager::defaultManager().contentsAtPath(source);
    if (!bytes) return false;
    auto img = QXWebpImage::imageWithWebpData(*bytes);
    return img && img->savePNGToPath(target, true);
}

}  // namespace yw
