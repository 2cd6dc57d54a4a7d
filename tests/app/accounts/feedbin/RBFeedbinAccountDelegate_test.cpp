// ctest-labels: unit
#include "app/accounts/feedbin/RBFeedbinAccountDelegate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FakeFeedbin.h"
#include "TestSupport.h"
#include "app/accounts/account/RBAccountManager.h"
#include "app/accounts/credentials/RBCredentialsManager.h"
#include "foundation/sql/Database.h"

namespace lunvex::accounts {

namespace feedbin_sync_test {
constexpr const char* kUser = "reader@example.com";
constexpr const char* kPass = "right";

// The index of the first log line starting with prefix at or after from; -1 when none.
long indexOf(const std::vector<std::string>& log, const std::string& prefix, std::size_t from = 0) {
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
    return -1;
}
long countOf(const std::vector<std::string>& log, const std::string& prefix, std::size_t from = 0) {
    long n = 0;
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].rfind(prefix, 0) == 0) ++n;
    return n;
}
std::set<std::string> names(const std::vector<RBFolderPtr>& folders) {
    std::set<std::string> out;
    for (const auto& f : folders) out.insert(f->name.value_or(""));
    return out;
}
}  // namespace feedbin_sync_test
using namespace feedbin_sync_test;

class FeedbinSync : public ::testing::Test {
protected:
    void SetUp() override {
        RBCredentialsManager::setStore(makeMemorySecretStore());
        RBFeedbinSettings::setBaseURL(fake.baseURL());
        folder = test::makeTempDir("accounts");
        manager = RBAccountManager::initWithAccountsFolder(folder.string());
        account = manager->createAccountType(kAccountTypeFeedbin);
        ASSERT_TRUE(account);
        ASSERT_TRUE(account->storeCredentials(RBCredentials{0, kUser, kPass}));
        ASSERT_TRUE(test::waitFor([&] { return account->isUnreadCountsInitialized(); }));
    }
    void TearDown() override { RBCredentialsManager::setStore(nullptr); }

    RBFeedbinAccountDelegate& delegate() { return static_cast<RBFeedbinAccountDelegate&>(*account->delegate()); }

    TransportError refresh(double timeout = 20.0) {
        bool done = false;
        TransportError out;
        account->refreshAll([&](bool, const TransportError& e) {
            out = e;
            done = true;
        });
        EXPECT_TRUE(test::waitFor([&] { return done; }, timeout));
        // Let the merges' own database work land.
        test::waitFor([] { return false; }, 0.3);
        return out;
    }
    std::set<std::string> localUnread() {
        std::optional<ArticleIDs> ids;
        bool done = false;
        account->fetchUnreadArticleIDs([&](std::optional<ArticleIDs> got, std::optional<DatabaseError>) {
            ids = got;
            done = true;
        });
        EXPECT_TRUE(test::waitFor([&] { return done; }));
        return ids.value_or(ArticleIDs{});
    }
    std::set<std::string> localStarred() {
        std::optional<ArticleIDs> ids;
        bool done = false;
        account->fetchStarredArticleIDs([&](std::optional<ArticleIDs> got, std::optional<DatabaseError>) {
            ids = got;
            done = true;
        });
        EXPECT_TRUE(test::waitFor([&] { return done; }));
        return ids.value_or(ArticleIDs{});
    }

    test::FakeFeedbin fake{kUser, kPass};
    std::filesystem::path folder;
    std::shared_ptr<RBAccountManager> manager;
    std::shared_ptr<RBAccount> account;
};

TEST_F(FeedbinSync, FullRefreshRunsInOrderAndBuildsTheTree) {
    auto twice = fake.addSubscription("Twice", "https://twice.example/feed");
    auto plain = fake.addSubscription("Plain", "https://plain.example/feed");
    fake.addTagging(twice, "News");
    fake.addTagging(twice, "Tech");
    std::int64_t first = 0;
    for (int i = 0; i < 350; ++i) {
        auto id = fake.addEntry(i % 2 ? twice : plain, "Entry " + std::to_string(i), i < 10);
        if (!first) first = id;
    }
    auto old = fake.addEntry(plain, "Old but unread", true);
    fake.setEntryCreatedAt(old, "2020-01-01T00:00:00.000000Z");
    // A stray local folder and a pending local change.
    account->ensureFolder("Stray");
    delegate().syncDatabase()->insertStatuses({SDBSyncStatus::initWithArticleID(std::to_string(first), "read", true)});

    auto error = refresh();
    EXPECT_TRUE(error.isNoError()) << error.errorDescription().value_or("");

    auto log = fake.log();
    long tags = indexOf(log, "GET /v2/tags.json"), subs = indexOf(log, "GET /v2/subscriptions.json"),
         taggings = indexOf(log, "GET /v2/taggings.json"), pending = indexOf(log, "DELETE /v2/unread_entries.json"),
         unread = indexOf(log, "GET /v2/unread_entries.json"), starred = indexOf(log, "GET /v2/starred_entries.json"),
         entries = indexOf(log, "GET /v2/entries.json?mode"), missing = indexOf(log, "GET /v2/entries.json?ids");
    ASSERT_GE(tags, 0);
    EXPECT_LT(tags, subs);
    EXPECT_LT(subs, taggings);
    EXPECT_LT(taggings, pending);
    EXPECT_LT(pending, std::min(unread, starred));
    EXPECT_LT(std::max(unread, starred), entries);
    EXPECT_LT(entries, missing);
    EXPECT_EQ(countOf(log, "GET /v2/entries.json?mode"), 1);
    for (int page = 2; page <= 4; ++page)
        EXPECT_EQ(countOf(log, "GET /v2/entries.json?page=" + std::to_string(page)), 1) << page;
    EXPECT_LT(indexOf(log, "GET /v2/entries.json?page=4"), missing);
    EXPECT_TRUE(log[static_cast<std::size_t>(missing)].find(std::to_string(old)) != std::string::npos);

    // Tree: the twice-tagged feed sits in both folders and not at the top; the stray folder went.
    EXPECT_EQ(names(account->folders()), (std::set<std::string>{"News", "Tech"}));
    auto feed = account->existingWebFeedID(std::to_string(twice));
    ASSERT_TRUE(feed);
    for (const auto& f : account->folders())
        EXPECT_EQ(std::count(f->topLevelWebFeeds.begin(), f->topLevelWebFeeds.end(), feed), 1) << *f->name;
    EXPECT_EQ(feed->metadata->folderRelationship()->size(), 2u);
    ASSERT_EQ(account->topLevelWebFeeds().size(), 1u);
    EXPECT_EQ(account->topLevelWebFeeds().front()->webFeedID(), std::to_string(plain));

    // Fetch dates after the last page; the pending read reached the service.
    EXPECT_TRUE(account->accountMetadata()->lastArticleFetchStartTime());
    EXPECT_TRUE(account->accountMetadata()->lastArticleFetchEndTime());
    EXPECT_FALSE(fake.unread().count(first));
    EXPECT_EQ(account->fetchArticlesFromArticleIDs({std::to_string(old)}).size(), 1u);
    EXPECT_EQ(localUnread().size(), fake.unread().size());
    EXPECT_FALSE(account->refreshInProgress());
}

TEST_F(FeedbinSync, LocalChangesGoInChunksAndServiceChangesArrive) {
    auto feedID = fake.addSubscription("Feed", "https://feed.example/feed");
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 260; ++i) ids.push_back(fake.addEntry(feedID, "E" + std::to_string(i), true));
    ASSERT_TRUE(refresh().isNoError());
    ASSERT_EQ(localUnread().size(), 260u);

    // 250 local reads; the last one of them is marked unread again, still pending.
    ArticleIDs read;
    for (int i = 0; i < 250; ++i) read.insert(std::to_string(ids[static_cast<std::size_t>(i)]));
    auto articles = account->fetchArticlesFromArticleIDs(read);
    ASSERT_EQ(articles.size(), 250u);
    auto start = fake.log().size();
    account->markArticles(articles, RBArticleStatusKey::Read(), true);
    // More than 100 pending: sent at once, as 100/100/50.
    ASSERT_TRUE(test::waitFor([&] { return countOf(fake.log(), "DELETE /v2/unread_entries.json", start) == 3; }, 10));
    ASSERT_TRUE(test::waitFor([&] { return fake.unread().size() == 10u; }, 10));

    // A star set on the service arrives; a pending local change is not overwritten.
    fake.setStarred(ids[255], true);
    auto keep = account->fetchArticlesFromArticleIDs({std::to_string(ids[256])});
    delegate().syncDatabase()->insertStatuses({SDBSyncStatus::initWithArticleID(std::to_string(ids[256]), "read", true)});
    fake.failNext("/v2/unread_entries.json", {500, "", 1});  // the send fails: the change stays pending
    account->updateArticles(keep, RBArticleStatusKey::Read(), true);
    auto error = refresh();
    EXPECT_FALSE(error.isNoError());
    fake.setStarred(ids[255], true);
    error = refresh();
    EXPECT_TRUE(error.isNoError()) << error.errorDescription().value_or("");
    EXPECT_TRUE(localStarred().count(std::to_string(ids[255])));
    EXPECT_FALSE(localUnread().count(std::to_string(ids[256])));
    EXPECT_FALSE(fake.unread().count(ids[256]));
    EXPECT_EQ(localUnread().size(), fake.unread().size());
}

TEST_F(FeedbinSync, SecondRefreshSendsValidatorsAndChangesNothing) {
    auto feedID = fake.addSubscription("Feed", "https://feed.example/feed");
    fake.addTagging(feedID, "News");
    fake.addEntry(feedID, "One", true);
    ASSERT_TRUE(refresh().isNoError());
    auto opml = account->opmlDocument();
    auto tagsValidator = account->accountMetadata()->conditionalGetInfo(RBConditionalGetKeys::tags);
    ASSERT_TRUE(tagsValidator);
    ASSERT_TRUE(refresh().isNoError());
    EXPECT_EQ(opml, account->opmlDocument());
    EXPECT_EQ(localUnread().size(), 1u);
    EXPECT_EQ(account->accountMetadata()->conditionalGetInfo(RBConditionalGetKeys::tags), tagsValidator);

    // A folder lost locally stays lost while the tag list answers 304 ...
    account->removeFolder(account->existingFolderWithName("News"));
    ASSERT_TRUE(refresh().isNoError());
    EXPECT_FALSE(account->existingFolderWithName("News"));
    // ... and comes back once cleanCache makes the next refresh fetch every list.
    account->delegate()->cleanCache();
    EXPECT_FALSE(account->accountMetadata()->conditionalGetInfo(RBConditionalGetKeys::tags));
    ASSERT_TRUE(refresh().isNoError());
    ASSERT_TRUE(account->existingFolderWithName("News"));
    EXPECT_EQ(account->existingFolderWithName("News")->topLevelWebFeeds.size(), 1u);
    EXPECT_EQ(opml, account->opmlDocument());
}

TEST_F(FeedbinSync, FailuresEndWithTheirTextAndLoseNothing) {
    auto feedID = fake.addSubscription("Feed", "https://feed.example/feed");
    fake.addTagging(feedID, "News");
    auto entry = fake.addEntry(feedID, "One", true);
    ASSERT_TRUE(refresh().isNoError());
    auto opml = account->opmlDocument();
    struct Case {
        const char* path;
        int status;
        const char* retryAfter;
        const char* text;
    } cases[] = {
        {"/v2/tags.json", 500, "", "Internal Server Error"},
        {"/v2/subscriptions.json", 429, "1", "Too Many Requests"},
        {"/v2/taggings.json", 401, "", "Unauthorized"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        fake.failNext(c.path, {c.status, c.retryAfter, 1});
        // A pending change made before the failing refresh stays pending.
        auto articles = account->fetchArticlesFromArticleIDs({std::to_string(entry)});
        account->markArticles(articles, RBArticleStatusKey::Starred(), true);
        auto error = refresh();
        ASSERT_FALSE(error.isNoError());
        EXPECT_EQ(error.errorDescription().value_or(""), c.text);
        EXPECT_EQ(opml, account->opmlDocument());
        EXPECT_FALSE(account->refreshInProgress());
        if (std::string(c.retryAfter) == "1") {
            // Nothing is sent until the pause passes.
            auto before = fake.log().size();
            EXPECT_FALSE(refresh().isNoError());
            EXPECT_EQ(fake.log().size(), before);
            test::waitFor([] { return false; }, 1.2);
        }
    }
    ASSERT_TRUE(refresh().isNoError());
    EXPECT_TRUE(fake.starred().count(entry));

    // A write the service refuses (415) reports its text and adds nothing.
    fake.failNext("/v2/subscriptions.json", {415, "", 1});
    bool done = false;
    std::optional<pf::Error> failure;
    account->createWebFeed("https://other.example/feed", std::nullopt, nullptr, [&](RBWebFeedPtr feed, std::optional<pf::Error> e) {
        EXPECT_FALSE(feed);
        failure = e;
        done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    ASSERT_TRUE(failure);
    EXPECT_EQ(errorDescription(*failure).value_or(""), "Unsupported Media Type");
    EXPECT_EQ(opml, account->opmlDocument());
}

TEST_F(FeedbinSync, CreateSubscriptionFollowsTheServiceCodes) {
    ASSERT_TRUE(refresh().isNoError());
    auto create = [&](const std::string& url) {
        bool done = false;
        std::pair<RBWebFeedPtr, std::optional<pf::Error>> out;
        account->createWebFeed(url, std::nullopt, nullptr, [&](RBWebFeedPtr feed, std::optional<pf::Error> error) {
            out = {feed, error};
            done = true;
        });
        EXPECT_TRUE(test::waitFor([&] { return done; }, 10));
        return out;
    };
    auto [made, error] = create("https://new.example/feed");
    ASSERT_TRUE(made) << (error ? error->localizedDescription() : "");
    EXPECT_FALSE(error);
    EXPECT_TRUE(account->existingWebFeedURL("https://new.example/feed"));

    auto again = create("https://new.example/feed");
    EXPECT_FALSE(again.first);
    ASSERT_TRUE(again.second);
    EXPECT_EQ(errorDescription(*again.second).value_or(""), "You are already subscribed to this feed and can’t add it again.");

    fake.setNotFound("https://missing.example/");
    auto missing = create("https://missing.example/");
    ASSERT_TRUE(missing.second);
    EXPECT_EQ(errorDescription(*missing.second).value_or(""), "The feed couldn’t be found and can’t be added.");

    fake.setChoices("https://site.example/", {{"Site feed", "https://site.example/feed.xml"}});
    auto chosen = create("https://site.example/");
    ASSERT_TRUE(chosen.first) << (chosen.second ? chosen.second->localizedDescription() : "");
    EXPECT_EQ(chosen.first->url, "https://site.example/feed.xml");
    EXPECT_EQ(account->topLevelWebFeeds().size(), 2u);
}

TEST_F(FeedbinSync, SecondRefreshWhileOneRunsGetsItsResult) {
    fake.addSubscription("Feed", "https://feed.example/feed");
    int answers = 0;
    std::vector<bool> ok;
    for (int i = 0; i < 2; ++i)
        account->refreshAll([&](bool success, const TransportError&) {
            ok.push_back(success);
            ++answers;
        });
    ASSERT_TRUE(test::waitFor([&] { return answers == 2; }, 20));
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));
    EXPECT_EQ(countOf(fake.log(), "GET /v2/tags.json"), 1);
}

TEST_F(FeedbinSync, RemovingAFolderKeepsItWhenTheServiceFails) {
    auto only = fake.addSubscription("Only here", "https://only.example/feed");
    fake.addTagging(only, "News");
    ASSERT_TRUE(refresh().isNoError());
    auto news = account->existingFolderWithName("News");
    ASSERT_TRUE(news);
    auto remove = [&] {
        bool done = false;
        std::optional<pf::Error> out;
        account->removeFolder(news, [&](std::optional<pf::Error> e) {
            out = e;
            done = true;
        });
        EXPECT_TRUE(test::waitFor([&] { return done; }, 10));
        return out;
    };
    fake.failNext("/v2/subscriptions/", {500, "", 1});
    auto failed = remove();
    ASSERT_TRUE(failed);
    EXPECT_EQ(errorDescription(*failed).value_or(""), "Internal Server Error");
    EXPECT_TRUE(account->existingFolderWithName("News"));
    EXPECT_EQ(fake.subscriptions().size(), 1u);
    EXPECT_FALSE(remove());
    EXPECT_FALSE(account->existingFolderWithName("News"));
    EXPECT_TRUE(fake.subscriptions().empty());
}

TEST_F(FeedbinSync, OPMLImportPollsUntilCompleteOrGivesUp) {
    auto file = test::makeTempDir("opml") / "import.opml";
    std::ofstream(file) << "<?xml version=\"1.0\"?><opml version=\"1.1\"><body>"
                           "<outline text=\"A\" xmlUrl=\"https://a.example/feed\"/></body></opml>";
    double savedInterval = RBFeedbinAccountDelegate::importPollInterval;
    int savedLimit = RBFeedbinAccountDelegate::importPollLimit;
    RBFeedbinAccountDelegate::importPollInterval = 0.05;
    auto import = [&] {
        bool done = false;
        std::optional<pf::Error> out;
        account->importOPML(file.string(), [&](std::optional<pf::Error> e) {
            out = e;
            done = true;
        });
        EXPECT_TRUE(test::waitFor([&] { return done; }, 20));
        return out;
    };
    fake.setImportPolls(3);
    auto start = fake.log().size();
    EXPECT_FALSE(import());
    EXPECT_EQ(countOf(fake.log(), "GET /v2/imports/", start), 3);
    EXPECT_GE(countOf(fake.log(), "GET /v2/tags.json", start), 1);  // the refresh that follows

    RBFeedbinAccountDelegate::importPollLimit = 2;
    fake.setImportPolls(5);
    start = fake.log().size();
    bool done = false;
    account->delegate()->importOPML(account, file.string(), [&](const TransportError& e) {
        EXPECT_FALSE(e.isNoError());
        EXPECT_EQ(e.errorDescription().value_or(""), "The OPML import did not finish in time.");
        done = true;
    });
    EXPECT_TRUE(account->delegate()->isOPMLImportInProgress());
    EXPECT_TRUE(test::waitFor([&] { return done; }, 20));
    EXPECT_EQ(countOf(fake.log(), "GET /v2/imports/", start), 2);
    EXPECT_FALSE(account->delegate()->isOPMLImportInProgress());
    RBFeedbinAccountDelegate::importPollInterval = savedInterval;
    RBFeedbinAccountDelegate::importPollLimit = savedLimit;
}

// The second process of the interruption test: refreshes the account in the
// folder it is given and is killed while the service holds a request.
TEST(FeedbinSyncChild, RefreshUntilKilled) {
    const char* folder = std::getenv("LUNVEX_SYNC_CHILD_FOLDER");
    if (!folder) GTEST_SKIP() << "runs only as the child of FeedbinSync.KilledMidSyncLeavesStatusesPending";
    RBCredentialsManager::setStore(makeMemorySecretStore());
    RBFeedbinSettings::setBaseURL(std::getenv("LUNVEX_SYNC_CHILD_URL"));
    std::filesystem::path path(folder);
    std::string name = path.filename().string();
    auto account = RBAccount::initWithFolder(path.string(), kAccountTypeFeedbin, name.substr(name.find('_') + 1));
    ASSERT_TRUE(account);
    account->delegate()->setCredentials(RBCredentials{0, kUser, kPass});
    bool done = false;
    account->refreshAll([&](bool, const TransportError&) { done = true; });
    test::waitFor([&] { return done; }, 60);
}

TEST_F(FeedbinSync, KilledMidSyncLeavesStatusesPending) {
    auto feedID = fake.addSubscription("Feed", "https://feed.example/feed");
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 150; ++i) ids.push_back(fake.addEntry(feedID, "E" + std::to_string(i), true));
    ASSERT_TRUE(refresh().isNoError());
    auto fetchStart = account->accountMetadata()->lastArticleFetchStartTime();
    ArticleIDs all;
    for (auto id : ids) all.insert(std::to_string(id));
    // 150 local reads wait in the sync database (below the send-at-once mark
    // when inserted directly), and the files are on disk.
    std::vector<SDBSyncStatus> statuses;
    for (auto id : ids) statuses.push_back(SDBSyncStatus::initWithArticleID(std::to_string(id), "read", true));
    delegate().syncDatabase()->insertStatuses(statuses);
    account->updateArticles(account->fetchArticlesFromArticleIDs(all), RBArticleStatusKey::Read(), true);
    account->save();
    std::string accountFolder = account->dataFolder();
    // The first chunk goes through; the second is held until the child dies.
    fake.holdPath("/v2/unread_entries.json", 1);
    auto start = fake.log().size();

    // Everything the child needs is made before fork: after it, only exec.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("LUNVEX_SYNC_CHILD_FOLDER=" + accountFolder);
    env.push_back("LUNVEX_SYNC_CHILD_URL=" + fake.baseURL());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=FeedbinSyncChild.RefreshUntilKilled";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = fork();
    if (child == 0) {
        execve(self.c_str(), argv, envp.data());
        _exit(127);
    }
    ASSERT_GT(child, 0);
    bool held = test::waitFor([&] { return countOf(fake.log(), "DELETE /v2/unread_entries.json", start) == 2; }, 30);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(held);
    fake.holdPath("", -1);

    // This process's account sends what the child left: the first chunk's
    // rows were deleted, the held one's are pending again.
    account->prepareForDeletion();
    manager.reset();
    account.reset();
    auto next = RBAccountManager::initWithAccountsFolder(folder.string());
    ASSERT_EQ(next->accounts().size(), 1u);
    account = next->accounts().front();
    ASSERT_TRUE(test::waitFor([&] { return account->isUnreadCountsInitialized(); }));
    EXPECT_EQ(account->accountMetadata()->lastArticleFetchStartTime(), fetchStart);
    auto error = refresh();
    EXPECT_TRUE(error.isNoError()) << error.errorDescription().value_or("");
    EXPECT_TRUE(fake.unread().empty());
    EXPECT_TRUE(localUnread().empty());
    for (const char* file : {"data.db", "Sync.sqlite3"}) {
        auto db = pf::sql::Database::open((std::filesystem::path(accountFolder) / file).string());
        ASSERT_TRUE(db) << file;
        EXPECT_EQ(db->stringForQuery("PRAGMA integrity_check").value_or(""), "ok") << file;
    }
}

}  // namespace lunvex::accounts
