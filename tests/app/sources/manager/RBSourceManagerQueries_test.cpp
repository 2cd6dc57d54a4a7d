// ctest-labels: unit
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>

#include "SourceManagerTestSupport.h"
#include "app/feeds/model/QXEFilterStyle.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/RBFilter.h"
#include "corvik/QXDispatch.h"
#include "app/sources/manager/RBMainSignalQueue.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

using namespace source_manager_test;

namespace source_manager_queries_test {

// A condition list testing one column, as the filter editor stores it.
std::vector<QXFConditionEntry> testing(const std::string& column, std::int64_t value) {
    pf::Value v(value);
    return {{" and ", QXFClause{"(" + column + " = ?)", {FilterValue{v, nullptr, {}}}, {FilterTest{column, "=", v}}}}};
}

// The text with runs of blanks as one and none at the ends: the fragments
// pad each piece with blanks, which SQL does not see.
std::string blanksFolded(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += ch;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Articles of one feed: (access, liked, del) per row.
void addArticles(const std::shared_ptr<QXNewsManager>& news, std::int64_t rid,
                 const std::vector<std::array<int, 3>>& rows) {
    news->dataDB()->inTransaction([&](pf::sql::Database& db) {
        int i = 0;
        for (const auto& r : rows)
            db.execute("insert into manews (url,title,ifid,access,liked,del,readed,subscribe) values (?,?,?,?,?,?,0,1)",
                       {"https://q.example/" + std::to_string(rid) + "/" + std::to_string(i++), std::string("t"), rid,
                        r[0], r[1], r[2]});
        return true;
    });
}

}  // namespace source_manager_queries_test

using namespace source_manager_queries_test;

TEST(RBSourceManagerQueries, ListModesAddOnlyTheTestsTheFilterDoesNotMake) {
    struct Case {
        const char* what;
        std::int64_t mode;
        bool subscribed;
        std::optional<std::vector<QXFConditionEntry>> filter;
        std::string prefix;  // the manager's own text before the filter's
    };
    const std::vector<Case> cases{
        {"mode 1", 1, true, std::nullopt, " and (del = 0)  and (access = 0)"},
        {"mode 2", 2, true, std::nullopt, " and (del = 0)  and (liked = 0) "},
        {"mode 3", 3, true, std::nullopt, " and (del = 0)  and (access = 0)  and (liked = 0) "},
        {"mode 4 adds nothing", 4, true, std::nullopt, " and (del = 0) "},
        {"mode 5", 5, true, std::nullopt, " and (del = 0)  and (access = 0 or liked = 1)"},
        {"an unknown mode adds nothing", 7, true, std::nullopt, " and (del = 0) "},
        {"104 on a subscribed aggregate", 104, true, std::nullopt, " and (del = 0)  and (subscribe = 1) "},
        {"101 on an unsubscribed aggregate", 101, false, std::nullopt,
         " and (del = 0)  and (subscribe = 0)  and (access = 0)"},
        {"100 is a feed's mode 100", 100, true, std::nullopt, " and (del = 0) "},
        {"the filter tests del", 4, true, testing("del", 1), ""},
        {"the filter tests access", 3, true, testing("access", 1), " and (del = 0)  and (liked = 0) "},
        {"the filter tests liked", 3, true, testing("liked", 1), " and (del = 0)  and (access = 0) "},
        {"mode 5 with a liked test", 5, true, testing("liked", 0), " and (del = 0) "},
        {"the filter tests subscribe", 101, true, testing("subscribe", 0), " and (del = 0)  and (access = 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto text = RBSourceManager::private_considerFromFilterSet(c.mode, c.subscribed, c.filter);
        std::string filterText = c.filter ? MakeConsiderFromFilter(*c.filter).sql() : "";
        EXPECT_EQ(blanksFolded(text.sql()), blanksFolded(c.prefix + filterText));
        EXPECT_EQ(text.values().size(), c.filter ? 1u : 0u);
    }
}

TEST(RBSourceManagerQueries, PagesFollowTheListModeAgainstTheDatabase) {
    Fixture fx(freshHome("srcmg-queries-modes"));
    auto rid = addFeed(fx.news, "https://q.example/feed");
    // unread, unread, read, read and liked, unread and liked, deleted
    addArticles(fx.news, rid, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}});
    fx.mg->loadDataFromDB(true, false);
    auto feed = fx.mg->getSourceItemFromRSSRId(rid);
    ASSERT_TRUE(feed);

    struct Case {
        const char* what;
        std::int64_t mode;
        std::optional<std::vector<QXFConditionEntry>> filter;
        std::size_t articles;
    };
    const std::vector<Case> cases{
        {"mode 1: not opened", 1, std::nullopt, 3},
        {"mode 3: neither opened nor liked", 3, std::nullopt, 2},
        {"mode 5: not opened or liked", 5, std::nullopt, 4},
        {"mode 104 on a feed: everything kept", 104, std::nullopt, 5},
        {"a filter testing access replaces mode 1's test", 1, testing("access", 1), 2},
        {"a filter testing del shows the deleted one", 4, testing("del", 1), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t got = 99;
        bool asked = false;
        fx.mg->queryLastDBModels(feed, 50, false, c.mode, c.filter,
                                 [&](const RBRssPtr& s, bool a, std::uint64_t size, RBSourceManager::ModelList& page,
                                     std::int64_t, std::int64_t, bool) {
                                     EXPECT_EQ(s, feed);
                                     EXPECT_EQ(size, 50u);
                                     asked = a;
                                     got = page.size();
                                 });
        EXPECT_TRUE(asked);
        EXPECT_EQ(got, c.articles);
    }

    // Without an anchor the direction is 0, whatever was asked.
    std::int64_t direction = -7;
    OptInt anchor = 1;
    fx.mg->queryDBModels(feed, std::nullopt, 20, 1, false, 4, std::nullopt, std::nullopt,
                         [&](const RBRssPtr&, bool, const OptInt& nid, std::uint64_t, std::int64_t d,
                             RBSourceManager::ModelList&, std::int64_t, std::int64_t, bool) {
                             direction = d;
                             anchor = nid;
                         });
    EXPECT_EQ(direction, 0);
    EXPECT_FALSE(anchor);

    // A source of another kind is answered at once without a query.
    auto account = RBSourceCommonItem::makeWithAccountId("0");
    bool called = false;
    fx.mg->queryDBModels(account, 5, 20, 1, false, 4, std::nullopt, std::nullopt,
                         [&](const RBRssPtr& s, bool a, const OptInt& nid, std::uint64_t size, std::int64_t d,
                             RBSourceManager::ModelList& page, std::int64_t before, std::int64_t after, bool ran) {
                             called = true;
                             EXPECT_EQ(s, account);
                             EXPECT_FALSE(a);
                             EXPECT_EQ(nid, OptInt(5));
                             EXPECT_EQ(size, 20u);
                             EXPECT_EQ(d, 1);
                             EXPECT_TRUE(page.empty());
                             EXPECT_EQ(before, -1);
                             EXPECT_EQ(after, -1);
                             EXPECT_FALSE(ran);
                         });
    EXPECT_TRUE(called);

    // The keyword search over another kind looks through every article.
    std::size_t found = 0;
    fx.mg->queryDBModelsKeyword("t", account, std::nullopt, 50, 1, false, 4, std::nullopt, nullptr,
                                [&](const std::string& k, const RBRssPtr& s, const OptInt&, std::uint64_t,
                                    std::int64_t d, RBSourceManager::ModelList& page, std::int64_t, std::int64_t,
                                    bool) {
                                    EXPECT_EQ(k, "t");
                                    EXPECT_EQ(s, account);
                                    EXPECT_EQ(d, 0);
                                    found = page.size();
                                });
    EXPECT_EQ(found, 5u);

    // Counts go to feeds; an ordinary folder gets no answer.
    std::atomic<bool> counted{false};
    fx.mg->queryModelBaseCountItem(feed, [&](const RBRssPtr& s, std::int64_t, std::int64_t, bool) {
        EXPECT_EQ(s, feed);
        counted = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return counted.load(); }));
    bool folderAnswered = false;
    auto folder = fx.mg->createNullSourceAggregateName("Plain");
    fx.mg->queryModelBaseCountItem(folder, [&](const RBRssPtr&, std::int64_t, std::int64_t, bool) {
        folderAnswered = true;
    });
    EXPECT_FALSE(folderAnswered);
}

TEST(RBSourceManagerQueries, MarkingATenThousandArticleFolderReadIsOneBatchForTheScreens) {
    Fixture fx(freshHome("srcmg-queries-ten-thousand"));
    std::vector<std::int64_t> rids;
    std::string ids;
    for (int f = 0; f < 10; ++f) {
        auto rid = addFeed(fx.news, "https://q.example/big" + std::to_string(f));
        rids.push_back(rid);
        addArticles(fx.news, rid, std::vector<std::array<int, 3>>(1000, {0, 0, 0}));
        ids += (ids.empty() ? "" : ",") + sid(rid);
    }
    addFolder(fx.news, "Big", ids);
    fx.mg->loadDataFromDB(true, false);
    RBSourceAggregateItemPtr folder;
    for (const auto& a : fx.mg->sourceAgItemList())
        if (a->sourceCount() == 10) folder = a;
    ASSERT_TRUE(folder);
    auto listener = RecordingAggregate::make(990);
    ASSERT_EQ(fx.mg->_safe_addToSourceAggregateItem(listener), 1);

    // What a list screen hears of each member.
    struct Heard {
        int nextCount = 0;
        bool offMain = false;
    };
    std::map<const void*, Heard> heard;  // written on the main thread only
    std::vector<pf::Object::Token> tokens;
    std::mutex offMainLock;
    bool anyOffMain = false;
    for (auto rid : rids) {
        auto feed = fx.mg->getSourceItemFromRSSRId(rid);
        ASSERT_TRUE(feed);
        const void* key = feed.get();
        heard[key];
        tokens.push_back(feed->addObserver("changedSelectorStr", [&, key](pf::Object& o, const pf::KeyChange&) {
            if (!pf::DispatchQueue::isMainThread()) {
                std::lock_guard lock(offMainLock);
                anyOffMain = true;
                return;
            }
            auto source = dynamic_cast<RBRssProtocol*>(&o);
            if (source && source->changedSelectorStr() == std::optional<std::string>("nextCount"))
                ++heard[key].nextCount;
        }));
    }

    std::atomic<int> blocks{0};
    std::atomic<std::int64_t> total{-1};
    std::atomic<bool> success{false};
    fx.mg->batchModelsMarkToReaded(true, folder,
                                   [&](const RBRssPtr& s, bool readed, std::int64_t count, bool ok,
                                       const std::optional<std::vector<std::int64_t>>&, const OptInt&) {
                                       EXPECT_EQ(s, folder);
                                       EXPECT_TRUE(readed);
                                       total = count;
                                       success = ok;
                                       ++blocks;
                                   });
    ASSERT_TRUE(test::waitFor(
        [&] {
            if (blocks.load() != 1 || listener->copy().size() != 1) return false;
            for (auto& [_, h] : heard)
                if (h.nextCount == 0) return false;
            return RBMainSignalQueue::shared().pendingCount() == 0;
        },
        30.0)) << "blocks " << blocks.load() << " events " << listener->copy().size() << " pending "
                 << RBMainSignalQueue::shared().pendingCount() << " counts " << [&] {
                        std::string t;
                        for (auto& [_, h] : heard) t += std::to_string(h.nextCount) + " ";
                        return t;
                    }();
    EXPECT_EQ(total.load(), 10000);
    EXPECT_TRUE(success);
    auto event = listener->copy().front();
    EXPECT_EQ(event.source, folder);
    EXPECT_EQ(event.code, 9);
    EXPECT_EQ(event.info.find("count")->integerValue(), 10000);
    auto idList = event.info.find("ids");
    ASSERT_TRUE(idList && idList->isArray());
    EXPECT_EQ(idList->asArray().size(), 10u);
    EXPECT_FALSE(event.info.find("rids"));
    for (auto& [_, h] : heard) EXPECT_EQ(h.nextCount, 1) << "one count signal per source";
    EXPECT_FALSE(anyOffMain);
    std::int64_t readed = -1;
    fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
        readed = db.longForQuery("select count(*) from manews where readed = 1").value_or(-1);
    });
    EXPECT_EQ(readed, 10000);
    std::size_t i = 0;
    for (auto rid : rids) fx.mg->getSourceItemFromRSSRId(rid)->removeObserver(tokens[i++]);
}

TEST(RBSourceManagerQueries, AFilterSetMarkTellsItselfAndEachFeedItTouched) {
    Fixture fx(freshHome("srcmg-queries-filter"));
    auto a = addFeed(fx.news, "https://q.example/fa");
    auto b = addFeed(fx.news, "https://q.example/fb");
    addArticles(fx.news, a, {{0, 1, 0}, {0, 0, 0}});
    addArticles(fx.news, b, {{0, 1, 0}});
    fx.mg->loadDataFromDB(true, false);
    // A filter set of liked articles.
    auto filter = fx.mg->createNullFilterSourceAggregateName("Liked");
    ASSERT_TRUE(filter);
    auto set = filter->item()->filterStyles();
    ASSERT_TRUE(set);
    auto wrap = RBFilterWrap::make();
    ASSERT_TRUE(wrap);
    set->dbLoadMFilterEnable = true;
    set->enable = true;
    wrap->enable = true;
    ASSERT_TRUE(set->addFilterWrap(wrap));
    set->editFilterWrap(wrap);
    auto liked = RBBaseFilter::makeForClass(4);
    ASSERT_TRUE(liked);
    liked->setLeftSets({1});  // "liked"
    liked->value = pf::Value(1);
    liked->enable = true;
    ASSERT_TRUE(set->addFilter(liked));
    ASSERT_FALSE(set->dbLoadFilterConsider().empty());
    auto listener = RecordingAggregate::make(991);
    ASSERT_EQ(fx.mg->_safe_addToSourceAggregateItem(listener), 1);
    std::map<std::int64_t, std::shared_ptr<std::atomic<int>>> recounts;
    for (auto rid : {a, b}) {
        auto counter = std::make_shared<std::atomic<int>>(0);
        recounts[rid] = counter;
        fx.mg->getSourceItemFromRSSRId(rid)->setCountLoader([counter](const RBSourceItemPtr&) { ++*counter; });
    }
    std::atomic<std::int64_t> total{-1};
    fx.mg->batchModelsMarkToReaded(true, filter,
                                   [&](const RBRssPtr&, bool, std::int64_t count, bool, const auto&, const auto&) {
                                       total = count;
                                   });
    ASSERT_TRUE(test::waitFor([&] {
        return total.load() >= 0 && listener->copy().size() == 1 && recounts[a]->load() == 1 &&
               recounts[b]->load() == 1;
    }));
    EXPECT_EQ(total.load(), 2);
    auto event = listener->copy().front();
    EXPECT_EQ(event.source, filter);
    auto rids = event.info.find("rids");
    ASSERT_TRUE(rids && rids->isArray());
    EXPECT_EQ(rids->asArray().size(), 2u);
}

TEST(RBSourceManagerQueries, OtherKindsAreNotMarked) {
    Fixture fx(freshHome("srcmg-queries-other"));
    bool called = false;
    auto account = RBSourceCommonItem::makeWithAccountId("0");
    fx.mg->batchModelsMarkToReaded(true, account, [&](auto&&...) { called = true; });
    fx.mg->batchModelsMarkToReaded(true, nullptr, [&](auto&&...) { called = true; });
    // Whatever had been queued would run before this main-queue block.
    std::atomic<bool> barrier{false};
    corvik::QXDispatch::ASYN_UIBg([&] { corvik::QXDispatch::ASYN_Main([&] { barrier = true; }); });
    ASSERT_TRUE(test::waitFor([&] { return barrier.load(); }));
    EXPECT_FALSE(called);
}

}  // namespace lunvex
