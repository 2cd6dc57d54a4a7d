#pragma once
// Block-based constructors of the run-loop timer.
#include <functional>

#include "foundation/runloop/Timer.h"

namespace yw {

using QXTimerBlock = std::function<void(pf::Timer& timer)>;

// A timer added to the calling thread's run loop, calling the block.
pf::TimerPtr scheduledTimerWithTimeInterval(double interval, QXTimerBlock block, bool repeats);
// An unscheduled timer; made on a thread other than the main thread it is
// added to the main run loop before it is returned.
pf::TimerPtr timerWithTimeInterval(double interval, QXTimerBlock block, bool repeats);

}  // namespace yw
