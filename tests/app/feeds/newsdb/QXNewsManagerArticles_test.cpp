// ctest-labels: unit asan
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "NewsDbTestSupport.h"
#include "app/feeds/newsdb/QXNewsSpotlight.h"

namespace lunvex {

namespace {
namespace news_articles_test_detail {

std::vector<QXEModelPtr> feed(std::int64_t rid, int n, int from = 0) {
    std::vector<QXEModelPtr> out;
    for (int i = from; i < from + n; ++i)
        out.push_back(newsdb_test::article(rid, "https://news.example/" + std::to_string(i), "Title " + std::to_string(i),
                                           std::string(2048, 'a' + i % 26)));
    return out;
}

std::int64_t rows(const std::shared_ptr<QXNewsManager>& mg, const std::string& sql, const pf::sql::Params& p = {}) {
    std::int64_t n = -1;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) { n = db.longForQuery(sql, p).value_or(-1); });
    return n;
}

QXSaveSource source(std::int64_t rid) {
    QXSaveSource s;
    s.rid = rid;
    return s;
}

}  // namespace news_articles_test_detail
}  // namespace

TEST(QXNewsManagerArticles, BatchSaveCountsWritesOnceAndKeepsBodiesApart) {
    using namespace news_articles_test_detail;
    auto home = newsdb_test::freshHome("save");
    auto mg = newsdb_test::open(home);
    auto items = feed(5000, 250);
    QXSaveCounters c;
    auto written = mg->addRssNews(items, source(5000), {}, false, &c);
    EXPECT_EQ(written.size(), 250u);
    EXPECT_EQ(c.save, 250u);
    EXPECT_EQ(c.success, 250u);
    EXPECT_EQ(c.failed, 0u);
    EXPECT_EQ(c.exist, 0u);
    EXPECT_EQ(rows(mg, "select count(*) from manews where ifid=5000"), 250);
    EXPECT_EQ(rows(mg, "select count(*) from manews_content"), 250);
    EXPECT_EQ(rows(mg, "select count(*) from manews m join manews_content c on m.ifcontentid=c.idx and c.mid=m.nid"), 250);
    // Bodies left memory once stored; the row knows its body and its length.
    const auto& r = *written.front()->cacheDBObject();
    EXPECT_FALSE(r.dbContent());
    EXPECT_GT(r.dbIfcontentid().value_or(0), 0);
    EXPECT_EQ(r.dbcontentLen(), 2048);
    EXPECT_EQ(mg->getContentStringFromModelContentId(r.dbIfcontentid()), std::string(2048, 'a'));

    // The same feed again (fresh objects, as a new download gives): nothing is written.
    QXSaveCounters again;
    EXPECT_TRUE(mg->addRssNews(feed(5000, 250), source(5000), {}, false, &again).empty());
    EXPECT_EQ(again.save, 0u);
    EXPECT_EQ(again.success, 0u);
    EXPECT_EQ(again.exist, 250u);
    EXPECT_EQ(rows(mg, "select count(*) from manews"), 250);

    // 12 new ones on top of the stored feed, range (0, 5): the first five new in feed order.
    auto mixed = feed(5000, 12, 1000);
    auto old = feed(5000, 40);
    mixed.insert(mixed.end(), old.begin(), old.end());
    QXSaveCounters ranged;
    auto five = mg->addRssNews(mixed, source(5000), {0, 5}, false, &ranged);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five.front()->cacheDBObject()->dbUrl(), "https://news.example/1000");
    EXPECT_EQ(ranged.save, 5u);
    EXPECT_EQ(ranged.exist, 40u);
    QXSaveCounters beyond;
    EXPECT_TRUE(mg->addRssNews(feed(5000, 3, 2000), source(5000), {10, 5}, false, &beyond).empty());
    EXPECT_EQ(beyond.save, 0u);
    EXPECT_EQ(beyond.exist, 0u);
}

TEST(QXNewsManagerArticles, DuplicatesRefusalsAndExpiringAddresses) {
    using namespace news_articles_test_detail;
    auto home = newsdb_test::freshHome("dups");
    auto mg = newsdb_test::open(home);
    // The same (ifid, uuid) twice in one list is written once.
    auto a = newsdb_test::article(5001, "https://x.example/1", "One");
    auto twin = newsdb_test::article(5001, "https://x.example/1", "One");
    auto noAddress = newsdb_test::article(5001, "", "");
    noAddress->cacheDBObject()->setDbUrl(std::nullopt);
    noAddress->cacheDBObject()->setDbTitle(std::nullopt);
    QXSaveCounters c;
    auto written = mg->addRssNews({a, twin, noAddress}, source(5001), {}, false, &c);
    EXPECT_EQ(written.size(), 1u);
    EXPECT_EQ(c.success, 1u);
    EXPECT_EQ(c.failed, 1u) << "an article without address is refused by the insert";
    EXPECT_EQ(c.exist, 1u);
    EXPECT_EQ(rows(mg, "select count(*) from manews where ifid=5001"), 1);

    // Expiring addresses (permalink -1): a changed address updates the stored url, no new row.
    auto e = newsdb_test::article(5002, "https://cdn.example/a?sig=1", "Expiring", std::nullopt, -1);
    ASSERT_EQ(mg->addRssNews({e}, source(5002), {}, false).size(), 1u);
    auto moved = newsdb_test::article(5002, "https://cdn.example/a?sig=2", "Expiring", std::nullopt, -1);
    EXPECT_EQ(moved->cacheDBObject()->dbUUID(), e->cacheDBObject()->dbUUID());
    QXSaveCounters m;
    EXPECT_TRUE(mg->addRssNews({moved}, source(5002), {}, false, &m).empty());
    EXPECT_EQ(m.exist, 1u);
    EXPECT_EQ(rows(mg, "select count(*) from manews where ifid=5002"), 1);
    EXPECT_EQ(rows(mg, "select count(*) from manews where url=?", {"https://cdn.example/a?sig=2"}), 1);
    // An ordinary article whose address changed is a new article.
    auto plain = newsdb_test::article(5002, "https://cdn.example/b2", "Expiring");
    EXPECT_EQ(mg->addRssNews({plain}, source(5002), {}, false).size(), 1u);

    // The fill flag hands the stored state to an existing article and keeps it out of the result.
    ASSERT_TRUE(mg->dataDB()->updateResult("UPDATE manews SET readed=1, liked=1 WHERE url=?", {"https://x.example/1"}));
    auto again = newsdb_test::article(5001, "https://x.example/1", "One");
    EXPECT_TRUE(mg->addRssNews({again}, source(5001), {}, true).empty());
    EXPECT_EQ(again->cacheDBObject()->dbReaded(), 1);
    EXPECT_EQ(again->cacheDBObject()->dbLiked(), 1);
    EXPECT_EQ(again->cacheDBObject()->dbNid(), a->cacheDBObject()->dbNid());

    // An unsubscribed source writes subscribe 0.
    auto un = source(5003);
    un.isSubscribed = false;
    mg->addRssNews({newsdb_test::article(5003, "https://u.example/1", "U")}, un, {}, false);
    EXPECT_EQ(rows(mg, "select subscribe from manews where ifid=5003"), 0);
}

TEST(QXNewsManagerArticles, LiveArticlesStayOneObjectAndShowNewMarks) {
    auto home = newsdb_test::freshHome("map");
    auto mg = newsdb_test::open(home);
    auto a = newsdb_test::article(5004, "https://m.example/1", "Mapped");
    QXSaveSource src;
    src.rid = 5004;
    ASSERT_EQ(mg->addRssNews({a}, src, {}, false).size(), 1u);
    auto nid = a->cacheDBObject()->dbNid();
    auto first = mg->modeFromModelNid(nid);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->cacheDBObject()->dbTitle(), "Mapped");
    EXPECT_EQ(mg->getModeFromMemeory(nid), first);
    // Another path marks the row read; reading the row again answers the same object, refreshed.
    ASSERT_TRUE(mg->dataDB()->updateResult("UPDATE manews SET readed=1, desc='becnil' WHERE nid=?", {*nid}));
    QXEModelPtr second;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        auto rs = db.query(QXNewsManager::modelSqlForWhere(" manews.nid=? "), {*nid});
        ASSERT_TRUE(rs->next());
        second = mg->private_itemForQueryResult(*rs);
    });
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->cacheDBObject()->dbReaded(), 1);
    EXPECT_FALSE(first->cacheDBObject()->dbDesc()) << "a stored \"becnil\" reads as no summary";
    // Released articles leave the map by themselves.
    first.reset();
    second.reset();
    EXPECT_FALSE(mg->getModeFromMemeory(nid));
    auto fresh = mg->modeFromModelNid(nid);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->cacheDBObject()->dbNid(), nid);
}

TEST(QXNewsManagerArticles, PageBytesAreStoredCompressedAndReadBackExactly) {
    auto home = newsdb_test::freshHome("odata");
    auto mg = newsdb_test::open(home);
    std::string page = "<html><body>" + std::string(5000, 'p') + "</body></html>";
    QXEModelContent c;
    c.setMid(1);
    c.updateODataFrom(page);
    bool ok = false;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) { ok = mg->_updateOrInsertContentItemToDB(c, false, db); });
    ASSERT_TRUE(ok);
    ASSERT_TRUE(c.idx());
    auto stored = news_articles_test_detail::rows(mg, "select length(odata) from manews_content where idx=?", {*c.idx()});
    EXPECT_LT(stored, static_cast<std::int64_t>(page.size()));
    auto back = mg->getOrginalDataFromModelContentId(c.idx());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toString(), page);
    ASSERT_TRUE(mg->dataDB()->updateResult("UPDATE manews_content SET odata=? WHERE idx=?", {pf::Data{1, 2, 3}, *c.idx()}));
    EXPECT_FALSE(mg->getOrginalDataFromModelContentId(c.idx())) << "damaged bytes read as nothing";
}

namespace {
namespace news_articles_test_detail {
// A search index that ends the process in the middle of a save.
class DyingSpotlight : public QXNewsSpotlight {
public:
    explicit DyingSpotlight(int after) : left_(after) {}
    bool isAvailable() const override { return true; }
    void addItem(const std::string&, const std::string&, const std::string&, const std::optional<std::string>&,
                 const std::optional<std::string>&) override {
        if (--left_ == 0) ::_exit(3);
    }

private:
    int left_;
};
}  // namespace news_articles_test_detail
}  // namespace

// A suite of its own, so that ctest runs it alone in its process: the fork
// then happens before any worker thread exists, and the child cannot meet a
// lock that a thread of an earlier test held at the moment of the fork.
TEST(QXNewsManagerKilledSave, AProcessKilledMidSaveLeavesEarlierFeedsAndAValidFile) {
    using namespace news_articles_test_detail;
    auto home = newsdb_test::freshHome("killed");
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto mg = newsdb_test::open(home);
        mg->addRssNews(feed(6000, 20), source(6000), {}, false);
        mg->setSpotlight(std::make_shared<DyingSpotlight>(150));
        mg->addRssNews(feed(6001, 250), source(6001), {}, false);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 3) << "the child must have died inside the second save";
    auto mg = newsdb_test::open(home);
    EXPECT_EQ(rows(mg, "select count(*) from manews where ifid=6000"), 20);
    EXPECT_EQ(rows(mg, "select count(*) from manews where ifid=6001"), 0) << "a feed's save is all or nothing";
    EXPECT_EQ(rows(mg, "select count(*) from manews_content"), 20);
    std::optional<std::string> check;
    mg->dataDB()->inDatabase([&](pf::sql::Database& db) { check = db.stringForQuery("PRAGMA integrity_check"); });
    EXPECT_EQ(check, "ok");
}

}  // namespace lunvex
