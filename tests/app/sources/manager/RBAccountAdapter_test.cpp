// ctest-labels: unit
#include "app/sources/manager/RBAccountAdapter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "FakeFeedbin.h"
#include "SourceManagerTestSupport.h"
#include "TestSupport.h"
#include "app/accounts/account/RBAccountError.h"
#include "app/accounts/credentials/RBCredentialsManager.h"
#include "app/accounts/feedbin/RBFeedbinAccountDelegate.h"
#include "app/sources/manager/RBAccountManagerAdapter.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex {

namespace account_adapter_test {
constexpr const char* kAdapterUser = "reader@example.com";
constexpr const char* kAdapterPass = "right-secret";

// A Feedbin account in its own accounts folder, syncing with a fake service
// on 127.0.0.1, and the adapters over it.
class AccountAdapterFeedbin : public ::testing::Test {
protected:
    void SetUp() override {
        accounts::RBCredentialsManager::setStore(accounts::makeMemorySecretStore());
        accounts::RBFeedbinSettings::setBaseURL(fake.baseURL());
        folder = test::makeTempDir("account-adapter");
        layer = accounts::RBAccountManager::initWithAccountsFolder(folder.string());
        account = layer->createAccountType(accounts::kAccountTypeFeedbin);
        ASSERT_TRUE(account);
        ASSERT_TRUE(account->storeCredentials(accounts::RBCredentials{0, kAdapterUser, kAdapterPass}));
        ASSERT_TRUE(test::waitFor([&] { return account->isUnreadCountsInitialized(); }));
        manager = RBAccountManagerAdapter::make(layer);
        ASSERT_TRUE(manager);
    }
    void TearDown() override { accounts::RBCredentialsManager::setStore(nullptr); }

    struct Synced {
        int calls = 0;
        bool ok = false;
        OptText message;
    };
    // One sync started by the account feed, waited for.
    Synced sync(const RBSourceCommonItemPtr& item) {
        auto out = std::make_shared<Synced>();
        EXPECT_TRUE(item->autoDownloadData(true, true, nullptr,
                                           [out](const RBRssPtr&, bool ok, std::int64_t, std::int64_t,
                                                 const OptText& message) {
                                               ++out->calls;
                                               out->ok = ok;
                                               out->message = message;
                                           }));
        EXPECT_TRUE(test::waitFor([&] { return out->calls == 1; }, 20.0));
        return *out;
    }

    test::FakeFeedbin fake{kAdapterUser, kAdapterPass};
    std::filesystem::path folder;
    std::shared_ptr<accounts::RBAccountManager> layer;
    std::shared_ptr<accounts::RBAccount> account;
    std::shared_ptr<RBAccountManagerAdapter> manager;
};

// Runs the block on a worker and waits for it there, while the main loop turns.
void runOffMainAndWait(const std::function<void()>& block) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    pf::DispatchQueue::global(pf::QoS::Utility)->async([block, done] {
        block();
        *done = true;
    });
    ASSERT_TRUE(test::waitFor([&] { return done->load(); }, 20.0));
}
}  // namespace account_adapter_test

using namespace account_adapter_test;

TEST_F(AccountAdapterFeedbin, ASyncThroughTheAccountFeedBringsTheUnreadArticlesAndTimesTheGate) {
    const auto feedID = fake.addSubscription("Daily", "https://daily.example/feed");
    for (int i = 0; i < 3; ++i) fake.addEntry(feedID, "Entry " + std::to_string(i), true);

    auto adapters = manager->accounts();
    ASSERT_EQ(adapters.size(), 1u);
    auto item = RBSourceCommonItem::make(adapters[0]);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->dbIdString(), "ac_" + account->accountID() + "_ac");
    EXPECT_EQ(item->title(), kAdapterUser) << "the user name names an account without one of its own";
    EXPECT_EQ(item->rssUrl(), "https://feedbin.com/");
    std::vector<std::string> heard;
    item->setConfigValueChangedBlock([&](const RBRssPtr&, const std::string& key) { heard.push_back(key); });

    auto first = sync(item);
    EXPECT_TRUE(first.ok);
    EXPECT_FALSE(first.message);
    ASSERT_TRUE(test::waitFor([&] { return item->badgeValue() == 3; }, 20.0));
    ASSERT_TRUE(test::waitFor([&] { return std::count(heard.begin(), heard.end(), "badgeValue") > 0; }));

    // The gate reads the fetch times the sync stored in the account's metadata.
    auto metadata = account->accountMetadata();
    ASSERT_TRUE(test::waitFor([&] { return metadata->lastArticleFetchEndTime().has_value(); }, 20.0));
    EXPECT_FALSE(item->shouldDownload(1)) << "just fetched";
    const double now = pf::Date::now().secondsSince1970;
    metadata->setLastArticleFetchStartTime(pf::Date{now - 3600});
    struct Case {
        double minutesAgo;
        std::optional<std::int64_t> uttl;  // none: never set (10)
        bool due;
    } cases[] = {{9, std::nullopt, false}, {10, std::nullopt, true}, {4, -1, false}, {5, -1, true}};
    for (const auto& c : cases) {
        metadata->setLastArticleFetchEndTime(pf::Date{now - c.minutesAgo * 60});
        item->setConfig_uttl(c.uttl ? pf::Value(*c.uttl) : pf::Value::null());
        EXPECT_EQ(item->shouldDownload(1), c.due) << c.minutesAgo << " minutes ago";
    }
    // A fetch running (started after the last one ended) is never due.
    metadata->setLastArticleFetchStartTime(pf::Date{now});
    EXPECT_FALSE(item->shouldDownload(1));

    // Options written off the main thread read back at once there and reach
    // the metadata on the main thread, without the writer waiting for it.
    std::string titleThere;
    runOffMainAndWait([&] {
        item->setConfig_remarks(std::string("Mine"));
        titleThere = item->title();
    });
    EXPECT_EQ(titleThere, "Mine");
    ASSERT_TRUE(test::waitFor(
        [&] { return metadata->othersObjectForKey("config_remarks") == pf::Value(std::string("Mine")); }));
    EXPECT_EQ(item->title(), "Mine");
    // A later change made on the main thread wins over one still on its way.
    runOffMainAndWait([&] { item->setConfig_tag(std::string("older")); });
    item->setConfig_tag(std::string("newer"));
    bool drained = false;
    pf::DispatchQueue::main()->async([&] { drained = true; });
    ASSERT_TRUE(test::waitFor([&] { return drained; }));
    EXPECT_EQ(metadata->othersObjectForKey("config_tag"), pf::Value(std::string("newer")));
    EXPECT_EQ(item->config_tag(), OptText("newer"));
    ASSERT_TRUE(test::waitFor([&] { return std::count(heard.begin(), heard.end(), "name") > 0; }));
    std::int64_t unreadOffMain = -1;
    runOffMainAndWait([&] { unreadOffMain = item->badgeValue(); });
    EXPECT_EQ(unreadOffMain, 3);

    // Marking all read goes to the account's store.
    std::int64_t marked = -1;
    bool markedOK = false;
    item->asynMakeRead(true, [&](const RBRssPtr&, bool, std::int64_t count, bool ok) {
        marked = count;
        markedOK = ok;
    });
    ASSERT_TRUE(test::waitFor([&] { return marked >= 0; }, 20.0));
    EXPECT_EQ(marked, 3);
    EXPECT_TRUE(markedOK);
    ASSERT_TRUE(test::waitFor([&] { return item->badgeValue() == 0; }, 20.0));
    EXPECT_FALSE(item->canSetReaded());
}

TEST_F(AccountAdapterFeedbin, ARefusedLoginDeactivatesTheAccountFeedAndIsLoggedByDomainAndCode) {
    auto item = RBSourceCommonItem::make(manager->accounts().at(0));
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isActive());
    std::vector<std::string> lines;
    std::mutex m;
    auto sink = pf::log::addSink([&](const std::string& line) {
        std::lock_guard lock(m);
        lines.push_back(line);
    });
    fake.failNext("/v2/taggings.json", {401, "", 1});
    auto refused = sync(item);
    pf::log::removeSink(sink);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, OptText("Unauthorized"));
    EXPECT_FALSE(item->isActive());
    EXPECT_FALSE(account->isActive()) << "stored with the account";
    std::lock_guard lock(m);
    bool logged = false;
    for (const auto& line : lines) {
        if (line.find("account refreshAll") == std::string::npos) continue;
        EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
        EXPECT_EQ(line.find(kAdapterPass), std::string::npos) << line;
        EXPECT_EQ(line.find(kAdapterUser), std::string::npos) << line;
        if (line.find(std::string(accounts::kTransportStatusErrorDomain) + " 401") != std::string::npos) logged = true;
    }
    EXPECT_TRUE(logged);

    // A server failure is no reason to deactivate.
    ASSERT_TRUE(item->setActive(true));
    fake.failNext("/v2/tags.json", {500, "", 1});
    auto failed = sync(item);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.message) << "a wrapped error other than the login's is not shown";
    EXPECT_TRUE(item->isActive());
}

TEST(RBAccountAdapterErrors, WhatASyncsOutcomeTellsTheAccountFeed) {
    using accounts::TransportError;
    EXPECT_FALSE(RBAccountAdapter::syncError(true, TransportError::NOERROR()));
    EXPECT_FALSE(RBAccountAdapter::syncError(false, TransportError::NOERROR())) << "reports no error";
    struct Case {
        std::int64_t status;
        bool credentials;
    } cases[] = {{401, true}, {403, true}, {500, false}};
    for (const auto& c : cases) {
        auto wrapped = accounts::RBAccountError::wrappedTransport(TransportError::STATUES(std::nullopt, c.status), "9");
        auto e = RBAccountAdapter::syncError(false, wrapped);
        ASSERT_TRUE(e) << c.status;
        ASSERT_TRUE(e->inner) << c.status;
        EXPECT_EQ(e->inner->domain, accounts::kTransportStatusErrorDomain);
        EXPECT_EQ(e->inner->code, c.status);
        EXPECT_EQ(e->innerIsCredentials, c.credentials) << c.status;
        EXPECT_EQ(e->inner->localizedDescription(), accounts::httpStatusText(c.status));
        EXPECT_TRUE(e->inner->userInfo.find(accounts::kTransportOtherErrorKey) == nullptr);
    }
    auto plain = RBAccountAdapter::syncError(false, TransportError::STATUES(std::nullopt, 502));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->inner);
    EXPECT_EQ(plain->error.code, 502);
}

TEST_F(AccountAdapterFeedbin, TheSourceManagerShowsTheAccountsAndFollowsTheirAddingAndDeleting) {
    using namespace source_manager_test;
    auto home = freshHome("account-adapter-manager");
    auto news = openReady(home);
    RBSourceManager::Environment env;
    env.news = news;
    env.accounts = manager;
    env.setSubscribeAppRss = [](bool) {};
    env.subscribeAppRss = [] { return false; };
    auto mg = RBSourceManager::create(env);
    mg->loadDataFromDB(false, false);
    auto commons = mg->sourceCommonItemList();
    ASSERT_EQ(commons.size(), 1u);
    EXPECT_EQ(commons[0]->middleId(), account->accountID());
    EXPECT_TRUE(commons[0]->isSubscribed());
    EXPECT_EQ(commons[0]->sourceManager(), mg) << "its pin, avatar and removal go through the manager";

    // An account added later arrives as an account feed, through the start step's observers.
    mg->observeAppDataReady();
    pf::NotificationCenter::defaultCenter().post(kQXAppDataReadyFinishedNotification);
    ASSERT_TRUE(test::waitFor([&] { return mg->initState() == 2; }, 20.0));
    NotificationCount added(pf::NotificationCenter::defaultCenter(), kUserDidAddAccountNotification);
    auto second = layer->createAccountType(accounts::kAccountTypeFeedbin);
    ASSERT_TRUE(second);
    EXPECT_EQ(added.count.load(), 2) << "the layer's own post and the one the source manager reads";
    EXPECT_EQ(manager->accounts().size(), 2u);
    const std::string secondKey = "ac_" + second->accountID() + "_ac";
    ASSERT_TRUE(test::waitFor([&] { return mg->_safe_getCommonItemForKey(secondKey) != nullptr; }, 20.0));
    auto secondItem = mg->_safe_getCommonItemForKey(secondKey);
    EXPECT_EQ(secondItem->sourceAccount(), manager->adapterFor(second)) << "one adapter per account";

    // Removing it from a worker, as the settings screen does, deletes the
    // account and its folder on the main thread.
    const auto secondFolder = second->dataFolder();
    std::int64_t answer = 1;
    runOffMainAndWait([&] { answer = mg->removeSubscribedCommonSourceItem(secondItem); });
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(std::filesystem::exists(secondFolder));
    EXPECT_FALSE(layer->existingAccountWith(second->accountID()));
    EXPECT_EQ(manager->accounts().size(), 1u);
    ASSERT_TRUE(test::waitFor([&] { return mg->_safe_getCommonItemForKey(secondKey) == nullptr; }, 20.0));
    EXPECT_EQ(manager->deleteAccount(secondItem->sourceAccount()), -1) << "no longer one of the manager's";
    mg.reset();
}

}  // namespace lunvex
