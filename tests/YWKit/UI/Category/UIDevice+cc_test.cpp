// ctest-labels: unit
#include "YWKit/UI/Category/UIDevice+cc.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "LoopbackServer.h"
#include "TestSupport.h"
#include "foundation/http/URLSession.h"
#include "foundation/defaults/UserDefaults.h"

TEST(KitDeviceInfo, AddressesAndTheirTextForms) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(50000);
    ASSERT_TRUE(yw::addressFromString(std::string("10.0.0.1"), &a));
    a.sin_port = htons(50000);
    EXPECT_EQ(yw::stringFromAddress(reinterpret_cast<sockaddr*>(&a)), "10.0.0.1:50000");
    sockaddr_in6 six{};
    six.sin6_family = AF_INET6;
    EXPECT_FALSE(yw::stringFromAddress(reinterpret_cast<sockaddr*>(&six)));
    EXPECT_FALSE(yw::stringFromAddress(nullptr));

    sockaddr_in untouched{};
    untouched.sin_port = 7;
    EXPECT_FALSE(yw::addressFromString(std::string(""), &untouched));
    EXPECT_EQ(untouched.sin_port, 7);
    sockaddr_in parsed{};
    ASSERT_TRUE(yw::addressFromString(std::string("1.2.3.4"), &parsed));
    EXPECT_EQ(parsed.sin_family, AF_INET);
    EXPECT_EQ(parsed.sin_port, 0);
    EXPECT_EQ(yw::formatIPV4Address(parsed.sin_addr), "1.2.3.4");
    EXPECT_EQ(yw::getIPAddressBy("lo"), "127.0.0.1");
    EXPECT_FALSE(yw::getIPAddressBy("no-such-interface0"));
    EXPECT_FALSE(yw::getWANAddress());
}

TEST(KitDeviceInfo, TrafficStatisticsAndProcesses) {
    std::uint64_t up1 = 1, down1 = 1, up2 = 2, down2 = 2;
    ASSERT_TRUE(yw::getTotalNetworkFlow(&up1, &down1));
    // 4 MB over the loop-back do not count.
    lunvex::test::LoopbackServer server;
    server.handle("/big", [](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.streamBytes = 4 << 20;
        return r;
    });
    auto session = pf::URLSession::create();
    std::size_t received = 0;
    bool done = false;
    pf::URLSessionTaskCallbacks callbacks;
    callbacks.completion = [&](pf::URLSessionTask&, const std::optional<pf::HTTPURLResponse>&, const pf::Data& body,
                               const std::optional<pf::Error>&) {
        received = body.size();
        done = true;
    };
    session->dataTask(*pf::URLRequest::withString(server.url("/big")), callbacks)->resume();
    ASSERT_TRUE(lunvex::test::waitFor([&] { return done; }, 20));
    EXPECT_EQ(received, std::size_t(4 << 20));
    ASSERT_TRUE(yw::getTotalNetworkFlow(&up2, &down2));
    EXPECT_LT(down2 - down1, std::uint64_t(4 << 20));
    EXPECT_EQ(yw::reboot(), -1);
    EXPECT_FALSE(yw::vibrate());
    EXPECT_FALSE(yw::biometricsSupported()());
    EXPECT_FALSE(yw::isRetina());
    EXPECT_EQ(yw::createUUID().size(), 36u);
    std::array<std::uint32_t, 4> ticks{};
    EXPECT_TRUE(yw::cpuInfo(ticks));
    EXPECT_GT(ticks[2], 0u);
    ASSERT_TRUE(yw::bootTime());
    EXPECT_GT(yw::bootTime()->secondsSince1970, 1e9);
    ASSERT_TRUE(yw::getTotalDiskSpace());
    EXPECT_GE(*yw::getTotalDiskSpace(), *yw::getFreeDiskSpace());
    const auto processes = yw::runningProcesses();
    ASSERT_TRUE(processes);
    bool self = false;
    for (const auto& p : *processes) self = self || p.get("ProcessID").asString() == std::to_string(::getpid());
    EXPECT_TRUE(self);
    EXPECT_EQ(yw::hostname()->substr(yw::hostname()->size() - 6), ".local");
}

TEST(KitDeviceInfo, PublicAddressNeedsAConfiguredServiceAndNeverBlocks) {
    pf::UserDefaults::standard()->removeObjectForKey(yw::kPublicAddressServiceKey);
    bool called = false;
    std::optional<std::string> page = std::string("x");
    yw::getPublicAddressPage([&](std::optional<std::string> p) {
        called = true;
        page = p;
    });
    EXPECT_FALSE(called);  // answered later, on the main queue
    ASSERT_TRUE(lunvex::test::waitFor([&] { return called; }));
    EXPECT_FALSE(page);

    lunvex::test::LoopbackServer server;
    server.handle("/ip", [](const lunvex::test::LoopbackServer::Request&) {
        lunvex::test::LoopbackServer::Response r;
        r.body = "203.0.113.7\n";
        return r;
    });
    pf::UserDefaults::standard()->setObject(pf::Value(server.url("/ip")), yw::kPublicAddressServiceKey);
    called = false;
    yw::getPublicAddressPage([&](std::optional<std::string> p) {
        called = true;
        page = p;
    });
    ASSERT_TRUE(lunvex::test::waitFor([&] { return called; }, 10));
    EXPECT_EQ(page, "203.0.113.7\n");
    pf::UserDefaults::standard()->removeObjectForKey(yw::kPublicAddressServiceKey);
}
