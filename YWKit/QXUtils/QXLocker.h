#pragma once
// QXLocker: a semaphore of one that runs a block while held.
// Not re-entrant: a block run by lock() must not lock the same locker again.
#include <memory>

#include "foundation/dispatch/SemaphoreLock.h"

namespace yw {

class QXLocker : public pf::SemaphoreLock {};

using QXLockerPtr = std::shared_ptr<QXLocker>;

}  // namespace yw
