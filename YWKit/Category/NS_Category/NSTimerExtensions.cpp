#include "YWKit/Category/NS_Category/NSTimerExtensions.h"

#include <memory>

#include "foundation/dispatch/DispatchQueue.h"

namespace yw {

namespace {
// The block travels with the timer (as its user info) and is called through one trampoline.
pf::TimerPtr makeTimer(double interval, QXTimerBlock block, bool repeats) {
    auto held = block ? std::make_shared<QXTimerBlock>(std::move(block)) : nullptr;
    return pf::Timer::create(interval, repeats, [held](pf::Timer& timer) {
        if (held && *held) (*held)(timer);
    });
}
}  // namespace

pf::TimerPtr scheduledTimerWithTimeInterval(double interval, QXTimerBlock block, bool repeats) {
    auto timer = makeTimer(interval, std::move(block), repeats);
    timer->scheduleInCurrentRunLoop();
    return timer;
}

pf::TimerPtr timerWithTimeInterval(double interval, QXTimerBlock block, bool repeats) {
    auto timer = makeTimer(interval, std::move(block), repeats);
    if (!pf::DispatchQueue::isMainThread()) timer->scheduleInMainRunLoop();
    return timer;
}

}  // namespace yw
