// ctest-labels: unit
#include "app/accounts/store/model/RBWebFeed.h"

#include <gtest/gtest.h>

#include "foundation/archive/KeyedArchiver.h"

namespace lunvex {
namespace web_feed_test_detail {

RBWebFeedPtr feed(std::optional<std::string> name, std::optional<std::string> url,
                  std::optional<std::string> home = std::nullopt) {
    auto m = std::make_shared<RBWebFeedMetadata>(std::string("id-") + name.value_or("none"));
    m->setHomePageURL(home);
    auto f = std::make_shared<RBWebFeed>("acct", std::move(url), m);
    f->name = std::move(name);
    return f;
}

struct Recorder : RBWebFeedMetadataDelegate {
    std::vector<std::string> keys;
    void webFeedMetadata(RBWebFeedMetadata&, const std::string& key) override { keys.push_back(key); }
};

}  // namespace web_feed_test_detail

namespace wft = web_feed_test_detail;

TEST(AccountOPMLLines, WebFeedLinesEscapeAmpersandAndQuotes) {
    auto f = wft::feed("Tom & \"Jerry\"", "https://a.example/feed?x=1&y=2", "https://a.example/");
    EXPECT_EQ(f->OPMLString(3, true),
              "<outline text=\"Tom &amp; &quot;Jerry&quot;\" title=\"Tom &amp; &quot;Jerry&quot;\" description=\"\" "
              "type=\"rss\" version=\"RSS\" htmlUrl=\"https://a.example/\" "
              "xmlUrl=\"https://a.example/feed?x=1&amp;y=2\"/>\n");
    auto bare = wft::feed(std::nullopt, std::nullopt);
    bare->metadata->setEditedName(std::string());
    EXPECT_EQ(bare->OPMLString(0, false),
              "<outline text=\"\" title=\"\" description=\"\" type=\"rss\" version=\"RSS\" htmlUrl=\"\" xmlUrl=\"\"/>\n");
    EXPECT_EQ(bare->nameForDisplay(), "Untitled");
}

TEST(AccountOPMLLines, FolderWithAndWithoutFeedsAndExternalID) {
    RBFolder empty(std::string("A & B"));
    EXPECT_EQ(empty.OPMLString(0, true), "<outline text=\"A &amp; B\" title=\"A &amp; B\"  />\n");
    RBFolder tagged(std::string("News"));
    tagged.externalID = "t\"1";
    tagged.topLevelWebFeeds = {wft::feed("zeta", "https://z/feed"), wft::feed("Alpha", "https://a/feed")};
    const std::string alpha = tagged.topLevelWebFeeds[1]->OPMLString(1, true);
    const std::string zeta = tagged.topLevelWebFeeds[0]->OPMLString(1, true);
    EXPECT_EQ(tagged.OPMLString(0, true),
              "<outline text=\"News\" title=\"News\"  zav_externalID=\"t&quot;1\">\n" + alpha + zeta + "</outline>\n");
    EXPECT_EQ(tagged.OPMLString(0, false), "<outline text=\"News\" title=\"News\" >\n" + alpha + zeta + "</outline>\n");
    RBFolder first, second;
    EXPECT_EQ(first.folderID() + 1, second.folderID());
}

TEST(AccountWebFeedMetadata, ChangesReportedOnceAndArchiveRoundTrips) {
    auto recorder = std::make_shared<wft::Recorder>();
    auto m = std::make_shared<RBWebFeedMetadata>(std::string("f1"));
    m->setDelegate(recorder);
    m->setIsNotifyAboutNewArticles(false);
    m->setIsNotifyAboutNewArticles(true);
    m->setWebFeedID(std::string("f2"));
    m->setExternalID(std::string("sub-9"));
    m->setExternalID(std::string("sub-9"));
    m->setConditionalGetInfo(std::make_shared<RBHTTPConditionalGetInfo>(std::string("Mon"), std::string("e")));
    m->setContentHash(std::string("h"));
    m->setFolderRelationship(std::map<std::string, std::string>{{"News", "tag-1"}});
    EXPECT_EQ(recorder->keys, (std::vector<std::string>{"isNotifyAboutNewArticles", "feedID", "externalID",
                                                        "conditionalGetInfo", "contentHash", "folderRelationship"}));
    auto back = unarchivedWebFeedMetadata(pf::KeyedArchiver::archivedData(m));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->webFeedID().value_or(""), "f2");
    EXPECT_TRUE(back->isNotifyAboutNewArticles());
    EXPECT_EQ(back->contentHash().value_or(""), "h");
    ASSERT_TRUE(back->conditionalGetInfo());
    EXPECT_EQ(back->conditionalGetInfo()->etag.value_or(""), "e");
    EXPECT_EQ(back->folderRelationship()->at("News"), "tag-1");
}

TEST(AccountWebFeedOrder, DisplayNamesInFileBrowserOrderThenURL) {
    auto sorted = webFeedSorted({wft::feed("Feed 10", "https://b"), wft::feed("feed 2", "https://a"),
                                 wft::feed("Same", "https://y"), wft::feed("Same", "https://x")});
    std::vector<std::string> urls;
    for (const auto& f : sorted) urls.push_back(*f->url);
    EXPECT_EQ(urls, (std::vector<std::string>{"https://a", "https://b", "https://x", "https://y"}));
}

}  // namespace lunvex
