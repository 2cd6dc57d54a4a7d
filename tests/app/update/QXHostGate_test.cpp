// ctest-labels: unit
#include "app/update/QXHostGate.h"

#include <gtest/gtest.h>

namespace lunvex {
namespace {

TEST(QXHostGate, RetryAfterReadsSecondsDatesAndCapsAtOneDay) {
    const double now = 1'700'000'000;
    EXPECT_EQ(QXHostGate::retryAfterSeconds(std::string("120"), now), 120);
    EXPECT_EQ(QXHostGate::retryAfterSeconds(std::nullopt, now), 60);
    EXPECT_EQ(QXHostGate::retryAfterSeconds(std::string("junk"), now), 60);
    EXPECT_EQ(QXHostGate::retryAfterSeconds(std::string("99999999"), now), 24 * 3600);
    // 1700000300 is Tue, 14 Nov 2023 22:18:20 GMT.
    EXPECT_NEAR(QXHostGate::retryAfterSeconds(std::string("Tue, 14 Nov 2023 22:18:20 GMT"), now), 300, 1);
}

}  // namespace
}  // namespace lunvex
