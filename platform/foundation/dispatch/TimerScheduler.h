#pragma once
// One thread that sleeps until the earliest deadline and then runs the
// (short) firing job, which hands the real work to a queue.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

#include "foundation/dispatch/Block.h"

namespace pf::detail {

class TimerScheduler {
public:
    using Clock = std::chrono::steady_clock;
    using Id = std::uint64_t;

    static TimerScheduler& shared();
    Id schedule(Clock::time_point when, Block fire);
    // Answers whether the job was still waiting (and so will not run).
    bool cancel(Id id);

private:
    TimerScheduler();
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, std::pair<Id, Block>> jobs_;
    Id next_ = 1;
};

}  // namespace pf::detail
