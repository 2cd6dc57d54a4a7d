// ctest-labels: unit
#include "app/ui/sources/cells/RBRssSourceAdapter.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceItem.h"
#include "tests/app/ui/sources/cells/SourceCellsTestSupport.h"

namespace lunvex::ui {

using lunvex::test::drainMain;
using lunvex::test::FakeFeed;

TEST(RBRssSourceAdapterBinding, SameSourceTwiceRebindsNothingAndNilUnbinds) {
    auto adapter = RBRssSourceAdapter::make();
    auto feed = std::make_shared<FakeFeed>();
    int inits = 0;
    RBRssPtr lastInit = feed;
    adapter->setSourceInit([&](RBRssSourceAdapter&, const RBRssPtr& s) { ++inits, lastInit = s; });
    adapter->setSource(feed);
    adapter->setSource(feed);
    EXPECT_EQ(inits, 1);
    EXPECT_TRUE(feed->hasObservers("changedSelectorStr"));
    adapter->setSource(nullptr);
    EXPECT_EQ(inits, 2);
    EXPECT_EQ(lastInit, nullptr);
    EXPECT_EQ(adapter->source(), nullptr);
    EXPECT_FALSE(feed->hasObservers("changedSelectorStr"));
}

TEST(RBRssSourceAdapterRouting, EachKeyReachesItsBlockOnTheMainQueue) {
    auto adapter = RBRssSourceAdapter::make();
    auto feed = std::make_shared<FakeFeed>();
    adapter->setSource(feed);
    std::vector<std::string> heard;
    adapter->setTitleChanged([&](RBRssSourceAdapter&, const RBRssPtr&) { heard.push_back("title"); });
    adapter->setDownloadStart([&](RBRssSourceAdapter&, const RBRssPtr&) { heard.push_back("start"); });
    adapter->setDownloadEnd([&](RBRssSourceAdapter&, const RBRssPtr&) { heard.push_back("end"); });
    adapter->setNextMoreChanged([&](RBRssSourceAdapter&, const RBRssPtr& s) {
        EXPECT_EQ(s, feed);
        heard.push_back("count");
    });
    adapter->setAggregateSourceListChanged([&](RBRssSourceAdapter&, const auto& a) {
        EXPECT_EQ(a, nullptr) << "a feed is no folder";
        heard.push_back("members");
    });
    adapter->setOtherChanged([&](RBRssSourceAdapter&, const RBRssPtr&, const std::string& k) { heard.push_back("other:" + k); });

    // Only the "other" keys run at once; the rest wait for the main loop.
    for (const char* key : {"remarks", "downloadState", "nextCount", "nextMoreCount", "removeAllSources",
                            "insertSource:atIndex:", "title", "downloadAddResult", ""})
        feed->signal(key);
    EXPECT_EQ(heard, (std::vector<std::string>{"other:title"}));
    // The download block is chosen by the state when the main queue runs it.
    feed->loading = true;
    drainMain();
    EXPECT_EQ(heard, (std::vector<std::string>{"other:title", "title", "start", "count", "count", "members", "members"}));
    feed->loading = false;
    feed->signal("downloadState");
    drainMain();
    EXPECT_EQ(heard.back(), "end");
}

TEST(RBRssSourceAdapterRouting, OtherKeysRunOnTheSignallingThread) {
    auto adapter = RBRssSourceAdapter::make();
    auto feed = std::make_shared<FakeFeed>();
    adapter->setSource(feed);
    std::thread::id heardOn;
    adapter->setOtherChanged([&](RBRssSourceAdapter&, const RBRssPtr&, const std::string&) {
        heardOn = std::this_thread::get_id();
    });
    std::thread::id worker;
    std::thread t([&] {
        worker = std::this_thread::get_id();
        adapter->sourceValueChaned("name");
    });
    t.join();
    EXPECT_EQ(heardOn, worker);
}

TEST(RBRssSourceAdapterKinds, OnlyExactClassesCountAsFeedOrFolder) {
    auto adapter = RBRssSourceAdapter::make();
    auto folder = RBSourceAggregateItem::make();
    adapter->setSource(folder);
    EXPECT_EQ(adapter->currentSourceAggregateItem(), folder);
    EXPECT_EQ(adapter->currentSourceItem(), nullptr);
    std::vector<std::shared_ptr<RBSourceAggregateItem>> reported;
    adapter->setAggregateSourceListChanged([&](RBRssSourceAdapter&, const auto& a) { reported.push_back(a); });
    adapter->sourceValueChaned("removeAllSources");
    drainMain();

    auto news = RBSourceAggregateItemAppNews::make();
    adapter->setSource(news);
    EXPECT_EQ(adapter->currentSourceAggregateItem(), nullptr) << "the in-app news is a subclass";
    adapter->sourceValueChaned("addSource:");
    drainMain();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], folder);
    EXPECT_EQ(reported[1], nullptr);

    auto feed = RBSourceItem::make();
    adapter->setSource(feed);
    EXPECT_EQ(adapter->currentSourceItem(), feed);
}

TEST(RBRssSourceAdapterLifetime, QueuedChangesOfAGoneAdapterRunNothing) {
    auto feed = std::make_shared<FakeFeed>();
    int counts = 0;
    {
        auto adapter = RBRssSourceAdapter::make();
        adapter->setSource(feed);
        adapter->setNextMoreChanged([&](RBRssSourceAdapter&, const RBRssPtr&) { ++counts; });
        feed->signal("nextCount");
    }
    drainMain();
    EXPECT_EQ(counts, 0);
    EXPECT_FALSE(feed->hasObservers("changedSelectorStr"));
}

}  // namespace lunvex::ui
