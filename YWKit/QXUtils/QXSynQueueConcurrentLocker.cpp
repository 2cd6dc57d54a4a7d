#include "YWKit/QXUtils/QXSynQueueConcurrentLocker.h"

namespace yw {

QXSynQueueConcurrentLocker::QXSynQueueConcurrentLocker(const std::optional<std::string>& name)
    : QXQueueLockerBase("com.dravon.cr_queue_syn_locker_", name, pf::DispatchQueue::Attr::Concurrent) {}

void QXSynQueueConcurrentLocker::lock(const pf::Block& block) {
    Queue()->async([block] {
        if (block) block();
    });
}

}  // namespace yw
