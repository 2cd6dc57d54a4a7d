// ctest-labels: unit
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ui/common/foundation/NetworkCheck.h"
#include "foundation/defaults/UserDefaults.h"

namespace {
namespace network_check_test_detail {

void record(const pf::Value& status, const pf::Value& checked, const pf::Value& cell) {
    auto d = pf::UserDefaults::standard();
    for (auto [key, v] : std::vector<std::pair<const char*, pf::Value>>{
             {"af_netstatus", status}, {"af_net_checked", checked}, {"cell_netstatus", cell}}) {
        if (v.isNull()) d->removeObjectForKey(key);
        else d->setObject(v, key);
    }
}

}  // namespace network_check_test_detail
}  // namespace

TEST(NetworkCheckPolicy, NoNetworkDeterminedRefusesTwicePerObject) {
    namespace d = network_check_test_detail;
    d::record(pf::Value(std::int64_t{0}), pf::Value(true), pf::Value());
    auto first = std::make_shared<pf::Object>();
    auto second = std::make_shared<pf::Object>();
    std::vector<bool> a, b;
    for (int i = 0; i < 6; ++i) {
        a.push_back(lunvex::shouldRequestNetResource(*first));
        if (i % 2 == 0) b.push_back(lunvex::shouldRequestNetResource(*second));
    }
    EXPECT_EQ(a, (std::vector<bool>{false, false, true, false, false, true}));
    EXPECT_EQ(b, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(lunvex::noDevMaxCheckCount(*first), 0);
}

TEST(NetworkCheckPolicy, UndeterminedAndRefusedCellular) {
    namespace d = network_check_test_detail;
    d::record(pf::Value(std::int64_t{-1}), pf::Value(false), pf::Value());
    auto o = std::make_shared<pf::Object>();
    EXPECT_FALSE(lunvex::shouldRequestNetResource(*o));
    EXPECT_FALSE(lunvex::shouldRequestNetResource(*o));
    EXPECT_TRUE(lunvex::shouldRequestNetResource(*o));
    EXPECT_EQ(lunvex::noDevMaxCheckCount(*o), 0);
    EXPECT_EQ(lunvex::nonetMaxCheckCount(*o), 0);

    // Cellular refused and no Wi-Fi: every attempt from the third on is refused.
    d::record(pf::Value(std::int64_t{0}), pf::Value(true), pf::Value(std::int64_t{0}));
    auto r = std::make_shared<pf::Object>();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(lunvex::shouldRequestNetResource(*r));
    EXPECT_EQ(lunvex::nonetMaxCheckCount(*r), 5);
    d::record(pf::Value(std::int64_t{0}), pf::Value(true), pf::Value(std::int64_t{1}));
    EXPECT_TRUE(lunvex::shouldRequestNetResource(*r));
    EXPECT_EQ(lunvex::nonetMaxCheckCount(*r), 0);
    // With a network every call passes and the counter is left alone.
    lunvex::setNonetMaxCheckCount(*r, 7);
    d::record(pf::Value(std::int64_t{2}), pf::Value(true), pf::Value(std::int64_t{0}));
    EXPECT_TRUE(lunvex::shouldRequestNetResource(*r));
    EXPECT_EQ(lunvex::nonetMaxCheckCount(*r), 7);
}

TEST(NetworkCheckPolicy, PredicatesReadNumbersOnly) {
    namespace d = network_check_test_detail;
    pf::Object o;
    d::record(pf::Value("2"), pf::Value(true), pf::Value());
    EXPECT_FALSE(lunvex::qx_haveWiFi(o));
    EXPECT_FALSE(lunvex::qx_haveNet(o));
    EXPECT_FALSE(lunvex::qx_NetOpen(o));
    EXPECT_FALSE(lunvex::qx_NetNoOpen(o));
    d::record(pf::Value(std::int64_t{2}), pf::Value(true), pf::Value(std::int64_t{0}));
    EXPECT_TRUE(lunvex::qx_NetOpen(o));
    EXPECT_FALSE(lunvex::qx_NetNoOpen(o));
    for (std::int64_t cell : {2, -1}) {
        d::record(pf::Value(std::int64_t{1}), pf::Value(true), pf::Value(cell));
        EXPECT_FALSE(lunvex::qx_NetOpen(o));
        EXPECT_FALSE(lunvex::qx_NetNoOpen(o));
        EXPECT_TRUE(lunvex::qx_haveWWAN(o));
    }
    d::record(pf::Value(), pf::Value(), pf::Value());
    EXPECT_FALSE(lunvex::qx_NetChecked(o));
    EXPECT_EQ(lunvex::requestNetCheckMaxCount(o), 3);
}
