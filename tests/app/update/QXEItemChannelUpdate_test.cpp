// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/update/QXEItem.h"

namespace lunvex {

TEST(QXEItemChannelUpdate, TitleThatIsTheFeedAddressIsReplacedOnce) {
    auto item = QXEItem::RSSItemWithUrlString("https://news.example/feed");
    item->bSubscribe = 1;
    item->setTitle(std::string("http://news.example/feed"));
    item->setName(std::string("News"));
    QXEItemChannel channel;
    channel.setTitle(std::string("The News"));
    auto changes = item->updateInfoFromChannel(channel);
    EXPECT_EQ(item->title, "The News");
    EXPECT_EQ(changes.get("title").asString(), "The News");
    ASSERT_TRUE(item->others);
    EXPECT_EQ(item->others->get("_up_tfu_").integerValue(), 1);
    EXPECT_TRUE(changes.contains("others"));
    // Later channel titles are not taken while the source is subscribed.
    channel.setTitle(std::string("Renamed"));
    item->updateInfoFromChannel(channel);
    EXPECT_EQ(item->title, "The News");
}

TEST(QXEItemChannelUpdate, TimeToLiveLinksAndDescriptions) {
    auto item = QXEItem::RSSItemWithUrlString("https://a.example/feed");
    QXEItemChannel channel;
    channel.setLink(std::string("javascript:alert(1)"));
    channel.setIcon(std::string("https://a.example/icon.png"));
    channel.setDesc(std::string("  About a  "));
    auto changes = item->updateInfoFromChannel(channel);
    EXPECT_EQ(item->uttl, 24 * 60) << "the default of 24 hours, stored as minutes";
    EXPECT_EQ(changes.get("uttl").integerValue(), 24 * 60);
    EXPECT_FALSE(changes.contains("link")) << "only http(s) addresses are taken";
    EXPECT_FALSE(item->link);
    EXPECT_EQ(item->icon, "https://a.example/icon.png");
    EXPECT_EQ(item->desc, "About a");
}

TEST(QXEItemChannelUpdate, ContentChangedOnlyWhenTheChannelMovedOn) {
    auto item = QXEItem::RSSItemWithUrlString("https://a.example/feed");
    QXEItemChannel channel;
    EXPECT_TRUE(item->contentChangedFromChannel(channel)) << "never updated";
    item->lastdate = 1'800'000'000.0;
    EXPECT_FALSE(item->contentChangedFromChannel(channel)) << "same (absent) dates";
    item->lastdate = 978307200000.0 + 1;
    EXPECT_TRUE(item->contentChangedFromChannel(channel)) << "a last date past the valid range";
}

}  // namespace lunvex
