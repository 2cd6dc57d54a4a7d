// ctest-labels: unit concurrency
#include "YWKit/Network/QXAURLNetworkQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "FixedUserAgent.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "YWKit/Network/QXHTTPRequest.h"
#include "YWKit/Network/QXHttpUserAgent.h"
#include "foundation/dispatch/RunLoop.h"

using lunvex::test::LoopbackServer;
using lunvex::test::waitFor;
using yw::QXAURLBaseRequestPtr;
using yw::QXAURLNetworkQueue;
using yw::QXAURLNetworkQueuePtr;
using yw::QXHTTPRequest;

namespace {

pf::URL queueURL(const std::string& text) { return *pf::URL::parse(text); }

// Paths /d/<ms> answer after that many milliseconds.
void serveDelays(LoopbackServer& server, std::initializer_list<int> delays) {
    for (int ms : delays) {
        server.handle("/d/" + std::to_string(ms), [ms](const LoopbackServer::Request&) {
            LoopbackServer::Response r;
            r.body = "ok";
            r.delayMs = ms;
            return r;
        });
    }
}

struct Journal {
    std::mutex m;
    std::vector<std::string> started;
    std::vector<std::string> completed;
    std::vector<std::int64_t> codes;
    std::atomic<int> finishedCalls{0};

    void attach(const QXAURLNetworkQueuePtr& q) {
        q->setRequestDidStartBlock([this](const auto&, const QXAURLBaseRequestPtr& r) {
            std::lock_guard lk(m);
            started.push_back(r->getUserFlagForKey("name").asString());
        });
        q->setRequestDidCompletionBlock(
            [this](const auto&, const QXAURLBaseRequestPtr& r, const std::optional<pf::Error>& e) {
                std::lock_guard lk(m);
                completed.push_back(r->getUserFlagForKey("name").asString());
                codes.push_back(e ? e->code : 0);
            });
        q->setQueueDidFinishedBlock([this](const auto&) { ++finishedCalls; });
    }
    std::vector<std::string> startedNow() {
        std::lock_guard lk(m);
        return started;
    }
    std::size_t completedCount() {
        std::lock_guard lk(m);
        return completed.size();
    }
};

QXAURLBaseRequestPtr named(const std::string& name, const std::string& u, std::int64_t priority = 0) {
    auto r = QXHTTPRequest::requestWithURL(queueURL(u));
    r->setUserFlag(pf::Value(name), name.empty() ? std::nullopt : std::optional<std::string>("name"));
    r->requestQueuePrioritizaton = priority;
    return r;
}

int running(const std::vector<QXAURLBaseRequestPtr>& list) {
    int n = 0;
    for (const auto& r : list) n += r->runing() ? 1 : 0;
    return n;
}

}  // namespace

TEST(QXAURLNetworkQueue, DefaultsAndAdding) {
    auto q = QXAURLNetworkQueue::queue();
    EXPECT_EQ(q->maxConcurrentOperationCount(), 4);
    EXPECT_EQ(q->activeRequestCount(), 0);
    EXPECT_FALSE(q->shouldCancelAllRequestsOnFailure());
    EXPECT_EQ(q->requestModificationQueue()->label(), "requestModificationQueue");
    EXPECT_TRUE(q->isSuspended());

    auto a = named("a", "http://127.0.0.1:1/a");
    auto b = named("b", "http://127.0.0.1:1/b", 1);
    auto c = named("c", "http://127.0.0.1:1/c", 2);  // unknown priority: left out
    q->addOperation(a);
    q->addOperation(b);
    q->addOperation(c);
    q->addOperation(nullptr);
    EXPECT_EQ(q->operations(), (std::vector<QXAURLBaseRequestPtr>{b, a}));
    EXPECT_EQ(q->operationCount(), 2u);
    EXPECT_EQ(a->queue(), q);
    EXPECT_NE(c->queue(), q);
    EXPECT_FALSE(a->isStart());  // adding starts nothing

    q->removeRequestWithURLRequest(a);
    EXPECT_EQ(a->queue(), nullptr);
    EXPECT_EQ(q->operations(), (std::vector<QXAURLBaseRequestPtr>{b}));

    // A request that cannot start (no URL) stays waiting for the next pass.
    auto none = QXHTTPRequest::create();
    q->removeRequestWithURLRequest(b);
    q->addOperation(none);
    q->go();
    q->go();
    q->requestModificationQueue()->barrierSync([] {});  // after both passes
    EXPECT_EQ(q->operations(), (std::vector<QXAURLBaseRequestPtr>{none}));
    EXPECT_EQ(q->activeRequestCount(), 0);
}

TEST(QXAURLNetworkQueue, SixRequestsRunFourAtATimeInOrder) {
    LoopbackServer server;
    serveDelays(server, {300, 1500, 2500});
    auto q = QXAURLNetworkQueue::queue();
    Journal j;
    j.attach(q);
    std::vector<QXAURLBaseRequestPtr> all;
    for (int i = 1; i <= 6; ++i) {
        auto r = named("r" + std::to_string(i), server.url(i == 1 ? "/d/300" : i == 2 ? "/d/1500" : "/d/2500"));
        all.push_back(r);
        q->addOperation(r);
    }
    // Every start is counted against what is running at that moment.
    std::atomic<int> mostRunning{0};
    auto journalStart = q->requestDidStartBlock();
    q->setRequestDidStartBlock([&, journalStart](const auto& queue, const QXAURLBaseRequestPtr& r) {
        journalStart(queue, r);
        int now = running(all);
        for (int seen = mostRunning.load(); now > seen && !mostRunning.compare_exchange_weak(seen, now);) {
        }
    });
    q->go();
    ASSERT_TRUE(waitFor([&] { return j.startedNow().size() >= 4; }));
    EXPECT_EQ(j.startedNow(), (std::vector<std::string>{"r1", "r2", "r3", "r4"}));
    EXPECT_FALSE(all[4]->isStart());
    EXPECT_FALSE(all[5]->isStart());
    EXPECT_EQ(q->activeRequestCount(), 4);
    EXPECT_FALSE(q->isActiveRequestCountBelowMaximumLimit());

    // r1 finishes first and lets r5 in; r6 waits for the next place.
    ASSERT_TRUE(waitFor([&] { return j.startedNow().size() >= 5; }, 10.0));
    EXPECT_EQ(j.startedNow()[4], "r5");
    EXPECT_LE(running(all), 4);
    ASSERT_TRUE(waitFor([&] { return j.startedNow().size() == 6; }, 10.0));
    EXPECT_EQ(j.startedNow(), (std::vector<std::string>{"r1", "r2", "r3", "r4", "r5", "r6"}));
    EXPECT_LE(running(all), 4);

    // The queue is told it ran empty after the last completion block.
    ASSERT_TRUE(waitFor([&] { return j.completedCount() == 6 && j.finishedCalls.load() > 0; }, 15.0));
    EXPECT_LE(mostRunning.load(), 4);
    EXPECT_EQ(j.finishedCalls.load(), 1);
    EXPECT_EQ(q->operationCount(), 0u);
    EXPECT_EQ(q->activeRequestCount(), 0);
    for (const auto& r : all) EXPECT_EQ(r->queue(), nullptr);
}

TEST(QXAURLNetworkQueue, PriorityOnePutsARequestFirst) {
    LoopbackServer server;
    serveDelays(server, {0});
    auto q = QXAURLNetworkQueue::queue();
    q->setMaxConcurrentOperationCount(6);
    Journal j;
    j.attach(q);
    for (const char* n : {"a", "b", "c"}) q->addOperation(named(n, server.url("/d/0")));
    q->addOperation(named("p1", server.url("/d/0"), 1));
    q->addOperation(named("p2", server.url("/d/0"), 1));
    q->go();
    ASSERT_TRUE(waitFor([&] { return j.completedCount() == 5 && j.finishedCalls.load() > 0; }));
    EXPECT_EQ(j.startedNow(), (std::vector<std::string>{"p2", "p1", "a", "b", "c"}));
    EXPECT_EQ(j.finishedCalls.load(), 1);
}

TEST(QXAURLNetworkQueue, CancelIsReportedOnceWithMinus999) {
    LoopbackServer server;
    serveDelays(server, {3000});
    auto q = QXAURLNetworkQueue::queue();
    Journal j;
    j.attach(q);
    auto running1 = named("run", server.url("/d/3000"));
    auto waiting = named("wait", server.url("/d/3000"));
    std::atomic<int> cancels{0};
    std::atomic<std::int64_t> cancelCode{0};
    std::atomic<int> completions{0};
    for (const auto& r : {running1, waiting}) {
        r->cancelBlock = [&](const auto&, const auto&, const pf::Error& e) {
            ++cancels;
            cancelCode = e.code;
        };
        r->completionBlock = [&](const auto&, const auto&, const auto&, const auto&, const auto&) { ++completions; };
    }
    q->setMaxConcurrentOperationCount(1);
    q->addOperation(running1);
    q->addOperation(waiting);
    q->go();
    ASSERT_TRUE(waitFor([&] { return server.hits("/d/3000") == 1; }));
    q->cancelRequestForURLRequest(running1);
    EXPECT_EQ(running1->queue(), nullptr);
    ASSERT_TRUE(waitFor([&] { return cancels.load() == 1 && completions.load() == 1; }));
    EXPECT_EQ(cancelCode.load(), -999);
    EXPECT_TRUE(running1->isCancelError());
    // The cancelled request's completion no longer reaches the queue.
    EXPECT_EQ(j.completedCount(), 0u);
    EXPECT_EQ(q->operations(), (std::vector<QXAURLBaseRequestPtr>{waiting}));

    // A request that never started is cancelled without a cancel event.
    q->cancelAllOperations();
    EXPECT_EQ(q->operationCount(), 0u);
    EXPECT_EQ(q->activeRequestCount(), 0);
    EXPECT_EQ(waiting->queue(), nullptr);
    EXPECT_TRUE(waiting->isCancelled());
    pf::RunLoop::runFor(0.2);
    EXPECT_EQ(cancels.load(), 1);
}

TEST(QXAURLNetworkQueue, CancelAllOnFailureReportsEachOnce) {
    LoopbackServer server;
    serveDelays(server, {0});
    server.handle("/missing", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.status = 404;
        return r;
    });
    auto q = QXAURLNetworkQueue::queue();
    q->setMaxConcurrentOperationCount(1);
    q->setShouldCancelAllRequestsOnFailure(true);
    Journal j;
    j.attach(q);
    q->addOperation(named("bad", server.url("/missing")));
    q->addOperation(named("w1", server.url("/d/0")));
    q->addOperation(named("w2", server.url("/d/0")));
    q->go();
    ASSERT_TRUE(waitFor([&] { return j.finishedCalls.load() == 1; }));
    pf::RunLoop::runFor(0.3);  // late completions of the cancelled ones must not be reported
    std::lock_guard lk(j.m);
    EXPECT_EQ(j.completed, (std::vector<std::string>{"bad", "w1", "w2"}));
    ASSERT_EQ(j.codes.size(), 3u);
    EXPECT_NE(j.codes[0], 0);
    EXPECT_EQ(j.codes[1], -1);
    EXPECT_EQ(j.codes[2], -1);
    EXPECT_EQ(j.finishedCalls.load(), 1);
    EXPECT_EQ(server.hits("/d/0"), 0);
    EXPECT_EQ(q->activeRequestCount(), 0);
}

TEST(QXAURLNetworkQueue, SuspendAndResume) {
    LoopbackServer server;
    serveDelays(server, {2000});
    auto q = QXAURLNetworkQueue::queue();
    Journal j;
    j.attach(q);
    auto a = named("a", server.url("/d/2000"));
    auto b = named("b", server.url("/d/2000"));
    q->addOperation(a);
    q->addOperation(b);
    q->go();
    ASSERT_TRUE(waitFor([&] { return a->runing() && b->runing(); }));
    q->setSuspended(true);
    EXPECT_TRUE(a->isSuspended());
    EXPECT_TRUE(b->isSuspended());
    EXPECT_FALSE(q->isSuspended());  // the active list still holds them
    q->setSuspended(false);
    ASSERT_TRUE(waitFor([&] { return a->runing() && b->runing(); }));
    EXPECT_EQ(j.startedNow().size(), 2u);  // resuming is not a new start
    q->cancelAllOperations();
}

TEST(QXAURLNetworkQueue, ListenerOnlyQueueAndResetKeepsTheGate) {
    LoopbackServer server;
    serveDelays(server, {0});
    auto q = QXAURLNetworkQueue::queue();
    Journal j;
    j.attach(q);
    std::atomic<int> gateCalls{0};
    q->setRequestAllowReceiveResponseBlock([&](const auto&, const auto&, const yw::QXURLResponse&) {
        ++gateCalls;
        return false;
    });
    q->reset();
    EXPECT_FALSE(q->requestDidStartBlock());
    EXPECT_FALSE(q->queueDidFinishedBlock());
    EXPECT_TRUE(q->requestAllowReceiveResponseBlock());
    j.attach(q);

    // A request that only reports to the queue.
    auto r = named("solo", server.url("/d/0"));
    r->setQueue(q);
    std::atomic<bool> done{false};
    std::atomic<std::int64_t> code{0};
    r->completionBlock = [&](const auto&, const auto&, const auto&, const auto&, const std::optional<pf::Error>& e) {
        code = e ? e->code : 0;
        done = true;
    };
    ASSERT_TRUE(r->start());
    ASSERT_TRUE(waitFor([&] { return done.load() && j.finishedCalls.load() == 1; }));
    EXPECT_EQ(gateCalls.load(), 1);
    EXPECT_EQ(code.load(), -999);  // the kept gate refused the response
    EXPECT_EQ(j.startedNow(), (std::vector<std::string>{"solo"}));
    EXPECT_EQ(r->queue(), nullptr);
}
