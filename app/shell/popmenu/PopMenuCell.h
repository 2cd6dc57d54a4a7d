#pragma once
// PopMenuCell: one cell of the bottom menu read from an item dictionary, and
// what a tap's reply does to it and to the menu. Plain values, no display.
#include <string>

#include "app/shell/popmenu/QXPopMenuHost.h"

namespace lunvex::shell {

struct PopMenuCell {
    pf::Array states;
    long showIndex = 0;
    long valueIndex = 0;

    // "states", or the item itself as its only state; indexes default to 0.
    static PopMenuCell fromItem(const pf::Value& item);
    // The state at showIndex (the first when out of range); empty when none.
    pf::Dictionary shownState() const;
    std::string title() const;
    std::string imageName() const;
    std::string action() const;
    // The icon tint code: 0 tint colour, 1 red, 2 grey.
    long tint() const;
};

enum class PopMenuClose { Stay, Animated, Immediate };

struct PopMenuTapResult {
    bool changed = false;              // an index moved: redraw the cell
    PopMenuClose close = PopMenuClose::Stay;
    double delaySeconds = 0;           // for an animated close, how long after
};

// A missing reply closes at once; "close" 0 stays, 1 animates, 2 closes at
// once, above 2 animates after (value - 2) seconds; negative or missing stays.
PopMenuTapResult applyPopMenuReply(const PopMenuReply& reply, PopMenuCell& cell);

}  // namespace lunvex::shell
