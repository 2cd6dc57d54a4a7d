// ctest-labels: unit
#include <gtest/gtest.h>

#include "app/update/QXEItem.h"
#include "app/update/QXUpdateEnvironment.h"
#include "UpdateTestSupport.h"

namespace lunvex {
namespace {
namespace item_download_test {

QXEItemPtr source() {
    auto item = QXEItem::RSSItemWithUrlString("https://gate.example/feed");
    item->rid = 5001;
    return item;
}

}  // namespace item_download_test
}  // namespace

using namespace item_download_test;
using update_test::ManualClock;

TEST(QXEItemGates, TwoTimeoutsPassTheFirstCheckOnlyAfter480SecondsThenEvery30th) {
    ManualClock clock;
    auto item = source();
    item->updateDownloadOtherState(-1, 1, -1, -1, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, true);
    item->updateDownloadOtherState(-1, 1, -1, -1, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, true);
    ASSERT_EQ(item->downloadConnectTimeout(), 2);
    clock.advance(479);
    EXPECT_FALSE(item->shouldBackgroundDownload(1, false)) << "check 1, 479 s after the last fetch";
    auto fresh = source();
    fresh->updateDownloadOtherState(-1, 1, -1, -1, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, true);
    fresh->updateDownloadOtherState(-1, 1, -1, -1, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, true);
    clock.advance(481);
    EXPECT_TRUE(fresh->shouldBackgroundDownload(1, false)) << "check 1, 481 s after the last fetch";
    for (int check = 2; check <= 30; ++check) EXPECT_FALSE(fresh->shouldBackgroundDownload(1, false)) << check;
    EXPECT_TRUE(fresh->shouldBackgroundDownload(1, false)) << "check 31";
    EXPECT_EQ(fresh->errorCheckCount(), 31u);
}

TEST(QXEItemGates, BackOffCasesByErrorKindAndDownloadType) {
    ManualClock clock;
    auto clean = source();
    for (int type : {0, 1, 2}) EXPECT_TRUE(clean->shouldBackgroundDownload(type, false));
    EXPECT_EQ(clean->errorCheckCount(), 0u);

    auto data = source();
    data->updateDownloadOtherState(0, 0, 0, 1, std::nullopt, 200, std::nullopt, std::nullopt, std::nullopt, true);
    for (int type : {0, 2}) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(data->shouldBackgroundDownload(type, false));
            EXPECT_TRUE(data->shouldBackgroundDownload(type, true));
        }
    }
}

TEST(QXEItemGates, FreshnessFollowsTheTimeToLiveAndThePublicationDate) {
    ManualClock clock;
    const double now = clock.now->load();
    struct Case {
        const char* name;
        OptInt ttl;
        OptReal lastdate, lpubdate;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"never fetched", 60, std::nullopt, std::nullopt, true},
        {"ttl 60, fetched 30 minutes ago", 60, now - 30 * 60, std::nullopt, false},
        {"ttl 60, fetched 61 minutes ago", 60, now - 61 * 60, std::nullopt, true},
        {"published 61 minutes ago, fetched 59 minutes ago", 60, now - 59 * 60, now - 61 * 60, true},
        {"published 10 minutes ago", 60, now - 120 * 60, now - 10 * 60, false},
        {"no time-to-live", std::nullopt, now - 60, std::nullopt, true},
    };
    for (const auto& c : cases) {
        auto item = source();
        item->ttl = c.ttl;
        item->lastdate = c.lastdate;
        item->lpubdate = c.lpubdate;
        EXPECT_EQ(item->shouldDownload(), c.expected) << c.name;
    }
}

TEST(QXEItemGates, CellularOnlyConnectionRefusesSourcesThatForbidIt) {
    auto item = source();
    item->setAllowsCellularAccess(false);
    setQXUpdateMeteredTest([] { return true; });
    EXPECT_FALSE(item->shouldDownload());
    setQXUpdateMeteredTest([] { return false; });
    EXPECT_TRUE(item->shouldDownload());
    setQXUpdateMeteredTest(nullptr);
}

TEST(QXEItemState, CountersAndMimeTypesAreRecordedInDownloadState) {
    ManualClock clock;
    auto item = source();
    auto changed = item->updateDownloadOtherState(1, -1, 1, -1, pf::Error::make("NSURLErrorDomain", -1004, "refused"),
                                                  0, std::nullopt, std::nullopt, std::nullopt, true);
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->contains("others"));
    EXPECT_EQ(item->downloadConnectInvalid(), 1);
    EXPECT_EQ(item->downloadRCodeInvalid(), 1);
    ASSERT_TRUE(item->lastError());
    EXPECT_EQ(item->lastError()->code, -1004);
    const auto& state = item->downloadOthers();
    EXPECT_EQ(state.get("dConnectInvalid").integerValue(), 1);
    EXPECT_EQ(state.get("lerror").asDictionary().get("c").integerValue(), -1004);
    // A record read back from its stored extras has the same counters and error.
    auto copy = source();
    copy->setOthers(item->others);
    EXPECT_EQ(copy->downloadConnectInvalid(), 1);
    EXPECT_EQ(copy->downloadRCodeInvalid(), 1);
    ASSERT_TRUE(copy->lastError());
    EXPECT_EQ(copy->lastError()->code, -1004);
    EXPECT_EQ(copy->downloadPriority(), item->downloadPriority());

    item->updateDownloadOtherState(0, 0, 0, 0, std::nullopt, 200, std::string("text/html"), std::nullopt, std::nullopt, true);
    EXPECT_EQ(item->downloadMimtypeInvalidCount(), 1);
    EXPECT_FALSE(item->lastError());
    item->updateDownloadOtherState(0, 0, 0, 0, std::nullopt, 200, std::string("application/rss+xml"), std::nullopt,
                                   std::nullopt, true);
    EXPECT_EQ(item->downloadMimtypeInvalidCount(), 0);
    EXPECT_EQ(item->downloadConnectInvalid(), 0);
}

TEST(QXEItemState, QueueCountNeverGoesBelowZero) {
    auto item = source();
    item->decrementInDownloadQueueCount();
    EXPECT_EQ(item->inDownloadQueueCount(), 0);
    item->incrementInDownloadQueueCount();
    item->incrementInDownloadQueueCount();
    item->decrementInDownloadQueueCount();
    EXPECT_EQ(item->inDownloadQueueCount(), 1);
}

}  // namespace lunvex
