#pragma once
// Two process-wide task queues, made once on first use and never destroyed:
// a serial one, "com.vandrel.g_taskFetchController.creation", and a
// concurrent one, "com.vandrel.g_taskFetchController.creation_cct".
// A null block does nothing. A block run by Syn_TaskFetchCallBack or
// Barrier_syn_TaskFetchCallBack must not call either of them again.
#include "foundation/dispatch/Block.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace yw {

pf::DispatchQueuePtr g_taskFetchController_creation_queue();
pf::DispatchQueuePtr g_taskFetchController_creation_queue_concurrent();

// On the serial queue.
void Syn_TaskFetchCallBack(pf::Block block);
void Asyn_TaskFetchCallBack(pf::Block block);
void Barrier_syn_TaskFetchCallBack(pf::Block block);
void Barrier_asyn_TaskFetchCallBack(pf::Block block);

// On the concurrent queue (a barrier block there runs alone).
void Syn_TaskFetchConcurrentCallBack(pf::Block block);
void Asyn_TaskFetchConcurrentCallBack(pf::Block block);
void Barrier_asyn_TaskFetchConcurrentCallBack(pf::Block block);

}  // namespace yw
