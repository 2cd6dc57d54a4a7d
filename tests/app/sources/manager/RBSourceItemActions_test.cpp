// ctest-labels: unit
#include <gtest/gtest.h>

#include <array>
#include <mutex>

#include "SourceManagerTestSupport.h"
#include "app/feeds/model/QXEModel.h"
#include "app/feeds/model/QXEModelDb.h"
#include "app/update/QXEItem.h"
#include "foundation/dispatch/DispatchQueue.h"

namespace lunvex {

using namespace source_manager_test;

namespace source_item_actions_test {

std::vector<std::int64_t> addUnread(const std::shared_ptr<QXNewsManager>& news, std::int64_t rid, int count) {
    std::vector<std::int64_t> nids;
    news->dataDB()->inTransaction([&](pf::sql::Database& db) {
        for (int i = 0; i < count; ++i) {
            db.execute("insert into manews (url,title,ifid,subscribe) values (?,?,?,1)",
                       {"https://items.example/" + std::to_string(rid) + "/" + std::to_string(i),
                        "Article " + std::to_string(i), rid});
            nids.push_back(db.lastInsertRowId());
        }
        return true;
    });
    return nids;
}

}  // namespace source_item_actions_test

using namespace source_item_actions_test;

TEST(RBSourceItemActions, MarkingAllReadAnswersOnMainAndASecondMarkMeanwhileIsTurnedAway) {
    Fixture fx(freshHome("srcitem-mark"));
    auto rid = addFeed(fx.news, "https://items.example/feed");
    addUnread(fx.news, rid, 3);
    fx.mg->loadDataFromDB(true, false);
    auto feed = fx.mg->getSourceItemFromRSSRId(rid);
    ASSERT_TRUE(feed);
    feed->item()->setNextCount(3);

    struct Answer {
        bool ok, done, onMain;
        std::int64_t count;
    };
    std::vector<Answer> answers;
    auto block = [&](const RBRssPtr& s, bool ok, std::int64_t count, bool done) {
        EXPECT_EQ(s, feed);
        answers.push_back({ok, done, pf::DispatchQueue::isMainThread(), count});
    };
    feed->asynMakeRead(true, block);
    feed->asynMakeRead(true, block);
    ASSERT_TRUE(test::waitFor([&] { return answers.size() == 2; }));
    std::sort(answers.begin(), answers.end(), [](const Answer& a, const Answer& b) { return a.count < b.count; });
    EXPECT_EQ(answers[0].count, -1) << "the second mark is turned away";
    EXPECT_FALSE(answers[0].done);
    EXPECT_EQ(answers[1].count, 3);
    EXPECT_TRUE(answers[1].ok);
    EXPECT_TRUE(answers[1].done);
    EXPECT_TRUE(answers[0].onMain && answers[1].onMain);
    EXPECT_EQ(feed->item()->nextMoreCount(), 0);

    // Free again once the mark answered.
    answers.clear();
    feed->asynMakeRead(true, block);
    ASSERT_TRUE(test::waitFor([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0].count, 0);
}

TEST(RBSourceItemActions, PagingBackwardsReversesThePageAndOpeningAnArticleCountsTheRead) {
    Fixture fx(freshHome("srcitem-pages"));
    auto rid = addFeed(fx.news, "https://items.example/pages");
    auto nids = addUnread(fx.news, rid, 4);
    fx.mg->loadDataFromDB(true, false);
    auto feed = fx.mg->getSourceItemFromRSSRId(rid);
    ASSERT_TRUE(feed);

    auto nidsOf = [](RBSourceManager::ModelList& page) {
        std::vector<std::int64_t> out;
        for (const auto& m : page) out.push_back(m->cacheDBObject()->dbNid().value_or(-1));
        return out;
    };
    std::vector<std::int64_t> forward, backward;
    std::int64_t first = -1;
    feed->queryLastDBModels(10, false, false, std::nullopt,
                            [&](const RBRssPtr&, std::uint64_t, RBSourceManager::ModelList& page, std::int64_t,
                                std::int64_t, bool) { forward = nidsOf(page); });
    feed->queryLastDBModels(10, true, true, std::nullopt,
                            [&](const RBRssPtr&, std::uint64_t, RBSourceManager::ModelList& page, std::int64_t before,
                                std::int64_t, bool) {
                                backward = nidsOf(page);
                                first = before;
                            });
    ASSERT_EQ(forward.size(), 4u);
    std::reverse(forward.begin(), forward.end());
    EXPECT_EQ(backward, forward) << "pre and reverse ask for the plain order, then reverse it";
    EXPECT_EQ(first, 0);

    // Opening: a read count of 3 becomes 4 and the record keeps the article.
    feed->item()->readCount = 3;
    auto model = QXEModel::make();
    auto row = QXEModelDb::make();
    row->setDbNid(nids[1]);
    row->setDbIfid(rid);
    model->setCacheDBObject(row);
    std::atomic<int> done{0};
    std::atomic<bool> ok{false};
    fx.mg->tryAddModelAccess(model, feed, nullptr, [&](const std::shared_ptr<QXEModel>&, bool success) {
        ok = success;
        ++done;
    });
    ASSERT_TRUE(test::waitFor([&] { return done.load() == 1; }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(feed->item()->readCount, OptInt(4));
    EXPECT_EQ(feed->item()->lastReadId, OptInt(nids[1]));
    std::int64_t stored = -1, access = -1;
    fx.news->queueDB()->inDatabase([&](pf::sql::Database& db) {
        stored = db.longForQuery("select readCount from mg_item_tb where rid=?", {pf::Value(rid)}).value_or(-1);
    });
    fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
        access = db.longForQuery("select access from manews where nid=?", {pf::Value(nids[1])}).value_or(-1);
    });
    EXPECT_EQ(stored, 4);
    EXPECT_EQ(access, 1);
}

TEST(RBSourceItemActions, ADownloadStateTheEngineDoesNotHoldIsResetAfterOneAnswer) {
    Fixture fx(freshHome("srcitem-downloading"));
    auto rid = addFeed(fx.news, "https://items.example/state");
    fx.mg->loadDataFromDB(true, false);
    auto feed = fx.mg->getSourceItemFromRSSRId(rid);
    ASSERT_TRUE(feed);
    auto record = RBSourceManager::engineRecordOfSource(feed);
    ASSERT_TRUE(record);
    record->setDownloadState(3);
    EXPECT_TRUE(feed->downloading());
    EXPECT_EQ(record->downloadState(), 0);
    EXPECT_FALSE(feed->downloading());
    record->setDownloadState(2);
    EXPECT_FALSE(feed->autoDownloadData(false, true, nullptr, nullptr)) << "already under way";
}

// Deleting a feed's articles in the background answers on the main queue, signals the
// feed, and tells the folders holding it and the lists; nothing deleted tells no one.
TEST(RBSourceItemActions, DeletingAFeedsArticlesTellsItsFoldersAndTheLists) {
    Fixture fx(freshHome("srcitem-delete"));
    auto member = addFeed(fx.news, "https://items.example/member");
    auto other = addFeed(fx.news, "https://items.example/other");
    auto nids = addUnread(fx.news, member, 4);
    addUnread(fx.news, other, 2);
    ASSERT_TRUE(fx.news->dataDB()->updateResult("update manews set liked=1 where nid=?", {nids[0]}));
    addFolder(fx.news, "Folder", sid(member));
    fx.mg->loadDataFromDB(true, false);
    auto feed = fx.mg->getSourceItemFromRSSRId(member);
    auto outside = fx.mg->getSourceItemFromRSSRId(other);
    RBSourceAggregateItemPtr folder;
    for (const auto& a : fx.mg->sourceAgItemList())
        if (a->sourceCount() == 1) folder = a;
    ASSERT_TRUE(feed && outside && folder);

    std::mutex m;
    std::vector<std::pair<RBRssPtr, std::string>> told;
    folder->setItemNotesValueChangedBlock([&](const RBRssPtr& s, const std::string& key) {
        std::lock_guard lock(m);
        told.emplace_back(s, key);
    });
    auto& center = pf::NotificationCenter::defaultCenter();
    std::atomic<int> destroyed{0};
    pf::Dictionary destroyInfo;
    auto token = center.addObserver("__RBSourceItemArticleDestoryNotification__", nullptr, nullptr,
                                    [&](const pf::Notification& n) {
                                        std::lock_guard lock(m);
                                        destroyInfo = n.userInfo;
                                        ++destroyed;
                                    });
    struct Answer {
        std::int64_t deleted = -2, remaining = -2;
        bool onMain = false, done = false;
    };
    auto run = [&](const RBSourceItemPtr& source, std::int64_t option) {
        auto answer = std::make_shared<Answer>();
        source->asynDeleteArticle(option, [answer](std::int64_t d, std::int64_t r, std::int64_t, std::int64_t) {
            answer->deleted = d;
            answer->remaining = r;
            answer->onMain = pf::DispatchQueue::isMainThread();
            answer->done = true;
        });
        EXPECT_TRUE(test::waitFor([&] { return answer->done; }));
        return *answer;
    };

    // All but the favourite.
    auto kept = run(feed, 1);
    EXPECT_EQ(kept.deleted, 3);
    EXPECT_TRUE(kept.onMain);
    std::int64_t left = -1;
    fx.news->dataDB()->inDatabase([&](pf::sql::Database& db) {
        left = db.longForQuery("select count(*) from manews where ifid=?", {member}).value_or(-1);
    });
    EXPECT_EQ(left, 1);
    ASSERT_TRUE(test::waitFor([&] { return destroyed.load() == 1; }));
    {
        std::lock_guard lock(m);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, feed);
        EXPECT_EQ(told[0].second, "deleteArticle:fromDB:");
        EXPECT_EQ(destroyInfo.get("object").asObject(), feed);
        EXPECT_EQ(destroyInfo.get("option").integerValue(), 1);
        EXPECT_EQ(destroyInfo.get("delCount").integerValue(), 3);
    }
    // A feed outside the folder is announced to the lists only.
    EXPECT_EQ(run(outside, 0).deleted, 2);
    ASSERT_TRUE(test::waitFor([&] { return destroyed.load() == 2; }));
    // Nothing left to delete but the favourite: no one is told.
    EXPECT_EQ(run(feed, 1).deleted, 0);
    EXPECT_EQ(run(feed, 7).deleted, -1) << "an unknown option deletes nothing";
    {
        std::lock_guard lock(m);
        EXPECT_EQ(told.size(), 1u);
    }
    EXPECT_EQ(destroyed.load(), 2);
    center.removeObserver(token);
}

}  // namespace lunvex
