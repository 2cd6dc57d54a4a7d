#include "foundation/crypto/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

namespace pf {
namespace {

std::atomic<std::size_t> gInflateCap{kDefaultInflateCap};

constexpr std::size_t kChunk = 64 * 1024;
// zlib counts in uInt: feed very large buffers in slices.
constexpr std::size_t kMaxSlice = std::size_t{1} << 30;

void fill(ErrorOut out, int code, const char* description) {
    if (out) *out = Error::make(kGzipErrorDomain, code, description);
}

std::size_t effectiveCap(std::size_t cap) { return cap ? cap : inflateOutputCap(); }

}  // namespace

std::size_t inflateOutputCap() { return gInflateCap.load(std::memory_order_relaxed); }
void setInflateOutputCap(std::size_t bytes) { gInflateCap.store(bytes ? bytes : kDefaultInflateCap, std::memory_order_relaxed); }

std::optional<Data> gzipCompress(const Data& data, int level, int windowBits, int memLevel, int strategy,
                                 ErrorOut error) {
    if (data.empty()) return data;
    z_stream zs{};
    int rc = deflateInit2(&zs, level, Z_DEFLATED, windowBits, memLevel, strategy);
    if (rc != Z_OK) {
        fill(error, rc, kGzipDeflateInitFailed);
        return std::nullopt;
    }
    Data out;
    out.reserve(std::min<std::size_t>(deflateBound(&zs, static_cast<uLong>(std::min(data.size(), kMaxSlice))), kMaxSlice));
    std::size_t offset = 0;
    std::uint8_t buffer[kChunk];
    do {
        std::size_t slice = std::min(data.size() - offset, kMaxSlice);
        zs.next_in = const_cast<Bytef*>(data.data() + offset);
        zs.avail_in = static_cast<uInt>(slice);
        offset += slice;
        int flush = offset == data.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            zs.next_out = buffer;
            zs.avail_out = sizeof buffer;
            rc = deflate(&zs, flush);
            if (rc == Z_STREAM_ERROR) {
                deflateEnd(&zs);
                fill(error, rc, kGzipDeflateFailed);
                return std::nullopt;
            }
            out.insert(out.end(), buffer, buffer + (sizeof buffer - zs.avail_out));
        } while (zs.avail_out == 0);
    } while (offset < data.size());
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        fill(error, rc, kGzipDeflateFailed);
        return std::nullopt;
    }
    return out;
}

struct Inflater::Impl {
    z_stream zs{};
    bool ready = false;
    bool finished = false;
    bool failed = false;
    std::size_t cap = 0;
    std::size_t total = 0;
    std::optional<Error> error;

    void fail(int code, const char* description) {
        failed = true;
        error = Error::make(kGzipErrorDomain, code, description);
    }
};

Inflater::Inflater(int windowBits, std::size_t cap) : impl_(std::make_unique<Impl>()) {
    impl_->cap = effectiveCap(cap);
    int rc = inflateInit2(&impl_->zs, windowBits);
    if (rc != Z_OK)
        impl_->fail(rc, kGzipInflateInitFailed);
    else
        impl_->ready = true;
}

Inflater::~Inflater() {
    if (impl_->ready) inflateEnd(&impl_->zs);
}

Inflater::Status Inflater::feed(const void* bytes, std::size_t length, const Sink& sink) {
    Impl& s = *impl_;
    if (s.failed) return Status::Failed;
    if (s.finished) return Status::Finished;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::uint8_t buffer[kChunk];
    while (length > 0) {
        std::size_t slice = std::min(length, kMaxSlice);
        s.zs.next_in = const_cast<Bytef*>(p);
        s.zs.avail_in = static_cast<uInt>(slice);
        p += slice;
        length -= slice;
        do {
            s.zs.next_out = buffer;
            s.zs.avail_out = sizeof buffer;
            int rc = inflate(&s.zs, Z_SYNC_FLUSH);
            std::size_t produced = sizeof buffer - s.zs.avail_out;
            if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
                s.fail(rc == Z_NEED_DICT ? Z_DATA_ERROR : rc, kGzipInflateFailed);
                return Status::Failed;
            }
            if (produced > s.cap - s.total) {
                s.fail(Z_BUF_ERROR, kGzipInflateFailed);
                return Status::Failed;
            }
            s.total += produced;
            if (produced && sink) sink(buffer, produced);
            if (rc == Z_STREAM_END) {
                s.finished = true;
                return Status::Finished;
            }
            if (rc == Z_BUF_ERROR) break;  // no progress possible until more input comes
        } while (s.zs.avail_in > 0 || s.zs.avail_out == 0);
    }
    return Status::NeedMore;
}

Inflater::Status Inflater::finish() {
    Impl& s = *impl_;
    if (s.failed) return Status::Failed;
    if (s.finished) return Status::Finished;
    s.fail(Z_BUF_ERROR, kGzipInflateFailed);
    return Status::Failed;
}

std::size_t Inflater::totalOut() const { return impl_->total; }
const std::optional<Error>& Inflater::error() const { return impl_->error; }

std::optional<Data> gzipInflate(const Data& data, int windowBits, ErrorOut error, std::size_t cap) {
    if (data.empty()) return data;
    const std::size_t limit = effectiveCap(cap);
    z_stream zs{};
    int rc = inflateInit2(&zs, windowBits);
    if (rc != Z_OK) {
        fill(error, rc, kGzipInflateInitFailed);
        return std::nullopt;
    }
    // Inflate straight into the result, growing it geometrically but never past the cap
    // (one byte of room beyond it tells an exact fit from an overflow).
    // A gzip trailer ends with the input size modulo 2^32: a hint only, always bounded by the cap.
    std::size_t guess = data.size() + data.size() / 2;
    if (windowBits > 15 && data.size() >= 18 && data[0] == 0x1f && data[1] == 0x8b) {
        const std::uint8_t* t = data.data() + data.size() - 4;
        std::size_t isize = std::uint32_t{t[0]} | std::uint32_t{t[1]} << 8 | std::uint32_t{t[2]} << 16 | std::uint32_t{t[3]} << 24;
        // Deflate cannot expand more than about 1032:1, so a larger claim is a lie.
        if (isize / 1032 <= data.size()) guess = std::max(guess, isize + 1);
    }
    Data out;
    out.resize(std::min(limit + 1, std::max<std::size_t>(guess, 4096)));
    std::size_t produced = 0, consumed = 0;
    for (;;) {
        if (produced == out.size()) {
            if (out.size() > limit) break;
            out.resize(std::min(limit + 1, out.size() * 2));
        }
        std::size_t inSlice = std::min(data.size() - consumed, kMaxSlice);
        std::size_t outSlice = std::min(out.size() - produced, kMaxSlice);
        zs.next_in = const_cast<Bytef*>(data.data() + consumed);
        zs.avail_in = static_cast<uInt>(inSlice);
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(outSlice);
        rc = inflate(&zs, Z_SYNC_FLUSH);
        consumed += inSlice - zs.avail_in;
        produced += outSlice - zs.avail_out;
        if (rc == Z_STREAM_END) break;
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) break;
        // No progress possible: the input ended before the stream did.
        if (rc == Z_BUF_ERROR && consumed == data.size() && zs.avail_out > 0) break;
    }
    inflateEnd(&zs);
    if (rc == Z_STREAM_END && produced <= limit) {
        out.resize(produced);
        return out;
    }
    if (rc == Z_NEED_DICT) rc = Z_DATA_ERROR;
    if (rc == Z_OK || rc == Z_STREAM_END) rc = Z_BUF_ERROR;  // over the cap or cut short
    fill(error, rc, kGzipInflateFailed);
    return std::nullopt;
}

bool gzipCompressFile(const std::string& srcPath, const std::string& dstPath, int level, ErrorOut error) {
    std::FILE* in = std::fopen(srcPath.c_str(), "rb");
    if (!in) {
        fill(error, Z_ERRNO, kGzipDeflateFailed);
        return false;
    }
    std::FILE* out = std::fopen(dstPath.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        fill(error, Z_ERRNO, kGzipDeflateFailed);
        return false;
    }
    z_stream zs{};
    int rc = deflateInit2(&zs, level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) {
        std::fclose(in);
        std::fclose(out);
        fill(error, rc, kGzipDeflateInitFailed);
        return false;
    }
    std::uint8_t inBuf[kChunk], outBuf[kChunk];
    bool ok = true;
    int flush = Z_NO_FLUSH;
    while (ok && flush != Z_FINISH) {
        std::size_t n = std::fread(inBuf, 1, sizeof inBuf, in);
        if (std::ferror(in)) {
            ok = false;
            rc = Z_ERRNO;
            break;
        }
        flush = std::feof(in) ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = inBuf;
        zs.avail_in = static_cast<uInt>(n);
        do {
            zs.next_out = outBuf;
            zs.avail_out = sizeof outBuf;
            rc = deflate(&zs, flush);
            std::size_t have = sizeof outBuf - zs.avail_out;
            if (rc == Z_STREAM_ERROR || std::fwrite(outBuf, 1, have, out) != have) {
                ok = false;
                if (rc != Z_STREAM_ERROR) rc = Z_ERRNO;
                break;
            }
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    std::fclose(in);
    if (std::fclose(out) != 0) ok = false;
    if (!ok) {
        std::remove(dstPath.c_str());
        fill(error, rc, kGzipDeflateFailed);
    }
    return ok;
}

bool gzipInflateFile(const std::string& srcPath, const std::string& dstPath, ErrorOut error, std::size_t cap) {
    std::FILE* in = std::fopen(srcPath.c_str(), "rb");
    if (!in) {
        fill(error, Z_ERRNO, kGzipInflateFailed);
        return false;
    }
    std::string partial = dstPath + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        fill(error, Z_ERRNO, kGzipInflateFailed);
        return false;
    }
    Inflater inflater(kAutoWindowBits, cap);
    bool writeOk = true;
    auto sink = [&](const std::uint8_t* b, std::size_t n) {
        if (writeOk && std::fwrite(b, 1, n, out) != n) writeOk = false;
    };
    std::uint8_t buffer[kChunk];
    Inflater::Status status = Inflater::Status::NeedMore;
    while (status == Inflater::Status::NeedMore && writeOk) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
        if (n == 0) break;
        status = inflater.feed(buffer, n, sink);
    }
    bool readOk = !std::ferror(in);
    std::fclose(in);
    if (status == Inflater::Status::NeedMore) status = inflater.finish();
    bool closeOk = std::fclose(out) == 0;
    bool ok = status == Inflater::Status::Finished && writeOk && readOk && closeOk;
    std::error_code ec;
    if (ok) std::filesystem::rename(partial, dstPath, ec);
    if (!ok || ec) {
        std::filesystem::remove(partial, ec);
        if (error) {
            if (inflater.error())
                *error = inflater.error();
            else
                *error = Error::make(kGzipErrorDomain, Z_ERRNO, kGzipInflateFailed);
        }
        return false;
    }
    return true;
}

}  // namespace pf
