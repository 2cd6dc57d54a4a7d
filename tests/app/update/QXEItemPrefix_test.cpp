// ctest-labels: unit
#include <gtest/gtest.h>

#include "UpdateTestSupport.h"

namespace lunvex {

using namespace update_test;

TEST(QXEItemPrefix, ReplacesEveryOccurrenceInTheSourceChannelAndArticles) {
    UpdateHome home("prefix");
    auto feed = home.feed("http://old.example/feed?from=http://old.example/x", "Old");
    feed->link = std::string("http://old.example/");
    auto channel = std::make_shared<QXEItemChannel>();
    channel->setRid(feed->rid);
    channel->setUrl(std::string("http://old.example/feed"));
    channel->setGuid(std::string("http://old.example/guid"));
    ASSERT_TRUE(home.mg->synChannelToDB(*channel));
    QXSaveSource source;
    source.rid = feed->rid;
    auto article = QXEModel::make();
    auto row = QXEModelDb::make();
    row->setDbIfid(feed->rid);
    row->setDbUrl(std::string("http://old.example/a1"));
    row->setDbTitle(std::string("A1"));
    article->setCacheDBObject(row);
    row->setDbUUID(row->makeUUID());
    ASSERT_EQ(home.mg->addRssNews({article}, source, {}, false).size(), 1u);

    EXPECT_EQ(feed->replaceUrlPrefix(*home.mg, "http://old.example", "ftp-mirror", true, true, true), -1);
    EXPECT_EQ(feed->replaceUrlPrefix(*home.mg, "http://elsewhere.example", "https://new.example", true, false, false), 0);

    const auto count = feed->replaceUrlPrefix(*home.mg, "http://old.example", "https://new.example", true, true, true);
    EXPECT_EQ(count, 2 + 2 + 1) << "url and link, the channel's url and guid, the articles";
    EXPECT_EQ(feed->url, "https://new.example/feed?from=https://new.example/x");
    auto stored = std::make_shared<QXEItem>();
    stored->rid = feed->rid;
    home.mg->synItemFromDB(*stored);
    EXPECT_EQ(stored->url, feed->url);
    auto storedChannel = home.mg->getChannelFromDB(feed->rid);
    ASSERT_TRUE(storedChannel);
    EXPECT_EQ(storedChannel->guid(), "https://new.example/guid");
    std::string url;
    home.mg->dataDB()->inDatabase([&](pf::sql::Database& db) {
        url = db.stringForQuery("select url from manews where ifid=?", {pf::Value(*feed->rid)}).value_or("");
    });
    EXPECT_EQ(url, "https://new.example/a1");
}

}  // namespace lunvex

namespace lunvex {

TEST(QXEItemPrefix, TitleThatIsOnlyTheAddressTakesTheName) {
    update_test::UpdateHome home("titlefix");
    auto feed = home.feed("https://x.example/feed", "X");
    feed->setTitle(std::string("http://x.example/feed"));
    std::atomic<int> done{0};
    std::atomic<bool> wrote{false};
    feed->fixedTitleEqualUrl(home.mg, [&](bool w) {
        wrote = w;
        ++done;
    });
    ASSERT_TRUE(test::waitFor([&] { return done.load() == 1; }));
    EXPECT_TRUE(wrote);
    EXPECT_EQ(feed->title, "X");
    ASSERT_TRUE(feed->others);
    EXPECT_EQ(feed->others->get("_up_tfu_").integerValue(), 1);
    auto stored = std::make_shared<QXEItem>();
    stored->rid = feed->rid;
    home.mg->synItemFromDB(*stored);
    EXPECT_EQ(stored->title, "X");
    // Once marked, a title equal to the address is left alone.
    feed->setTitle(std::string("https://x.example/feed"));
    std::atomic<int> again{0};
    feed->fixedTitleEqualUrl(home.mg, [&](bool w) {
        EXPECT_FALSE(w);
        ++again;
    });
    EXPECT_EQ(again.load(), 1);
}

}  // namespace lunvex
