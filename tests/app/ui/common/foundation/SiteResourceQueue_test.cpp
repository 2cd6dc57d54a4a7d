// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/ui/common/foundation/SiteResourceQueue.h"
#include "foundation/dispatch/DispatchSemaphore.h"

TEST(SiteResourceQueueRuns, OneConcurrentQueue) {
    EXPECT_FALSE(lunvex::siteResourceLoadQueueExists());
    pf::DispatchQueuePtr a, b;
    std::thread t1([&] { a = lunvex::siteResourceLoadQueue(); });
    std::thread t2([&] { b = lunvex::siteResourceLoadQueue(); });
    t1.join();
    t2.join();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->label(), "com.dravon.site.plug.resource.load");
    EXPECT_FALSE(a->isSerial());

    // Two blocks that wait for each other finish: they run at the same time.
    auto s1 = pf::DispatchSemaphore::create(0), s2 = pf::DispatchSemaphore::create(0);
    std::atomic<int> finished{0};
    lunvex::runBlockOnSiteResourceQueueAsync([&] {
        s1->signal();
        s2->wait(5.0);
        ++finished;
    });
    lunvex::runBlockOnSiteResourceQueueAsync([&] {
        s2->signal();
        s1->wait(5.0);
        ++finished;
    });
    bool ran = false, inner = false;
    lunvex::runBlockOnSiteResourceQueueSync([&] {
        lunvex::runBlockOnSiteResourceQueueSync([&] { inner = true; });
        ran = inner;
    });
    EXPECT_TRUE(ran);
    auto done = pf::DispatchSemaphore::create(0);
    lunvex::runBlockOnSiteResourceQueueAsync([&] {
        while (finished.load() < 2) std::this_thread::yield();
        done->signal();
    });
    EXPECT_TRUE(done->wait(5.0));
    EXPECT_EQ(finished.load(), 2);
}
