#pragma once
// The device's memory, for the defaults that depend on it: total and free
// memory in MiB, and a level fixed once per process.
#include <cstdint>

namespace lunvex::shell {

class QXPerformance {
public:
    static std::int64_t TotalMemory();
    // 0 when the system does not say.
    static std::int64_t FreeMemory();
    static std::int64_t DeviceTotalMemoryLevel();
    // The level of a physical memory size in bytes.
    static std::int64_t memoryLevelForBytes(std::uint64_t bytes);
};

}  // namespace lunvex::shell
