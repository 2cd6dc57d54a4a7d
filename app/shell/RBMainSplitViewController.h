#pragma once
// The root of a window: the split (primary column with the tab bar of Home,
// Feeds and Me; the detail column with the empty detail screen) on a
// Gtk::Paned. Display modes: 1 primary hidden, 2 side by side, 3 primary as
// an overlay, 0 automatic (2 when wide, 1 when narrow).
#include <cstdint>
#include <memory>
#include <string>

namespace Gtk {
class Widget;
}

namespace lunvex::shell {

class RBNavigation;
class RBMeViewController;
class RBPresentation;
class RBScreen;

inline constexpr const char* kSplitPreferredDisplayModeKey = "splitPreferredDisplayMode";

class RBMainSplitViewController {
public:
    RBMainSplitViewController();
    ~RBMainSplitViewController();
    Gtk::Widget& widget();

    std::int64_t preferredDisplayMode() const { return mode_; }
    void setPreferredDisplayMode(std::int64_t mode);
    // The split button: 2 → 3 → 0 → 2 (1 goes to 2).
    void cycleDisplayMode();
    // The display mode in force for a width (resolves 0).
    static std::int64_t displayModeForWidth(std::int64_t mode, int width);

    // The tab names of the tab bar, in order.
    static const char* tabName(int index);
    std::string visibleTab() const;
    void selectTab(const std::string& name);

    // The master navigation (the tab bar at its root) and the detail one
    // (BRSplitDetailHomeEmpty at its root).
    RBNavigation& masterNavVC();
    RBNavigation& detailNavVC();
    RBMeViewController& meViewController();
    // The Home tab's screen.
    RBScreen* homeViewController() const;
    // The Feeds tab's screen; null until the tab was first shown.
    RBScreen* feedsViewController() const;
    // What is presented over the window.
    RBPresentation& presentation();

private:
    struct Impl;
    void apply();
    std::unique_ptr<Impl> impl_;
    std::int64_t mode_ = 0;
};

}  // namespace lunvex::shell
