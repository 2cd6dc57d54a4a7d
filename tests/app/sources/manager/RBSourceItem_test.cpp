// ctest-labels: unit
#include "app/sources/manager/RBSourceItem.h"

#include <gtest/gtest.h>

#include "foundation/notification/NotificationCenter.h"
#include "foundation/value/Date.h"

namespace lunvex {

TEST(RBSourceItemBinding, TitlesIdAndTheActivityScore) {
    auto record = std::make_shared<BTDBItem>();
    auto source = RBSourceItem::make(record);
    EXPECT_EQ(source->dbIdString(), "");
    // A record without dates and counts: 0.1 x 110 + 0.2 x 110 + 0.2 x 110.
    EXPECT_NEAR(source->hot(), 55.0, 1e-9);
    record->rid = 5012;
    EXPECT_EQ(source->dbIdString(), "s_5012_s");
    record->name = std::string("Named");
    record->title = std::string("");
    EXPECT_EQ(source->title(), "Named");
    record->setRemarks(std::string("Mine"));
    EXPECT_EQ(source->title(), "Mine");

    // Recent activity scores far above a source untouched for a year.
    const double now = pf::Date::now().secondsSince1970;
    auto old = std::make_shared<BTDBItem>();
    old->flastAddDate = now - 365 * 86400.0;
    old->flastRead = now - 365 * 86400.0;
    old->flsessionDate = now - 365 * 86400.0;
    auto fresh = std::make_shared<BTDBItem>();
    fresh->flastAddDate = now - 10;
    fresh->flastRead = now - 10;
    fresh->flsessionDate = now - 10;
    fresh->collectCount = 50;
    EXPECT_GT(RBSourceItem::make(fresh)->hot(), RBSourceItem::make(old)->hot());
    EXPECT_LT(RBSourceItem::make(old)->hot(), 0.01);
}

TEST(RBSourceItemBinding, RelaysTheRecordsKeysAndPostsTheirNotifications) {
    auto record = std::make_shared<BTDBItem>();
    record->rid = 5001;
    record->lasetAddResult = 4;
    auto source = RBSourceItem::make(record);
    std::vector<std::string> signals;
    source->setConfigValueChangedBlock([&](const RBRssPtr& s, const std::string& key) {
        EXPECT_EQ(s.get(), source.get());
        signals.push_back(key);
    });
    int added = 0, titles = 0;
    std::int64_t addedValue = -1;
    auto& center = pf::NotificationCenter::defaultCenter();
    auto t1 = center.addObserver(kRBSourceItemArticleAddedNotification, nullptr, nullptr, [&](const pf::Notification& n) {
        ++added;
        addedValue = n.userInfo.get("value").integerValue();
    });
    auto t2 = center.addObserver(kRBSourceItemTitleChangedNotification, nullptr, nullptr,
                                 [&](const pf::Notification&) { ++titles; });

    record->setChangedSelectorStr(std::string("flastAddDate"));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(addedValue, 4);
    EXPECT_FALSE(source->changedSelectorStr()) << "flastAddDate only posts";
    EXPECT_TRUE(signals.empty());

    record->setChangedSelectorStr(std::string("nextCount"));
    EXPECT_EQ(source->changedSelectorStr(), "nextCount");
    record->setChangedSelectorStr(std::string("ttl"));
    EXPECT_EQ(source->changedSelectorStr(), "nextCount") << "keys outside the relayed list stay unrelayed";
    record->setChangedSelectorStr(std::string("title"));
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(signals, (std::vector<std::string>{"nextCount", "title"}));

    // A flag set to its current value raises nothing; a rebound source stops
    // hearing the old record.
    source->setBsubscribe(source->bsubscribe());
    EXPECT_EQ(signals.size(), 2u);
    source->setItem(std::make_shared<BTDBItem>());
    record->setChangedSelectorStr(std::string("name"));
    EXPECT_EQ(source->changedSelectorStr(), "title");
    center.removeObserver(t1);
    center.removeObserver(t2);
}

}  // namespace lunvex
