// ctest-labels: unit
#include "app/accounts/account/RBAccount.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "app/accounts/account/RBAccountFiles.h"
#include "app/accounts/account/RBAccountFolders.h"
#include "app/accounts/credentials/RBCredentialsManager.h"
#include "app/accounts/feedbin/RBFeedbinAccountDelegate.h"
#include "foundation/archive/KeyedArchiver.h"

namespace lunvex::accounts {

namespace rb_account_test_detail {
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace rb_account_test_detail
using namespace rb_account_test_detail;

class RBAccountFiles : public ::testing::Test {
protected:
    void SetUp() override {
        RBCredentialsManager::setStore(makeMemorySecretStore());
        RBFeedbinSettings::setBaseURL("https://api.feedbin.test.invalid/v2/");
        folder = test::makeTempDir("17_ACCOUNT");
    }
    void TearDown() override { RBCredentialsManager::setStore(nullptr); }
    std::shared_ptr<RBAccount> open() { return RBAccount::initWithFolder(folder.string(), kAccountTypeFeedbin, "ACCOUNT"); }
    std::filesystem::path folder;
};

TEST_F(RBAccountFiles, EmptyAccountWritesTheBareDocument) {
    auto account = open();
    ASSERT_TRUE(account);
    account->save();
    EXPECT_EQ(readText(folder / "Subscriptions.opml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><opml version=\"1.1\"><head><title>Feedbin</title></head><body>"
              "</body></opml>");
    EXPECT_FALSE(RBAccount::initWithFolder(test::makeTempDir("21_X").string(), 21, "X"));
}

TEST_F(RBAccountFiles, TreeSurvivesARestart) {
    {
        auto account = open();
        auto folderNews = account->ensureFolder("News & <Views>");
        folderNews->externalID = "42";
        auto top = account->createWebFeed("Top", "https://top.example/feed", "1", "https://top.example/");
        auto inside = account->createWebFeed("Inside", "https://in.example/feed", "2", std::nullopt);
        inside->metadata->setExternalID("900");
        account->addWebFeed(top);
        account->addWebFeed(inside, folderNews);
        account->ensureFolder("Empty");
        account->setName("Reading");
        account->save();
    }
    auto account = open();
    EXPECT_EQ(account->nameForDisplay(), "Reading");
    ASSERT_EQ(account->folders().size(), 2u);
    auto news = account->existingFolderWithName("News & <Views>");
    ASSERT_TRUE(news);
    EXPECT_EQ(news->externalID, "42");
    ASSERT_EQ(news->topLevelWebFeeds.size(), 1u);
    EXPECT_EQ(news->topLevelWebFeeds.front()->externalID(), "900");
    EXPECT_TRUE(account->existingWebFeedURL("https://top.example/feed"));
    EXPECT_FALSE(account->existingWebFeedURL("https://top.example/feed/"));
    std::string opml = readText(folder / "Subscriptions.opml");
    EXPECT_NE(opml.find("<outline text=\"Empty\" title=\"Empty\"  />\n"), std::string::npos);
    EXPECT_NE(opml.find("title=\"News &amp; &lt;Views&gt;\"  zav_externalID=\"42\">\n"), std::string::npos);
}

TEST_F(RBAccountFiles, MetadataChangesCoalesceIntoOneWrite) {
    auto account = open();
    ASSERT_TRUE(test::waitFor([&] { return account->isUnreadCountsInitialized(); }));
    auto settings = folder / "Settings.plist";
    std::filesystem::remove(settings);
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        account->setName("Name " + std::to_string(i));
        test::waitFor([] { return false; }, 0.03);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(450));
    EXPECT_FALSE(std::filesystem::exists(settings));
    int writes = 0;
    std::filesystem::file_time_type last{};
    test::waitFor(
        [&] {
            if (std::filesystem::exists(settings) && std::filesystem::last_write_time(settings) != last) {
                last = std::filesystem::last_write_time(settings);
                ++writes;
            }
            return false;
        },
        1.2);
    EXPECT_EQ(writes, 1);
    auto metadata = RBAccountMetaDataFile::unarchived(pf::Data(std::string_view(readText(settings))), nullptr, nullptr);
    ASSERT_TRUE(metadata);
    EXPECT_EQ(metadata->name(), "Name 9");
}

TEST_F(RBAccountFiles, SecretOfAnOlderFileMovesToTheStore) {
    // An older "Settings.plist" that kept the secret.
    {
        auto account = open();
        account->setUsername("reader@example.com");
        account->save();
    }
    auto data = pf::Data(std::string_view(readText(folder / "Settings.plist")));
    auto metadata = RBAccountMetaDataFile::unarchived(data, nullptr, nullptr);
    ASSERT_TRUE(metadata);
    // Re-archive with a "password" key the way older files did.
    class WithPassword : public pf::Object, public pf::Coding {
    public:
        std::string className() const override { return "RBAccountMetaData"; }
        void encodeWithCoder(pf::Coder& c) const override {
            c.encodeBool(true, "active");
            c.encodeString("reader@example.com", "username");
            c.encodeString("old-secret", "password");
        }
    };
    ASSERT_TRUE(writeFileAtomically((folder / "Settings.plist").string(),
                                    pf::KeyedArchiver::archivedData(std::make_shared<WithPassword>())));
    auto account = open();
    ASSERT_TRUE(account->credentials());
    EXPECT_EQ(account->credentials()->secret, "old-secret");
    EXPECT_EQ(readText(folder / "Settings.plist").find("old-secret"), std::string::npos);
    std::optional<std::string> password;
    RBAccountMetaDataFile::unarchived(pf::Data(std::string_view(readText(folder / "Settings.plist"))), &password, nullptr);
    EXPECT_FALSE(password);
}

}  // namespace lunvex::accounts
