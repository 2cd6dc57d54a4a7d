// ctest-labels: unit
#include "app/accounts/account/RBIdentifier.h"

#include <gtest/gtest.h>

#include "foundation/archive/KeyedArchiver.h"
#include "foundation/archive/KeyedUnarchiver.h"

namespace lunvex::accounts {

TEST(RBIdentifierForms, DerivedAndDictionaryForms) {
    auto feed = RBFeedIdentifier::initWithWebFeedIdentifier("42", "A1");
    EXPECT_EQ(feed->feedIdentifier(), "feed:A1_42");
    EXPECT_EQ(feed->userInfo().keys(), (std::vector<std::string>{"type", "webFeedID", "accountID"}));
    EXPECT_TRUE(feed->isWebFeed());

    auto account = RBContainerIdentifier::initWithAccountID("A1");
    EXPECT_EQ(account->feedIdentifier(), "account:A1");
    EXPECT_EQ(account->userInfo().keys(), (std::vector<std::string>{"type", "accountID"}));
    auto rebuilt = RBIdentifier::initWithUserInfo<RBContainerIdentifier>(account->userInfo());
    ASSERT_TRUE(rebuilt);
    EXPECT_TRUE(rebuilt->isEqual(*account));

    EXPECT_EQ(RBContainerIdentifier::initWithSmartFeed()->feedIdentifier(), "type:smartFeedController");
    auto folderFeed = RBFeedIdentifier::initWithFolderIdentifier("News", "A1");
    auto folderContainer = RBContainerIdentifier::initWithFolderName("News", "A1");
    EXPECT_EQ(folderFeed->feedIdentifier(), folderContainer->feedIdentifier());
    EXPECT_FALSE(folderFeed->isEqual(*folderContainer));
    EXPECT_FALSE(RBIdentifier::initWithUserInfo<RBFeedIdentifier>(pf::Dictionary{{"accountID", pf::Value("A1")}}));
}

TEST(RBIdentifierForms, CodedFormRoundTrips) {
    auto feed = RBFeedIdentifier::initWithWebFeedIdentifier("42", "A1");
    auto data = pf::KeyedArchiver::archivedData(feed);
    auto back = pf::KeyedUnarchiver::unarchivedObjectOfClass<RBFeedIdentifier>({RBFeedIdentifier::kClassName}, data);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(*feed));
    EXPECT_EQ(back->identifierKey, "webFeedID");
}

}  // namespace lunvex::accounts
