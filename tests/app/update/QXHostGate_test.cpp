// ctest-labels: unit
#include "app/update/QXHostGate.h"
#include "app/update/QXUpdateEnvironment.h"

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

TEST(QXHostGate, AnAddressIsPausedWhileItsHostIsAndOnlyThen) {
    QXHostGate gate;
    double now = 1'700'000'000;
    setQXUpdateClock([&] { return now; });
    const std::string a = "https://A.example:8443/feed.xml", b = "https://b.example/feed";
    EXPECT_FALSE(gate.pausedForURL(a));
    gate.pause(QXHostGate::hostKey(a), now + 60);
    gate.pause(QXHostGate::hostKey(a), now + 120);  // the later end wins; still one paused host
    gate.pause(QXHostGate::hostKey(b), now + 30);
    EXPECT_TRUE(gate.pausedForURL(a));
    EXPECT_TRUE(gate.pausedForURL("https://a.example:8443/other"));
    EXPECT_FALSE(gate.pausedForURL("https://a.example/feed.xml")) << "another port is another host";
    EXPECT_TRUE(gate.pausedForURL(b));
    now += 45;  // b's pause is over, a's is not
    EXPECT_FALSE(gate.pausedForURL(b));
    EXPECT_TRUE(gate.pausedForURL(a));
    now += 100;
    EXPECT_FALSE(gate.pausedForURL(a));
    EXPECT_FALSE(gate.pausedUntil(QXHostGate::hostKey(a)));
    // Once every pause has ended, a new one is still seen.
    gate.pause(QXHostGate::hostKey(b), now + 10);
    EXPECT_TRUE(gate.pausedForURL(b));
    EXPECT_FALSE(gate.pausedForURL(a));
    gate.reset();
    EXPECT_FALSE(gate.pausedForURL(b));
    gate.pause(QXHostGate::hostKey(a), now + 10);
    EXPECT_TRUE(gate.pausedForURL(a));
    setQXUpdateClock(nullptr);
}

}  // namespace
}  // namespace lunvex
