// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "YWKit/Category/NS_Category/NSString+QXLocalized.h"
#include "app/feeds/model/QXEItemChannel.h"
#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

using namespace lunvex;

TEST(QXEItemChannelTTL, PeriodsFrequenciesAndTexts) {
    struct Case {
        pf::Dictionary others;
        OptInt ttl;
    };
    const Case cases[] = {
        {{{"updatePeriod", "hourly"}, {"updateFrequency", "2"}}, 30},
        {{{"updatePeriod", "Daily "}, {"updateFrequency", 1}}, 1440},
        {{{"updatePeriod", "fortnightly"}, {"updateFrequency", 1}}, std::nullopt},
        {{{"updatePeriod", "hourly"}, {"updateFrequency", "0"}}, std::nullopt},
        {{{"ttl", "60 minutes"}}, 60},
        {{{"ttl", "0"}}, std::nullopt},
        {{{"ttl", "2628000"}}, std::nullopt},
        {{{"ttl", 60}}, std::nullopt},
    };
    for (const Case& c : cases) {
        QXEItemChannel ch;
        ch.setOthers(c.others);
        EXPECT_EQ(ch.outTTL(), c.ttl);
    }
    QXEItemChannel own;
    own.setTtl(45);
    EXPECT_EQ(own.outTTL(), 45);
}

TEST(QXEItemChannelKind, AtomAndVersion) {
    QXEItemChannel rss;
    rss.setOthers(pf::Dictionary{{"rssversion", "2.0"}, {"isatom", 1}});
    EXPECT_FALSE(rss.isAtom());
    EXPECT_EQ(rss.channelTyleDesc(), "RSS[2.0]");
    QXEItemChannel atom;
    atom.setOthers(pf::Dictionary{{"isatom", "1"}});
    EXPECT_EQ(atom.channelTyleDesc(), "ATOM");
    atom.setTitle("T");
    EXPECT_FALSE(atom.valid());
    atom.setGuid("urn:x");
    EXPECT_TRUE(atom.valid());
}

TEST(QXEItemChannelInfo, SheetRows) {
    QXEItemChannel ch;
    ch.setOthers(pf::Dictionary{{"docs", "http://docs"}});
    pf::Dictionary info = ch.showInformations();
    EXPECT_TRUE(info.contains(yw::localized("Docs")));
    EXPECT_FALSE(info.contains(yw::localized("TTL")));
}

TEST(QXEItemChannelRecord, KeysFillAndOtherinfo) {
    QXEItemChannel ch;
    ch.setTitle("A");
    ch.setSubtitle("B");
    pf::Dictionary kv = ch._updateDBKV();
    EXPECT_EQ(kv.get("subtitle").asString(), "B");
    EXPECT_FALSE(kv.contains("idx"));
    auto keys = ch._updateKeysFromDB();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "url"), keys.end());
    ch.setUrl("http://u");
    keys = ch._updateKeysFromDB();
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "url"), keys.end());

    pf::Dictionary row{{"title", "Z"}, {"idx", 4}};
    EXPECT_TRUE(ch._fillValueFromResultSet(row));  // idx was absent
    EXPECT_EQ(ch.title(), "A");
    EXPECT_FALSE(ch._fillValueFromResultSet(pf::Dictionary{{"title", "Z"}}));
    EXPECT_TRUE(ch._fillValueFromResultSet(pf::Dictionary{{"title", "Z"}}, true));
    EXPECT_EQ(ch.title(), "Z");

    ch.setOtherinfo(std::string("not json"));
    EXPECT_TRUE(ch.others().empty());
    ch.setOtherinfo(std::string(R"({"language":"en"})"));
    ch.others().set("extra", 1);
    ch.setOtherinfo(std::string(R"({"language":"en"})"));  // same text: not parsed again
    EXPECT_EQ(ch.others().get("extra").integerValue(), 1);
}

TEST(QXEItemChannelRecord, RowAndArchiveRoundTrips) {
    auto dir = lunvex::test::makeTempDir("channel");
    auto db = pf::sql::Database::open((dir / "feeds.db").string());
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->executeScript(
        "CREATE TABLE mg_channel_tb (idx integer PRIMARY KEY, rid integer, guid text, title text, url text,"
        " ttl integer, otherinfo text, cdate double);"));
    QXEItemChannel ch;
    ch.setRid(5001);
    ch.setTitle("Feed");
    ch.setUrl("http://f/rss");
    ch.setTtl(30);
    ch.setCdate(1700000000.5);
    ch.others().set("language", "en");
    ch.convertOtherInfo();
    ASSERT_TRUE(db->execute("INSERT INTO mg_channel_tb (rid,title,url,ttl,otherinfo,cdate) VALUES (?,?,?,?,?,?)",
                            {5001, "Feed", "http://f/rss", 30, *ch.otherinfo(), 1700000000.5}));
    auto rs = db->query("SELECT * FROM mg_channel_tb");
    ASSERT_TRUE(rs && rs->next());
    auto back = QXEItemChannel::_DBResultSet(*rs);
    EXPECT_EQ(back->rid(), 5001);
    EXPECT_EQ(back->ttl(), 30);
    EXPECT_EQ(back->othersForRssKeyLanguage(), "en");
    EXPECT_DOUBLE_EQ(*back->cdate(), 1700000000.5);
    EXPECT_FALSE(back->guid());

    auto shared = back->copy();
    pf::Data data = pf::KeyedArchiver::archivedData(shared);
    auto un = pf::KeyedUnarchiver::unarchivedObjectOfClass<QXEItemChannel>(QXEItemChannel::archiveClasses(), data);
    ASSERT_TRUE(un);
    EXPECT_EQ(un->title(), "Feed");
    EXPECT_EQ(un->othersForRssKeyLanguage(), "en");

    auto show = std::make_shared<QXEPodcast>();
    show->setAuthor("host");
    un->setPodcast(show);
    EXPECT_EQ(un->podcast(), show);
    EXPECT_TRUE(un->others().get("EX_OBJ_PODCAST").isDictionary());
}
