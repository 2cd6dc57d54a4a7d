// ctest-labels: unit
#include "app/site/center/DUZSiteCookieKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(DUZSiteCookieKey, WithoutASecretServiceTheKeyLivesInAPrivateFileAndStaysTheSame) {
    using lunvex::DUZSiteCookieKey;
    DUZSiteCookieKey::setUseSecretService(false);
    DUZSiteCookieKey::resetForTesting();
    std::filesystem::remove(DUZSiteCookieKey::keyFilePath());
    auto first = DUZSiteCookieKey::key();
    ASSERT_TRUE(first);
    DUZSiteCookieKey::resetForTesting();
    EXPECT_EQ(DUZSiteCookieKey::key(), first);
    auto perms = std::filesystem::status(DUZSiteCookieKey::keyFilePath()).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A new install (no file) gets a new random key; a damaged file is replaced by a new one.
    std::filesystem::remove(DUZSiteCookieKey::keyFilePath());
    DUZSiteCookieKey::resetForTesting();
    auto second = DUZSiteCookieKey::key();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    std::filesystem::remove(DUZSiteCookieKey::keyFilePath());
    std::ofstream(DUZSiteCookieKey::keyFilePath()) << std::string(64, 'z');
    DUZSiteCookieKey::resetForTesting();
    auto third = DUZSiteCookieKey::key();
    ASSERT_TRUE(third);
    EXPECT_NE(third, second);
    DUZSiteCookieKey::resetForTesting();
    EXPECT_EQ(DUZSiteCookieKey::key(), third);
}
