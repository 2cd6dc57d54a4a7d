#pragma once
// gzip / zlib compression and decompression (zlib underneath). Every inflater
// here stops at one output cap, so a small hostile stream cannot grow without
// bound: exceeding the cap is a failure, never a truncated success.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/error/Error.h"
#include "foundation/value/Data.h"

namespace pf {

// Error domain of the gzip functions; codes are zlib's return codes.
inline constexpr const char* kGzipErrorDomain = "com.dravon.gzip";
inline constexpr const char* kGzipDeflateInitFailed = "Failed deflateInit";
inline constexpr const char* kGzipDeflateFailed = "Error deflating payload";
inline constexpr const char* kGzipInflateInitFailed = "Failed inflateInit";
inline constexpr const char* kGzipInflateFailed = "Error inflating payload";

// Window bits: 31 = gzip wrapper, 15 = zlib wrapper, 47 = gzip or zlib (auto).
inline constexpr int kGzipWindowBits = 31;
inline constexpr int kZlibWindowBits = 15;
inline constexpr int kAutoWindowBits = 47;

// The process-wide output cap of every inflater (256 MiB unless changed).
inline constexpr std::size_t kDefaultInflateCap = std::size_t{256} << 20;
std::size_t inflateOutputCap();
void setInflateOutputCap(std::size_t bytes);

// Deflate. Empty input answers empty data. nullopt on failure (error filled when asked).
std::optional<Data> gzipCompress(const Data& data, int level = -1, int windowBits = kGzipWindowBits,
                                 int memLevel = 8, int strategy = 0, ErrorOut error = nullptr);

// Inflate a whole stream. Empty input answers empty data. nullopt (error filled when
// asked) for a damaged or truncated stream or an output larger than the cap;
// cap 0 means inflateOutputCap().
std::optional<Data> gzipInflate(const Data& data, int windowBits = kGzipWindowBits, ErrorOut error = nullptr,
                                std::size_t cap = 0);

// A streaming inflater: feed compressed pieces, receive inflated pieces.
class Inflater {
public:
    enum class Status { NeedMore, Finished, Failed };
    using Sink = std::function<void(const std::uint8_t* bytes, std::size_t length)>;

    explicit Inflater(int windowBits = kAutoWindowBits, std::size_t cap = 0);
    ~Inflater();
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Finished once the stream's end was seen (bytes after it are ignored);
    // Failed on damage or when the output passes the cap (error() tells which).
    Status feed(const void* bytes, std::size_t length, const Sink& sink);
    // Call after the last piece: Failed when the stream ended early.
    Status finish();
    std::size_t totalOut() const;
    const std::optional<Error>& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whole files: compress src into a gzip file dst (replacing it), or inflate a
// gzip or zlib file into dst under the cap. false (error filled when asked) on failure;
// a failed inflation leaves no dst behind.
bool gzipCompressFile(const std::string& srcPath, const std::string& dstPath, int level = -1,
                      ErrorOut error = nullptr);
bool gzipInflateFile(const std::string& srcPath, const std::string& dstPath, ErrorOut error = nullptr,
                     std::size_t cap = 0);

}  // namespace pf
