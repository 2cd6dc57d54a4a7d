#include "app/shell/QXPerformance.h"

#include <sys/sysinfo.h>

namespace lunvex::shell {

namespace {
std::uint64_t physicalBytes() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    return std::uint64_t(info.totalram) * info.mem_unit;
}
}  // namespace

std::int64_t QXPerformance::TotalMemory() { return std::int64_t(physicalBytes() >> 20); }

std::int64_t QXPerformance::FreeMemory() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0 || info.mem_unit == 0) return 0;
    return std::int64_t((std::uint64_t(info.freeram) * info.mem_unit) >> 20);
}

std::int64_t QXPerformance::memoryLevelForBytes(std::uint64_t bytes) {
    constexpr std::uint64_t MiB = 1ull << 20, GiB = 1ull << 30;
    if (bytes < 256 * MiB) return 0;
    if (bytes < 512 * MiB) return 1;
    if (bytes < GiB) return 2;
    if (bytes < 2 * GiB) return 3;
    if (bytes < 3 * GiB) return 4;
    if (bytes < 4 * GiB) return 5;
    if (bytes < 6 * GiB) return 6;
    return 9;
}

std::int64_t QXPerformance::DeviceTotalMemoryLevel() {
    // A function-local static: initialised once, also when threads race.
    static const std::int64_t level = memoryLevelForBytes(physicalBytes());
    return level;
}

}  // namespace lunvex::shell
