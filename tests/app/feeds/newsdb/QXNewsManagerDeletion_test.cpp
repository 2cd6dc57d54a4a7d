// ctest-labels: unit
#include <gtest/gtest.h>

#include "NewsDbQueryTestSupport.h"

namespace lunvex {

namespace {
namespace news_deletion_test_detail {
using namespace newsdb_query_test;

// A source record that remembers what each deletion told it.
class RecordingItem : public BTDBItem {
public:
    std::vector<std::vector<std::int64_t>> calls;
    pf::Dictionary subUpdateDeletedArticles(std::int64_t d, std::int64_t r, std::int64_t u, std::int64_t a,
                                            std::int64_t s) override {
        calls.push_back({d, r, u, a, s});
        return {};
    }
};

std::shared_ptr<RecordingItem> recordingSource(QXNewsManager& mg, std::int64_t rid) {
    auto item = std::make_shared<RecordingItem>();
    item->rid = rid;
    item->gid = 1000;
    item->cateid = 1000;
    item->conf = 1;
    item->url = "https://s.example/" + std::to_string(rid);
    mg.synItemToDB(*item);
    return item;
}

std::vector<std::int64_t> remaining(QXNewsManager& mg, const std::string& where) {
    std::vector<std::int64_t> out;
    mg.dataDB()->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query("select nid from manews where " + where + " order by nid");
        while (rs && rs->next()) out.push_back(rs->integer("nid"));
    });
    return out;
}
}  // namespace news_deletion_test_detail
}  // namespace

TEST(QXNewsManagerDeletion, KindsOfASourceAndTheCountersTheRecordGets) {
    namespace T = news_deletion_test_detail;
    auto home = newsdb_test::freshHome("delete-kinds");
    auto mg = newsdb_test::open(home);
    auto item = T::recordingSource(*mg, 5001);
    // del liked readed access
    auto nids = T::insert(*mg, {{5001, "same", 0, 0, 0, 0},
                                {5001, "same", 0, 1, 0, 0},
                                {5001, ""},
                                {5001, ""},
                                {5001, "same", 0, 0, 1, 1},
                                {5001, "other", 0, 1, 1, 0},
                                {5002, "same"}});
    auto live = mg->modeFromModelNid(nids[0]);
    item->lupdateFirstId = nids[0];
    item->lupdateLastId = nids[5];
    item->lupdateTitle = std::string("same");

    std::vector<std::int64_t> got;
    auto block = [&](std::int64_t t, std::int64_t d, std::int64_t r, std::int64_t u, std::int64_t a) {
        got = {t, d, r, u, a};
    };
    // Repeated titles: the newest row of each title stays; rows without a title are one title.
    EXPECT_EQ(mg->deleteArticle(10, item, block), 3);
    EXPECT_EQ(got, (std::vector<std::int64_t>{10, 3, 3, 1, 2}));
    EXPECT_EQ(T::remaining(*mg, "ifid=5001"), (std::vector<std::int64_t>{nids[3], nids[4], nids[5]}));
    EXPECT_EQ(T::remaining(*mg, "ifid=5002").size(), 1u) << "another source's title is its own";
    EXPECT_TRUE(live->deleted());
    EXPECT_FALSE(item->lupdateFirstId.has_value()) << "the summary's first article went";
    EXPECT_EQ(item->lupdateLastId, nids[5]);
    EXPECT_EQ(item->lupdateTitle, std::string("same"));

    // All but the favourites.
    EXPECT_EQ(mg->deleteArticle(1, item, block), 2);
    EXPECT_EQ(got, (std::vector<std::int64_t>{1, 2, 1, 0, 1}));
    EXPECT_EQ(T::remaining(*mg, "ifid=5001"), (std::vector<std::int64_t>{nids[5]}));
    EXPECT_EQ(mg->deleteArticle(1, item, block), 0) << "only live favourites are left";
    EXPECT_EQ(got, (std::vector<std::int64_t>{1, 0, -1, -1, -1}));

    // Every article; also without articles the record is told.
    EXPECT_EQ(mg->deleteArticle(0, item, block), 1);
    EXPECT_EQ(mg->deleteArticle(0, item, block), 0);
    EXPECT_EQ(got, (std::vector<std::int64_t>{0, 0, -1, -1, -1}));
    EXPECT_EQ(mg->deleteArticle(2, item, block), -1);
    EXPECT_EQ(got, (std::vector<std::int64_t>{2, -1, -1, -1, -1}));

    ASSERT_EQ(item->calls.size(), 4u);
    EXPECT_EQ(item->calls[0], (std::vector<std::int64_t>{3, 3, 1, 2, 2}));
    EXPECT_EQ(item->calls[1], (std::vector<std::int64_t>{2, 1, 0, 1, 1}));
    EXPECT_EQ(item->calls[2], (std::vector<std::int64_t>{1, 0, 0, 0, 0}));
    EXPECT_EQ(item->calls[3], (std::vector<std::int64_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(T::scalar(mg->queueDB(), "select llsmaxid from mg_item_tb where rid=5001"), -1) << "state 0 resets";
}

TEST(QXNewsManagerDeletion, TheInAppScopeAndFilterDeletions) {
    namespace T = news_deletion_test_detail;
    auto home = newsdb_test::freshHome("delete-inapp");
    auto mg = newsdb_test::open(home);
    mg->private_initUserGroup();
    mg->private_initUserGroupAggregate();
    auto appNews = mg->appNewsAggregate();
    ASSERT_TRUE(appNews);
    appNews->llsmaxid = 40;
    auto nids = T::insert(*mg, {{4999, "a"}, {1, "b"}, {5000, "c"}, {5001, "d", 0, 1}, {5001, "e"}, {5002, "f", 0, 1}});
    std::vector<std::int64_t> got;
    EXPECT_EQ(mg->deleteArticleFromAppNews(0, appNews,
                                           [&](std::int64_t t, std::int64_t d, std::int64_t r, std::int64_t u,
                                               std::int64_t a) { got = {t, d, r, u, a}; }),
              2);
    EXPECT_EQ(got, (std::vector<std::int64_t>{0, 2, -1, -1, -1}));
    EXPECT_EQ(T::remaining(*mg, "1"), (std::vector<std::int64_t>{nids[2], nids[3], nids[4], nids[5]}))
        << "4999 goes, 5000 stays";
    EXPECT_EQ(appNews->llsmaxid, -1);
    EXPECT_EQ(T::scalar(mg->queueDB(), "select llsmaxid from mg_aggregate_tb where aggid=?", {*appNews->aggid}), -1);

    // A filter deletion of type 0 never deletes a favourite, whatever the fragment selects.
    std::vector<std::int64_t> ids;
    std::int64_t deleted = -2;
    auto block = [&](std::int64_t, std::int64_t d, const std::vector<std::int64_t>& i) {
        deleted = d;
        ids = i;
    };
    EXPECT_EQ(mg->deleteArticle(0, FilterFragment::test("liked", "=", 1), block), 0);
    EXPECT_EQ(T::remaining(*mg, "liked=1").size(), 2u);
    EXPECT_EQ(mg->deleteArticle(0, FilterFragment::test("ifid", ">=", 5001), block), 1);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{5001}));
    EXPECT_EQ(T::remaining(*mg, "1"), (std::vector<std::int64_t>{nids[2], nids[3], nids[5]}));
    EXPECT_EQ(mg->deleteArticle(3, FilterFragment::test("ifid", ">=", 5001), block), -1);
    EXPECT_EQ(deleted, -1);
    EXPECT_EQ(mg->deleteArticle(0, FilterFragment(), block), -1) << "an empty condition deletes nothing";

    // Repeated titles across all sources.
    T::insert(*mg, {{5003, "c"}, {5004, "c"}});
    EXPECT_EQ(mg->synDeleteDuplicateTitleArticle(), 2);
    EXPECT_EQ(T::scalar(mg->dataDB(), "select count(*) from manews where title='c'"), 1);
}

}  // namespace lunvex
