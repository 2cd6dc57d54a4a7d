#pragma once
// Screens presented over a window: each one in a modal window of its own,
// transient for the window (or for the one it is presented over). A window's
// root presents at most one; each presented one may present one more: the
// chain. A presented one is a screen, or a navigation with a screen at its
// root that routes may push onto. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/router/RBNavigation.h"
#include "app/shell/router/RBScreen.h"

namespace Gtk {
class Widget;
class Window;
}  // namespace Gtk

namespace lunvex::shell {

class RBPresented;
class RBPresentation;

// What can present: a window's root, or a presented one.
class RBPresenter {
public:
    virtual ~RBPresenter() = default;
    // The one presented by this one, or null.
    virtual RBPresented* presentedViewController() const = 0;
    virtual RBPresentation* presentation() const = 0;
};

class RBPresented : public RBPresenter {
public:
    // Modal styles: 0 full screen (the size of the window), 2 form sheet.
    static constexpr std::int64_t kFullScreen = 0, kFormSheet = 2;
    static std::shared_ptr<RBPresented> withScreen(RBScreenPtr screen);
    // A navigation of the class with the screen at its root.
    static std::shared_ptr<RBPresented> withNavigation(RBScreenPtr root,
                                                       std::string className = "RBNavigationController");
    ~RBPresented() override;
    RBPresented(const RBPresented&) = delete;
    RBPresented& operator=(const RBPresented&) = delete;

    std::string className() const { return className_; }
    // The screen (a navigation's root screen).
    RBScreen& screen() const { return *screen_; }
    // Null for a screen.
    RBNavigation* navigation() const { return navigation_.get(); }
    // The screen on show: a navigation's top, else the screen.
    RBScreen* visibleViewController() const;
    std::int64_t modalPresentationStyle() const { return style_; }
    void setModalPresentationStyle(std::int64_t style) { style_ = style; }
    // While shown.
    Gtk::Window* window() const { return window_.get(); }

    RBPresented* presentedViewController() const override;
    RBPresentation* presentation() const override { return chain_; }

private:
    friend class RBPresentation;
    RBPresented() = default;
    Gtk::Widget& contentWidget();
    std::string className_;
    RBScreenPtr screen_;
    std::unique_ptr<RBNavigation> navigation_;
    std::unique_ptr<Gtk::Window> window_;
    std::int64_t style_ = kFormSheet;
    RBPresentation* chain_ = nullptr;
};
using RBPresentedPtr = std::shared_ptr<RBPresented>;

// A window root's chain; the root owns it and presents through it.
class RBPresentation : public RBPresenter {
public:
    // The window the chain starts over.
    explicit RBPresentation(std::function<Gtk::Window*()> rootWindow);
    ~RBPresentation() override;
    RBPresentation(const RBPresentation&) = delete;
    RBPresentation& operator=(const RBPresentation&) = delete;

    RBPresented* presentedViewController() const override;
    RBPresentation* presentation() const override { return const_cast<RBPresentation*>(this); }
    // The end of the chain: the last presented, or null.
    RBPresented* last() const { return chain_.empty() ? nullptr : chain_.back().get(); }
    const std::vector<RBPresentedPtr>& chain() const { return chain_; }
    // What this one presents (the root for null).
    RBPresented* presentedBy(const RBPresented* presenter) const;

    // False (nothing shown) when from is not of this chain or already
    // presents something; completion runs once it is shown.
    bool present(RBPresenter& from, const RBPresentedPtr& presented, bool animated,
                 const std::function<void()>& completion);
    // Takes the presented one (the end of the chain) away; completion then.
    void dismiss(RBPresented& presented, bool animated, const std::function<void()>& completion);

private:
    // Its window goes; it names no chain any more.
    static void takeDown(RBPresented& presented);
    std::function<Gtk::Window*()> rootWindow_;
    std::vector<RBPresentedPtr> chain_;
};

}  // namespace lunvex::shell
