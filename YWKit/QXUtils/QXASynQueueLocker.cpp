#include "YWKit/QXUtils/QXASynQueueLocker.h"

namespace yw {

QXASynQueueLocker::QXASynQueueLocker(const std::optional<std::string>& name)
    : QXQueueLockerBase("com.dravon.sl_queue_asyn_locker_", name, pf::DispatchQueue::Attr::Serial) {}

void QXASynQueueLocker::lock(const pf::Block& block) {
    Queue()->async([block] {
        if (block) block();
    });
}

}  // namespace yw
