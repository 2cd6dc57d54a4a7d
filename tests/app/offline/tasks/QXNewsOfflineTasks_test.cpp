// ctest-labels: unit
#include "app/offline/tasks/QXNewsOfflineTasks.h"

#include <gtest/gtest.h>

#include "../OfflineTestSupport.h"

namespace lunvex {
namespace {

TEST(OfflineTaskLevels, FollowWhatIsStored) {
    struct Case {
        bool address;
        OptInt contentId, contentLen, oLen, extractLen;
        std::int64_t level;
    };
    const std::vector<Case> cases = {
        {false, 1, 10, 10, 10, 0}, {true, std::nullopt, 10, 10, 10, 1}, {true, 1, std::nullopt, 0, 0, 1},
        {true, 1, 0, 0, 0, 1},     {true, 1, 20, 0, 0, 2},             {true, 1, 20, 5, 0, 3},
        {true, 1, 0, 5, 7, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QXENOLTask::OLLeveFrom(c.address, c.contentId, c.contentLen, c.oLen, c.extractLen), c.level);
    for (const char* bad : {"file:///etc/passwd", "/local/path", "ftp://files.example.com/a", "javascript:x()", ""})
        EXPECT_FALSE(fetchableAddress(bad)) << bad;
    EXPECT_TRUE(fetchableAddress("HTTPS://news.example.com/a"));
}

TEST(OfflineTaskTable, NewArticlesGetOneTaskEachWithTheirLevel) {
    auto home = offline_test::freshHome("tasks");
    QXNewsOfflineTasks tasks(home.mg);
    const std::vector<std::string> urls = {"https://news.example.com/1", "file:///etc/passwd", "ftp://x.example.com/a",
                                           "/relative"};
    auto ids = offline_test::saveArticles(home.mg, 5001, urls);
    ASSERT_EQ(ids.size(), urls.size());
    std::vector<OfflineNewArticle> articles;
    for (std::size_t i = 0; i < ids.size(); ++i) articles.push_back({ids[i], urls[i], 5001});
    auto added = tasks.addOLTasksFromArticles(articles);
    ASSERT_EQ(added.size(), 4u);
    EXPECT_EQ(added[0].olLevel, 1);
    for (std::size_t i = 1; i < added.size(); ++i) EXPECT_EQ(added[i].olLevel, 0) << urls[i];

    // Handing the same articles over again keeps one task each.
    tasks.addOLTasksFromArticles(articles);
    std::int64_t rows = 0;
    home.mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        rows = db.longForQuery("select count(*) from manews_oltask").value_or(-1);
    });
    EXPECT_EQ(rows, 4);

    // A changed article address reaches its task; deleting the article removes it.
    home.mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        db.execute("update manews set url=? where nid=?", {"https://news.example.com/moved", ids[0]});
    });
    auto moved = tasks.olTaskForNid(ids[0]);
    ASSERT_TRUE(moved && moved->url);
    EXPECT_EQ(moved->url->absoluteString(), "https://news.example.com/moved");
    home.mg->dataDB()->inDatabase([&](pf::sql::Database& db) { db.execute("delete from manews where nid=?", {ids[0]}); });
    EXPECT_FALSE(tasks.olTaskForNid(ids[0]));
    EXPECT_EQ(tasks.olTaskIdxForNid(ids[1]), added[1].idx);

    QXENOLTask loose;
    loose.mdid = 7;
    loose.mrid = 0;
    EXPECT_FALSE(tasks.insertOLTask(loose));
    EXPECT_FALSE(tasks.updateOLTask(loose));
}

TEST(OfflineTaskTable, QueriesPageInArticleOrderWithinTheLimits) {
    auto home = offline_test::freshHome("query");
    QXNewsOfflineTasks tasks(home.mg);
    std::vector<std::string> urls;
    for (int i = 0; i < 8; ++i) urls.push_back("https://news.example.com/q/" + std::to_string(i));
    auto ids = offline_test::saveArticles(home.mg, 5003, urls);
    std::vector<OfflineNewArticle> articles;
    for (std::size_t i = 0; i < ids.size(); ++i) articles.push_back({ids[i], urls[i], 5003});
    auto added = tasks.addOLTasksFromArticles(articles);
    ASSERT_EQ(added.size(), 8u);
    QXEItOfflineStyle style;
    style.bOnlyNoRead = false;
    const double now = pf::Date::now().secondsSince1970;
    auto first = tasks.queryOLTasksFromDB(5003, 5, std::nullopt, {1, 2}, now - 86400, 2, 2, style);
    ASSERT_EQ(first.size(), 5u);
    auto second = tasks.queryOLTasksFromDB(5003, 5, first.back().idx, {1, 2}, now - 86400, 2, 2, style);
    EXPECT_EQ(second.size(), 3u);
    EXPECT_GT(*second.front().mdid, *first.back().mdid);

    // Counters over the limits, and levels outside 1 and 2, leave the page.
    auto spent = added[0];
    spent.dcount = 3;
    ASSERT_TRUE(tasks.updateOLTask(spent));
    auto failed = added[1];
    failed.errorCount = 3;
    ASSERT_TRUE(tasks.updateOLTask(failed));
    auto done = added[2];
    done.olLevel = 4;
    ASSERT_TRUE(tasks.updateOLTask(done));
    auto tried = added[3];
    tried.dcount = 1;
    ASSERT_TRUE(tasks.updateOLTask(tried));
    EXPECT_EQ(tasks.queryOLTasksFromDB(5003, 10, std::nullopt, {1, 2}, now - 86400, 2, 2, style).size(), 5u);
    EXPECT_EQ(tasks.queryOLTasksFromDB(5003, 10, std::nullopt, {1, 2}, now - 86400, 0, 0, style).size(), 4u);
    // An age of 0 leaves the article date out.
    style.timeAgo = 0;
    EXPECT_EQ(tasks.queryOLTasksFromDB(5003, 10, std::nullopt, {1, 2}, 0, 2, 2, style).size(), 5u);
    style.bOnlyNoRead = true;
    home.mg->dataDB()->inDatabase([&](pf::sql::Database& db) { db.execute("update manews set access=1 where nid=?", {ids[7]}); });
    EXPECT_EQ(tasks.queryOLTasksFromDB(5003, 10, std::nullopt, {1, 2}, 0, 2, 2, style).size(), 4u);
}

}  // namespace
}  // namespace lunvex

namespace lunvex {
namespace {

TEST(OfflineTaskTable, TheDatabaseIsReadyForTheOfflinePass) {
    auto home = offline_test::freshHome("ready");
    EXPECT_TRUE(home.mg->dbReadyFinished());
}

}  // namespace
}  // namespace lunvex
