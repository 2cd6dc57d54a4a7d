#pragma once
// pf::ui::NavigationController: a stack of controllers with a navigation bar
// (a header bar with a back button on GTK) and a toolbar. Push: the new
// controller will-appear, the old will-disappear, then the old did-disappear
// and the new did-appear when the transition ends. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "ui/BarAppearance.h"
#include "ui/GestureRecognizer.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace pf::ui {

class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShow(NavigationController& navigation, ViewController& controller, bool animated) {
        (void)navigation, (void)controller, (void)animated;
    }
    virtual void didShow(NavigationController& navigation, ViewController& controller, bool animated) {
        (void)navigation, (void)controller, (void)animated;
    }
};

// The navigation controller's view: bar, content and toolbar.
class NavigationView : public View {
public:
    explicit NavigationView(NavigationController* owner) : owner_(owner) {}
    NavigationController* navigationController() const { return owner_; }
    void layoutSubviews() override;
    void detachOwner() { owner_ = nullptr; }

protected:
    std::unique_ptr<ViewPeer> makePeer() override;

private:
    NavigationController* owner_;
};

class NavigationController : public ViewController {
public:
    NavigationController() = default;
    explicit NavigationController(const ViewControllerPtr& root);
    ~NavigationController() override;
    std::string className() const override { return "UINavigationController"; }

    const std::vector<ViewControllerPtr>& viewControllers() const { return stack_; }
    ViewControllerPtr topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The top one, or what it presented.
    ViewControllerPtr visibleViewController() const;

    void push(const ViewControllerPtr& controller, bool animated);
    ViewControllerPtr pop(bool animated);
    std::vector<ViewControllerPtr> popTo(const ViewControllerPtr& controller, bool animated);
    std::vector<ViewControllerPtr> popToRoot(bool animated);
    void setViewControllers(std::vector<ViewControllerPtr> controllers, bool animated);

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // The bar's colours (the peer paints them).
    const BarAppearance& barAppearance() const { return barAppearance_; }
    void setBarAppearance(BarAppearance appearance);
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool animated = false);
    // Kept as state; the desktop has no swipe back, so it never fires.
    GestureRecognizer& interactivePopGestureRecognizer() { return *popGesture_; }

    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isInTransition() const { return transitioning_; }
    // The bar's height in the model (0 while hidden).
    double navigationBarHeight() const { return barHidden_ ? 0 : barHeight_; }
    // A taller bar (a sheet's); the header bar is drawn at least this high.
    void setNavigationBarHeight(double height);
    static constexpr double kDefaultBarHeight = 46;

    void loadView() override;
    std::vector<ViewControllerPtr> childrenForAppearance() const override;

    static constexpr double kTransitionDuration = 0.35;

private:
    // Replaces the stack; from is the top before, to the top after.
    void transition(std::vector<ViewControllerPtr> newStack, bool animated);

    std::vector<ViewControllerPtr> stack_;
    BarAppearance barAppearance_;
    bool barHidden_ = false;
    double barHeight_ = kDefaultBarHeight;
    bool toolbarHidden_ = true;
    bool transitioning_ = false;
    std::shared_ptr<GestureRecognizer> popGesture_ = std::make_shared<PanGestureRecognizer>();
    std::weak_ptr<NavigationControllerDelegate> delegate_;
};

}  // namespace pf::ui
