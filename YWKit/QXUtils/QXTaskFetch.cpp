#include "YWKit/QXUtils/QXTaskFetch.h"

namespace yw {

pf::DispatchQueuePtr g_taskFetchController_creation_queue() {
    static const pf::DispatchQueuePtr q =
        pf::DispatchQueue::create("com.vandrel.g_taskFetchController.creation", pf::DispatchQueue::Attr::Serial);
    return q;
}

pf::DispatchQueuePtr g_taskFetchController_creation_queue_concurrent() {
    static const pf::DispatchQueuePtr q = pf::DispatchQueue::create(
        "com.vandrel.g_taskFetchController.creation_cct", pf::DispatchQueue::Attr::Concurrent);
    return q;
}

void Syn_TaskFetchCallBack(pf::Block block) {
    if (block) g_taskFetchController_creation_queue()->sync(std::move(block));
}

void Asyn_TaskFetchCallBack(pf::Block block) {
    if (block) g_taskFetchController_creation_queue()->async(std::move(block));
}

void Barrier_syn_TaskFetchCallBack(pf::Block block) {
    if (block) g_taskFetchController_creation_queue()->barrierSync(std::move(block));
}

void Barrier_asyn_TaskFetchCallBack(pf::Block block) {
    if (block) g_taskFetchController_creation_queue()->barrierAsync(std::move(block));
}

void Syn_TaskFetchConcurrentCallBack(pf::Block block) {
    if (block) g_taskFetchController_creation_queue_concurrent()->sync(std::move(block));
}

void Asyn_TaskFetchConcurrentCallBack(pf::Block block) {
    if (block) g_taskFetchController_creation_queue_concurrent()->async(std::move(block));
}

void Barrier_asyn_TaskFetchConcurrentCallBack(pf::Block block) {
    if (block) g_taskFetchController_creation_queue_concurrent()->barrierAsync(std::move(block));
}

}  // namespace yw
