// ctest-labels: unit asan
#include "app/accounts/store/model/RBArticle.h"

#include <gtest/gtest.h>

#include "YWKit/Category/NS_Category/NSString+QXDigest.h"
#include "foundation/archive/KeyedArchiver.h"

namespace lunvex {

TEST(AccountArticleModel, ArticleIDsFromServiceIDOrFeedURLAndUniqueID) {
    RBParsedItem withService;
    withService.syncServiceID = "123";
    withService.feedURL = "https://a/feed";
    withService.uniqueID = "x";
    EXPECT_EQ(withService.articleID(), "123");
    RBParsedItem plain = withService;
    plain.syncServiceID = "";
    EXPECT_EQ(plain.articleID(), yw::MD5String("https://a/feed x"));
    EXPECT_EQ(plain.articleID().size(), 32u);
}

TEST(AccountArticleModel, DatesTooFarAheadAreDroppedAndPublishedFallsBackToModified) {
    const pf::Date max{2000.0};
    RBParsedItem ahead;
    ahead.syncServiceID = "1";
    ahead.datePublished = pf::Date{2001.0};
    auto a = RBArticle::initWithParsedItem(ahead, max, "acct", "feed", nullptr);
    EXPECT_FALSE(a->datePublished);
    EXPECT_FALSE(a->dateModified);
    RBParsedItem edge;
    edge.syncServiceID = "2";
    edge.dateModified = pf::Date{2000.0};
    auto b = RBArticle::initWithParsedItem(edge, max, "acct", "feed", nullptr);
    EXPECT_EQ(b->datePublished, pf::Date{2000.0});
    EXPECT_EQ(b->dateModified, pf::Date{2000.0});
}

TEST(AccountArticleModel, ChangesFromRecordsOnlyColumnsThatDiffer) {
    auto stored = RBArticle::initWithAccountID("acct", "id", "feed", "u", "Title", {}, {}, {}, {}, {}, {},
                                               pf::Date{10.0}, {}, std::nullopt, nullptr);
    auto fresh = RBArticle::initWithAccountID("acct", "id", "feed", "u", std::nullopt, {}, {}, {}, {}, {}, {},
                                              std::nullopt, {}, std::nullopt, nullptr);
    auto changes = fresh->changesFrom(*stored);
    ASSERT_TRUE(changes);
    EXPECT_EQ(changes->keys(), std::vector<std::string>{"title"});
    EXPECT_EQ(changes->get("title").asString(), "");
    EXPECT_TRUE(fresh->isEqual(*stored));
    EXPECT_FALSE(fresh->isAllEqual(*stored));
    EXPECT_FALSE(stored->changesFrom(*stored));
}

TEST(AccountArticleModel, ArchiveKeepsExternalURLStatusAndAuthors) {
    auto status = RBArticleStatus::initWithArticleId("id", true, false, pf::Date{5.0});
    RBAuthors authors{RBAuthor::AuthorFromAuthorID(std::nullopt, "A", {}, {}, {})};
    auto a = RBArticle::initWithAccountID("acct", "id", "feed", "u", "T", "<p>x</p>", {}, "https://u",
                                          "https://external", {}, {}, pf::Date{1.0}, {}, authors, status);
    auto back = unarchivedArticle(pf::KeyedArchiver::archivedData(a));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(*a));
    EXPECT_EQ(back->externalURL.value_or(""), "https://external");
    ASSERT_TRUE(back->status);
    EXPECT_TRUE(back->status->read());
    ASSERT_TRUE(back->authors);
    EXPECT_EQ(back->authors->front()->name.value_or(""), "A");
    EXPECT_EQ(back->authors->front()->url.value_or("?"), "") << "JSON authors read back with empty strings";

    // Archives naming any other class are refused.
    std::optional<pf::Error> error;
    auto author = pf::KeyedArchiver::archivedData(authors.front());
    EXPECT_FALSE(unarchivedArticle(author, &error));
}

}  // namespace lunvex
