// Races on purpose: a block on the main queue and a plain worker thread write
// one counter with nothing ordering them. The ThreadSanitizer build's test
// expects the report, which proves the suppressions do not hide such races.
#include <atomic>
#include <cstdio>
#include <thread>

#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/dispatch/RunLoop.h"

namespace {
namespace tsan_race_probe_detail {

long g_counter = 0;  // deliberately unguarded

}  // namespace tsan_race_probe_detail
}  // namespace

int main() {
    using tsan_race_probe_detail::g_counter;
    std::atomic<bool> blockRan{false};
    // Hand-shakes through relaxed atomics order nothing for ThreadSanitizer.
    std::atomic<int> phase{0};
    std::thread worker([&] {
        while (phase.load(std::memory_order_relaxed) == 0) std::this_thread::yield();
        ++g_counter;
    });
    pf::DispatchQueue::main()->async([&] {
        ++g_counter;
        phase.store(1, std::memory_order_relaxed);
        blockRan = true;
    });
    pf::RunLoop::runUntil([&] { return blockRan.load(); }, 10);
    worker.join();
    std::printf("counter %ld\n", g_counter);
    return blockRan ? 0 : 1;
}
