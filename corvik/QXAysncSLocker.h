#pragma once
// QXAysncSLocker: a semaphore of one that runs a block while held; the
// asynchronous operation queue guards its counters with it.
// Not re-entrant: a block run by lock() must not lock the same locker again.
#include <memory>

#include "foundation/dispatch/SemaphoreLock.h"

namespace corvik {

class QXAysncSLocker : public pf::SemaphoreLock {};

using QXAysncSLockerPtr = std::shared_ptr<QXAysncSLocker>;

}  // namespace corvik
