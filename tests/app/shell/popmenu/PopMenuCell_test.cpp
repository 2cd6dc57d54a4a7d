// ctest-labels: unit
#include "app/shell/popmenu/PopMenuCell.h"

#include <gtest/gtest.h>

#include "app/shell/popmenu/RBPopOverMenu.h"

namespace PopMenuCell_test_detail {

using lunvex::shell::applyPopMenuReply;
using lunvex::shell::makePopMenuReply;
using lunvex::shell::PopMenuCell;
using lunvex::shell::PopMenuClose;

pf::Dictionary replyWith(std::initializer_list<std::pair<const char*, pf::Value>> entries) {
    pf::Dictionary d;
    for (const auto& [k, v] : entries) d.set(k, v);
    return d;
}

}  // namespace PopMenuCell_test_detail
using namespace PopMenuCell_test_detail;

TEST(PopMenuCell, ReadsStatesOrTheItemItself) {
    pf::Dictionary state;
    state.set("title", "T");
    state.set("image", "menu-share");
    state.set("action", "A");
    state.set("state", "1");
    auto cell = PopMenuCell::fromItem(state);
    EXPECT_EQ(cell.states.size(), 1u);
    EXPECT_EQ(cell.action(), "A");
    EXPECT_EQ(cell.tint(), 1);
    EXPECT_EQ(cell.showIndex, 0);

    pf::Dictionary item;
    item.set("vindex", "1");
    item.set("sindex", "5");
    item.set("states", pf::Array{state});
    cell = PopMenuCell::fromItem(item);
    EXPECT_EQ(cell.valueIndex, 1);
    EXPECT_EQ(cell.showIndex, 5);
    EXPECT_EQ(cell.title(), "T");  // out of range shows the first state
}

TEST(PopMenuCell, RepliesMoveTheCellAndDecideTheClose) {
    struct Case {
        const char* name;
        lunvex::shell::PopMenuReply reply;
        bool changed;
        PopMenuClose close;
        double delay;
    };
    const Case cases[] = {
        {"nil closes at once", std::nullopt, false, PopMenuClose::Immediate, 0},
        {"same indexes, close 1", makePopMenuReply(1, 0, 0), false, PopMenuClose::Animated, 0},
        {"close 2", makePopMenuReply(2, 0, 0), false, PopMenuClose::Immediate, 0},
        {"day/night close 3", makePopMenuReply(3, 1, 0), true, PopMenuClose::Animated, 1},
        {"close 4", makePopMenuReply(4, 0, 0), false, PopMenuClose::Animated, 2},
        {"close 0 stays", makePopMenuReply(0, 0, 0), false, PopMenuClose::Stay, 0},
        {"negative stays", makePopMenuReply(-3, 0, 0), false, PopMenuClose::Stay, 0},
        {"no close stays, moved", replyWith({{"vindex", 1}}), true, PopMenuClose::Stay, 0},
        {"close not a number", replyWith({{"close", "1"}}), false, PopMenuClose::Stay, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PopMenuCell cell;
        cell.states = {pf::Dictionary{}, pf::Dictionary{}};
        auto result = applyPopMenuReply(c.reply, cell);
        EXPECT_EQ(result.changed, c.changed);
        EXPECT_EQ(result.close, c.close);
        EXPECT_DOUBLE_EQ(result.delaySeconds, c.delay);
    }
    PopMenuCell cell;
    applyPopMenuReply(makePopMenuReply(3, 1, 0), cell);
    EXPECT_EQ(cell.showIndex, 1);
    EXPECT_EQ(cell.valueIndex, 0);
}

TEST(RBPopOverMenu, SenderFrame) {
    auto bare = lunvex::shell::RBPopOverMenu::senderFrame(std::nullopt, pf::makeRect(0, 20, 375, 44));
    EXPECT_DOUBLE_EQ(bare.origin.x, 323);
    EXPECT_DOUBLE_EQ(bare.origin.y, 22);
    EXPECT_DOUBLE_EQ(bare.size.width, 30);
    EXPECT_DOUBLE_EQ(bare.size.height, 30);
    auto button = lunvex::shell::RBPopOverMenu::senderFrame(pf::makeRect(100, 10, 40, 30), pf::makeRect(0, 20, 375, 44));
    EXPECT_DOUBLE_EQ(button.origin.x, 106);
    EXPECT_DOUBLE_EQ(button.origin.y, 16);
    EXPECT_DOUBLE_EQ(button.size.width, 28);
    EXPECT_DOUBLE_EQ(button.size.height, 18);
}
