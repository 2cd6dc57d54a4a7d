#include "app/ui/framework/controllers/RBBaseNVC.h"

#include <algorithm>

#include "app/ui/framework/controllers/QXAutoTopNavProtocol.h"
#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "app/ui/framework/theme/QXThemeBars.h"
#include "ui/MainThread.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace lunvex::ui {

pf::ui::ViewController* RBBaseNVC::qxInSubTopViewController(pf::ui::ViewController* from) {
    pf::ui::ViewController* c = from;
    for (int guard = 0; c && guard < 64; ++guard) {
        if (auto* nav = dynamic_cast<pf::ui::NavigationController*>(c)) {
            auto next = nav->visibleViewController();
            if (!next || next.get() == c) break;
            c = next.get();
        } else if (auto* tabs = dynamic_cast<pf::ui::TabBarController*>(c)) {
            auto next = tabs->selectedViewController();
            if (!next) break;
            c = next.get();
        } else {
            break;
        }
    }
    return c;
}

QXBaseContentViewController* RBBaseNVC::activeBarHidingSearch() const {
    auto* inner = qxInSubTopViewController(const_cast<RBBaseNVC*>(this));
    auto* screen = dynamic_cast<QXBaseContentViewController*>(inner);
    // A screen that no longer searches: the searching one it presents.
    if (!screen && inner) screen = dynamic_cast<QXBaseContentViewController*>(inner->presentedViewController().get());
    if (!screen) return nullptr;
    auto& search = screen->searchVcl();
    if (!search || !search->isActive() || !search->hidesNavigationBarDuringPresentation) return nullptr;
    return screen;
}

void RBBaseNVC::pushViewController(const pf::ui::ViewControllerPtr& controller, bool animated) {
    if (!controller) return;
    bool barHidden = isNavigationBarHidden();
    bool searchHidesBar = barHidden && activeBarHidingSearch() != nullptr;
    if (auto* autoNav = dynamic_cast<QXAutoTopNavProtocol*>(controller.get())) {
        autoNav->disableNavigationView = !barHidden || searchHidesBar;
    }
    QXBaseNavViewController::pushViewController(controller, animated);
}

std::vector<pf::ui::ViewControllerPtr> RBBaseNVC::popToViewController(const pf::ui::ViewControllerPtr& controller,
                                                                     bool animated) {
    if (!controller) return {};
    const auto& stack = viewControllers();
    if (std::find(stack.begin(), stack.end(), controller) == stack.end()) return {};
    if (controller.get() == qxInSubTopViewController(this) || controller == visibleViewController() ||
        controller == topViewController()) {
        return {};
    }
    if (isNavigationBarHidden()) {
        if (auto* screen = activeBarHidingSearch()) screen->searchVcl()->hideAndClean();
    }
    return QXBaseNavViewController::popToViewController(controller, animated);
}

void RBBaseNVC::pv_presentViewController(const pf::ui::ViewControllerPtr& controller, bool animated,
                                         std::function<void()> completion) {
    QXBaseNavViewController::presentViewController(controller, animated, std::move(completion));
}

void RBBaseNVC::presentViewController(const pf::ui::ViewControllerPtr& controller, bool animated,
                                      std::function<void()> completion) {
    if (!controller) return;
    if (controller->className() != "RBBrowserPicker") {
        pv_presentViewController(controller, animated, std::move(completion));
        return;
    }
    if (!isViewLoaded() || !view()->window()) {
        if (completion) completion();
        return;
    }
    if (presentedViewController()) {
        std::weak_ptr<RBBaseNVC> weak = pf::ui::sharedFrom(this);
        dismissViewController(animated, [weak, controller, animated, completion = std::move(completion)] {
            if (auto self = weak.lock()) self->presentViewController(controller, animated, completion);
        });
        return;
    }
    // The drawer from the right edge: a transient modal window here.
    std::weak_ptr<RBBaseNVC> weak = pf::ui::sharedFrom(this);
    animator = presentViewControllerDirection(
        controller, 2, animated, std::move(completion),
        [weak](const pf::ui::ViewControllerPtr& c, bool a, std::function<void()> done) {
            if (auto self = weak.lock()) self->pv_presentViewController(c, a, std::move(done));
        });
}

void RBBaseNVC::dismissVCSuccess(pf::ui::ViewController* dismissed) {
    if (animator && animator->presentedController().get() == dismissed) animator.reset();
}

void RBBaseNVC::viewDidLoad() {
    view()->addStyleClass(kQXThemedBarsClass);
    QXBaseNavViewController::viewDidLoad();
}

void RBBaseNVC::updateBackground() {
    QXBaseNavViewController::updateBackground();
    qx_updateThemeBarColors();
}

}  // namespace lunvex::ui
