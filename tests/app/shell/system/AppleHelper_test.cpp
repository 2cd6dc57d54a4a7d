// ctest-labels: unit
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/shell/system/AppleDonate.h"
#include "app/shell/system/AppleHelper.h"
#include "app/shell/system/QXSKStoreProductViewController.h"
#include "app/shell/system/iCloudManager.h"
#include "foundation/defaults/UserDefaults.h"

namespace {
namespace apple_helper_test_detail {

using namespace lunvex::shell;

TEST(AppleHelper, TheFourthReviewCallAsksOnce) {
    pf::UserDefaults::standard()->removeObjectForKey("review");
    const int before = AppleHelper::reviewRequests();
    for (int i = 0; i < 5; ++i) AppleHelper::review();
    EXPECT_EQ(AppleHelper::reviewRequests() - before, 1);
    EXPECT_EQ(pf::UserDefaults::standard()->integerForKey("review"), 5);
    std::optional<bool> presented;
    AppleHelper::openAppStore("1", [&](bool p) { presented = p; });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return presented.has_value(); }));
    EXPECT_FALSE(*presented);
}

TEST(AppleHelper, ProductPageReportsTheStoreMissing) {
    auto page = QXSKStoreProductViewController::create();
    std::vector<std::pair<bool, std::int64_t>> outcomes;
    page->loadCompletionBlock = [&](QXSKStoreProductViewController&, bool loaded, const pf::Error* e) {
        outcomes.push_back({loaded, e ? e->code : 0});
    };
    page->loadProductId(std::nullopt);
    page->loadProductId(std::int64_t(42));
    ASSERT_TRUE(lunvex::test::waitFor([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes[0], (std::pair<bool, std::int64_t>{false, 0}));
    EXPECT_EQ(outcomes[1], (std::pair<bool, std::int64_t>{false, kSKErrorStoreProductNotAvailable}));
    EXPECT_EQ(page->appID(), 42);
}

TEST(AppleHelper, DonationWithoutAStoreAndTheMark) {
    auto d = pf::UserDefaults::standard();
    d->removeObjectForKey("paied");
    AppleDonate::applicationPreload(kDonateProductIdentifier);
    EXPECT_EQ(AppleDonate::DonateValue(), "");
    EXPECT_FALSE(AppleDonate::purchase());
    EXPECT_FALSE(AppleDonate::isPaied());
    AppleDonate::paied();
    const auto mark = d->stringForKey("paied");
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->size(), 64u);
    AppleDonate::paied();
    EXPECT_EQ(d->stringForKey("paied"), mark) << "an existing mark stays";
    EXPECT_FALSE(AppleDonate::DonateValue().empty());
    d->removeObjectForKey("paied");
}

TEST(AppleHelper, ICloudIsAbsentAndAListingWhileOneRunsIsBusy) {
    EXPECT_FALSE(iCloudManager::iCloudEnable());
    EXPECT_FALSE(iCloudManager::iCloudDocumentUrl());
    std::vector<std::tuple<bool, bool, std::size_t>> answers;
    auto block = [&](bool busy, bool finished, std::vector<std::string> urls) {
        answers.emplace_back(busy, finished, urls.size());
    };
    iCloudManager::iCloudDocumentListQuery(block);
    iCloudManager::iCloudDocumentListQuery(block);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[0], std::make_tuple(true, false, std::size_t(0)));
    EXPECT_EQ(answers[1], std::make_tuple(false, true, std::size_t(0)));
    iCloudManager::iCloudDocumentListQuery(block);
    ASSERT_TRUE(lunvex::test::waitFor([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers[2], std::make_tuple(false, true, std::size_t(0)));
}

}  // namespace apple_helper_test_detail
}  // namespace
