#pragma once
// RBPopOverMenu: a menu popped over from a navigation bar button with the
// application's menu look, a Gtk::PopoverMenu on a Gio::Menu. The done block
// gets the chosen row's index, the dismiss block runs when the menu closes.
// Main thread only.
#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/geometry/Geometry.h"

namespace lunvex::shell {

struct RBPopOverMenuConfiguration {
    double menuWidth = 200;
    double menuRowHeight = 60;
    double imageWidth = 32, imageHeight = 32;
    bool ignoreImageOriginalColor = true;
    std::string selectedTextColor = "red";
    double selectedCellBackgroundGrey = 0.5;
    double textFontSize = 16;
    bool roundedArrow = true;
    double separatorInset = 0;
};

class RBPopOverMenu {
public:
    RBPopOverMenu() = delete;
    // Where the menu points: the bar button's bounds in window coordinates
    // inset by 6, or without a button view a 30 × 30 square near the bar's
    // right end.
    static pf::Rect senderFrame(const std::optional<pf::Rect>& buttonInWindow, pf::Rect navBarFrame);
    static RBPopOverMenuConfiguration defaultConfiguration() { return {}; }

    // barItem may be null. Answers the popover (owned by window) for tests.
    static Gtk::PopoverMenu* ShowFromBarItem(Gtk::Widget* barItem, pf::Rect navBarFrame, Gtk::Window& window,
                                             const std::vector<std::string>& menuArray,
                                             const std::vector<std::string>& imageArray,
                                             const std::function<void(RBPopOverMenuConfiguration&)>& config,
                                             std::function<void(long index)> doneBlock,
                                             std::function<void()> dismissBlock);
};

}  // namespace lunvex::shell
