#include "YWKit/Utils/QXAESObject.h"

#include <cstdio>
#include <cstring>
#include <functional>

#include "YWKit/QXUtils/QXKitKeys.h"
#include "YWKit/Utils/QXC2Cipher.h"
#include "foundation/files/FileManager.h"

namespace yw {
namespace {

using Chain = void (*)(const std::uint8_t*, std::uint8_t*, std::int32_t);
using SegmentSink = std::function<bool(const std::uint8_t*, std::size_t)>;

// Runs the chain over every 1024-byte segment, each from the file key afresh.
bool eachSegment(const std::uint8_t* bytes, std::size_t length, Chain chain, const SegmentSink& sink) {
    const QXKitKeys::FileKey key = QXKitKeys::fileKey();
    std::uint8_t work[2 * kQXC2SegmentBytes];
    for (std::size_t offset = 0; offset < length; offset += kQXC2SegmentBytes) {
        std::size_t n = std::min<std::size_t>(kQXC2SegmentBytes, length - offset);
        std::memset(work, 0, sizeof work);
        std::memcpy(work, bytes + offset, n);
        chain(key.data(), work, static_cast<std::int32_t>(n));
        if (!sink(work, static_cast<std::size_t>(QX_C2EDCBCOutBufferBytes(static_cast<std::int32_t>(n))))) return false;
    }
    return true;
}

std::optional<pf::Data> transform(const pf::Data& data, Chain chain) {
    if (data.empty()) return std::nullopt;
    pf::Data out;
    out.reserve(data.size() + 8 * (data.size() / kQXC2SegmentBytes + 1));
    eachSegment(data.data(), data.size(), chain, [&out](const std::uint8_t* b, std::size_t n) {
        out.insert(out.end(), b, b + n);
        return true;
    });
    return out;
}

std::optional<pf::Data> readFileForCipher(const std::string& path) {
    if (path.empty()) return std::nullopt;
    return pf::FileManager::defaultManager().contentsAtPath(path);
}

bool transformToFile(const pf::Data& data, const std::string& path, Chain chain) {
    if (data.empty() || path.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (!f) return false;
    bool ok = eachSegment(data.data(), data.size(), chain, [f](const std::uint8_t* b, std::size_t n) {
        if (std::fwrite(b, 1, n, f) == n && std::fflush(f) == 0) return true;
        std::printf("write failed!\n");
        return false;
    });
    if (std::fclose(f) != 0 && ok) {
        std::printf("write failed!\n");
        ok = false;
    }
    return ok;
}

}  // namespace

std::optional<pf::Data> QXAESObject::AESEncodeData(const pf::Data& data) { return transform(data, QX_C2_ECBC); }
std::optional<pf::Data> QXAESObject::AESDecodeData(const pf::Data& data) { return transform(data, QX_C2_DCBC); }

std::optional<pf::Data> QXAESObject::AESEncodeDataFrom(const std::string& path) {
    auto contents = readFileForCipher(path);
    if (!contents) return std::nullopt;
    return AESEncodeData(*contents);
}

std::optional<pf::Data> QXAESObject::AESDecodeDataFrom(const std::string& path) {
    auto contents = readFileForCipher(path);
    if (!contents) return std::nullopt;
    return AESDecodeData(*contents);
}

bool QXAESObject::AESEncodeData(const pf::Data& data, const std::string& writeToFile) {
    return transformToFile(data, writeToFile, QX_C2_ECBC);
}

bool QXAESObject::AESDecodeData(const pf::Data& data, const std::string& writeToFile) {
    return transformToFile(data, writeToFile, QX_C2_DCBC);
}

bool QXAESObject::AESEncodeFile(const std::string& srcPath, const std::string& writeToAESFile) {
    if (srcPath.empty() || writeToAESFile.empty()) return false;
    return QX_AESEFile(srcPath.c_str(), writeToAESFile.c_str()) == 0;
}

bool QXAESObject::AESDecodeAESFile(const std::string& srcPath, const std::string& writeToFile) {
    if (srcPath.empty() || writeToFile.empty()) return false;
    return QX_AESDFile(srcPath.c_str(), writeToFile.c_str()) == 0;
}

}  // namespace yw
