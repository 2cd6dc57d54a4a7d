// ctest-labels: unit
#include <gtest/gtest.h>

#include <mutex>

#include "SourceManagerTestSupport.h"
#include "app/sources/manager/RBSourceCommonItem.h"
#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/log/Log.h"

namespace lunvex {

using namespace source_manager_test;

namespace source_common_item_test {

// An account whose sync answers what the test chose, at once.
struct SyncingAccount : RBAccount {
    std::string id, name;
    bool active = true;
    std::int64_t unread = 3, unreadAfter = 8;
    std::optional<RBAccountSyncError> failure;
    RBAccountRefreshFacts facts;
    int syncs = 0;
    SyncingAccount(std::string i, std::string n) : id(std::move(i)), name(std::move(n)) {}
    std::string accountID() const override { return id; }
    std::string nameForDisplay() const override { return name; }
    bool isActive() const override { return active; }
    void setActive(bool on) override { active = on; }
    RBAccountRefreshFacts refreshFacts() const override { return facts; }
    std::int64_t unreadCount() const override { return unread; }
    void refreshAll(std::function<void(const std::optional<RBAccountSyncError>&)> completion) override {
        ++syncs;
        if (!failure) unread = unreadAfter;
        completion(failure);
    }
};

struct RefreshOutcome {
    int calls = 0;
    bool ok = false;
    std::int64_t added = -1;
    OptText message;
    RBSourceCommonItem::RefreshCompletion block() {
        return [this](const RBRssPtr&, bool o, std::int64_t first, std::int64_t a, const OptText& m) {
            EXPECT_EQ(first, 0);
            ++calls;
            ok = o;
            added = a;
            message = m;
        };
    }
};

}  // namespace source_common_item_test

using namespace source_common_item_test;

TEST(RBSourceCommonItemRefresh, ASyncReportsTheNewUnreadAndACredentialsErrorDeactivates) {
    auto account = std::make_shared<SyncingAccount>("7", "Reader");
    auto item = RBSourceCommonItem::make(account);
    RefreshOutcome first;
    EXPECT_TRUE(item->autoDownloadData(false, true, nullptr, first.block()));
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.added, 5);
    EXPECT_FALSE(first.message);
    EXPECT_FALSE(item->refreshing());

    // A sync running now (start after end) holds back an automatic refresh.
    account->facts.lastUDate = 1'700'000'000.0;
    account->facts.startUDate = 1'700'000'100.0;
    EXPECT_FALSE(item->autoDownloadData(false, false, nullptr, first.block()));
    EXPECT_EQ(account->syncs, 1);

    std::vector<std::string> lines;
    std::mutex m;
    auto sink = pf::log::addSink([&](const std::string& line) {
        std::lock_guard lock(m);
        lines.push_back(line);
    });
    RBAccountSyncError failure;
    failure.error = pf::Error::make("AccountError", 3, "sync failed for https://user:secret@sync.example/");
    failure.inner = pf::Error::make("HTTPError", 401, "Wrong user name or password");
    failure.innerIsCredentials = true;
    account->failure = failure;
    RefreshOutcome denied;
    EXPECT_TRUE(item->autoDownloadData(true, true, nullptr, denied.block()));
    pf::log::removeSink(sink);
    EXPECT_FALSE(denied.ok);
    EXPECT_EQ(denied.added, 0);
    EXPECT_EQ(denied.message, OptText("Wrong user name or password"));
    EXPECT_FALSE(account->active) << "timed refreshes skip it until it is activated again";
    std::lock_guard lock(m);
    bool logged = false;
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("sync.example"), std::string::npos) << line;
        if (line.find("HTTPError 401") != std::string::npos) logged = true;
    }
    EXPECT_TRUE(logged);

    // Another wrapped error gives no message; a plain one its description.
    failure.innerIsCredentials = false;
    account->failure = failure;
    account->active = true;
    RefreshOutcome wrapped;
    item->autoDownloadData(true, true, nullptr, wrapped.block());
    EXPECT_FALSE(wrapped.message);
    EXPECT_TRUE(account->active);
    account->failure = RBAccountSyncError{pf::Error::make("AccountError", 9, "Server busy"), std::nullopt, false};
    RefreshOutcome plain;
    item->autoDownloadData(true, true, nullptr, plain.block());
    EXPECT_EQ(plain.message, OptText("Server busy"));
}

TEST(RBSourceCommonItemRefresh, TheAccountsStepCountsRunsUpdatesAndArticlesOnMain) {
    Fixture fx(freshHome("srcmg-accounts-step"));
    auto one = std::make_shared<SyncingAccount>("1", "One");
    auto two = std::make_shared<SyncingAccount>("2", "Two");
    two->unreadAfter = two->unread;  // ran, nothing new
    auto three = std::make_shared<SyncingAccount>("3", "Three");
    three->facts.lastUDate = 1'700'000'000.0;
    three->facts.startUDate = 1'700'000'100.0;  // busy: does not start
    std::vector<RBSourceCommonItemPtr> items{RBSourceCommonItem::make(one), RBSourceCommonItem::make(two),
                                             RBSourceCommonItem::make(three)};
    int ends = 0;
    bool onMain = false;
    OptText title;
    std::int64_t runs = -1, updated = -1, added = -1;
    fx.mg->p_updateAllAccounts(items, true, nullptr,
                               [&](const OptText& t, std::int64_t, bool, std::int64_t r, std::int64_t u,
                                   std::int64_t a) {
                                   ++ends;
                                   onMain = pf::DispatchQueue::isMainThread();
                                   title = t;
                                   runs = r;
                                   updated = u;
                                   added = a;
                               });
    ASSERT_TRUE(test::waitFor([&] { return ends == 1; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(title, OptText("One"));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(added, 5);

    // A cancel answering YES for the first account ends at once with zeros.
    int cancelled = 0;
    fx.mg->p_updateAllAccounts(items, true, [](const RBRssPtr&) { return true; },
                               [&](const OptText& t, std::int64_t, bool, std::int64_t r, std::int64_t u,
                                   std::int64_t a) {
                                   EXPECT_FALSE(t);
                                   EXPECT_EQ(r + u + a, 0);
                                   ++cancelled;
                               });
    EXPECT_EQ(cancelled, 1);
}

}  // namespace lunvex
