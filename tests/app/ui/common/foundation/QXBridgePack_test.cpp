// ctest-labels: unit
#include <gtest/gtest.h>

#include <vector>

#include "app/ui/common/foundation/QXBridgePack.h"

TEST(QXBridgePackEnds, MessagesCrossToTheOtherEnd) {
    EXPECT_FALSE(lunvex::QXBridgePack::init());
    auto bridge = lunvex::QXBridgePack::initWithBridgeIndentifier(std::string("x"));
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->packIn()->idString(), "x");
    EXPECT_EQ(bridge->packOut()->idString(), "x");

    std::vector<std::string> got;
    bridge->packOut()->setHandlePack([&](const pf::Value& pack, const lunvex::QXBPackResult& result) {
        got.push_back("out:" + pack.asString());
        result(pack, pf::Value("ack"));
    });
    pf::Value answer;
    bridge->packIn()->sendPack(pf::Value("hello"), [&](const pf::Value&, const pf::Value& r) { answer = r; });
    EXPECT_EQ(got, std::vector<std::string>{"out:hello"});
    EXPECT_EQ(answer, pf::Value("ack"));

    // No handler on the receiving end: nothing runs.
    bool called = false;
    bridge->packOut()->sendPack(pf::Value("back"), [&](const pf::Value&, const pf::Value&) { called = true; });
    EXPECT_FALSE(called);

    // Broadcast in list order with the same result block.
    std::vector<int> order;
    auto r1 = std::make_shared<lunvex::_RPack>(), r2 = std::make_shared<lunvex::_RPack>();
    r1->setReceivePack([&](const pf::Value&, const lunvex::QXBPackResult&) { order.push_back(1); });
    r2->setReceivePack([&](const pf::Value&, const lunvex::QXBPackResult&) { order.push_back(2); });
    bridge->_center_hande_inpointSendPack(pf::Value("none"), nullptr);
    bridge->setReceivesPacks({r1, r2});
    bridge->_center_hande_inpointSendPack(pf::Value("all"), nullptr);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    // The end outlives its bridge: answered at once with null.
    auto end = bridge->packIn();
    bridge.reset();
    bool nullAnswer = false;
    end->sendPack(pf::Value("late"), [&](const pf::Value& p, const pf::Value& r) {
        nullAnswer = p == pf::Value("late") && r.isNull();
    });
    EXPECT_TRUE(nullAnswer);
}
