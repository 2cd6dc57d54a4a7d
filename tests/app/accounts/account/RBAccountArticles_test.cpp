// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/accounts/account/RBAccount.h"
#include "app/accounts/account/RBAccountNotifications.h"
#include "app/accounts/credentials/RBCredentialsManager.h"
#include "app/accounts/feedbin/RBFeedbinAccountDelegate.h"

namespace lunvex::accounts {

class RBAccountArticles : public ::testing::Test {
protected:
    void SetUp() override {
        RBCredentialsManager::setStore(makeMemorySecretStore());
        account = RBAccount::initWithFolder(test::makeTempDir("17_ARTICLES").string(), kAccountTypeFeedbin, "ARTICLES");
        ASSERT_TRUE(test::waitFor([&] { return account->isUnreadCountsInitialized(); }));
        folder = account->ensureFolder("News");
        a = account->createWebFeed("A", "https://a.example/", "1", std::nullopt);
        b = account->createWebFeed("B", "https://b.example/", "2", std::nullopt);
        account->addWebFeed(a, folder);
        account->addWebFeed(b, folder);
        std::map<std::string, RBParsedItems> items;
        for (int i = 0; i < 3; ++i) {
            std::string id = std::to_string(100 + i);
            items["1"].push_back(std::make_shared<RBParsedItem>(id, id, std::string("1"), std::nullopt, "T" + id, std::nullopt,
                                                                std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                                std::nullopt, pf::Date::now(), std::nullopt,
                                                                std::vector<RBParsedAuthorPtr>{}, std::set<std::string>{}));
        }
        bool done = false;
        account->updateWebFeedIDsAndItems(items, false, [&](std::optional<DatabaseError> error) {
            EXPECT_FALSE(error);
            done = true;
        });
        ASSERT_TRUE(test::waitFor([&] { return done; }));
    }
    void TearDown() override { RBCredentialsManager::setStore(nullptr); }

    std::shared_ptr<RBAccount> account;
    RBFolderPtr folder;
    RBWebFeedPtr a, b;
};

TEST_F(RBAccountArticles, FolderFetchesCorrectTheFeedsCounts) {
    account->setUnreadCount(9, *b);  // stale
    auto unread = account->fetchArticles(RBFetchType::FolderType(folder, true));
    EXPECT_EQ(unread.size(), 3u);
    EXPECT_EQ(account->unreadCountForWebFeed(*a), 3);
    EXPECT_EQ(account->unreadCountForWebFeed(*b), 0);
    EXPECT_EQ(account->unreadCount(), 3);

    account->setUnreadCount(5, *a);
    bool done = false;
    account->fetchArticlesAsync(RBFetchType::FolderType(folder, false), [&](RBArticles articles, std::optional<DatabaseError>) {
        EXPECT_EQ(articles.size(), 3u);
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    EXPECT_EQ(account->unreadCountForWebFeed(*a), 3);
}

TEST_F(RBAccountArticles, MarkingByIDsNotesOnlyNewStatuses) {
    int notes = 0;
    pf::Dictionary lastInfo;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        RBAccountNotification::StatusesDidChange, account, nullptr, [&](const pf::Notification& n) {
            ++notes;
            lastInfo = n.userInfo;
        });
    auto mark = [&](const ArticleIDs& ids) {
        bool done = false;
        ArticleIDs answered;
        account->markAsRead(ids, [&](ArticleIDs got, std::optional<DatabaseError> error) {
            EXPECT_FALSE(error);
            answered = got;
            done = true;
        });
        EXPECT_TRUE(test::waitFor([&] { return done; }));
        return answered;
    };
    EXPECT_TRUE(mark({}).empty());
    EXPECT_EQ(mark({"100", "101"}), (ArticleIDs{"100", "101"}));
    test::waitFor([] { return false; }, 0.2);
    EXPECT_EQ(notes, 0);  // both had statuses
    EXPECT_EQ(mark({"102", "999"}), (ArticleIDs{"102", "999"}));
    ASSERT_TRUE(test::waitFor([&] { return notes == 1; }));
    EXPECT_EQ(lastInfo.get(RBAccountUserInfoKey::articleIDs), pf::Value(pf::Array{pf::Value("999")}));
    ASSERT_TRUE(test::waitFor([&] { return account->unreadCount() == 0; }));
    pf::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(RBAccountArticles, StatusChangesThroughTheDelegateWaitAsPending) {
    auto articles = account->fetchArticlesFromArticleIDs({"100"});
    ASSERT_EQ(articles.size(), 1u);
    auto changed = account->markArticles(articles, RBArticleStatusKey::Starred(), true);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->size(), 1u);
    EXPECT_TRUE(account->fetchArticlesFromArticleIDs({"100"}).front()->status->starred());
    // Marked again: nothing changes locally; both changes wait to be sent.
    auto again = account->markArticles(articles, RBArticleStatusKey::Starred(), true);
    EXPECT_TRUE(!again || again->empty());
    auto& delegate = static_cast<RBFeedbinAccountDelegate&>(*account->delegate());
    std::int64_t pending = -1;
    delegate.syncDatabase()->selectPendingCount([&](DatabaseIntResult r) { pending = r.code; });
    ASSERT_TRUE(test::waitFor([&] { return pending >= 0; }));
    EXPECT_EQ(pending, 1);  // one row per article and key
}

}  // namespace lunvex::accounts
