// ctest-labels: unit
#include "app/site/plugins/DUZNetworkState.h"

#include <gtest/gtest.h>

#include <atomic>

#include "app/site/plugins/QXSiteXMLInfo.h"

namespace {
namespace network_state_test_detail {

class FixedNetwork : public lunvex::DUZNetworkState {
public:
    FixedNetwork(bool checked, bool net, bool noOpen) : checked_(checked), net_(net), noOpen_(noOpen) {}
    bool netChecked() const override { return checked_; }
    bool haveNet() const override { return net_; }
    bool netNoOpen() const override { return noOpen_; }

private:
    bool checked_, net_, noOpen_;
};

}  // namespace network_state_test_detail
}  // namespace

using namespace network_state_test_detail;

TEST(DUZNetworkState, TheServerStageAsksNothingWhileTheNetworkIsSwitchedOff) {
    struct Row {
        bool checked, net, noOpen, off;
    } rows[] = {{true, false, true, true}, {false, false, true, false}, {true, true, true, false}, {true, false, false, false}};
    for (const auto& row : rows) {
        lunvex::DUZNetworkState::setCurrent(std::make_shared<FixedNetwork>(row.checked, row.net, row.noOpen));
        EXPECT_EQ(lunvex::DUZNetworkState::isSwitchedOff(), row.off);
    }
    lunvex::DUZNetworkState::setCurrent(nullptr);
    EXPECT_FALSE(lunvex::DUZNetworkState::isSwitchedOff());  // nobody told: available

    lunvex::DUZNetworkState::setCurrent(std::make_shared<FixedNetwork>(true, false, true));
    auto info = std::make_shared<lunvex::QXSiteXMLInfo>("offline", 1, std::nullopt, nullptr);
    std::atomic<int> asked{0};
    std::int64_t code = 0;
    bool succeeded = true;
    info->private_setupOrUpdateFromServer(
        false, true, [&](const std::string&, std::size_t, lunvex::QXSiteXMLInfo::FetchCompletion) { ++asked; },
        [&](bool ok, std::int64_t c) {
            succeeded = ok;
            code = c;
        });
    EXPECT_EQ(code, -100);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(asked.load(), 0);
    EXPECT_FALSE(info->isCheckingFromServer());
    lunvex::DUZNetworkState::setCurrent(nullptr);
}
