// ctest-labels: unit concurrency
#include "app/sources/manager/RBSourceLocker.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace lunvex {

TEST(RBSourceLockerOrder, FolderUnderManagerIsFineTheReverseAndNestingAreReported) {
    std::vector<std::string> reports;
    auto previous = RBSourceLocker::setViolationHandler([&](const std::string& m) { reports.push_back(m); });
    RBSourceLocker manager(RBSourceLocker::Level::Manager, "sourceLocker");
    RBSourceLocker sessions(RBSourceLocker::Level::Manager, "sesstionLocker");
    RBSourceLocker folder(RBSourceLocker::Level::Folder, "folder members");
    manager.lock([&] { folder.lock([] {}); });
    EXPECT_TRUE(reports.empty());
    folder.lock([&] { manager.lock([] {}); });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("sourceLocker"), std::string::npos);
    manager.lock([&] { sessions.lock([] {}); });
    EXPECT_EQ(reports.size(), 2u);
    // The count is per thread and restored after a throwing block.
    EXPECT_THROW(folder.lock([] { throw std::runtime_error("x"); }), std::runtime_error);
    manager.lock([] {});
    EXPECT_EQ(reports.size(), 2u);
    RBSourceLocker::setViolationHandler(previous);
}

TEST(RBSourceLockerOrder, EightThreadsSerialiseOnOneLocker) {
    RBSourceLocker manager(RBSourceLocker::Level::Manager, "sourceLocker");
    RBSourceLocker folder(RBSourceLocker::Level::Folder, "folder members");
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i) manager.lock([&] { folder.lock([&] { ++counter; }); });
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(counter, 8000);
}

}  // namespace lunvex
