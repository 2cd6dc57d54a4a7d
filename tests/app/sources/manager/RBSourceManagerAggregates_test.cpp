// ctest-labels: unit
#include <gtest/gtest.h>

#include <tuple>

#include "SourceManagerTestSupport.h"
#include "app/feeds/model/QXEFilterStyle.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

using namespace source_manager_test;

namespace source_manager_aggregates_test {

struct Feeds {
    Fixture fx{freshHome("srcmg-aggregates")};
    std::vector<RBSourceItemPtr> feeds;
    Feeds() {
        for (int i = 0; i < 5; ++i) addFeed(fx.news, "https://agg.example/" + std::to_string(i));
        fx.mg->loadDataFromDB(true, false);
        feeds = fx.mg->sourceItemList();
    }
    // Creates a folder from live sources and waits for its main-queue answer.
    std::tuple<RBSourceAggregateItemPtr, bool, bool> create(const std::string& name,
                                                           const std::vector<RBSourceItemPtr>& members) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        auto onMain = std::make_shared<std::atomic<bool>>(false);
        auto out = std::make_shared<std::tuple<RBSourceAggregateItemPtr, bool, bool>>();
        fx.mg->createSourceAggregateName(name, members,
                                         [done, onMain, out](const RBSourceAggregateItemPtr& a, bool ok, bool existed) {
                                             *out = {a, ok, existed};
                                             *onMain = pf::DispatchQueue::isMainThread();
                                             *done = true;
                                         });
        EXPECT_TRUE(test::waitFor([&] { return done->load(); }));
        EXPECT_TRUE(onMain->load());
        return *out;
    }
};

using FolderWatch = NotificationCount;

struct MemberCounts {
    std::int64_t a = -1, b = -1, c = -1;
    bool ok = false;
    bool operator==(const MemberCounts& o) const { return a == o.a && b == o.b && c == o.c && ok == o.ok; }
};

}  // namespace source_manager_aggregates_test

using namespace source_manager_aggregates_test;

TEST(RBSourceManagerAggregates, FolderWithTheSameMembersInAnotherOrderAnswersExisted) {
    Feeds f;
    ASSERT_EQ(f.feeds.size(), 5u);
    auto [folder, ok, existed] = f.create("Four", {f.feeds[0], f.feeds[1], f.feeds[2], f.feeds[3]});
    ASSERT_TRUE(folder && ok);
    EXPECT_FALSE(existed);
    EXPECT_EQ(folder->sourceCount(), 4u);
    EXPECT_TRUE(folder->bsubscribe());
    EXPECT_EQ(folder->item()->ttl.value_or(0), 1440) << "the default of 24 hours, in minutes";
    ASSERT_TRUE(folder->item()->others);
    auto titles = folder->item()->others->find("_d_title_");
    ASSERT_TRUE(titles && titles->isString());
    EXPECT_NE(titles->asString().find(f.feeds[2]->title()), std::string::npos);
    EXPECT_EQ(titles->asString().find(f.feeds[3]->title()), std::string::npos) << "at most three titles";
    EXPECT_EQ(f.fx.mg->getSourceItemFromRSSId(folder->dbIdString()), folder);
    EXPECT_EQ(f.fx.mg->sesstionNormalDbIdStrings().front(), folder->dbIdString());

    const auto count = f.fx.mg->sourceAgItemList().size();
    auto [again, ok2, existed2] = f.create("Other name", {f.feeds[3], f.feeds[1], f.feeds[0], f.feeds[2]});
    EXPECT_EQ(again, folder);
    EXPECT_TRUE(ok2);
    EXPECT_TRUE(existed2);
    EXPECT_EQ(f.fx.mg->sourceAgItemList().size(), count) << "nothing created";
    EXPECT_EQ(f.fx.mg->existSourceAggregateItemFromIds({}), nullptr);

    // A subset is another folder.
    auto [three, ok3, existed3] = f.create("Three", {f.feeds[0], f.feeds[1], f.feeds[2]});
    EXPECT_TRUE(three && ok3);
    EXPECT_NE(three, folder);
    EXPECT_FALSE(existed3);
}

TEST(RBSourceManagerAggregates, AddingAndRemovingMembersCountsAndStores) {
    Feeds f;
    auto folder = f.fx.mg->createNullSourceAggregateName("Empty");
    ASSERT_TRUE(folder);
    auto add = [&](const std::vector<RBSourceItemPtr>& list) {
        MemberCounts c;
        f.fx.mg->addSourceItems(list, folder,
                                [&](std::int64_t a, std::int64_t e, std::int64_t x, bool ok) { c = {a, e, x, ok}; });
        return c;
    };
    auto remove = [&](const std::vector<RBSourceItemPtr>& list) {
        MemberCounts c;
        f.fx.mg->removeSourceItems(list, folder, [&](const auto&, std::int64_t r, std::int64_t m, std::int64_t x,
                                                     bool ok) { c = {r, m, x, ok}; });
        return c;
    };
    auto unstored = RBSourceItem::make();
    struct Step {
        const char* what;
        std::function<MemberCounts()> run;
        MemberCounts expected;
        std::size_t members;
    };
    const std::vector<Step> steps{
        {"empty list", [&] { return add({}); }, {0, 0, 0, false}, 0},
        {"two new and one without id", [&] { return add({f.feeds[2], f.feeds[0], unstored}); }, {2, 0, 1, true}, 2},
        {"all members already", [&] { return add({f.feeds[0], f.feeds[2]}); }, {0, 2, 0, true}, 2},
        {"one new, one member", [&] { return add({f.feeds[4], f.feeds[0]}); }, {1, 1, 0, true}, 3},
        {"none of them members", [&] { return remove({f.feeds[1], f.feeds[3]}); }, {0, 2, 0, true}, 3},
        {"one member out", [&] { return remove({f.feeds[0], f.feeds[1]}); }, {1, 1, 0, true}, 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.run(), step.expected);
        EXPECT_EQ(folder->sourceCount(), step.members);
    }
    // The live order follows the stored list, and the list is in the database.
    auto members = folder->sourceItems();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0], f.feeds[2]);
    EXPECT_EQ(members[1], f.feeds[4]);
    Fixture reopened(f.fx.home);
    reopened.mg->loadDataFromDB(true, false);
    auto again =
        std::dynamic_pointer_cast<RBSourceAggregateItem>(reopened.mg->getSourceItemFromRSSId(folder->dbIdString()));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->item()->idlist(), (std::vector<std::string>{f.feeds[2]->dbIdString(), f.feeds[4]->dbIdString()}));
}

TEST(RBSourceManagerAggregates, BuiltInFilterSetsAreFoundByFlagTheLaterWinning) {
    Feeds f;
    EXPECT_EQ(f.fx.mg->getTodayFilterAggregate(), nullptr);
    EXPECT_EQ(f.fx.mg->getMarkReadedFilterAggregate(), nullptr);
    auto today = f.fx.mg->createTodayFilterAggregate();
    auto read = f.fx.mg->createMarkReadedFilterAggregate();
    ASSERT_TRUE(today && read);
    EXPECT_TRUE(today->isFilterFlag());
    EXPECT_TRUE(today->isOnlyFilter());
    EXPECT_EQ(today->item()->name.value_or(""), "Today's Article");
    EXPECT_EQ(read->item()->name.value_or(""), "Mark as read");
    EXPECT_EQ(f.fx.mg->getTodayFilterAggregate(), today);
    EXPECT_EQ(f.fx.mg->getMarkReadedFilterAggregate(), read);
    auto later = f.fx.mg->createTodayFilterAggregate();
    ASSERT_TRUE(later);
    EXPECT_EQ(f.fx.mg->getTodayFilterAggregate(), later);
    // A plain filter set is neither.
    auto plain = f.fx.mg->createNullFilterSourceAggregateName("Mine");
    ASSERT_TRUE(plain && plain->isFilterFlag());
    EXPECT_EQ(f.fx.mg->getTodayFilterAggregate(), later);
    // The built-in conditions are stored with the set.
    EXPECT_EQ(today->item()->filterStyles()->dict(), QXEFilterStyle::FilterStylesToday()->dict());
    Fixture reopened(f.fx.home);
    reopened.mg->loadDataFromDB(true, false);
    auto back = reopened.mg->getTodayFilterAggregate();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dbIdString(), later->dbIdString());
    ASSERT_TRUE(back->item());
    EXPECT_EQ(back->item()->filterStyles()->dict(), QXEFilterStyle::FilterStylesToday()->dict());
}

TEST(RBSourceManagerAggregates, CandidatesAreStoredOnceAndCollectedIntoFolders) {
    Feeds f;
    FolderWatch added(f.fx.center, kRSMUserSourceAddNotification);
    auto option = [](const std::string& url) {
        auto o = RBAddOption::make();
        o->siteUrl = url;
        return o;
    };
    const auto liveUrl = f.feeds[1]->rssUrl();
    std::vector<RBAddOptionPtr> options{option("https://new.example/a"), option("https://new.example/a"),
                                        option(liveUrl), option("ftp://new.example/c")};
    std::vector<std::int64_t> states;
    RBSourceAggregateItemPtr folder;
    bool ok = false, existed = true;
    std::int64_t storedCount = -1;
    f.fx.mg->createSourceAggregate(
        "From candidates", options, [&](const RBAddOptionPtr&, std::int64_t state) { states.push_back(state); },
        [&](const RBSourceAggregateItemPtr& a, bool o, bool e, std::int64_t n) {
            folder = a;
            ok = o;
            existed = e;
            storedCount = n;
        });
    EXPECT_EQ(states, (std::vector<std::int64_t>{1, 2, 2, -1}));
    ASSERT_TRUE(folder && ok);
    EXPECT_FALSE(existed);
    EXPECT_EQ(storedCount, 1);
    ASSERT_EQ(folder->sourceCount(), 2u);
    auto newSource = f.fx.mg->getExistSourceItemFromURL("https://new.example/a");
    ASSERT_TRUE(newSource);
    EXPECT_EQ(folder->sourceItems()[0], newSource);
    EXPECT_EQ(folder->sourceItems()[1], f.feeds[1]);
    EXPECT_EQ(added.count.load(), 2) << "the folder, and the stored sources once";
    auto ids = f.fx.mg->sesstionDbIdStrings();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), newSource->dbIdString()), 0) << "stored without a home entry";

    // The same candidates again: all exist, so the folder is found.
    RBSourceAggregateItemPtr again;
    f.fx.mg->createSourceAggregate("Again", {option(liveUrl), option("https://new.example/a")}, nullptr,
                                   [&](const RBSourceAggregateItemPtr& a, bool, bool e, std::int64_t) {
                                       again = a;
                                       existed = e;
                                   });
    EXPECT_EQ(again, folder);
    EXPECT_TRUE(existed);

    // Two candidates of one member-to-be: once added, once existed.
    auto empty = f.fx.mg->createNullSourceAggregateName("Empty");
    MemberCounts c;
    f.fx.mg->addOptionFromItems({option(liveUrl), option(liveUrl), option("mailto:x@example.org")}, empty,
                                [&](const RBSourceAggregateItemPtr&, std::int64_t a, std::int64_t e, std::int64_t x,
                                    bool o) { c = {a, e, x, o}; });
    EXPECT_EQ(c, (MemberCounts{1, 1, 1, true}));
    EXPECT_EQ(empty->sourceItems(), (std::vector<RBSourceItemPtr>{f.feeds[1]}));
}

}  // namespace lunvex
