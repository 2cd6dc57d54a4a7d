#include "corvik/QXDispatch.h"

#include "corvik/QXDispatchQueue.h"

namespace corvik {

using pf::DispatchQueue;
using pf::QoS;

void Dispatch_safe(bool async, long index, bool /*warning*/, const QueueList& queues, Block block) {
    if (!block) return;
    DispatchQueuePtr target;
    if (!queues.empty()) {
        target = (index >= 0 && static_cast<std::size_t>(index) < queues.size()) ? queues[index] : queues.front();
    }
    if (!target || DispatchQueue::current() == target.get()) {
        block();
        return;
    }
    if (async)
        target->async(std::move(block));
    else
        target->sync(std::move(block));
}

void QXDispatch::ASYN(long index, bool warning, const QueueList& queues, Block block) {
    Dispatch_safe(true, index, warning, queues, std::move(block));
}
void QXDispatch::SYN(long index, bool warning, const QueueList& queues, Block block) {
    Dispatch_safe(false, index, warning, queues, std::move(block));
}
void QXDispatch::ASYN(long index, const QueueList& queues, Block block) { ASYN(index, false, queues, std::move(block)); }
void QXDispatch::SYN(long index, const QueueList& queues, Block block) { SYN(index, false, queues, std::move(block)); }

void QXDispatch::ASYN(const DispatchQueuePtr& queue, Block block) {
    if (!block) return;
    if (!queue) {
        block();
        return;
    }
    Dispatch_safe(true, 0, false, {queue}, std::move(block));
}

void QXDispatch::SYN(const DispatchQueuePtr& queue, Block block) {
    if (!block || !queue) return;
    Dispatch_safe(false, 0, false, {queue}, std::move(block));
}

void QXDispatch::ASYN_Main(Block block) { Dispatch_safe(true, 0, false, {DispatchQueue::main()}, std::move(block)); }
void QXDispatch::ASYN_MainWarning(Block block) { Dispatch_safe(true, 0, true, {DispatchQueue::main()}, std::move(block)); }
void QXDispatch::SYN_Main(Block block) { Dispatch_safe(false, 0, false, {DispatchQueue::main()}, std::move(block)); }
void QXDispatch::SYN_MainWarning(Block block) { Dispatch_safe(false, 0, true, {DispatchQueue::main()}, std::move(block)); }

void QXDispatch::ASYN_MainForce(Block block) {
    if (block) DispatchQueue::main()->async(std::move(block));
}

void QXDispatch::ASYNMain(Block block, double delay, Block c) {
    ASYN_Main([block = std::move(block), delay, c = std::move(c)]() mutable {
        if (block) block();
        ASYN_After(delay, std::move(c));
    });
}

void QXDispatch::ASYNMainForce(Block block, double delay, Block c) {
    ASYN_MainForce([block = std::move(block), delay, c = std::move(c)]() mutable {
        if (block) block();
        ASYN_After(delay, std::move(c));
    });
}

void QXDispatch::ASYN_UIAcitve(Block block) { Dispatch_safe(true, 0, false, {INTERACTIVE()}, std::move(block)); }
void QXDispatch::ASYN_UIBg(Block block) { Dispatch_safe(true, 0, false, {INITIATED()}, std::move(block)); }
void QXDispatch::ASYN_Default(Block block) { Dispatch_safe(true, 0, false, {DEFAULT()}, std::move(block)); }
void QXDispatch::ASYN_Task(Block block) { Dispatch_safe(true, 0, false, {UTILITY()}, std::move(block)); }
void QXDispatch::ASYN_Background(Block block) { Dispatch_safe(true, 0, false, {BACKGROUND()}, std::move(block)); }

void QXDispatch::ASYN_TaskForce(Block block) {
    if (block) UTILITY()->async(std::move(block));
}
void QXDispatch::ASYN_FBackground(Block block) {
    if (block) BACKGROUND()->async(std::move(block));
}

namespace {
void runOrDispatch(Block block, bool immediately, void (*dispatch)(Block)) {
    if (!block) return;
    if (immediately)
        block();
    else
        dispatch(std::move(block));
}
}  // namespace

void QXDispatch::UIBgImmediately(Block block, bool immediately) {
    runOrDispatch(std::move(block), immediately, [](Block b) { ASYN_UIBg(std::move(b)); });
}
void QXDispatch::DefaultImmediately(Block block, bool immediately) {
    runOrDispatch(std::move(block), immediately, [](Block b) { ASYN_Default(std::move(b)); });
}
void QXDispatch::TaskImmediately(Block block, bool immediately) {
    runOrDispatch(std::move(block), immediately, [](Block b) { ASYN_Task(std::move(b)); });
}

void QXDispatch::ASYN_UIBg(Block background, Block mainBlock) {
    if (background) {
        ASYN_UIBg([background = std::move(background), mainBlock = std::move(mainBlock)]() mutable {
            background();
            if (mainBlock) ASYN_Main(std::move(mainBlock));
        });
    } else if (mainBlock) {
        ASYN_MainForce(std::move(mainBlock));
    }
}

bool QXDispatch::CURRENT_QUEUE_IS_MAIN() { return DispatchQueue::current() == DispatchQueue::main().get(); }

namespace {
bool onMain() { return QXDispatch::CURRENT_QUEUE_IS_MAIN() || DispatchQueue::isMainThread(); }
}  // namespace

void QXDispatch::ASYN_UIAsyn(Block block) {
    if (!block) return;
    if (onMain())
        INITIATED()->async(std::move(block));
    else
        block();
}

void QXDispatch::ASYN_UIAsyn(Block block, Block mainRun) {
    if (onMain()) {
        INITIATED()->async([block = std::move(block), mainRun = std::move(mainRun)]() mutable {
            if (block) block();
            if (mainRun) DispatchQueue::main()->async(std::move(mainRun));
        });
        return;
    }
    if (block) block();
    if (mainRun) DispatchQueue::main()->async(std::move(mainRun));
}

void QXDispatch::ASYN_MainToBackground(Block block) {
    if (!block) return;
    if (onMain())
        ASYN_Background(std::move(block));
    else
        block();
}

DispatchQueuePtr QXDispatch::INTERACTIVE() { return DispatchQueue::global(0x21); }
DispatchQueuePtr QXDispatch::INITIATED() { return DispatchQueue::global(0x19); }
DispatchQueuePtr QXDispatch::DEFAULT() { return DispatchQueue::global(0x15); }
DispatchQueuePtr QXDispatch::UTILITY() { return DispatchQueue::global(0x11); }
DispatchQueuePtr QXDispatch::BACKGROUND() { return DispatchQueue::global(0x09); }

void QXDispatch::ASYN_After(double delay, Block c) { ASYN_After(delay, std::move(c), DispatchQueue::main()); }

void QXDispatch::ASYN_After(double delay, Block c, const DispatchQueuePtr& queue) {
    if (!c) return;
    DispatchQueuePtr q = queue ? queue : DispatchQueue::main();
    if (delay < 0.0) {
        Dispatch_safe(true, 0, false, {q}, std::move(c));
        return;
    }
    // Truncated to whole nanoseconds, as the platform's time arithmetic does.
    double ns = static_cast<double>(static_cast<long long>(delay * 1e9));
    q->after(ns / 1e9, std::move(c));
}

DispatchQueuePtr QXDispatch::QUERYDOWNLOAD_ENV(long env) {
    switch (env) {
        case 1: return INITIATED();
        case 2: return UTILITY();
        case 3: return DispatchQueue::main();
        case 8:
        case 9: return BACKGROUND();
        default: return DEFAULT();
    }
}

void QXDispatch::ASYN_env(long env, Block c) {
    if (!c) return;
    if (env < 1) {
        c();
        return;
    }
    Dispatch_safe(true, 0, false, {QUERYDOWNLOAD_ENV(env)}, std::move(c));
}

void QXDispatch::PoolDispatchAsync(Block block) { QXDispatchQueue::globalQueue()->dispatchAsync(std::move(block)); }
void QXDispatch::PoolDispatchSync(Block block) { QXDispatchQueue::globalQueue()->dispatchSync(std::move(block)); }

// ---- group helpers ----------------------------------------------------------

void DisGroup(const std::function<void(const pf::DispatchGroupPtr&)>& setup,
              const std::function<void(Block enter, Block leave)>& work, Block completion) {
    auto group = pf::DispatchGroup::create();
    if (setup) setup(group);
    Block enter = [group] { group->enter(); };
    Block leave = [group] { group->leave(); };
    if (work) work(enter, leave);
    group->notify(DispatchQueue::main(), completion ? std::move(completion) : Block([] {}));
}

void DisGroup(const std::function<void(const pf::DispatchGroupPtr&)>& setup, long count,
              const std::function<void(long index, Block leave)>& work, Block completion) {
    auto group = pf::DispatchGroup::create();
    if (setup) setup(group);
    Block leave = [group] { group->leave(); };
    for (long i = 0; i < count; ++i) {
        group->enter();
        if (work) work(i, leave);
    }
    group->notify(DispatchQueue::main(), completion ? std::move(completion) : Block([] {}));
}

}  // namespace corvik
