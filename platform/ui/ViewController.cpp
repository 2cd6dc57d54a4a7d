#include "ui/ViewController.h"

#include <algorithm>

#include "foundation/log/Log.h"
#include "ui/Application.h"
#include "ui/FrameClock.h"
#include "ui/MainThread.h"
#include "ui/NavigationController.h"
#include "ui/SplitViewController.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace pf::ui {

namespace view_controller_detail {
constexpr double kPresentDuration = 0.3;
}

ViewController::ViewController() = default;

ViewController::~ViewController() {
    if (view_ && view_->owningController() == this) view_->setOwningController(nullptr);
    for (auto& c : children_) c->parent_ = nullptr;
}

ViewPtr ViewController::view() {
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        if (!view_) view_ = std::make_shared<View>(Rect{{0, 0}, {320, 480}});
        view_->setOwningController(this);
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(ViewPtr view) {
    if (view_ && view_->owningController() == this) view_->setOwningController(nullptr);
    view_ = std::move(view);
    if (view_) view_->setOwningController(this);
}

void ViewController::loadView() { setView(std::make_shared<View>(Rect{{0, 0}, {320, 480}})); }

void ViewController::setToolbarItems(std::vector<BarButtonItemPtr> items, bool) {
    toolbarItems_ = std::move(items);
    auto* nav = navigationController();
    if (nav && nav->topViewController().get() == this && nav->isViewLoaded()) nav->view()->notifyPeer(ViewChange::Content);
}

void ViewController::viewWillTransitionToSize(Size size, double duration) {
    auto children = children_;
    for (const auto& c : children) c->viewWillTransitionToSize(size, duration);
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    if (navigationItem_.title.empty()) navigationItem_.title = title_;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        if (appearance_ == AppearanceState::Appearing || appearance_ == AppearanceState::Appeared) return;
        loadViewIfNeeded();
        appearance_ = AppearanceState::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == AppearanceState::Disappearing || appearance_ == AppearanceState::Disappeared) return;
        appearance_ = AppearanceState::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (auto& c : childrenForAppearance()) c->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    for (auto& c : childrenForAppearance()) c->endAppearanceTransition();
}

void ViewController::present(const ViewControllerPtr& controller, bool animated, std::function<void()> completion) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), controller, animated, completion] {
            self->present(controller, animated, completion);
        });
    if (!controller || controller.get() == this) return;
    if (presented_) {
        // One presentation at a time per presenter: present from the top one.
        presented_->present(controller, animated, std::move(completion));
        return;
    }
    if (controller->presenting_ || controller->parent_) {
        pf::log::write("present: the controller is already presented or contained");
        return;
    }
    // Finish transitions still running so hooks stay paired.
    FrameClock::shared().flush();
    Window* parentWindow = isViewLoaded() ? view()->window() : nullptr;
    presented_ = controller;
    controller->presenting_ = this;
    controller->beingPresented_ = true;
    bool fullScreen = controller->modalPresentationStyle == ModalPresentationStyle::FullScreen;
    controller->presentationWindow_ = Window::makePresentationWindow(parentWindow, controller);
    controller->beginAppearanceTransition(true, animated);
    if (fullScreen) beginAppearanceTransition(false, animated);
    controller->presentationWindow_->showPresentation();
    std::weak_ptr<ViewController> weakSelf = sharedFrom(this);
    runTransition(animated, view_controller_detail::kPresentDuration,
                  [weakSelf, controller, fullScreen, completion = std::move(completion)]() mutable {
                      if (auto self = weakSelf.lock()) self->finishPresent(controller, fullScreen, std::move(completion));
                  });
}

void ViewController::finishPresent(const ViewControllerPtr& controller, bool fullScreen,
                                   std::function<void()> completion) {
    if (fullScreen) endAppearanceTransition();
    controller->endAppearanceTransition();
    controller->beingPresented_ = false;
    if (completion) completion();
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), animated, completion] { self->dismiss(animated, completion); });
    // Called on the presented controller itself, it asks its presenter.
    ViewController* presenter = presented_ ? this : presenting_;
    if (!presenter || !presenter->presented_) {
        if (completion) completion();
        return;
    }
    FrameClock::shared().flush();
    ViewControllerPtr controller = presenter->presented_;
    // Whatever the dismissed controller presented goes with it.
    if (controller->presented_) controller->dismiss(false);
    bool fullScreen = controller->modalPresentationStyle == ModalPresentationStyle::FullScreen;
    controller->beingDismissed_ = true;
    controller->beginAppearanceTransition(false, animated);
    if (fullScreen) presenter->beginAppearanceTransition(true, animated);
    std::weak_ptr<ViewController> weakPresenter = sharedFrom(presenter);
    runTransition(animated, view_controller_detail::kPresentDuration,
                  [weakPresenter, controller, fullScreen, completion = std::move(completion)] {
                      controller->endAppearanceTransition();
                      auto presenter = weakPresenter.lock();
                      if (presenter && fullScreen) presenter->endAppearanceTransition();
                      if (controller->presentationWindow_) controller->presentationWindow_->hidePresentation();
                      controller->presentationWindow_.reset();
                      controller->presenting_ = nullptr;
                      controller->beingDismissed_ = false;
                      if (presenter) presenter->presented_.reset();
                      if (completion) completion();
                  });
}

void ViewController::addChild(const ViewControllerPtr& child) {
    if (!child || child.get() == this) return;
    if (child->parent_ == this) return;
    if (child->parent_) child->removeFromParent();
    child->willMoveToParent(this);
    children_.push_back(child);
    child->parent_ = this;
}

void ViewController::removeFromParent() {
    if (!parent_) return;
    ViewControllerPtr keep = sharedFrom(this);
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    parent_ = nullptr;
    didMoveToParent(nullptr);
}

NavigationController* ViewController::navigationController() const {
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* n = dynamic_cast<NavigationController*>(p)) return n;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* t = dynamic_cast<TabBarController*>(p)) return t;
    }
    return nullptr;
}

SplitViewController* ViewController::splitViewController() const {
    for (ViewController* p = parent_; p; p = p->parent_) {
        if (auto* s = dynamic_cast<SplitViewController*>(p)) return s;
    }
    return nullptr;
}

TraitCollection ViewController::traitCollection() const { return Application::shared().traitCollection(); }

void ViewController::propagateTraitChange(const TraitCollection& previous) {
    if (!isShown()) return;
    traitCollectionDidChange(&previous);
    for (auto& c : childrenForAppearance()) c->propagateTraitChange(previous);
    if (presented_) presented_->propagateTraitChange(previous);
}

void ViewController::propagateMemoryWarning() {
    didReceiveMemoryWarning();
    for (auto& c : children_) c->propagateMemoryWarning();
    if (presented_) presented_->propagateMemoryWarning();
}

}  // namespace pf::ui
