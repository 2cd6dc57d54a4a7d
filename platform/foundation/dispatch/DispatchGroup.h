#pragma once
// pf::DispatchGroup: counts outstanding work and reports when it reaches zero.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/dispatch/DispatchQueue.h"

namespace pf {

class DispatchGroup;
using DispatchGroupPtr = std::shared_ptr<DispatchGroup>;

class DispatchGroup : public std::enable_shared_from_this<DispatchGroup> {
public:
    static DispatchGroupPtr create() { return std::make_shared<DispatchGroup>(); }

    void enter();
    // A leave without a matching enter is ignored (the count never goes below zero).
    void leave();
    // Runs the block asynchronously on the queue once the group is empty
    // (at once, still asynchronously, when it is empty now).
    void notify(const DispatchQueuePtr& queue, Block block);
    // Waits until the group is empty; a negative timeout waits forever.
    // Answers false on time-out.
    bool wait(double timeoutSeconds = -1);
    // Enters the group, runs the block on the queue, leaves.
    void async(const DispatchQueuePtr& queue, Block block);
    long count() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable empty_;
    long count_ = 0;
    std::vector<std::pair<DispatchQueuePtr, Block>> notifications_;
};

}  // namespace pf
