#include "app/ui/framework/controllers/QXBaseNavViewController.h"

#include <algorithm>

#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "foundation/log/Log.h"
#include "ui/MainThread.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace lunvex::ui {

// Relays the finished transitions of the stack to qx_didShow.
class QXBaseNavViewController::ShowRelay : public pf::ui::NavigationControllerDelegate {
public:
    explicit ShowRelay(QXBaseNavViewController* owner) : owner_(owner) {}
    void willShow(pf::ui::NavigationController& nav, pf::ui::ViewController& controller, bool animated) override {
        if (!owner_) return;
        if (auto outside = owner_->pnavDelegate()) outside->willShow(nav, controller, animated);
    }
    void didShow(pf::ui::NavigationController& nav, pf::ui::ViewController& controller, bool animated) override {
        if (!owner_) return;
        owner_->qx_didShow(&controller, owner_->currentDidShowedController(), animated);
        owner_->enableNavInteractivePopGestureRecognizer(&controller);
        if (auto outside = owner_->pnavDelegate()) outside->didShow(nav, controller, animated);
    }
    QXBaseNavViewController* owner_;
};

QXBaseNavViewController::QXBaseNavViewController() { install(); }

QXBaseNavViewController::QXBaseNavViewController(const pf::ui::ViewControllerPtr& root)
    : pf::ui::NavigationController(root), root_(root) {
    install();
}

void QXBaseNavViewController::install() {
    relay_ = std::make_shared<ShowRelay>(this);
    setDelegate(relay_);
}

QXBaseNavViewController::~QXBaseNavViewController() {
    relay_->owner_ = nullptr;
    cdismissVc = nullptr;
    removeAutoObservers();
    if (state_.isAddedObserversAtV) {
        state_.isAddedObserversAtV = false;
        WillDisappear_removeObservers();
    }
}

void QXBaseNavViewController::updateStatusBar() {
    setNeedsStatusBarAppearanceUpdate();
    if (auto top = topViewController()) top->setNeedsStatusBarAppearanceUpdate();
}

bool QXBaseNavViewController::prefersStatusBarHidden() const {
    if (!forceSelfStatusBar) {
        if (auto top = topViewController()) return top->prefersStatusBarHidden();
    }
    return isHideStatusBar();
}

pf::ui::StatusBarStyle QXBaseNavViewController::preferredStatusBarStyle() const {
    if (!forceSelfStatusBar) {
        if (auto top = topViewController()) return top->preferredStatusBarStyle();
    }
    return isLightStatusBar() ? pf::ui::StatusBarStyle::LightContent : pf::ui::StatusBarStyle::DarkContent;
}

// --- life cycle -----------------------------------------------------------

void QXBaseNavViewController::viewDidLoad() {
    pf::ui::NavigationController::viewDidLoad();
    if (!root_ && topViewController()) root_ = topViewController();
    addAutoObservers();
    qxViewDidLoadConfig();
    updateBackground();
    state_.isVisible = false;
}

void QXBaseNavViewController::viewWillAppear(bool animated) {
    pf::ui::NavigationController::viewWillAppear(animated);
    if (auto top = topViewController()) handOver(top.get());
    if (!state_.isAddedObserversAtV) {
        state_.isAddedObserversAtV = true;
        willAppear_AddObservers();
    }
    state_.isVisible = true;
    viewWillAppearAnimation(state_.showCount, animated);
}

void QXBaseNavViewController::viewDidAppear(bool animated) {
    pf::ui::NavigationController::viewDidAppear(animated);
    state_.isVisible = true;
    // The first controller shown counts as shown for the next did-show.
    if (!currentDidShowed_.lock() && topViewController()) {
        currentDidShowed_ = topViewController();
        // The first show runs no transition: settle the pop gesture here.
        enableNavInteractivePopGestureRecognizer(topViewController().get());
    }
    viewDidAppearAnimation(state_.showCount, animated);
    ++state_.showCount;
}

void QXBaseNavViewController::viewWillDisappear(bool animated) {
    pf::ui::NavigationController::viewWillDisappear(animated);
    if (state_.isAddedObserversAtV) {
        state_.isAddedObserversAtV = false;
        WillDisappear_removeObservers();
    }
}

void QXBaseNavViewController::viewDidDisappear(bool animated) {
    state_.isVisible = false;
    pf::ui::NavigationController::viewDidDisappear(animated);
}

void QXBaseNavViewController::addAutoObservers() {
    if (state_.isAddedObservers) return;
    state_.isAddedObservers = true;
    std::weak_ptr<QXBaseNavViewController> weak = pf::ui::sharedFrom(this);
    qx_observeTheme(state_, weak, [weak] {
        if (auto self = weak.lock()) {
            self->setThemeIDChanged();
            self->updateStatusBar();
            self->updateBackground();
        }
    });
    addObservers();
}

void QXBaseNavViewController::removeAutoObservers() {
    if (!state_.isAddedObservers) return;
    state_.isAddedObservers = false;
    qx_stopObservingTheme(state_);
    removeObservers();
}

// --- stack ----------------------------------------------------------------

// --- window context and the pop gesture -----------------------------------

void QXBaseNavViewController::viewWillTransitionToSize(pf::Size size, double duration) {
    private_stp_viewWillTransitionToSize(*this, *this, size, duration);
    pf::ui::NavigationController::viewWillTransitionToSize(size, duration);
}

void QXBaseNavViewController::handOver(pf::ui::ViewController* controller) {
    if (auto* screen = dynamic_cast<BaseViewController*>(controller)) screen->setMainController(mainController_);
    checkChildrenViewController(controller);
}

void QXBaseNavViewController::setRootViewController(const pf::ui::ViewControllerPtr& root) {
    if (root == root_) return;
    root_ = root;
    if (root_) handOver(root_.get());
}

void QXBaseNavViewController::setVcIdentifier(const std::string& identifier) {
    if (identifier == vcIdentifier_) return;
    vcIdentifier_ = identifier;
}

void QXBaseNavViewController::setMainController(const std::shared_ptr<QXMainControllerEvents>& main) {
    mainController_ = main;
    for (const auto& c : viewControllers()) handOver(c.get());
}

void QXBaseNavViewController::presentViewController(const pf::ui::ViewControllerPtr& controller, bool animated,
                                                    std::function<void()> completion) {
    if (!controller) return;
    handOver(controller.get());
    pf::ui::ViewController* from = this;
    while (from->presentedViewController() && from->presentedViewController().get() != from) {
        from = from->presentedViewController().get();
    }
    from->present(controller, animated, std::move(completion));
}

void QXBaseNavViewController::disableNavInteractivePopGestureRecognizer() {
    if (useInnerPan()) interactivePopGestureRecognizer().setEnabled(false);
}

void QXBaseNavViewController::enableNavInteractivePopGestureRecognizer(pf::ui::ViewController* shown) {
    if (!useInnerPan() || viewControllers().empty()) return;
    // The root shown means nothing to go back to.
    bool deep = viewControllers().size() >= 2 && shown != viewControllers().front().get();
    interactivePopGestureRecognizer().setEnabled(deep);
}

// --- stack ----------------------------------------------------------------

void QXBaseNavViewController::pushViewController(const pf::ui::ViewControllerPtr& controller, bool animated) {
    if (!controller) return;
    if (viewControllers().empty() && !root_) root_ = controller;
    handOver(controller.get());
    if (willPushViewController) willPushViewController(controller.get());
    disableNavInteractivePopGestureRecognizer();
    push(controller, animated);
    if (didPushViewController) didPushViewController(controller.get());
}

pf::ui::ViewControllerPtr QXBaseNavViewController::popViewControllerAnimated(bool animated) {
    auto top = topViewController();
    bool notRoot = top && top != viewControllers().front();
    if (notRoot) {
        qx_deliverWillPop(top.get(), animated);
        if (willPopViewController) willPopViewController(top.get());
    }
    auto popped = pop(animated);
    if (!popped) pf::log::write("[" + className() + "]popViewControllerAnimated failed!");
    // did-pop arrives with the did-show of the finished transition.
    if (notRoot && didPopViewController) didPopViewController(popped.get());
    return popped;
}

std::vector<pf::ui::ViewControllerPtr> QXBaseNavViewController::popToViewController(
    const pf::ui::ViewControllerPtr& controller, bool animated) {
    if (!controller) return {};
    auto top = topViewController();
    disableNavInteractivePopGestureRecognizer();
    if (willPopViewController) willPopViewController(top.get());
    auto removed = popTo(controller, animated);
    for (auto& c : removed) {
        qx_deliverWillPop(c.get(), animated);
        qx_deliverDidPop(c.get(), animated);
        if (currentDidShowed_.lock() == c && dynamic_cast<QXBaseViewControllerNavProtocol*>(c.get()))
            currentDidShowed_.reset();
    }
    if (didPopViewController) didPopViewController(top.get());
    return removed;
}

std::vector<pf::ui::ViewControllerPtr> QXBaseNavViewController::popToRootViewControllerAnimated(bool animated) {
    std::vector<pf::ui::ViewControllerPtr> collected;
    const auto stack = viewControllers();
    if (stack.size() > 1) {
        for (std::size_t i = stack.size() - 1; i >= 1; --i) {
            if (!dynamic_cast<QXBaseViewControllerNavProtocol*>(stack[i].get())) continue;
            qx_deliverWillPop(stack[i].get(), animated);
            collected.push_back(stack[i]);
        }
    }
    disableNavInteractivePopGestureRecognizer();
    auto result = popToRoot(animated);
    for (auto& c : collected) {
        qx_deliverDidPop(c.get(), animated);
        if (currentDidShowed_.lock() == c) currentDidShowed_.reset();
    }
    return result;
}

void QXBaseNavViewController::qx_didShow(pf::ui::ViewController* shown, pf::ui::ViewController* previous, bool animated) {
    if (previous) {
        const auto& stack = viewControllers();
        bool inStack = std::any_of(stack.begin(), stack.end(), [previous](const auto& c) { return c.get() == previous; });
        if (!inStack) qx_deliverDidPop(previous, animated);
    }
    currentDidShowed_ = shown ? pf::ui::sharedFrom(shown) : nullptr;
}

// --- dismissal ------------------------------------------------------------

void QXBaseNavViewController::dismissViewController(bool animated, std::function<void()> completion) {
    auto presented = presentedViewController();
    if (presented) qx_deliverWillDismiss(presented.get(), animated);
    cdismissVc = presented;
    std::weak_ptr<QXBaseNavViewController> weak = pf::ui::sharedFrom(this);
    dismiss(animated, [weak, presented, animated, completion = std::move(completion)] {
        auto self = weak.lock();
        if (!self) {
            if (completion) completion();
            return;
        }
        bool flag = presented && !(presented->isViewLoaded() && presented->view()->window() &&
                                   presented->view()->window()->isVisible()) &&
                    self->presentedViewController() != presented;
        if (presented) qx_deliverDidDismiss(presented.get(), animated, flag);
        if (completion) completion();
        if (flag) self->dismissVCSuccess(presented.get());
        if (self->cdismissVc == presented) self->cdismissVc = nullptr;
    });
}

void QXBaseNavViewController::willDismissViewControllerAnimated(bool animated) {
    if (auto p = presentedViewController()) qx_deliverWillDismiss(p.get(), animated);
    for (const auto& c : viewControllers()) qx_deliverWillDismiss(c.get(), animated);
}

void QXBaseNavViewController::didDismissViewControllerAnimated(bool animated, bool dismissFlag) {
    if (auto p = presentedViewController()) qx_deliverDidDismiss(p.get(), animated, dismissFlag);
    for (const auto& c : viewControllers()) qx_deliverDidDismiss(c.get(), animated, dismissFlag);
}

}  // namespace lunvex::ui
