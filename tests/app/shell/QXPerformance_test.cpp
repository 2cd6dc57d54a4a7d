// ctest-labels: unit
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/shell/QXPerformance.h"

namespace {

TEST(QXPerformance, LevelsOfTheMemoryTable) {
    constexpr std::uint64_t MiB = 1ull << 20, GiB = 1ull << 30;
    const std::vector<std::pair<std::uint64_t, std::int64_t>> cases = {
        {0, 0},           {255 * MiB, 0},    {256 * MiB, 1},    {512 * MiB, 2},     {GiB - 1, 2},
        {GiB, 3},         {2 * GiB, 4},      {3 * GiB + GiB / 2, 5}, {4 * GiB, 6}, {6 * GiB - 1, 6},
        {6 * GiB, 9},     {8 * GiB, 9},
    };
    for (const auto& [bytes, level] : cases)
        EXPECT_EQ(lunvex::shell::QXPerformance::memoryLevelForBytes(bytes), level) << bytes;
}

TEST(QXPerformance, ThisMachine) {
    const auto total = lunvex::shell::QXPerformance::TotalMemory();
    EXPECT_GT(total, 0);
    EXPECT_LE(lunvex::shell::QXPerformance::FreeMemory(), total);
    EXPECT_EQ(lunvex::shell::QXPerformance::DeviceTotalMemoryLevel(),
              lunvex::shell::QXPerformance::memoryLevelForBytes(std::uint64_t(total) << 20 | ((1u << 20) - 1)));
}

}  // namespace
