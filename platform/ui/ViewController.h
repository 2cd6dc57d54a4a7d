#pragma once
// pf::ui::ViewController: owns a lazily made view and gets the life-cycle
// hooks in a fixed order. pf::ui fires them itself (never from GTK map or
// unmap): loadView and viewDidLoad on the first view() call; will/did
// appear and disappear from Window and the containers, once per transition,
// so no hook runs twice in a row; present/dismiss completions after the hooks.
// Main thread only; calls from other threads are posted to the main queue.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "foundation/object/Object.h"
#include "ui/Forward.h"
#include "ui/NavigationItem.h"
#include "ui/TraitCollection.h"

namespace pf::ui {

enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };
enum class ModalPresentationStyle { Automatic, FullScreen, PageSheet, FormSheet, Popover, OverFullScreen };
// How a presented controller is shown by the GTK backend.
enum class PresentationKind { Modal, Alert, Sheet };
enum class StatusBarStyle { Default, LightContent, DarkContent };
enum InterfaceOrientationMask : unsigned { kOrientationPortrait = 2, kOrientationLandscape = 24, kOrientationAll = 30 };

class ViewController : public pf::Object {
public:
    ViewController();
    ~ViewController() override;
    std::string className() const override { return "UIViewController"; }

    // The view, made by loadView on first access.
    ViewPtr view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(ViewPtr view);
    void loadViewIfNeeded() { (void)view(); }

    // Hooks for subclasses.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void traitCollectionDidChange(const TraitCollection* previous) { (void)previous; }
    virtual void didReceiveMemoryWarning() {}
    virtual void willMoveToParent(ViewController* parent) { (void)parent; }
    virtual void didMoveToParent(ViewController* parent) { (void)parent; }

    // Appearance, driven by Window and the containers.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    AppearanceState appearanceState() const { return appearance_; }
    bool isShown() const { return appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing; }
    // The children that appear with this controller (containers narrow it).
    virtual std::vector<ViewControllerPtr> childrenForAppearance() const { return children_; }

    // Presentation.
    void present(const ViewControllerPtr& controller, bool animated, std::function<void()> completion = {});
    void dismiss(bool animated, std::function<void()> completion = {});
    ViewControllerPtr presentedViewController() const { return presented_; }
    ViewController* presentingViewController() const { return presenting_; }
    ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::Automatic;
    virtual PresentationKind presentationKind() const { return PresentationKind::Modal; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    // Containment.
    void addChild(const ViewControllerPtr& child);
    void removeFromParent();
    const std::vector<ViewControllerPtr>& children() const { return children_; }
    ViewController* parent() const { return parent_; }

    // The nearest container of each kind above this controller.
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    SplitViewController* splitViewController() const;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    NavigationItem& navigationItem() { return navigationItem_; }
    const std::vector<BarButtonItemPtr>& toolbarItems() const { return toolbarItems_; }
    // The navigation toolbar shows the new items at once when this controller tops its stack.
    void setToolbarItems(std::vector<BarButtonItemPtr> items, bool animated = false);
    // Kept as state: the desktop's tab bar stays where it is.
    bool hidesBottomBarWhenPushed = false;

    // The window is about to take a new size (the root controller hears it
    // first, then passes it on to its children). The view still has its old
    // frame; duration is the transition's, in seconds.
    virtual void viewWillTransitionToSize(Size size, double duration);

    // The window's traits (the application's until shown).
    TraitCollection traitCollection() const;
    // Calls traitCollectionDidChange on this controller and what it shows.
    void propagateTraitChange(const TraitCollection& previous);
    void propagateMemoryWarning();

    // Kept as state only: the desktop has no status bar, no rotation and no
    // on-screen keyboard, so nothing is drawn for them.
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    void setNeedsStatusBarAppearanceUpdate() { ++statusBarUpdates_; }
    int statusBarAppearanceUpdates() const { return statusBarUpdates_; }
    virtual unsigned supportedInterfaceOrientations() const { return kOrientationAll; }

    // The window hosting this controller while presented (pf::ui internal).
    WindowPtr presentationWindow() const { return presentationWindow_; }

protected:
    // A container puts a child's view into its own (default: adds it as subview).
    void setParent(ViewController* parent) { parent_ = parent; }

private:
    void finishPresent(const ViewControllerPtr& controller, bool fullScreen, std::function<void()> completion);

    ViewPtr view_;
    bool loadingView_ = false;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool appearanceAnimated_ = false;
    ViewControllerPtr presented_;
    ViewController* presenting_ = nullptr;
    WindowPtr presentationWindow_;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    std::vector<ViewControllerPtr> children_;
    ViewController* parent_ = nullptr;
    std::string title_;
    NavigationItem navigationItem_;
    std::vector<BarButtonItemPtr> toolbarItems_;
    int statusBarUpdates_ = 0;

    friend class NavigationController;
    friend class TabBarController;
    friend class SplitViewController;
};

}  // namespace pf::ui
