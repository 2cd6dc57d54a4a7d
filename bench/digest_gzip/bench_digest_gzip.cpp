// MD5, SHA-1 and gzip inflate throughput of the kit beside md5sum, sha1sum
// and zcat on the same 100 MB file. Prints seconds and the ratio
// kit time / tool time (below 1 means the kit is faster). Run by hand.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "YWKit/Category/NS_Category/DataExtensions.h"
#include "foundation/crypto/Digest.h"
#include "foundation/crypto/Gzip.h"

namespace {

constexpr std::size_t kFileBytes = 100u * 1000 * 1000;
constexpr int kRounds = 3;

double bestOf(const std::function<void()>& run) {
    double best = 1e30;
    for (int i = 0; i < kRounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        run();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (s < best) best = s;
    }
    return best;
}

double tool(const std::string& command) {
    return bestOf([&] {
        if (std::system((command + " > /dev/null").c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
    });
}

pf::Data readAll(const std::string& path) {
    pf::Data d(static_cast<std::size_t>(std::filesystem::file_size(path)));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(d.data()), static_cast<std::streamsize>(d.size()));
    return d;
}

void report(const char* what, double kit, double peer, const char* peerName) {
    std::printf("%-14s kit %7.3f s (%6.0f MB/s)   %-8s %7.3f s   ratio %.2f\n", what, kit, kFileBytes / kit / 1e6,
                peerName, peer, kit / peer);
}

}  // namespace

int main() {
    const auto dir = std::filesystem::temp_directory_path() / ("bench_digest_gzip_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string plain = (dir / "sample.bin").string();
    const std::string packed = plain + ".gz";

    // Text-like content: compresses a few times, like feeds and pages do.
    {
        std::ofstream out(plain, std::ios::binary);
        std::string line;
        unsigned state = 12345;
        for (std::size_t written = 0; written < kFileBytes;) {
            line.clear();
            for (int w = 0; w < 12; ++w) {
                state = state * 1103515245u + 12345u;
                static const char* const words[] = {"reader", "feed", "chapter", "article", "title", "link",
                                                    "2026", "update", "<p>", "</p>", "the", "of"};
                line += words[(state >> 16) % 12];
                line += ' ';
            }
            line += '\n';
            std::size_t n = std::min(line.size(), kFileBytes - written);
            out.write(line.data(), static_cast<std::streamsize>(n));
            written += n;
        }
    }
    if (!pf::gzipCompressFile(plain, packed)) {
        std::fprintf(stderr, "could not make the gzip file\n");
        return 1;
    }
    std::printf("file: %zu bytes, gzip %ju bytes, best of %d rounds\n", kFileBytes,
                static_cast<std::uintmax_t>(std::filesystem::file_size(packed)), kRounds);

    // Warm the page cache for both sides.
    (void)pf::digestOfFile(pf::DigestAlgorithm::MD5, plain);

    const double md5 = bestOf([&] { (void)pf::digestOfFile(pf::DigestAlgorithm::MD5, plain); });
    report("MD5", md5, tool("md5sum " + plain), "md5sum");

    const double sha1 = bestOf([&] { (void)pf::digestOfFile(pf::DigestAlgorithm::SHA1, plain); });
    report("SHA-1", sha1, tool("sha1sum " + plain), "sha1sum");

    const double md5Mem = bestOf([&] {
        pf::Data d = readAll(plain);
        (void)yw::md5Hash(d);
    });
    std::printf("%-14s kit %7.3f s (read whole file, then md5Hash)\n", "md5Hash", md5Mem);

    const double inflate = bestOf([&] {
        pf::Data gz = readAll(packed);
        auto out = yw::gzipInflate(gz);
        if (!out || out->size() != kFileBytes) std::fprintf(stderr, "inflate failed\n");
    });
    report("gzip inflate", inflate, tool("zcat " + packed), "zcat");

    // Like zcat: read the file in pieces and let the output go.
    const double streamed = bestOf([&] {
        std::ifstream in(packed, std::ios::binary);
        pf::Inflater inflater(pf::kAutoWindowBits, kFileBytes);
        std::vector<char> buffer(1 << 16);
        std::size_t sink = 0;
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
            inflater.feed(buffer.data(), static_cast<std::size_t>(in.gcount()),
                          [&](const std::uint8_t*, std::size_t n) { sink += n; });
        }
        if (inflater.finish() != pf::Inflater::Status::Finished || sink != kFileBytes)
            std::fprintf(stderr, "streamed inflate failed\n");
    });
    report("gzip stream", streamed, tool("zcat " + packed), "zcat");

    std::filesystem::remove_all(dir);
    return 0;
}
