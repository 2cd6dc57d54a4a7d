#pragma once
// A navigation stack of screens on a Gtk::Stack: the root screen, then the
// pushed ones, each pushed page under a bar with a back button and its
// title. Main thread only; the navigation owns its screens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/router/RBScreen.h"

namespace Gtk {
class Widget;
}

namespace lunvex::shell {

class RBNavigation {
public:
    // The root's widget is given (it stays the root).
    explicit RBNavigation(Gtk::Widget& root, std::string rootClassName);
    ~RBNavigation();
    RBNavigation(const RBNavigation&) = delete;
    RBNavigation& operator=(const RBNavigation&) = delete;

    Gtk::Widget& widget();

    void pushViewController(const RBScreenPtr& screen, bool animated);
    void popViewController(bool animated);
    void popToRootViewController(bool animated);
    // Pops until the screen is on top; false when it is not in the stack.
    bool popToViewController(const RBScreen* screen, bool animated);

    // The pushed screens, bottom first (the root is not one of them).
    const std::vector<RBScreenPtr>& viewControllers() const { return screens_; }
    // Counts the root: 1 with nothing pushed.
    std::size_t stackCount() const { return screens_.size() + 1; }
    RBScreen* topViewController() const { return screens_.empty() ? nullptr : screens_.back().get(); }
    std::string topClassName() const;
    const std::string& rootClassName() const { return rootClass_; }

private:
    void show(bool animated);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string rootClass_;
    std::vector<RBScreenPtr> screens_;
};

}  // namespace lunvex::shell
