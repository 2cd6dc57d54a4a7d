// ctest-labels: unit concurrency
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <thread>

#include "SourceManagerTestSupport.h"
#include "app/sources/manager/RBMainSignalQueue.h"
#include "corvik/QXDispatch.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

using namespace source_manager_test;

namespace main_signal_queue_test {

// What observers of one source heard on the main thread, by key.
struct Listener {
    std::map<std::string, int> keys, blocks;
    bool offMain = false;
    pf::Object::Token token = 0;
    RBRssPtr source;
    explicit Listener(const RBRssPtr& s) : source(s) {
        token = source->addObserver("changedSelectorStr", [this](pf::Object&, const pf::KeyChange&) {
            if (!pf::DispatchQueue::isMainThread()) offMain = true;
            ++keys[source->changedSelectorStr().value_or("")];
        });
        source->setConfigValueChangedBlock([this](const RBRssPtr&, const std::string& key) {
            if (!pf::DispatchQueue::isMainThread()) offMain = true;
            ++blocks[key];
        });
    }
    ~Listener() {
        source->removeObserver(token);
        source->setConfigValueChangedBlock(nullptr);
    }
};

bool settled() { return RBMainSignalQueue::shared().pendingCount() == 0; }

}  // namespace main_signal_queue_test

using namespace main_signal_queue_test;

TEST(RBMainSignalQueue, SignalsFromWorkersArriveOnMainOncePerKeyWithTheLastValue) {
    auto record = std::make_shared<BTDBItem>();
    record->rid = 41;
    record->title = "first";
    auto feed = RBSourceItem::make(record);
    Listener heard(feed);
    pf::NotificationCenter& center = pf::NotificationCenter::defaultCenter();
    std::vector<std::string> titles;
    bool titleOffMain = false;
    auto token = center.addObserver(kRBSourceItemTitleChangedNotification, feed, nullptr,
                                    [&](const pf::Notification& n) {
                                        if (!pf::DispatchQueue::isMainThread()) titleOffMain = true;
                                        titles.push_back(n.userInfo.find("value")->asString());
                                    });

    std::thread worker([&] {
        for (int i = 0; i < 10000; ++i) feed->setChangedSelectorStr(std::string("nextCount"));
        for (int i = 0; i < 3; ++i) {
            record->title = "title " + std::to_string(i);
            feed->setChangedSelectorStr(std::string("title"));
        }
    });
    worker.join();
    EXPECT_TRUE(heard.keys.empty()) << "nothing reaches a screen off the main loop";
    ASSERT_TRUE(test::waitFor([&] { return settled() && heard.keys.size() == 2; }));
    EXPECT_EQ(heard.keys["nextCount"], 1);
    EXPECT_EQ(heard.keys["title"], 1);
    EXPECT_EQ(heard.blocks["nextCount"], 1);
    EXPECT_EQ(heard.blocks["title"], 1);
    EXPECT_EQ(titles, std::vector<std::string>{"title 2"});
    EXPECT_FALSE(heard.offMain);
    EXPECT_FALSE(titleOffMain);

    // On the main thread a signal is delivered at once, every time.
    feed->setChangedSelectorStr(std::string("nextCount"));
    feed->setChangedSelectorStr(std::string("nextCount"));
    EXPECT_EQ(heard.keys["nextCount"], 3);
    center.removeObserver(token);
}

TEST(RBMainSignalQueue, AMainThreadSignalOvertakesAnOlderOneStillWaiting) {
    auto feed = RBSourceItem::make(std::make_shared<BTDBItem>());
    Listener heard(feed);
    std::thread worker([&] { feed->setChangedSelectorStr(std::string("icon")); });
    worker.join();
    feed->setChangedSelectorStr(std::string("icon"));
    EXPECT_EQ(heard.keys["icon"], 1);
    ASSERT_TRUE(test::waitFor(settled));
    // Let anything already queued for the main loop run.
    std::atomic<bool> barrier{false};
    pf::DispatchQueue::main()->async([&] { barrier = true; });
    ASSERT_TRUE(test::waitFor([&] { return barrier.load(); }));
    EXPECT_EQ(heard.keys["icon"], 1) << "the waiting copy was dropped";
}

TEST(RBMainSignalQueue, ManagerNotificationsFromWorkersReachObserversOnMain) {
    Fixture fx(freshHome("srcmg-signal-notifications"));
    auto rid = addFeed(fx.news, "https://signals.example/a");
    fx.mg->loadDataFromDB(true, false);
    auto feed = fx.mg->getSourceItemFromRSSRId(rid);
    ASSERT_TRUE(feed);
    int sessionChanges = 0;
    bool offMain = false;
    auto token = fx.center.addObserver(kRSMUserSourceSessionChangedNotification, nullptr, nullptr,
                                       [&](const pf::Notification&) {
                                           if (!pf::DispatchQueue::isMainThread()) offMain = true;
                                           ++sessionChanges;
                                       });
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i) fx.mg->setSessionSubscribe(feed, i % 2 == 0);
    });
    worker.join();
    EXPECT_EQ(sessionChanges, 0);
    ASSERT_TRUE(test::waitFor([&] { return settled() && sessionChanges > 0; }));
    EXPECT_EQ(sessionChanges, 1) << "one source's changes before the main loop ran arrive once";
    EXPECT_FALSE(offMain);
    fx.center.removeObserver(token);
}

// Rebuilds, registry changes and associate events from eight threads at once.
TEST(RBMainSignalQueue, EightThreadsOfEventsRebuildsAndRegistryChanges) {
    Fixture fx(freshHome("srcmg-signal-threads"));
    std::vector<std::int64_t> rids;
    std::string ids;
    for (int i = 0; i < 8; ++i) {
        rids.push_back(addFeed(fx.news, "https://signals.example/t" + std::to_string(i)));
        ids += (ids.empty() ? "" : ",") + sid(rids.back());
    }
    addFolder(fx.news, "All", ids);
    fx.mg->loadDataFromDB(true, false);
    std::atomic<int> heard{0};
    std::vector<std::pair<RBRssPtr, pf::Object::Token>> tokens;
    for (const auto& s : fx.mg->sourceItemList())
        tokens.emplace_back(s, s->addObserver("changedSelectorStr", [&](pf::Object&, const pf::KeyChange&) {
            EXPECT_TRUE(pf::DispatchQueue::isMainThread());
            ++heard;
        }));

    std::atomic<int> events{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            auto extra = RBSourceItem::make(std::make_shared<BTDBItem>());
            extra->item()->rid = 100000 + t;
            for (int i = 0; i < 125; ++i) {
                auto list = fx.mg->sourceItemList();
                auto feed = list.empty() ? nullptr : list[static_cast<std::size_t>(i) % list.size()];
                switch (i % 5) {
                    case 0: fx.mg->sourceAssociateEvent(feed, 9, {}); break;
                    case 1: fx.mg->bgSourceAssociateEvent(feed, 7, {}); break;
                    case 2:
                        if (feed) feed->setChangedSelectorStr(std::string(i % 2 ? "nextCount" : "title"));
                        break;
                    case 3:
                        fx.mg->_safe_addToSourceItem(extra);
                        fx.mg->getSourceItemFromRSSId(extra->dbIdString());
                        fx.mg->_safe_removeSourceItem(extra);
                        break;
                    case 4:
                        if (t == 0 && i % 25 == 4) fx.mg->loadDataFromDB(false, false);
                        else fx.mg->sourceItemRidAssociateEvent(rids[static_cast<std::size_t>(t)], 10, {});
                        break;
                }
                ++events;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(events.load(), 1000);
    ASSERT_TRUE(test::waitFor([&] { return settled() && heard.load() > 0; }));
    // The task queue's events settle before this block runs on the main loop.
    std::atomic<bool> barrier{false};
    corvik::QXDispatch::ASYN_Task([&] { pf::DispatchQueue::main()->async([&] { barrier = true; }); });
    ASSERT_TRUE(test::waitFor([&] { return barrier.load() && settled(); }));
    EXPECT_EQ(fx.mg->sourceItemList().size(), 8u);
    for (auto& [s, token] : tokens) s->removeObserver(token);
}

}  // namespace lunvex
