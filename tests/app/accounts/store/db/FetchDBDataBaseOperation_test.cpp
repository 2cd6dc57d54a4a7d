// ctest-labels: unit concurrency
#include "app/accounts/store/db/FetchDBDataBaseOperation.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "foundation/dispatch/RunLoop.h"
#include "app/accounts/store/UnreadCountOperations.h"

namespace lunvex {

TEST(AccountFetchOperationCancel, ClassWideCancelReachesOnlyThatClass) {
    auto queue = DatabaseQueue::initWithDatabasePath((test::makeTempDir("ops") / "d.db").string());
    auto a = FetchAllUnreadCountsOperation::initDatabaseQueue(queue);
    auto b = FetchAllUnreadCountsOperation::initDatabaseQueue(queue);
    auto other = FetchFeedUnreadCountOperation::initDatabaseQueue(queue, "feed", pf::Date::now());
    int cancelReports = 0;
    a->setCancelOperation([&](FetchDBDataBaseOperation&) { ++cancelReports; });
    FetchDBDataBaseOperation::CancelOperationClass<FetchAllUnreadCountsOperation>();
    EXPECT_TRUE(a->isCancelled());
    EXPECT_TRUE(b->isCancelled());
    EXPECT_FALSE(other->isCancelled());
    EXPECT_TRUE(test::waitFor([&] { return cancelReports == 1; }));

    other->setName("X");
    FetchDBDataBaseOperation::CancelOperationClass<FetchFeedUnreadCountOperation>();
    EXPECT_FALSE(other->isCancelled()) << "renamed: no longer answers to its class name";
    bool completed = false;
    other->setOperationDidComplete([&](FetchDBDataBaseOperation&) { completed = true; });
    FetchDBDataBaseOperation::CancelOperationName("X");
    EXPECT_TRUE(other->isCancelled());
    other->informOperationDelegateOfCompletion();
    pf::RunLoop::drainPending();
    EXPECT_FALSE(completed) << "a cancelled operation reports no completion";
}

}  // namespace lunvex
