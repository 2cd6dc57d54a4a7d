// ctest-labels: unit
#include "app/accounts/credentials/RBCredentialsManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace lunvex::accounts {

namespace rb_credentials_test_detail {
// The output of a shell command ("" when it fails).
std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    return out;
}
}  // namespace rb_credentials_test_detail

class RBCredentialsManagerMemory : public ::testing::Test {
protected:
    void SetUp() override {
        previous = RBCredentialsManager::store();
        RBCredentialsManager::setStore(makeMemorySecretStore());
    }
    void TearDown() override { RBCredentialsManager::setStore(previous); }
    std::shared_ptr<RBSecretStore> previous;
};

TEST_F(RBCredentialsManagerMemory, StoreReplaceRetrieveRemove) {
    EXPECT_EQ(RBCredentialsManager::storeCredentials({0, "ada", "one"}, "api.example"), kSecSuccess);
    EXPECT_EQ(RBCredentialsManager::storeCredentials({0, "ada", "two"}, "api.example"), kSecSuccess);
    auto found = RBCredentialsManager::retrieveCredentials(0, "api.example", "ada");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->secret, "two");
    EXPECT_EQ(found->username, "ada");
    // Kinds are kept apart.
    std::int64_t status = 0;
    EXPECT_FALSE(RBCredentialsManager::retrieveCredentials(1, "api.example", "ada", [&](std::int64_t s) { status = s; }));
    EXPECT_EQ(status, kSecItemNotFound);
    EXPECT_EQ(RBCredentialsManager::removeCredentials(0, "api.example", "ada"), kSecSuccess);
    EXPECT_EQ(RBCredentialsManager::removeCredentials(0, "api.example", "ada"), kSecSuccess);
    EXPECT_FALSE(RBCredentialsManager::retrieveCredentials(0, "api.example", "ada"));
    EXPECT_FALSE(RBCredentials(0, "a", "b") == RBCredentials(1, "a", "b"));
}

// Needs a running secret service (scripts/with-secret-service gives one).
TEST(RBCredentialsManagerSecretService, SecretGoesToTheServiceAndAway) {
    auto store = makeLibsecretStore();
    std::string probe;
    if (store->find(RBSecretQuery{"probe.invalid", "nobody", 0}, probe) == kSecNotAvailable)
        GTEST_SKIP() << "no secret service in this session";
    RBSecretQuery query{"api.test.invalid", "reader@example.com", 0};
    ASSERT_EQ(store->add(query, "s3cret-value"), kSecSuccess);
    std::string lookup = rb_credentials_test_detail::commandOutput(
        "secret-tool lookup service api.test.invalid account reader@example.com kind 0 2>/dev/null");
    EXPECT_EQ(lookup, "s3cret-value");
    std::string secret;
    EXPECT_EQ(store->find(query, secret), kSecSuccess);
    EXPECT_EQ(secret, "s3cret-value");
    EXPECT_EQ(store->remove(query), kSecSuccess);
    EXPECT_EQ(store->find(query, secret), kSecItemNotFound);
    EXPECT_EQ(store->remove(query), kSecItemNotFound);
}

}  // namespace lunvex::accounts
