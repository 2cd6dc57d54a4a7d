#pragma once
// Running blocks on a given thread's run loop. The receiver is a worker that
// runs its run loop (a started QXESimpleWorkerThread).
#include "YWKit/QXUtils/QXESimpleWorkerThread.h"
#include "foundation/dispatch/Block.h"

namespace yw {

// Runs the block on the calling thread.
void qxe_runBlockOnCurrentThread(const pf::Block& block);
// On the worker itself the block runs at once; otherwise it is queued there.
void qxe_performBlock(QXESimpleWorkerThread& thread, pf::Block block);
// Queues the block on the worker's run loop, waiting for it when asked
// (waiting on the worker itself runs the block at once).
void qxe_performWaitingUntilDone(QXESimpleWorkerThread& thread, bool waitUntilDone, pf::Block block);
// Runs the block on a new background thread.
void qxe_performBlockInBackground(pf::Block block);

}  // namespace yw
