// The line reader over a 1 GB file of 100-byte lines: lines per second
// against `wc -l` on the same file, and how far peak resident memory grew.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/common/foundation/RBFileReader.h"

namespace line_reader_bench_detail {

long peakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace line_reader_bench_detail

int main(int argc, char** argv) {
    namespace d = line_reader_bench_detail;
    namespace fs = std::filesystem;
    const std::uint64_t lines = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10'000'000ull;  // 1 GB
    fs::path file = fs::temp_directory_path() / ("bench_line_reader_" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(file, std::ios::binary);
        std::string line(99, 'a');
        line += '\n';
        std::string block;
        for (int i = 0; i < 10000; ++i) block += line;
        for (std::uint64_t i = 0; i < lines / 10000; ++i) out << block;
    }
    long before = d::peakKiB();
    auto t0 = std::chrono::steady_clock::now();
    auto reader = lunvex::RBFileReader::initWithFilePath(file.string());
    if (!reader) return 1;
    std::uint64_t count = 0;
    reader->enumerateLinesUsingBlock([&](const std::string&, bool&) { ++count; });
    double ours = d::since(t0);
    long growth = d::peakKiB() - before;

    auto t1 = std::chrono::steady_clock::now();
    std::string cmd = "wc -l < '" + file.string() + "' > /dev/null";
    int rc = std::system(cmd.c_str());
    double wc = d::since(t1);
    fs::remove(file);

    std::printf("lines read: %llu of %llu\n", static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(lines));
    std::printf("line reader: %.2f s (%.0f MB/s); wc -l: %.2f s%s; ratio %.1fx\n", ours, lines * 100 / 1e6 / ours, wc,
                rc == 0 ? "" : " (failed)", ours / wc);
    std::printf("peak resident memory grew by %.1f MiB (goal < 16 MiB): %s\n", growth / 1024.0,
                growth < 16 * 1024 ? "ok" : "TOO MUCH");
    return count == lines && growth < 16 * 1024 ? 0 : 2;
}
