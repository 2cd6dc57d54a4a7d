// ctest-labels: unit
#include <gtest/gtest.h>

#include "SourceManagerTestSupport.h"
#include "app/update/QXEItem.h"

namespace lunvex {

using namespace source_manager_test;

namespace source_manager_delete_test {

struct Store {
    Fixture fx{freshHome("srcmg-delete")};
    std::atomic<int> deletes{0};
    pf::NotificationCenter::Token token;
    Store() {
        fx.mg->loadDataFromDB(true, false);
        token = fx.center.addObserver(kRSMUserSourceDelNotification, nullptr, nullptr,
                                      [this](const pf::Notification&) { ++deletes; });
    }
    ~Store() { fx.center.removeObserver(token); }

    // A stored, registered source of the kind with `articles` articles.
    RBSourceItemPtr source(const std::string& url, std::int64_t conftype, int articles) {
        auto record = QXEItem::RSSItemWithUrlString(url);
        record->conftype = conftype;
        record->gid = fx.news->userGroup()->gid;
        record->cateid = fx.news->userCategory()->cateid;
        auto live = RBSourceItem::make(record);
        EXPECT_TRUE(fx.mg->private_addItem(record, live, true, 4));
        fx.news->dataDB()->inTransaction([&](pf::sql::Database& db) {
            for (int i = 0; i < articles; ++i)
                db.execute("insert into manews (url,title,ifid,subscribe) values (?,?,?,1)",
                           {url + "/" + std::to_string(i), "t", *record->rid});
            return true;
        });
        return live;
    }
    std::int64_t count(const char* sql, std::int64_t rid) {
        std::int64_t n = -1;
        auto q = std::string(sql).find("mg_item_tb") != std::string::npos ? fx.news->queueDB() : fx.news->dataDB();
        q->inDatabase([&](pf::sql::Database& db) { n = db.longForQuery(sql, {pf::Value(rid)}).value_or(-1); });
        return n;
    }
};

}  // namespace source_manager_delete_test

using namespace source_manager_delete_test;

TEST(RBSourceManagerDelete, FeedKeepsItsArticlesAndPluginSourceLosesThem) {
    Store s;
    struct Case {
        std::int64_t conftype;
        std::int64_t articlesAfter, rowsAfter;
        bool keepsId;
    };
    for (const auto& c : {Case{10, 4, 1, true}, Case{12, 0, 0, false}}) {
        SCOPED_TRACE(c.conftype);
        auto live = s.source("https://del.example/" + std::to_string(c.conftype), c.conftype, 4);
        const auto rid = *live->item()->rid;
        const int before = s.deletes.load();
        EXPECT_TRUE(s.fx.mg->deleteSourceItem(live));
        EXPECT_EQ(s.count("select count(*) from manews where ifid=?", rid), c.articlesAfter);
        EXPECT_EQ(s.count("select count(*) from mg_item_tb where rid=?", rid), c.rowsAfter);
        if (c.rowsAfter) {
            EXPECT_EQ(s.count("select count(*) from mg_item_tb where rid=? and del=1 and subscribe=0", rid), 1);
        }
        EXPECT_EQ(s.fx.mg->getSourceItemFromRSSRId(rid), nullptr);
        EXPECT_FALSE(live->bsubscribe());
        EXPECT_EQ(live->item()->rid.has_value(), c.keepsId);
        auto ids = s.fx.mg->sesstionDbIdStrings();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), sid(rid)), 0);
        ASSERT_TRUE(test::waitFor([&] { return s.deletes.load() == before + 1; }));
        // Twice: nothing more.
        EXPECT_FALSE(s.fx.mg->deleteSourceItem(live));
        EXPECT_FALSE(test::waitFor([&] { return s.deletes.load() > before + 1; }, 0.2));
    }

    // The deleted feed comes back under its old id when added again.
    auto option = RBAddOption::make();
    option->siteUrl = "https://del.example/10";
    auto again = s.fx.mg->loadOrCreateSourceItemWithAddOption(option);
    ASSERT_TRUE(again->item()->rid);
    const auto rid = *again->item()->rid;
    EXPECT_TRUE(s.fx.mg->private_addItem(again->item(), again, true, 4));
    EXPECT_EQ(s.count("select count(*) from mg_item_tb where rid=? and del=0 and subscribe=1", rid), 1);
    EXPECT_EQ(s.fx.mg->getSourceItemFromRSSRId(rid), again);
}

TEST(RBSourceManagerDelete, FolderWithMembersDeletesEachMemberEverywhere) {
    Store s;
    auto a = s.source("https://m.example/a", 10, 1);
    auto b = s.source("https://m.example/b", 10, 1);
    auto c = s.source("https://m.example/c", 10, 1);
    auto folder = addFolder(s.fx.news, "Both", a->dbIdString() + "," + b->dbIdString());
    auto other = addFolder(s.fx.news, "Other", b->dbIdString() + "," + c->dbIdString());
    s.fx.mg->loadDataFromDB(true, false);
    auto live = std::dynamic_pointer_cast<RBSourceAggregateItem>(s.fx.mg->getSourceItemFromRSSId(aid(folder)));
    auto otherLive = std::dynamic_pointer_cast<RBSourceAggregateItem>(s.fx.mg->getSourceItemFromRSSId(aid(other)));
    ASSERT_TRUE(live && otherLive);
    ASSERT_EQ(live->sourceCount(), 2u);
    auto liveA = live->sourceItems()[0], liveB = live->sourceItems()[1];
    liveA->setBsubscribe(true);
    liveB->setBsubscribe(false);  // not subscribed: not deleted, not reported

    std::vector<std::string> heard;
    EXPECT_TRUE(s.fx.mg->deleteSourceAggregateItem(live, true, [&](const RBRssPtr& r) { heard.push_back(r->dbIdString()); }));
    EXPECT_EQ(heard, (std::vector<std::string>{aid(folder), a->dbIdString()}));
    EXPECT_EQ(s.fx.mg->getSourceItemFromRSSId(aid(folder)), nullptr);
    EXPECT_EQ(s.fx.mg->getSourceItemFromRSSId(a->dbIdString()), nullptr);
    EXPECT_NE(s.fx.mg->getSourceItemFromRSSId(b->dbIdString()), nullptr);
    EXPECT_EQ(otherLive->sourceCount(), 2u) << "the other folder keeps its members";

    liveB->setBsubscribe(true);
    EXPECT_TRUE(s.fx.mg->deleteSourceItem(liveB));
    EXPECT_EQ(otherLive->sourceCount(), 1u) << "a deleted feed leaves every folder";
}

}  // namespace lunvex
