// ctest-labels: unit
#include <gtest/gtest.h>

#include "SourceManagerTestSupport.h"
#include "app/sources/manager/RSpotlightCenter.h"
#include "foundation/defaults/UserDefaults.h"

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

TEST(RSpotlightCenter, ItemNamesAndOpeningAResult) {
    EXPECT_FALSE(RSpotlightCenter::isIndexingAvailable());
    EXPECT_EQ(RSpotlightCenter::getItemIdDomain("rss", "s_12_s"), "rssid:s_12_s");
    EXPECT_EQ(RSpotlightCenter::firstDomainIdentifier("rss"), "app.lunvex_rss");
    const auto domain = RSpotlightCenter::articleDomain("s_12_s");
    ASSERT_EQ(domain.size(), 32u);
    EXPECT_EQ(domain.find_first_not_of("0123456789abcdef"), std::string::npos) << "lower-case hex";
    const auto article = RSpotlightCenter::getItemIdDomain(domain, "345");

    std::vector<std::string> calls;
    RSpotlightCenter::OpenRoutes routes;
    routes.lookRssId = [&](const std::string& id) { calls.push_back("look " + id); };
    routes.rssModelId = [&](std::int64_t id) { calls.push_back("see " + std::to_string(id)); };
    struct Case {
        std::string id;
        bool handled;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {"rssid:s_12_s", true, {"look s_12_s"}},
        {"rssid:", false, {}},
        {article, true, {"see 345"}},
        {"rss_md_id:77", true, {"see 77"}},
        {"rss_md_id:7a", false, {}},
        {"rss_md_id:99999999999999999999999", false, {}},
        {"appid:1", true, {}},
        {"somethingelse", false, {}},
        {"0123456789abcdeid:5", false, {}},  // 15 characters before "id:"
    };
    for (const auto& c : cases) {
        calls.clear();
        EXPECT_EQ(RSpotlightCenter::handlekAppCSSearchableItemActivityIdentifier(c.id, routes), c.handled) << c.id;
        EXPECT_EQ(calls, c.calls) << c.id;
    }

    auto& center = RSpotlightCenter::Center();
    std::vector<std::int64_t> codes;
    auto record = [&](std::int64_t code) { codes.push_back(code); };
    center.removeCSSearchDomainIds({"", ""}, record);
    center.removeCSSearchDomainIds({"rss"}, record);
    center.removeCSSearchIds({}, record);
    center.removeCSSearchIds({"rssid:s_1_s"}, record);
    center.removeRssSourceListAllModelsFromCSSearch({}, record);
    center.removeRssSourceListAllModelsFromCSSearch({"s_1_s", "s_2_s"}, record);
    EXPECT_EQ(codes, (std::vector<std::int64_t>{-9, -1, -9, -1, -9, -1}));
}

// The single-item and per-feed operations take the same not-available road:
// empty names remove nothing (-9), adds index nothing, the reset answers at
// once without an error, and the one-time clean-up mark is stored.
TEST(RSpotlightCenter, SingleRemovesAddsAndResetTakeTheNotAvailablePath) {
    auto& center = RSpotlightCenter::Center();
    EXPECT_EQ(pf::UserDefaults::standard()->integerForKey(RSpotlightCenter::kUpdateVersionKey), 1);
    std::vector<std::int64_t> codes;
    auto record = [&](std::int64_t code) { codes.push_back(code); };
    center.removeCSSearchId("", record);
    center.removeCSSearchId("rssid:s_1_s", record);
    center.removeCSSearchDomainId("", record);
    center.removeCSSearchDomainId("rss", record);
    center.removeItemFromCSSearch("", "rss", record);
    center.removeItemFromCSSearch("s_1_s", "", record);
    center.removeItemFromCSSearch("s_1_s", "rss", record);
    center.removeAllRssSourceFromCSSearch(record);
    center.removeRssFromCSSearch("s_12_s", 345, record);
    EXPECT_EQ(codes, (std::vector<std::int64_t>{-9, -1, -9, -1, -9, -9, -1, -1, -1}));
    center.removeAllRssModelFromCSSearch();

    EXPECT_FALSE(center.addToCSSearchDomain("rss", "s_1_s", "", "d"));
    EXPECT_FALSE(center.addToCSSearchDomain("", "s_1_s", "t", "d"));
    EXPECT_FALSE(center.addToCSSearchDomain("rss", "s_1_s", "t", "d"));
    EXPECT_FALSE(center.addRssModelCSSearch("s_12_s", 345, "t", "d", std::string("https://i.example/t.png")));
    EXPECT_FALSE(center.addSimpleCSSearch("RSS Zaraza Lunvex", "d"));

    int calls = 0;
    std::optional<pf::Error> error;
    center.reset([&](const std::optional<pf::Error>& e) {
        ++calls;
        error = e;
    });
    center.removeAllRssSourceAndModels([&](const std::optional<pf::Error>& e) {
        ++calls;
        if (e) error = e;
    });
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(error);
}

}  // namespace lunvex
