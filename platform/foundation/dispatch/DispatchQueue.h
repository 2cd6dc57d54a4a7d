#pragma once
// pf::DispatchQueue: serial and concurrent queues of blocks.
//
// Every queue but the main one runs its blocks on the shared worker pool.
// The main queue runs its blocks on the GLib main context of the main thread,
// so our queues and GTK share one loop (drive it with pf::RunLoop in tests).
// Queue identity is the queue object: current() is a thread-local pointer
// set while a queue's block runs (the main thread outside any block counts
// as running on the main queue).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/dispatch/Block.h"

namespace pf {

// Quality of service, with the platform's numeric values.
enum class QoS : int {
    Unspecified = 0x00,
    Background = 0x09,
    Utility = 0x11,
    Default = 0x15,
    UserInitiated = 0x19,
    UserInteractive = 0x21,
};

class DispatchQueue;
using DispatchQueuePtr = std::shared_ptr<DispatchQueue>;

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    enum class Attr { Serial, Concurrent };

    static DispatchQueuePtr create(std::string label, Attr attr = Attr::Serial, QoS qos = QoS::Default);
    static DispatchQueuePtr createConcurrent(std::string label, QoS qos = QoS::Default) {
        return create(std::move(label), Attr::Concurrent, qos);
    }

    // The main queue (the main thread's GLib main context).
    static DispatchQueuePtr main();
    // One of the five global concurrent queues; an unknown value gives the default queue.
    static DispatchQueuePtr global(QoS qos);
    static DispatchQueuePtr global(int qosValue) { return global(static_cast<QoS>(qosValue)); }

    // The queue whose block the calling thread runs, the main queue on the main
    // thread outside any block, nullptr on any other thread.
    static DispatchQueue* current();
    static DispatchQueuePtr currentPtr();
    static bool isMainThread();

    virtual ~DispatchQueue();

    const std::string& label() const { return label_; }
    QoS qos() const { return qos_; }
    bool isSerial() const { return width_ == 1; }
    bool isMain() const { return isMain_; }
    bool isCurrent() const { return current() == this; }

    // Queues the block and returns.
    void async(Block block);
    // Runs the block on the queue and waits for it. Called from a block of this
    // very queue it runs the block inline instead of waiting forever. An
    // exception the block throws is rethrown to the caller.
    void sync(Block block);
    // Queues the block after the delay in seconds (0 or less: at once, still later).
    void after(double seconds, Block block);
    // On a private concurrent queue the block waits for the blocks before it and
    // runs alone; elsewhere it behaves as async/sync.
    void barrierAsync(Block block);
    void barrierSync(Block block);

    // Suspended queues start no new block; calls nest.
    void suspend();
    void resume();
    bool isSuspended() const;

protected:
    DispatchQueue(std::string label, int width, QoS qos, bool isGlobal, bool isMain);

private:
    struct Item {
        Block block;
        bool barrier = false;
    };
    friend class DispatchQueueAccess;

    void enqueue(Item item);
    void syncItem(Block block, bool barrier);
    void pumpLocked(std::unique_lock<std::mutex>& lk);
    void launch(Item item);
    void drain(Item first);
    void runOne(Item& item);

    std::string label_;
    int width_;
    QoS qos_;
    bool isGlobal_;
    bool isMain_;

    mutable std::mutex mutex_;
    std::deque<Item> items_;
    int running_ = 0;
    bool barrierRunning_ = false;
    int suspendCount_ = 0;
};

}  // namespace pf
