#pragma once
// RBRefreshControl: the state of a list's pull-down header or pull-up
// footer: installed or not, idle, refreshing or (footer) out of data, hidden,
// and the secondary text. The table draws it; the list drives it. Main
// thread only.
#include <functional>
#include <string>

namespace lunvex::ui {

struct RBRefreshControl {
    enum class State { Idle, Refreshing, NoMoreData };
    bool installed = false;
    State state = State::Idle;
    bool hidden = false;
    bool hideText = false;
    std::string subText;
    // Runs when a refresh starts (the user pulled, or the list began it).
    std::function<void()> action;

    bool refreshing() const { return installed && state == State::Refreshing; }
    // Starts an installed, idle control; answers whether it started.
    bool begin() {
        if (!installed || state == State::Refreshing) return false;
        state = State::Refreshing;
        if (action) action();
        return true;
    }
};

}  // namespace lunvex::ui
