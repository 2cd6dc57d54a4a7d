// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "HttpTestSupport.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "foundation/http/URLError.h"

using namespace pf;
using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;

namespace {

struct CountingDelegate : httptest::RecordingDelegate {
    std::mutex m;
    std::map<std::uint64_t, int> perTask;
    std::atomic<bool> onMain{false};
    void didCompleteWithError(URLSession& s, URLSessionTask& t, const std::optional<Error>& e) override {
        if (DispatchQueue::isMainThread()) onMain = true;
        {
            std::lock_guard lk(m);
            ++perTask[t.taskIdentifier()];
        }
        RecordingDelegate::didCompleteWithError(s, t, e);
    }
};

}  // namespace

TEST(URLSessionThreading, TasksFromManyThreadsCompleteOnceOnTheDelegateQueue) {
    LoopbackServer server;
    server.handle("/item", [](const LoopbackServer::Request& q) {
        LoopbackServer::Response r;
        r.body = "item " + q.query;
        r.delayMs = 20;
        r.headers = {{"Set-Cookie", "seen=" + q.query + "; Path=/"}};
        return r;
    });
    auto queue = DispatchQueue::create("test.http.delegate");
    auto d = std::make_shared<CountingDelegate>();
    d->expectedQueue = queue.get();
    URLSessionConfiguration cfg;
    cfg.delegateQueue = queue;
    auto session = URLSession::create(cfg, d);

    constexpr int kThreads = 4, kPerThread = 15;
    std::mutex tm;
    std::vector<std::shared_ptr<URLSessionTask>> tasks;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            for (int j = 0; j < kPerThread; ++j) {
                auto task = session->dataTask(httptest::request(server.url("/item?n=" + std::to_string(i * 100 + j))));
                task->resume();
                // Every third task is cancelled from this thread, at once or a little later.
                if (j % 3 == 0) {
                    if (j % 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    task->cancel();
                }
                session->cookiesForURL(*URL::parse(server.url("/")));
                std::lock_guard lk(tm);
                tasks.push_back(task);
            }
        });
    }
    // A canceller that races the network thread from outside.
    std::thread canceller([&] {
        for (int k = 0; k < 20; ++k) {
            std::shared_ptr<URLSessionTask> t;
            {
                std::lock_guard lk(tm);
                if (!tasks.empty()) t = tasks[tasks.size() / 2];
            }
            if (t) t->cancel();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    for (auto& t : threads) t.join();
    canceller.join();
    ASSERT_TRUE(waitFor([&] { return d->completions == kThreads * kPerThread; }, 30));
    waitFor([] { return false; }, 0.3);
    EXPECT_EQ(d->completions, kThreads * kPerThread);
    {
        std::lock_guard lk(d->m);
        EXPECT_EQ(d->perTask.size(), static_cast<size_t>(kThreads * kPerThread));
        for (const auto& [id, n] : d->perTask) EXPECT_EQ(n, 1) << "task " << id;
    }
    for (const auto& t : tasks) {
        EXPECT_EQ(t->state(), URLSessionTask::State::Completed);
        if (auto e = t->error()) EXPECT_EQ(e->code, URLErrorCancelled);
        else EXPECT_EQ(t->response()->statusCode, 200);
    }
    EXPECT_FALSE(d->offQueue);
    EXPECT_FALSE(d->onMain);
    EXPECT_FALSE(session->allCookies().empty());
}

TEST(URLSessionThreading, SuspendHoldsTheBodyUntilResume) {
    LoopbackServer server;
    server.handle("/trickle", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.streamBytes = 64 * 1024 * 20;
        r.chunkDelayMs = 10;
        return r;
    });
    auto d = std::make_shared<httptest::RecordingDelegate>();
    auto session = URLSession::create({}, d);
    auto req = httptest::request(server.url("/trickle"));
    req.timeoutInterval = 0.5;  // a suspended task must not time out
    auto task = session->dataTask(req);
    task->resume();
    ASSERT_TRUE(waitFor([&] { return d->dataChunks > 0; }));
    task->suspend();
    EXPECT_EQ(task->state(), URLSessionTask::State::Suspended);
    waitFor([] { return false; }, 0.2);
    long long held = d->dataBytes;
    waitFor([] { return false; }, 1.0);
    EXPECT_EQ(d->dataBytes, held);
    EXPECT_EQ(d->completions, 0);
    task->resume();
    ASSERT_TRUE(waitFor([&] { return d->completions == 1; }, 20));
    EXPECT_TRUE(d->errors.empty());
    EXPECT_EQ(d->dataBytes, 64 * 1024 * 20);
}

TEST(URLSessionThreading, DroppingTheSessionWithTasksRunningIsClean) {
    LoopbackServer server;
    server.handle("/slow", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.delayMs = 500;
        return r;
    });
    std::shared_ptr<URLSessionTask> task;
    {
        auto session = URLSession::create();
        task = session->dataTask(httptest::request(server.url("/slow")));
        task->resume();
        waitFor([&] { return server.hits("/slow") > 0; }, 5);
    }
    task->cancel();  // the session is gone: no effect, no crash
    task->resume();
    auto session = URLSession::create();
    session->invalidateAndCancel();
    auto late = session->dataTask(httptest::request(server.url("/slow")));
    late->resume();
    ASSERT_TRUE(waitFor([&] { return late->state() == URLSessionTask::State::Completed; }));
    EXPECT_EQ(late->error()->code, URLErrorCancelled);
}
