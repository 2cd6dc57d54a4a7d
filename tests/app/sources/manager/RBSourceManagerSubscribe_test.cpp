// ctest-labels: unit
#include <gtest/gtest.h>

#include "SourceManagerTestSupport.h"
#include "app/update/QXEItem.h"

namespace lunvex {

using namespace source_manager_test;

namespace source_manager_subscribe_test {

using Watch = NotificationCount;

struct Account : RBAccount {
    std::string id;
    bool active = true;
    explicit Account(std::string i) : id(std::move(i)) {}
    std::string accountID() const override { return id; }
    std::string nameForDisplay() const override { return "Account " + id; }
    bool isActive() const override { return active; }
    void setActive(bool on) override { active = on; }
};

RBAddOptionPtr candidate(const std::string& url) {
    auto o = RBAddOption::make();
    o->siteUrl = url;
    return o;
}

struct BulkCounts {
    std::int64_t added = -1, existed = -1, invalid = -1, failed = -1;
    int calls = 0;
    bool operator==(const BulkCounts& o) const {
        return added == o.added && existed == o.existed && invalid == o.invalid && failed == o.failed;
    }
};

}  // namespace source_manager_subscribe_test

using namespace source_manager_subscribe_test;

TEST(RBSourceManagerSubscribe, BulkSubscriptionCountsEveryEntryOnce) {
    Fixture fx(freshHome("srcmg-bulk"));
    fx.mg->loadDataFromDB(true, false);
    Watch added(fx.center, kRSMUserSourceAddNotification);

    // Candidates: new, the same address again, ftp, no address.
    std::vector<RBAddOptionPtr> options{candidate("https://bulk.example/a.xml"), candidate("https://bulk.example/a.xml"),
                                        candidate("ftp://bulk.example/b.xml"), candidate("")};
    BulkCounts c;
    fx.mg->subscribeAddOptionList(options, [&](const std::vector<RBAddOptionPtr>& list, std::int64_t a,
                                               std::int64_t e, std::int64_t i, std::int64_t f) {
        EXPECT_EQ(list.size(), 4u);
        c = {a, e, i, f, c.calls + 1};
    });
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c, (BulkCounts{1, 1, 2, 0}));
    EXPECT_TRUE(options[0]->isSubscribed());
    EXPECT_TRUE(options[1]->isSubscribed());
    EXPECT_FALSE(options[2]->isSubscribed());
    EXPECT_TRUE(fx.mg->isSubscribeForUrl("https://bulk.example/a.xml"));
    EXPECT_FALSE(fx.mg->isSubscribeForUrl("ftp://bulk.example/b.xml"));
    EXPECT_EQ(added.count.load(), 1);

    BulkCounts none;
    fx.mg->subscribeAddOptionList({}, [&](const auto&, std::int64_t a, std::int64_t e, std::int64_t i,
                                          std::int64_t f) { none = {a, e, i, f, 1}; });
    EXPECT_EQ(none, (BulkCounts{0, 0, 0, 0}));

    // Site plug-in sources: new, an address already held, not stored (no
    // group), ftp.
    auto plugin = [&](const std::string& url, bool inGroup) {
        auto record = QXEItem::RSSItemWithUrlString(url);
        record->conftype = 12;
        record->disable = 1;
        if (inGroup) {
            record->gid = fx.news->userGroup()->gid;
            record->cateid = fx.news->userCategory()->cateid;
        }
        return RBSourceItem::make(record);
    };
    std::vector<RBSourceItemPtr> sources{plugin("https://plug.example/p", true), plugin("https://bulk.example/a.xml", true),
                                         plugin("https://plug.example/nogroup", false), plugin("ftp://plug.example/x", true)};
    BulkCounts p;
    fx.mg->subscribeRSSWebPluginSourceItems(
        sources, [&](const auto&, std::int64_t a, std::int64_t e, std::int64_t i, std::int64_t f) { p = {a, e, i, f, 1}; });
    EXPECT_EQ(p, (BulkCounts{1, 1, 1, 1}));
    EXPECT_EQ(sources[0]->item()->fromId.value_or(0), 7);
    EXPECT_EQ(sources[0]->item()->disable.value_or(-1), 0);
    EXPECT_EQ(sources[2]->item()->disable.value_or(-1), 1) << "a failed store leaves it disabled";
    EXPECT_TRUE(fx.mg->isSubscribeForUrl("https://plug.example/p"));
    EXPECT_FALSE(fx.mg->isSubscribeForUrl("https://plug.example/nogroup"));
}

TEST(RBSourceManagerSubscribe, InAppNewsSwitchesAsOneUnit) {
    Fixture fx(freshHome("srcmg-apprss"));
    fx.mg->loadDataFromDB(true, false);
    auto news = fx.mg->appNewsAggregateItem();
    ASSERT_TRUE(news);
    const auto id = news->dbIdString();
    Watch added(fx.center, kRSMUserSourceAddNotification);
    Watch deleted(fx.center, kRSMUserSourceDelNotification);
    auto inNormal = [&] {
        auto ids = fx.mg->sesstionNormalDbIdStrings();
        return std::count(ids.begin(), ids.end(), id);
    };

    fx.mg->unSubscribeAppRss();
    EXPECT_FALSE(fx.subscribeAppRss);
    EXPECT_FALSE(news->bsubscribe());
    EXPECT_FALSE(news->bsession());
    EXPECT_EQ(inNormal(), 0);

    fx.mg->subscribeAppRss();
    fx.mg->subscribeAppRss();
    EXPECT_TRUE(fx.subscribeAppRss);
    EXPECT_TRUE(news->bsubscribe());
    EXPECT_TRUE(news->item()->isSubscribed());
    EXPECT_EQ(inNormal(), 1);
    EXPECT_EQ(added.count.load(), 1) << "announced once";

    // Pinned, it is not put into the other list again.
    fx.mg->unSubscribeAppRss();
    EXPECT_EQ(inNormal(), 0);
    EXPECT_EQ(added.count.load(), 1);
    EXPECT_EQ(deleted.count.load(), 0) << "switching off announces nothing";
    fx.mg->_safe_insertObjectToSessionTopIds(news, 0);
    fx.mg->subscribeAppRss();
    EXPECT_EQ(inNormal(), 0);
    EXPECT_EQ(added.count.load(), 2);
    auto stored = fx.news->userAggregates();
    EXPECT_TRUE(std::any_of(stored.begin(), stored.end(), [](const auto& a) { return a->isInnerNews() && a->isSubscribed(); }));
}

TEST(RBSourceManagerSubscribe, AccountFeedsFollowTheAccountsAndSessionsMoveWithTheirPin) {
    Fixture fx(freshHome("srcmg-accounts"));
    fx.mg->loadDataFromDB(true, false);
    auto account = std::make_shared<Account>("7");
    struct Step {
        std::int64_t state;
        bool registered;
    };
    for (const auto& step : {Step{0, true}, Step{5, true}, Step{1, false}, Step{-1, false}, Step{0, true}}) {
        SCOPED_TRACE(step.state);
        fx.mg->sourceCommonChangedNotificationAccount(account, step.state);
        auto common = fx.mg->_safe_getCommonItemForKey("ac_7_ac");
        EXPECT_EQ(common != nullptr, step.registered);
        auto ids = fx.mg->sesstionDbIdStrings();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "ac_7_ac"), step.registered ? 1 : 0);
    }

    // A feed moved to the pinned list stores its pin and announces it once.
    auto rid = addFeed(fx.news, "https://pin.example/feed");
    fx.mg->loadDataFromDB(true, false);
    auto feed = fx.mg->getSourceItemFromRSSRId(rid);
    ASSERT_TRUE(feed);
    fx.mg->setSubscribSourceItemToSession(feed);
    Watch moved(fx.center, kRSMUserSourceSessionChangedNotification);
    fx.mg->setSessionSubscribe(feed, true);
    fx.mg->setSessionSubscribe(feed, true);
    EXPECT_EQ(moved.count.load(), 1);
    EXPECT_EQ(fx.mg->sesstionTopDbIdStrings().front(), sid(rid));
    EXPECT_EQ(fx.news->getUserItemUrl(std::string("https://pin.example/feed"))->btopFlag.value_or(0), 1);

    fx.mg->removeSourceItemFromSession(feed);
    EXPECT_FALSE(feed->bsession());
    auto ids = fx.mg->sesstionDbIdStrings();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), sid(rid)), 0);
    EXPECT_EQ(fx.mg->getSourceItemFromRSSRId(rid), feed) << "still registered";
}

}  // namespace lunvex
