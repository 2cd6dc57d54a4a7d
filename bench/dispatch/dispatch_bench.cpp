// Asynchronous blocks per second and main-queue hop latency through
// QXDispatch, the pf queues and the three-thread pool, each printed beside
// the same work on a plain std::thread + condition-variable queue.
//
//   bench_dispatch [blocks] [hops]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "corvik/QXDispatch.h"
#include "corvik/QXDispatchQueue.h"
#include "foundation/dispatch/DispatchSemaphore.h"
#include "foundation/dispatch/RunLoop.h"

using Clock = std::chrono::steady_clock;

namespace {

// The baseline: workers sleeping on one condition variable over one deque.
class PlainQueue {
public:
    explicit PlainQueue(int workers) {
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { loop(); });
    }
    ~PlainQueue() {
        {
            std::lock_guard lk(m_);
            stop_ = true;
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }
    void async(std::function<void()> f) {
        {
            std::lock_guard lk(m_);
            q_.push_back(std::move(f));
        }
        cv_.notify_one();
    }

private:
    void loop() {
        std::unique_lock lk(m_);
        for (;;) {
            cv_.wait(lk, [this] { return stop_ || !q_.empty(); });
            if (q_.empty()) return;
            auto f = std::move(q_.front());
            q_.pop_front();
            lk.unlock();
            f();
            lk.lock();
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> q_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

// Posts n counting blocks through submit and answers blocks per second,
// measured until the last one has run.
double throughput(long n, const std::function<void(std::function<void()>)>& submit) {
    std::atomic<long> left{n};
    pf::DispatchSemaphore done(0);
    auto start = Clock::now();
    for (long i = 0; i < n; ++i)
        submit([&] {
            if (left.fetch_sub(1, std::memory_order_acq_rel) == 1) done.signal();
        });
    done.wait();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return n / seconds;
}

struct Latency {
    double meanUs, medianUs, p99Us;
};

Latency summarise(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double v : us) sum += v;
    return {sum / us.size(), us[us.size() / 2], us[us.size() * 99 / 100]};
}

// One hop at a time from a worker thread to the main thread's loop.
Latency mainHops(int hops) {
    std::vector<double> us;
    us.reserve(hops);
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        pf::DispatchSemaphore arrived(0);
        for (int i = 0; i < hops; ++i) {
            auto t0 = Clock::now();
            corvik::QXDispatch::ASYN_Main([&, t0] {
                us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
                arrived.signal();
            });
            arrived.wait();
        }
        finished = true;
    });
    pf::RunLoop::runUntil([&] { return finished.load(); }, 120);
    worker.join();
    return summarise(std::move(us));
}

// The same hops onto a thread that sleeps on a condition variable.
Latency plainHops(int hops) {
    std::vector<double> us;
    us.reserve(hops);
    PlainQueue target(1);
    pf::DispatchSemaphore arrived(0);
    for (int i = 0; i < hops; ++i) {
        auto t0 = Clock::now();
        target.async([&, t0] {
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            arrived.signal();
        });
        arrived.wait();
    }
    return summarise(std::move(us));
}

void row(const char* name, double ours, double base) {
    std::printf("  %-44s %12.0f /s   baseline %12.0f /s   ratio %5.2f\n", name, ours, base, ours / base);
}

}  // namespace

int main(int argc, char** argv) {
    long blocks = argc > 1 ? std::atol(argv[1]) : 200000;
    int hops = argc > 2 ? std::atoi(argv[2]) : 2000;
    if (blocks < 1) blocks = 1;
    if (hops < 1) hops = 1;

    std::printf("Asynchronous blocks per second (%ld blocks, posted from one thread)\n", blocks);
    double plainSerial, plainThree, plainWide;
    {
        PlainQueue q(1);
        plainSerial = throughput(blocks, [&](std::function<void()> b) { q.async(std::move(b)); });
    }
    {
        PlainQueue q(3);
        plainThree = throughput(blocks, [&](std::function<void()> b) { q.async(std::move(b)); });
    }
    unsigned wide = std::max(4u, std::thread::hardware_concurrency());
    {
        PlainQueue q(static_cast<int>(wide));
        plainWide = throughput(blocks, [&](std::function<void()> b) { q.async(std::move(b)); });
    }

    auto serial = pf::DispatchQueue::create("bench.serial");
    row("QXDispatch::ASYN on a serial pf queue", throughput(blocks, [&](std::function<void()> b) {
            corvik::QXDispatch::ASYN(serial, std::move(b));
        }), plainSerial);
    row("QXDispatch::ASYN_Default (global queue)", throughput(blocks, [](std::function<void()> b) {
            corvik::QXDispatch::ASYN_Default(std::move(b));
        }), plainWide);
    row("QXDispatch::PoolDispatchAsync (3-thread pool)", throughput(blocks, [](std::function<void()> b) {
            corvik::QXDispatch::PoolDispatchAsync(std::move(b));
        }), plainThree);
    auto qxSerial = corvik::QXDispatchQueue::initSerial(true);
    row("QXDispatchQueue serial (3-thread pool)", throughput(blocks, [&](std::function<void()> b) {
            qxSerial->dispatchAsync(std::move(b));
        }), plainSerial);
    std::printf("  (baselines: 1 worker for serial queues, 3 for the pool, %u for the global queue)\n\n", wide);

    std::printf("Main-queue hop latency (%d hops, one in flight, from a worker thread)\n", hops);
    Latency ours = mainHops(hops);
    Latency base = plainHops(hops);
    std::printf("  %-22s mean %8.1f us   median %8.1f us   p99 %8.1f us\n", "QXDispatch::ASYN_Main", ours.meanUs,
                ours.medianUs, ours.p99Us);
    std::printf("  %-22s mean %8.1f us   median %8.1f us   p99 %8.1f us\n", "plain cv thread", base.meanUs,
                base.medianUs, base.p99Us);
    std::printf("  ratio (ours / baseline): mean %.2f   median %.2f\n", ours.meanUs / base.meanUs,
                ours.medianUs / base.medianUs);
    return 0;
}
