// ctest-labels: unit
#include "app/shell/system/RBMarkArticlesAcrossAccounts.h"

#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "app/accounts/credentials/RBCredentialsManager.h"
#include "app/accounts/feedbin/RBFeedbinAccountDelegate.h"

namespace lunvex::shell {

using namespace lunvex::accounts;

// Two Feedbin accounts: "a" with three unread articles, "b" with one. Marks
// stay local: fewer than the send threshold of pending statuses wait.
class MarkAcrossAccounts : public ::testing::Test {
protected:
    void SetUp() override {
        RBCredentialsManager::setStore(makeMemorySecretStore());
        manager = RBAccountManager::initWithAccountsFolder(test::makeTempDir("accounts").string());
        a = addAccount({"a1", "a2", "a3"});
        b = addAccount({"b1"});
        ASSERT_TRUE(a && b);
        articlesOfA = a->fetchArticlesFromArticleIDs({"a1", "a2", "a3"});
        articlesOfB = b->fetchArticlesFromArticleIDs({"b1"});
        ASSERT_EQ(articlesOfA.size(), 3u);
        ASSERT_EQ(articlesOfB.size(), 1u);
    }
    void TearDown() override { RBCredentialsManager::setStore(nullptr); }

    std::shared_ptr<RBAccount> addAccount(const std::vector<std::string>& ids) {
        auto account = manager->createAccountType(kAccountTypeFeedbin);
        if (!account) return nullptr;
        EXPECT_TRUE(test::waitFor([&] { return account->isUnreadCountsInitialized(); }));
        auto feed = account->createWebFeed("F", "https://feed.example/", "1", std::nullopt);
        account->addWebFeed(feed, account->ensureFolder("News"));
        std::map<std::string, RBParsedItems> items;
        for (const auto& id : ids)
            items["1"].push_back(std::make_shared<RBParsedItem>(
                id, id, std::string("1"), std::nullopt, "T" + id, std::nullopt, std::nullopt, std::nullopt,
                std::nullopt, std::nullopt, std::nullopt, pf::Date::now(), std::nullopt,
                std::vector<RBParsedAuthorPtr>{}, std::set<std::string>{}));
        bool done = false;
        account->updateWebFeedIDsAndItems(items, false, [&](std::optional<DatabaseError> error) {
            EXPECT_FALSE(error);
            done = true;
        });
        EXPECT_TRUE(test::waitFor([&] { return done; }));
        return account;
    }

    static std::int64_t pendingStatuses(RBAccount& account) {
        auto& delegate = static_cast<RBFeedbinAccountDelegate&>(*account.delegate());
        std::int64_t pending = -1;
        delegate.syncDatabase()->selectPendingCount([&](DatabaseIntResult r) { pending = r.code; });
        EXPECT_TRUE(test::waitFor([&] { return pending >= 0; }));
        return pending;
    }
    static bool starredInStore(RBAccount& account, const std::string& id) {
        auto found = account.fetchArticlesFromArticleIDs({id});
        return !found.empty() && found.front()->status->starred();
    }
    static std::set<std::string> ids(const RBArticles& articles) {
        std::set<std::string> out;
        for (const auto& article : articles) out.insert(article->articleID);
        return out;
    }
    static RBArticlePtr looseArticle(std::optional<std::string> accountID, const std::string& id) {
        return RBArticle::initWithAccountID(std::move(accountID), id, std::string("1"), id, std::nullopt, std::nullopt,
                                            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                            std::nullopt, std::nullopt, std::nullopt,
                                            RBArticleStatus::initWithArticleId(id, false, false, std::nullopt));
    }

    std::shared_ptr<RBAccountManager> manager;
    std::shared_ptr<RBAccount> a, b;
    RBArticles articlesOfA, articlesOfB;
};

TEST_F(MarkAcrossAccounts, AnEmptySelectionMarksNothing) {
    EXPECT_TRUE(RBMarkArticlesAcrossAccounts(*manager, {}, RBArticleStatusKey::Starred(), true).empty());
    EXPECT_EQ(pendingStatuses(*a), 0);
    EXPECT_EQ(pendingStatuses(*b), 0);
}

TEST_F(MarkAcrossAccounts, EachAccountMarksOnlyItsOwnArticles) {
    auto orphan = looseArticle(std::nullopt, "o1");
    auto stranger = looseArticle(std::string("NO-SUCH-ACCOUNT"), "s1");
    RBArticles selection{articlesOfA[0], articlesOfB[0], articlesOfA[1], orphan, articlesOfA[2], stranger};

    auto changed = RBMarkArticlesAcrossAccounts(*manager, selection, RBArticleStatusKey::Starred(), true);

    EXPECT_EQ(ids(changed), (std::set<std::string>{"a1", "a2", "a3", "b1"}));
    EXPECT_EQ(changed.size(), 4u);
    for (const auto& id : {"a1", "a2", "a3"}) EXPECT_TRUE(starredInStore(*a, id)) << id;
    EXPECT_TRUE(starredInStore(*b, "b1"));
    // One pending status per article handed to the account, none for another
    // account's.
    EXPECT_EQ(pendingStatuses(*a), 3);
    EXPECT_EQ(pendingStatuses(*b), 1);
    EXPECT_FALSE(orphan->status->starred());
    EXPECT_FALSE(stranger->status->starred());
}

TEST_F(MarkAcrossAccounts, OnlyArticlesWhoseStatusChangedAreAnswered) {
    ASSERT_TRUE(a->markArticles({articlesOfA[0]}, RBArticleStatusKey::Read(), true));
    RBArticles all{articlesOfA[0], articlesOfA[1], articlesOfA[2], articlesOfB[0]};

    auto first = RBMarkArticlesAcrossAccounts(*manager, all, RBArticleStatusKey::Read(), true);
    EXPECT_EQ(ids(first), (std::set<std::string>{"a2", "a3", "b1"}));
    // Nothing is left to change: both accounts answer no change.
    EXPECT_TRUE(RBMarkArticlesAcrossAccounts(*manager, all, RBArticleStatusKey::Read(), true).empty());
}

TEST_F(MarkAcrossAccounts, AnArticleListedTwiceIsAnsweredOnce) {
    RBArticles twice{articlesOfB[0], articlesOfB[0]};
    auto changed = RBMarkArticlesAcrossAccounts(*manager, twice, RBArticleStatusKey::Starred(), true);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.front()->articleID, "b1");
}

TEST_F(MarkAcrossAccounts, TheSameKeyAndFlagReachEveryAccount) {
    RBArticles pair{articlesOfA[0], articlesOfB[0]};
    ASSERT_EQ(RBMarkArticlesAcrossAccounts(*manager, pair, RBArticleStatusKey::Starred(), true).size(), 2u);
    auto cleared = RBMarkArticlesAcrossAccounts(*manager, pair, RBArticleStatusKey::Starred(), false);
    EXPECT_EQ(ids(cleared), (std::set<std::string>{"a1", "b1"}));
    EXPECT_FALSE(starredInStore(*a, "a1"));
    EXPECT_FALSE(starredInStore(*b, "b1"));
    // The read status was not touched on either side.
    EXPECT_FALSE(a->fetchArticlesFromArticleIDs({"a1"}).front()->status->read());
    EXPECT_FALSE(b->fetchArticlesFromArticleIDs({"b1"}).front()->status->read());
}

}  // namespace lunvex::shell
