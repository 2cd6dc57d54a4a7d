// ctest-labels: unit
#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "SourceManagerTestSupport.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelDb.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

using namespace source_manager_test;

namespace source_manager_events_test {

std::atomic<int>& countLoads(const RBRssPtr& source, std::map<const void*, std::shared_ptr<std::atomic<int>>>& loads) {
    auto counter = std::make_shared<std::atomic<int>>(0);
    loads[source.get()] = counter;
    if (auto feed = std::dynamic_pointer_cast<RBSourceItem>(source))
        feed->setCountLoader([counter](const RBSourceItemPtr&) { ++*counter; });
    else if (auto aggregate = std::dynamic_pointer_cast<RBSourceAggregateItem>(source))
        aggregate->setCountLoader([counter](const RBSourceAggregateItemPtr&) { ++*counter; });
    return *counter;
}

}  // namespace source_manager_events_test

using namespace source_manager_events_test;

TEST(RBSourceManagerEvents, MarkingOneArticleReadTellsEveryFolderAndItsFeed) {
    Fixture fx(freshHome("srcmg-events-mark"));
    auto rid = addFeed(fx.news, "https://events.example/feed");
    std::int64_t nid = 0;
    fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
        db.execute("insert into manews (url,title,ifid,readed,subscribe) values (?,?,?,0,1)",
                   {std::string("https://events.example/a"), std::string("a"), rid});
        nid = db.lastInsertRowId();
    });
    fx.mg->loadDataFromDB(true, false);
    auto feed = fx.mg->getSourceItemFromRSSRId(rid);
    ASSERT_TRUE(feed);
    auto one = RecordingAggregate::make(801), two = RecordingAggregate::make(802);
    ASSERT_EQ(fx.mg->_safe_addToSourceAggregateItem(one), 1);
    ASSERT_EQ(fx.mg->_safe_addToSourceAggregateItem(two), 1);
    std::map<const void*, std::shared_ptr<std::atomic<int>>> loads;
    auto& feedLoads = countLoads(feed, loads);

    auto model = QXEModel::make();
    auto row = QXEModelDb::make();
    row->setDbNid(nid);
    row->setDbIfid(rid);
    model->setCacheDBObject(row);
    std::atomic<int> completions{0};
    std::atomic<bool> onMain{false}, ok{false};
    fx.mg->trySaveModelMarkReaded(model, true, [&](const std::shared_ptr<QXEModel>& m, bool success) {
        EXPECT_EQ(m, model);
        ok = success;
        onMain = pf::DispatchQueue::isMainThread();
        ++completions;
    });
    ASSERT_TRUE(test::waitFor([&] { return completions.load() == 1 && one->copy().size() == 1 && two->copy().size() == 1; }));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(onMain);
    for (const auto& folder : {one, two}) {
        auto heard = folder->copy().front();
        EXPECT_EQ(heard.source, feed);
        EXPECT_EQ(heard.code, 7);
        auto n = heard.info.find("nid");
        ASSERT_TRUE(n);
        EXPECT_EQ(n->integerValue(), nid);
    }
    EXPECT_EQ(feedLoads.load(), 0) << "a single mark does not recount the feed";
    std::int64_t readed = -1;
    fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
        readed = db.longForQuery("select readed from manews where nid=?", {pf::Value(nid)}).value_or(-1);
    });
    EXPECT_EQ(readed, 1);

    // An event from a folder reaches every other folder only.
    fx.mg->sourceAssociateEvent(one, 9, {});
    EXPECT_EQ(one->copy().size(), 1u);
    EXPECT_EQ(two->copy().size(), 2u);
}

TEST(RBSourceManagerEvents, EachKindReloadsOnlyOnTheEventsThatChangeItsCounts) {
    Fixture fx(freshHome("srcmg-events-table"));
    auto member = addFeed(fx.news, "https://events.example/member");
    auto other = addFeed(fx.news, "https://events.example/other");
    addFolder(fx.news, "Folder", sid(member));
    fx.mg->loadDataFromDB(true, false);
    auto feed = fx.mg->getSourceItemFromRSSRId(other);
    RBSourceAggregateItemPtr folder;
    for (const auto& a : fx.mg->sourceAgItemList())
        if (a->sourceCount() == 1) folder = a;
    ASSERT_TRUE(feed && folder);
    auto today = fx.mg->createTodayFilterAggregate();
    auto plain = fx.mg->createNullFilterSourceAggregateName("No conditions");
    ASSERT_TRUE(today && plain);
    std::map<const void*, std::shared_ptr<std::atomic<int>>> loads;
    countLoads(folder, loads);
    countLoads(today, loads);
    countLoads(plain, loads);

    const pf::Dictionary memberIds{{"ids", pf::Value(pf::Array{pf::Value(member)})}};
    const pf::Dictionary otherIds{{"ids", pf::Value(pf::Array{pf::Value(other)})}};
    struct Case {
        const char* what;
        RBRssPtr source;
        std::int64_t code;
        pf::Dictionary info;
        int folder, today, plain;
    };
    const std::vector<Case> cases{
        {"batch read naming a member", nullptr, 9, memberIds, 1, 1, 0},
        {"batch unread naming another feed", nullptr, 10, otherIds, 0, 1, 0},
        {"batch read of a feed", feed, 9, memberIds, 0, 1, 0},
        {"batch unread of a folder", today, 10, memberIds, 0, 0, 0},
        {"a feed added", feed, 20, {}, 0, 1, 0},
        {"a folder added", folder, 20, {}, 0, 0, 0},
        {"a feed deleted", feed, 21, {}, 0, 1, 0},
        {"one article read", feed, 7, {}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& [_, n] : loads) *n = 0;
        fx.mg->sourceAssociateEvent(c.source, c.code, c.info);
        EXPECT_EQ(loads[folder.get()]->load(), c.folder);
        EXPECT_EQ(loads[today.get()]->load(), c.today);
        EXPECT_EQ(loads[plain.get()]->load(), c.plain);
    }

    // A feed recounts on 9 and 10 only, and hears no user information.
    auto& feedLoads = countLoads(feed, loads);
    for (std::int64_t code : {7, 8, 20, 9, 10}) fx.mg->sourceItemRidAssociateEvent(other, code, memberIds);
    fx.mg->sourceItemRidAssociateEvent(std::nullopt, 9, {});
    fx.mg->sourceItemRidAssociateEvent(424242, 9, {});
    EXPECT_EQ(feedLoads.load(), 2);
}

TEST(RBSourceManagerEvents, DeletingSeveralArticlesNamesThemAllToTheFolders) {
    Fixture fx(freshHome("srcmg-events-delete"));
    auto rid = addFeed(fx.news, "https://events.example/many");
    std::vector<std::shared_ptr<QXEModel>> models;
    fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
        for (int i = 0; i < 3; ++i) {
            db.execute("insert into manews (url,title,ifid,del,subscribe) values (?,?,?,0,1)",
                       {"https://events.example/m" + std::to_string(i), std::string("m"), rid});
            auto model = QXEModel::make();
            auto row = QXEModelDb::make();
            row->setDbNid(db.lastInsertRowId());
            row->setDbIfid(rid);
            model->setCacheDBObject(row);
            models.push_back(model);
        }
    });
    fx.mg->loadDataFromDB(true, false);
    auto folder = RecordingAggregate::make(901);
    fx.mg->_safe_addToSourceAggregateItem(folder);
    std::atomic<int> blocks{0}, completions{0};
    fx.mg->trySaveModelsDelete(
        models, true, [&](bool ok) {
            EXPECT_TRUE(ok);
            ++blocks;
        },
        [&](const auto& list, bool ok) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(list.size(), 3u);
            EXPECT_EQ(blocks.load(), 1) << "the row goes first";
            ++completions;
        });
    ASSERT_TRUE(test::waitFor([&] { return completions.load() == 1 && folder->copy().size() == 1; }));
    auto heard = folder->copy().front();
    EXPECT_EQ(heard.code, 1);
    EXPECT_EQ(heard.source, nullptr);
    auto list = heard.info.find("nidlist");
    ASSERT_TRUE(list && list->isArray());
    EXPECT_EQ(list->asArray().size(), 3u);
    std::int64_t deleted = -1;
    fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
        deleted = db.longForQuery("select count(*) from manews where ifid=? and del=1", {pf::Value(rid)}).value_or(-1);
    });
    EXPECT_EQ(deleted, 3);

    // Renaming to the same text writes nothing; a filter set has no session date.
    auto feed = fx.mg->getSourceItemFromRSSRId(rid);
    ASSERT_TRUE(feed);
    EXPECT_TRUE(fx.mg->tryItemToAlias(feed, std::string("Many")));
    EXPECT_FALSE(fx.mg->tryItemToAlias(feed, std::string("Many")));
    EXPECT_EQ(feed->title(), "Many");
    EXPECT_TRUE(fx.mg->tryItemToNewRemarks(feed, std::string("note")));
    EXPECT_FALSE(fx.mg->tryItemToNewRemarks(feed, std::string("note")));
    EXPECT_FALSE(fx.mg->tryItemFlsessionDate(folder, 1.0));
    EXPECT_TRUE(fx.mg->tryItemFlsessionDate(feed, 1'800'000'000.0));
    EXPECT_FALSE(fx.mg->buildSourceChannel(feed)) << "no stored channel";
    EXPECT_FALSE(fx.mg->tryItemToAlias(nullptr, std::string("x")));
}

TEST(RBSourceManagerEvents, TagsAreAddedRenamedAndRemovedInTheDatabaseAndTheRecord) {
    Fixture fx(freshHome("srcmg-events-tags"));
    auto rid = addFeed(fx.news, "https://events.example/tagged");
    fx.mg->loadDataFromDB(true, false);
    auto feed = fx.mg->getSourceItemFromRSSRId(rid);
    ASSERT_TRUE(feed);
    auto names = [&] { return fx.news->tagNamesForItemIdString(sid(rid)); };
    using Names = std::vector<std::string>;
    EXPECT_FALSE(fx.mg->tryItemModifyTag(feed, std::nullopt, std::nullopt));
    EXPECT_TRUE(fx.mg->tryItemModifyTag(feed, std::string("same"), std::string("same"))) << "nothing to write";
    EXPECT_TRUE(fx.mg->tryItemModifyTag(feed, std::nullopt, std::string("tech")));
    EXPECT_EQ(names(), Names{"tech"});
    EXPECT_TRUE(feed->item()->containTagString(std::string("tech")));
    EXPECT_TRUE(fx.mg->tryItemModifyTag(feed, std::string("tech"), std::string("science")));
    EXPECT_EQ(names(), Names{"science"});
    EXPECT_TRUE(feed->item()->containTagString(std::string("science")));
    EXPECT_FALSE(feed->item()->containTagString(std::string("tech")));
    EXPECT_TRUE(fx.mg->tryItemModifyTag(feed, std::string("science"), std::nullopt));
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(feed->item()->containTagString(std::string("science")));
    EXPECT_FALSE(fx.mg->tryItemModifyTag(RBSourceItem::make(), std::nullopt, std::string("x"))) << "no record";

    // Reloading takes the database's names.
    fx.mg->tryItemModifyTag(feed, std::nullopt, std::string("news"));
    feed->item()->tags.reset();
    std::atomic<bool> done{false}, ok{false};
    fx.mg->tryReloadItemTags(feed, [&](const RBRssPtr&, bool success) {
        ok = success;
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done.load(); }));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(feed->item()->containTagString(std::string("news")));
}

}  // namespace lunvex
