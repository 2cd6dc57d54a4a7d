#pragma once
// WebMenuItem and WMSItem: one entry of the web page's action menu and its
// states (title, icon, state code: 1 on, 2 unavailable). showItem is the state
// shown: the one at showIndex, or the first when the index is out of range.
// Plain records; build and read them on one thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/value/Value.h"
#include "graphics/Image.h"

namespace lunvex::ui {

struct WMSItem {
    std::string title;
    pf::graphics::Image image;
    std::string imageName;
    std::string action;
    std::int64_t state = 0;
    pf::Value value;
};
using WMSItemPtr = std::shared_ptr<WMSItem>;

struct WebMenuItem {
    std::vector<WMSItemPtr> states;
    long showIndex = 0;
    WMSItemPtr showItem() const {
        if (states.empty()) return nullptr;
        if (showIndex < 0 || showIndex >= long(states.size())) return states.front();
        return states[std::size_t(showIndex)];
    }
};
using WebMenuItemPtr = std::shared_ptr<WebMenuItem>;

}  // namespace lunvex::ui
