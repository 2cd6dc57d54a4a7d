#include "YWKit/Category/NS_Category/NSThreadExtensions.h"

#include <thread>

namespace yw {

void qxe_runBlockOnCurrentThread(const pf::Block& block) {
    if (block) block();
}

void qxe_performBlock(QXESimpleWorkerThread& thread, pf::Block block) {
    if (thread.isCurrentThread()) {
        qxe_runBlockOnCurrentThread(block);
        return;
    }
    qxe_performWaitingUntilDone(thread, false, std::move(block));
}

void qxe_performWaitingUntilDone(QXESimpleWorkerThread& thread, bool waitUntilDone, pf::Block block) {
    if (!block) return;
    thread.performBlock([block = std::move(block)] { qxe_runBlockOnCurrentThread(block); }, waitUntilDone);
}

void qxe_performBlockInBackground(pf::Block block) {
    if (!block) return;
    std::thread([block = std::move(block)] { qxe_runBlockOnCurrentThread(block); }).detach();
}

}  // namespace yw
