// ctest-labels: unit
#include "app/sources/manager/RBSourceProtocols.h"

#include <gtest/gtest.h>

#include "app/sources/manager/RBSourceAggregateItem.h"
#include "app/sources/manager/RBSourceCommonItem.h"

namespace lunvex {

namespace {

struct PlainRow : RBRssProtocol {};

struct FakeAccount : RBAccount {
    std::string id;
    bool active = false;
    explicit FakeAccount(std::string i) : id(std::move(i)) {}
    std::string accountID() const override { return id; }
    std::string nameForDisplay() const override { return "Fake"; }
    bool isActive() const override { return active; }
    void setActive(bool on) override { active = on; }
};

}  // namespace

TEST(RBSourceProtocolsLeaf, EachKindIsToldApartAndOthersAreNone) {
    EXPECT_EQ(sourceLeafKind(RBSourceItem::make()), RBSourceLeaf::Source);
    EXPECT_EQ(sourceLeafKind(RBSourceAggregateItem::make()), RBSourceLeaf::Aggregate);
    EXPECT_EQ(sourceLeafKind(RBSourceAggregateItemAppNews::make()), RBSourceLeaf::Aggregate);
    auto common = RBSourceCommonItem::make(std::make_shared<FakeAccount>("7"));
    EXPECT_EQ(sourceLeafKind(common), RBSourceLeaf::Account);
    EXPECT_EQ(sourceLeafKind(std::make_shared<PlainRow>()), RBSourceLeaf::None);
    EXPECT_EQ(sourceLeafKind(RBRssPtr()), RBSourceLeaf::None);

    EXPECT_EQ(common->dbIdString(), "ac_7_ac");
    EXPECT_FALSE(common->fold()) << "an account row is no group";
    // No item for no account, nor for one without an id; one bound to none has no id string.
    EXPECT_FALSE(RBSourceCommonItem::make(nullptr));
    EXPECT_FALSE(RBSourceCommonItem::make(std::make_shared<FakeAccount>("")));
    EXPECT_EQ(RBSourceCommonItem::makeWithAccountId("")->dbIdString(), "");
    EXPECT_TRUE(common->setActive(true));
    EXPECT_FALSE(common->setActive(true));
}

TEST(RBSourceProtocolsSignals, ObserversHearEveryAssignmentThenTheConfigBlockRuns) {
    auto row = std::make_shared<PlainRow>();
    std::vector<std::string> heard;
    auto token = row->addObserver("changedSelectorStr", [&](pf::Object&, const auto&) {
        heard.push_back("kvo:" + row->changedSelectorStr().value_or(""));
    });
    row->setConfigValueChangedBlock([&](const RBRssPtr&, const std::string& key) { heard.push_back("block:" + key); });
    row->setChangedSelectorStr(std::string("title"));
    row->setChangedSelectorStr(std::string("title"));
    EXPECT_EQ(heard, (std::vector<std::string>{"kvo:title", "block:title", "kvo:title", "block:title"}));
    row->removeObserver(token);
    // Neutral defaults.
    EXPECT_FALSE(row->canEdit());
    EXPECT_FALSE(row->dbLoadFilterEventList({1, 7, 9}));
    EXPECT_EQ(row->dbIdString(), "");
}

}  // namespace lunvex

namespace lunvex {

TEST(RBSourceCommonItemGate, RefreshIntervalsAndRunningFetches) {
    const double now = 1'800'000'000;
    RBAccountRefreshFacts f;
    f.startUDate = now - 3600;
    f.lastUDate = now - 9 * 60;
    EXPECT_FALSE(RBSourceCommonItem::shouldDownload(f, now)) << "9 minutes of the default 10";
    f.lastUDate = now - 10 * 60;
    EXPECT_TRUE(RBSourceCommonItem::shouldDownload(f, now));
    // Automatic falls back to the default interval of 5.
    f.uttl = -1;
    f.lastUDate = now - 5 * 60;
    EXPECT_TRUE(RBSourceCommonItem::shouldDownload(f, now));
    f.lastUDate = now - 4 * 60;
    EXPECT_FALSE(RBSourceCommonItem::shouldDownload(f, now));
    // Both automatic: due at once.
    f.ttl = -1;
    EXPECT_TRUE(RBSourceCommonItem::shouldDownload(f, now));
    f.ttl = 5;
    // A fetch is running: started after the last one ended, or a first one.
    f.startUDate = now - 60;
    EXPECT_FALSE(RBSourceCommonItem::shouldDownload(f, now + 86400));
    RBAccountRefreshFacts first;
    first.startUDate = now;
    EXPECT_FALSE(RBSourceCommonItem::shouldDownload(first, now));
    EXPECT_TRUE(RBSourceCommonItem::shouldDownload(RBAccountRefreshFacts{}, now));
    // Cellular only while the account refuses it.
    RBAccountRefreshFacts cell;
    cell.allowsCellularAccess = false;
    cell.haveWiFi = false;
    cell.haveWWAN = true;
    EXPECT_FALSE(RBSourceCommonItem::shouldDownload(cell, now));
}

}  // namespace lunvex
