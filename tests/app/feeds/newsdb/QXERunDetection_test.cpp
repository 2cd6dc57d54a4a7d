// ctest-labels: unit
#include <gtest/gtest.h>

#include <set>

#include "app/feeds/newsdb/QXERunDetection.h"

namespace lunvex {

namespace {
namespace run_detection_test_detail {
std::vector<int> range(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
}
}  // namespace run_detection_test_detail
}  // namespace

TEST(QXERunDetection, FindsTheMissingBlocksWithFewTests) {
    using run_detection_test_detail::range;
    struct Case {
        const char* name;
        int size;
        std::function<bool(int)> stored;
        std::vector<int> missing;
        std::size_t checks;  // 0: not checked
    };
    std::vector<Case> cases{
        // The first 5 of 100 missing, m = 10: 15 + 10 + 2 probes.
        {"five new at the front", 100, [](int i) { return i >= 5; }, {0, 1, 2, 3, 4}, 27},
        {"all stored", 100, [](int) { return true; }, {}, 0},
        {"all new", 100, [](int) { return false; }, range(100), 0},
        {"short mixed list", 7, [](int i) { return i % 2 == 0; }, {1, 3, 5}, 7},
        {"new block at the back", 60, [](int i) { return i < 48; }, {48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59}, 0},
    };
    for (const auto& c : cases) {
        std::size_t tests = 0;
        std::function<bool(const int&)> exists = [&](const int& i) {
            ++tests;
            return c.stored(i);
        };
        auto r = estimateFilterExists<int>(range(c.size), exists, nullptr, 10);
        EXPECT_EQ(r.missing, c.missing) << c.name;
        EXPECT_EQ(r.checkCount, tests) << c.name;
        if (c.checks) {
            EXPECT_EQ(r.checkCount, c.checks) << c.name;
        }
        EXPECT_LT(r.checkCount, static_cast<std::size_t>(c.size) + 1) << c.name;
    }
}

TEST(QXERunDetection, LastPositionCutsTheStoredTailOrTheNewHead) {
    using run_detection_test_detail::range;
    std::set<int> tested;
    std::function<bool(const int&)> exists = [&](const int& i) {
        tested.insert(i);
        return i >= 3;
    };
    // The last element is stored: from the newest stored element (6) on nothing is tested.
    auto r = estimateFilterExists<int>(range(40), exists, [](const int& i) { return i == 6; }, 10);
    EXPECT_EQ(r.missing, (std::vector<int>{0, 1, 2}));
    for (int i = 7; i < 39; ++i) EXPECT_FALSE(tested.count(i)) << i;
    // The last element is new: everything up to the match is dropped untested.
    tested.clear();
    std::function<bool(const int&)> none = [&](const int& i) {
        tested.insert(i);
        return false;
    };
    auto r2 = estimateFilterExists<int>(range(8), none, [](const int& i) { return i == 4; }, 10);
    EXPECT_EQ(r2.missing, (std::vector<int>{5, 6, 7}));
    EXPECT_TRUE(estimateFilterExists<int>({}, none, nullptr, 10).missing.empty());
}

}  // namespace lunvex
