#include "YWKit/QXUtils/QXAsynQueueConcurrentLocker.h"

namespace yw {

QXAsynQueueConcurrentLocker::QXAsynQueueConcurrentLocker(const std::optional<std::string>& name)
    : QXQueueLockerBase("com.dravon.cr_queue_asyn_locker_", name, pf::DispatchQueue::Attr::Concurrent) {}

void QXAsynQueueConcurrentLocker::lock(const pf::Block& block) {
    Queue()->async([block] {
        if (block) block();
    });
}

}  // namespace yw
