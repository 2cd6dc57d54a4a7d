#pragma once
// RBAggregateHeaderStrip: draws a carousel header: a horizontal list of the
// member cells (title and unread count) and the add cell, with buttons that
// step one cell back or forward. Taps and long presses go to the header.
// Made when the list's screen is shown. Main thread only.
#include <memory>

#include "app/ui/articles/aggregate/RBAggregateHeaderView.h"

namespace Gtk {
class Box;
class Button;
class ListView;
class ScrolledWindow;
class Widget;
}

namespace lunvex::ui {

class RBAggregateHeaderStrip {
public:
    explicit RBAggregateHeaderStrip(RBAggregateHeaderViewPtr header);
    ~RBAggregateHeaderStrip();
    RBAggregateHeaderStrip(const RBAggregateHeaderStrip&) = delete;
    RBAggregateHeaderStrip& operator=(const RBAggregateHeaderStrip&) = delete;

    // The strip's widget, owned by the container it is put into.
    Gtk::Widget* widget() const;
    const RBAggregateHeaderViewPtr& header() const { return header_; }
    long shownCells() const;
    void step(bool forward);

private:
    struct Store;
    void reload();
    void updatePosButton();
    long currentIndex() const;
    long pages() const;

    RBAggregateHeaderViewPtr header_;
    std::unique_ptr<Store> store_;
    Gtk::Box* box_ = nullptr;
    Gtk::ScrolledWindow* scroller_ = nullptr;
    Gtk::Button* left_ = nullptr;
    Gtk::Button* right_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lunvex::ui
