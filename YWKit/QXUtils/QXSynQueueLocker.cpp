#include "YWKit/QXUtils/QXSynQueueLocker.h"

namespace yw {

QXSynQueueLocker::QXSynQueueLocker(const std::optional<std::string>& name)
    : QXQueueLockerBase("com.dravon.sl_queue_syn_locker_", name, pf::DispatchQueue::Attr::Serial) {}

void QXSynQueueLocker::lock(const pf::Block& block) {
    Queue()->sync([&block] {
        if (block) block();
    });
}

}  // namespace yw
