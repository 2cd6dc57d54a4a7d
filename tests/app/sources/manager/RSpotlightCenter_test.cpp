// ctest-labels: unit
#include <gtest/gtest.h>

#include "SourceManagerTestSupport.h"
#include "app/sources/manager/RSpotlightCenter.h"

namespace lunvex {

using namespace source_manager_test;

TEST(RSpotlightCenter, EveryRequestAnswersUnavailableAndTheSourceSwitchIsStillStored) {
    auto& center = RSpotlightCenter::Center();
    EXPECT_FALSE(center.available());
    EXPECT_FALSE(center.addRssSourceToCSSearch("s_1_s", "t", "d"));
    std::optional<pf::Error> removed;
    center.removeRssSourceFromCSSearch("s_1_s", [&](const pf::Error& e) { removed = e; });
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->domain, kRSpotlightErrorDomain);
    EXPECT_EQ(removed->localizedDescription(), "unavailable");

    Fixture fx(freshHome("srcmg-spotlight"));
    auto rid = addFeed(fx.news, "https://spot.example/feed");
    fx.mg->loadDataFromDB(true, false);
    auto feed = fx.mg->getSourceItemFromRSSRId(rid);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->spotlightUUID(), OptText(sid(rid)));
    EXPECT_TRUE(feed->spotlightEnable());
    feed->setSpotlightEnable(false);
    EXPECT_FALSE(feed->spotlightEnable());
    EXPECT_FALSE(feed->item()->configStyles()->enableSpotlight);
    std::int64_t code = 0;
    feed->removeToSpotlightAllModes([&](std::int64_t c) { code = c; });
    EXPECT_EQ(code, kRSpotlightUnavailable);
}

}  // namespace lunvex
