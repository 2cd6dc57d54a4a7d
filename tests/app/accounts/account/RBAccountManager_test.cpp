// ctest-labels: unit
#include "app/accounts/account/RBAccountManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "TestSupport.h"
#include "app/accounts/account/RBAccountFolders.h"
#include "app/accounts/account/RBAccountNotifications.h"
#include "app/accounts/credentials/RBCredentialsManager.h"
#include "app/accounts/feedbin/RBFeedbinAccountDelegate.h"
#include "foundation/log/Log.h"
#include "foundation/notification/NotificationCenter.h"

namespace lunvex::accounts {

namespace rb_account_manager_test_detail {
std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    return out;
}
bool anyFileHolds(const std::filesystem::path& folder, const std::string& text) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos) return true;
    }
    return false;
}
}  // namespace rb_account_manager_test_detail
using namespace rb_account_manager_test_detail;

TEST(RBAccountManager, LoadsOnlyAccountFolders) {
    RBCredentialsManager::setStore(makeMemorySecretStore());
    auto folder = test::makeTempDir("accounts");
    for (const char* name : {"17_A", "17_B_C", "99_D", ".17_E"}) std::filesystem::create_directory(folder / name);
    std::ofstream(folder / "17_F") << "not a folder";
    auto manager = RBAccountManager::initWithAccountsFolder(folder.string());
    auto accounts = manager->accounts();
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts.front()->accountID(), "A");
    EXPECT_EQ(accounts.front()->type(), kAccountTypeFeedbin);
    EXPECT_EQ(accounts.front()->nameForDisplay(), "Feedbin");
    for (const char* name : {"17_B_C", "99_D", ".17_E", "17_F"}) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::is_empty(folder / "17_B_C"));
    RBCredentialsManager::setStore(nullptr);
}

TEST(RBAccountManager, CreatesAndDeletesAccounts) {
    RBCredentialsManager::setStore(makeMemorySecretStore());
    auto folder = test::makeTempDir("accounts");
    auto manager = RBAccountManager::initWithAccountsFolder(folder.string());
    EXPECT_EQ(manager->unreadCount(), 0);
    EXPECT_TRUE(manager->isUnreadCountsInitialized());
    EXPECT_FALSE(manager->createAccountType(21));

    int added = 0, deleted = 0;
    auto& center = pf::NotificationCenter::defaultCenter();
    auto t1 = center.addObserver(RBAccountNotification::UserDidAddAccount, nullptr, nullptr, [&](const auto&) { ++added; });
    auto t2 = center.addObserver(RBAccountNotification::UserDidDeleteAccount, nullptr, nullptr, [&](const auto&) { ++deleted; });
    auto account = manager->createAccountType(kAccountTypeFeedbin);
    ASSERT_TRUE(account);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(account->isActive());
    EXPECT_EQ(account->accountID().size(), 36u);
    EXPECT_EQ(account->accountID(), [&] {
        std::string up = account->accountID();
        for (auto& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return up;
    }());
    std::string path = account->dataFolder();
    EXPECT_EQ(std::filesystem::path(path).filename().string(), "17_" + account->accountID());
    ASSERT_TRUE(test::waitFor([&] { return account->isUnreadCountsInitialized(); }));
    account->save();
    for (const char* file : {"data.db", "Settings.plist", "FeedMetadata.plist", "Subscriptions.opml", "Sync.sqlite3"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(path) / file)) << file;

    EXPECT_EQ(manager->deleteAccount(account), RBAccountManager::kDeleteOK);
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(manager->existingAccountWith(account->accountID()));
    EXPECT_FALSE(std::filesystem::exists(path));
    // A deleted account writes nothing any more.
    account->setName("After");
    account->save();
    EXPECT_FALSE(std::filesystem::exists(path));
    center.removeObserver(t1);
    center.removeObserver(t2);
    RBCredentialsManager::setStore(nullptr);
}

TEST(RBAccountManager, UnfinishedDeletionNeverComesBack) {
    RBCredentialsManager::setStore(makeMemorySecretStore());
    auto folder = test::makeTempDir("accounts");
    std::string id = "0A0A0A0A-0000-0000-0000-000000000001";
    std::filesystem::create_directory(folder / (".deleted-17_" + id));
    std::ofstream(folder / (".deleted-17_" + id) / "Settings.plist") << "x";
    auto manager = RBAccountManager::initWithAccountsFolder(folder.string());
    EXPECT_TRUE(manager->accounts().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    RBCredentialsManager::setStore(nullptr);
}

TEST(RBAccountManager, UnreadTotalCountsActiveAccounts) {
    RBCredentialsManager::setStore(makeMemorySecretStore());
    auto manager = RBAccountManager::initWithAccountsFolder(test::makeTempDir("accounts").string());
    auto first = manager->createAccountType(kAccountTypeFeedbin);
    auto second = manager->createAccountType(kAccountTypeFeedbin);
    ASSERT_TRUE(test::waitFor([&] { return first->isUnreadCountsInitialized() && second->isUnreadCountsInitialized(); }));
    int managerNotices = 0;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        RBAccountNotification::UnreadCountDidChange, manager, nullptr, [&](const auto&) { ++managerNotices; });
    auto give = [](const std::shared_ptr<RBAccount>& account, const std::string& id, std::int64_t count) {
        auto feed = account->createWebFeed("F" + id, "https://f" + id + ".example/", id, std::nullopt);
        account->addWebFeed(feed);
        account->setUnreadCount(count, *feed);
    };
    give(first, "1", 3);
    give(second, "2", 4);
    EXPECT_EQ(manager->unreadCount(), 7);
    EXPECT_EQ(managerNotices, 2);
    first->setActive(false);
    EXPECT_EQ(manager->unreadCount(), 7);  // not by itself
    manager->updateUnreadCount();
    EXPECT_EQ(manager->unreadCount(), 4);
    manager->updateUnreadCount();
    EXPECT_EQ(managerNotices, 3);  // only when the total changes

    first->setName("Zeta");
    second->setName("alpha");
    auto third = manager->createAccountType(kAccountTypeFeedbin);
    third->setName("Beta");
    std::vector<std::string> order;
    for (const auto& a : manager->sortedAccounts()) order.push_back(a->nameForDisplay());
    EXPECT_EQ(order, (std::vector<std::string>{"Beta", "Zeta", "alpha"}));
    EXPECT_EQ(manager->existingActiveAccountForDisplayName("pha"), second);
    EXPECT_FALSE(manager->existingActiveAccountForDisplayName("eta") == first);  // inactive
    EXPECT_EQ(manager->unActiveAccounts().size(), 1u);
    pf::NotificationCenter::defaultCenter().removeObserver(token);
    RBCredentialsManager::setStore(nullptr);
}

TEST(RBAccountManager, RefusesToDeleteARefreshingAccount) {
    RBCredentialsManager::setStore(makeMemorySecretStore());
    auto manager = RBAccountManager::initWithAccountsFolder(test::makeTempDir("accounts").string());
    bool called = false;
    manager->refreshAll([](const TransportError&) { ADD_FAILURE(); }, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(test::waitFor([&] { return called; }));
    auto account = manager->createAccountType(kAccountTypeFeedbin);
    account->refreshProgress()->addToNumberOfTasksAndRemaining(1);
    ASSERT_TRUE(account->refreshInProgress());
    EXPECT_EQ(manager->deleteAccount(account), RBAccountManager::kDeleteRefreshing);
    EXPECT_EQ(manager->existingAccountWith(account->accountID()), account);
    EXPECT_TRUE(account->isActive());
    account->refreshProgress()->completeTask();
    EXPECT_FALSE(account->refreshInProgress());
    EXPECT_EQ(manager->deleteAccount(account), RBAccountManager::kDeleteOK);
    RBCredentialsManager::setStore(nullptr);
}

TEST(RBAccountManagerSecretService, SecretLivesOnlyInTheSecretService) {
    auto store = makeLibsecretStore();
    std::string probe;
    if (store->find(RBSecretQuery{"probe.invalid", "nobody", 0}, probe) == kSecNotAvailable)
        GTEST_SKIP() << "no secret service in this session";
    RBCredentialsManager::setStore(store);
    RBFeedbinSettings::setBaseURL("https://api.feedbin.test.invalid/v2/");
    std::vector<std::string> lines;
    std::mutex linesMutex;
    auto sink = pf::log::addSink([&](const std::string& line) {
        std::lock_guard lock(linesMutex);
        lines.push_back(line);
    });
    const std::string secret = "pw-7f3a9c-only-in-keyring";
    auto folder = test::makeTempDir("accounts");
    auto manager = RBAccountManager::initWithAccountsFolder(folder.string());
    auto account = manager->createAccountType(kAccountTypeFeedbin);
    ASSERT_TRUE(account);
    ASSERT_TRUE(account->storeCredentials(RBCredentials{0, "reader@example.com", secret}));
    const std::string lookup = "secret-tool lookup service api.feedbin.test.invalid account reader@example.com kind 0 2>/dev/null";
    EXPECT_EQ(commandOutput(lookup), secret);
    account->setName("Reading");
    account->save();
    EXPECT_FALSE(anyFileHolds(account->dataFolder(), secret));
    // A reloaded account finds its secret in the service.
    auto again = RBAccountManager::initWithAccountsFolder(folder.string());
    ASSERT_EQ(again->accounts().size(), 1u);
    ASSERT_TRUE(again->accounts().front()->credentials());
    EXPECT_EQ(again->accounts().front()->credentials()->secret, secret);

    EXPECT_EQ(manager->deleteAccount(account), RBAccountManager::kDeleteOK);
    EXPECT_EQ(commandOutput(lookup), "");
    pf::log::removeSink(sink);
    {
        std::lock_guard lock(linesMutex);
        for (const auto& line : lines) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    if (std::filesystem::exists(pf::log::currentFilePath())) {
        std::ifstream in(pf::log::currentFilePath());
        std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(log.find(secret), std::string::npos);
    }
    RBCredentialsManager::setStore(nullptr);
}

}  // namespace lunvex::accounts
