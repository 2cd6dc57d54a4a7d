#pragma once
// QXDispatch: the one way work moves between threads.
//
// Every operation takes a block and runs it on the main queue, a global
// quality-of-service queue, a given queue, after a delay, or on the thread
// pool. A block aimed at the queue the caller already runs on runs at once,
// inline; identity is the queue object itself, so two distinct queues that
// happen to share a label keep their own order.
#include <concepts>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/dispatch/DispatchGroup.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace corvik {

using pf::Block;
using pf::DispatchQueuePtr;
using QueueList = std::vector<DispatchQueuePtr>;

// The core routine: picks queues[index] (the first entry when index is out of
// range or negative), runs inline when there is no target or the caller already
// runs on it, else dispatches async or sync. The warning flag has no effect.
void Dispatch_safe(bool async, long index, bool warning, const QueueList& queues, Block block);

class QXDispatch {
public:
    QXDispatch() = delete;

    static void ASYN(long index, bool warning, const QueueList& queues, Block block);
    static void SYN(long index, bool warning, const QueueList& queues, Block block);
    static void ASYN(long index, const QueueList& queues, Block block);
    static void SYN(long index, const QueueList& queues, Block block);
    // ASYN:ex: — a null queue runs the block at once on the calling thread.
    static void ASYN(const DispatchQueuePtr& queue, Block block);
    // SYN:ex: — a null queue drops the block.
    static void SYN(const DispatchQueuePtr& queue, Block block);

    static void ASYN_Main(Block block);
    static void ASYN_MainWarning(Block block);
    static void SYN_Main(Block block);
    static void SYN_MainWarning(Block block);
    // Always later, also when already on the main queue.
    static void ASYN_MainForce(Block block);
    // Runs block on the main queue, then c after the delay.
    static void ASYNMain(Block block, double delay, Block c);
    static void ASYNMainForce(Block block, double delay, Block c);

    static void ASYN_UIAcitve(Block block);
    static void ASYN_UIBg(Block block);
    static void ASYN_Default(Block block);
    static void ASYN_Task(Block block);
    static void ASYN_Background(Block block);
    static void ASYN_TaskForce(Block block);
    static void ASYN_FBackground(Block block);
    // The immediately forms take a real bool (a lambda must not pass for one).
    static void ASYN_UIBg(Block block, std::same_as<bool> auto immediately) { UIBgImmediately(std::move(block), immediately); }
    static void ASYN_Default(Block block, std::same_as<bool> auto immediately) { DefaultImmediately(std::move(block), immediately); }
    static void ASYN_Task(Block block, std::same_as<bool> auto immediately) { TaskImmediately(std::move(block), immediately); }
    // ASYN_UIBg:mainBlock:
    static void ASYN_UIBg(Block background, Block mainBlock);

    static bool CURRENT_QUEUE_IS_MAIN();
    static void ASYN_UIAsyn(Block block);
    static void ASYN_UIAsyn(Block block, Block mainRun);
    static void ASYN_MainToBackground(Block block);

    static DispatchQueuePtr INTERACTIVE();
    static DispatchQueuePtr INITIATED();
    static DispatchQueuePtr DEFAULT();
    static DispatchQueuePtr UTILITY();
    static DispatchQueuePtr BACKGROUND();

    // ASYN_After:c: — main queue. A negative delay runs through the inline
    // rule; 0 or more always runs later.
    static void ASYN_After(double delay, Block c);
    // ASYN_After:c:queue: — a null queue means the main queue.
    static void ASYN_After(double delay, Block c, const DispatchQueuePtr& queue);

    // The queue the feed update engine asks for by run-environment code.
    static DispatchQueuePtr QUERYDOWNLOAD_ENV(long env);
    // Code 1 or more: on QUERYDOWNLOAD_ENV(code); below 1: at once.
    static void ASYN_env(long env, Block c);

    static void PoolDispatchAsync(Block block);
    static void PoolDispatchSync(Block block);

private:
    static void UIBgImmediately(Block block, bool immediately);
    static void DefaultImmediately(Block block, bool immediately);
    static void TaskImmediately(Block block, bool immediately);
};

// Group helpers (the dispatchgroup extension of the root object type).
// DisGroup:elWork:completion: — work gets an enter and a leave block.
void DisGroup(const std::function<void(const pf::DispatchGroupPtr&)>& setup,
              const std::function<void(Block enter, Block leave)>& work, Block completion);
// DisGroup:enterCount:work:completion: — work gets each index and a leave block;
// the completion runs on the main queue after every leave.
void DisGroup(const std::function<void(const pf::DispatchGroupPtr&)>& setup, long count,
              const std::function<void(long index, Block leave)>& work, Block completion);

}  // namespace corvik
