// ctest-labels: unit
#include "app/accounts/account/RBAccountDelegate.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/accounts/account/RBAccount.h"
#include "app/accounts/credentials/RBCredentialsManager.h"

namespace lunvex::accounts {

TEST(RBAccountDelegateBase, EveryServiceOperationAnswersNotSupported) {
    RBAccountDelegate base;
    int answers = 0;
    auto expectNotSupported = [&](const TransportError& e) {
        EXPECT_FALSE(e.isNoError());
        EXPECT_EQ(e.allError()->domain, kAccountDelegateErrorDomain);
        ++answers;
    };
    base.refreshAll(nullptr, expectNotSupported);
    base.sendArticleStatus(nullptr, expectNotSupported);
    base.refreshArticleStatusFor(nullptr, expectNotSupported);
    base.importOPML(nullptr, "/nonexistent.opml", expectNotSupported);
    base.createFolder(nullptr, "A", [&](RBFolderPtr folder, const TransportError& e) {
        EXPECT_FALSE(folder);
        expectNotSupported(e);
    });
    base.removeFolder(nullptr, nullptr, expectNotSupported);
    base.addWebFeed(nullptr, nullptr, nullptr, expectNotSupported);
    EXPECT_FALSE(base.markArticles(nullptr, {}, RBArticleStatusKey::Read(), true, expectNotSupported));
    EXPECT_EQ(answers, 0);  // never before the call returned
    ASSERT_TRUE(test::waitFor([&] { return answers == 8; }));
    bool called = false;
    base.receiveRemoteNotification(nullptr, {}, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(base.refreshProgress(), base.refreshProgress());
    EXPECT_FALSE(base.server());
}

TEST(RBAccountDelegateBase, AccountsWithoutADelegateCompleteWithAnError) {
    RBCredentialsManager::setStore(makeMemorySecretStore());
    auto folder = test::makeTempDir("16_FEEDLY");
    auto account = RBAccount::initWithFolder(folder.string(), kAccountTypeFeedly, "FEEDLY");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->nameForDisplay(), "Feedly");
    EXPECT_FALSE(account->storeCredentials(RBCredentials{0, "someone", "secret"}));
    EXPECT_EQ(account->username(), "someone");
    bool done = false;
    account->refreshAll([&](bool ok, const TransportError& e) {
        EXPECT_FALSE(ok);
        EXPECT_FALSE(e.isNoError());
        done = true;
    });
    EXPECT_TRUE(test::waitFor([&] { return done; }));
    RBCredentialsManager::setStore(nullptr);
}

}  // namespace lunvex::accounts
