#include "app/ui/framework/controllers/BaseTabViewController.h"

#include "app/settings/Settings.h"
#include "ui/MainThread.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace lunvex::ui {

bool BaseTabViewController::isLightStatusBar() const { return Settings::set()->statusBarStyle() == 1; }

void BaseTabViewController::updateStatusBar() {
    if (auto selected = selectedViewController()) selected->setNeedsStatusBarAppearanceUpdate();
    else setNeedsStatusBarAppearanceUpdate();
}

pf::ui::StatusBarStyle BaseTabViewController::preferredStatusBarStyle() const {
    if (auto selected = selectedViewController()) return selected->preferredStatusBarStyle();
    return isLightStatusBar() ? pf::ui::StatusBarStyle::LightContent : pf::ui::StatusBarStyle::DarkContent;
}

bool BaseTabViewController::prefersStatusBarHidden() const {
    if (auto selected = selectedViewController()) return selected->prefersStatusBarHidden();
    return isHideStatusBar();
}

void BaseTabViewController::loadView() {
    pf::ui::TabBarController::loadView();
    auto cls = customCasClass();
    if (auto v = view()) v->addStyleClass(cls.empty() ? "bgTabCtlView" : cls);
}

void BaseTabViewController::viewDidLoad() {
    if (auto bg = view()->backgroundColor(); bg && bg->alpha() > 0) view()->setBackgroundColor(pf::graphics::Color::rgb(0, 1, 0));
    pf::ui::TabBarController::viewDidLoad();
}

void BaseTabViewController::willDismissViewControllerAnimated(bool animated) {
    if (auto p = presentedViewController()) qx_deliverWillDismiss(p.get(), animated);
    for (const auto& c : viewControllers()) qx_deliverWillDismiss(c.get(), animated);
}

void BaseTabViewController::didDismissViewControllerAnimated(bool animated, bool dismissFlag) {
    if (auto p = presentedViewController()) qx_deliverDidDismiss(p.get(), animated, dismissFlag);
    for (const auto& c : viewControllers()) qx_deliverDidDismiss(c.get(), animated, dismissFlag);
}

void BaseTabViewController::dismissViewController(bool animated, std::function<void()> completion) {
    auto presented = presentedViewController();
    if (presented) qx_deliverWillDismiss(presented.get(), animated);
    cdismissVc = presented;
    std::weak_ptr<BaseTabViewController> weak = pf::ui::sharedFrom(this);
    dismiss(animated, [weak, presented, animated, completion = std::move(completion)] {
        auto self = weak.lock();
        if (!self) {
            if (completion) completion();
            return;
        }
        bool dismissed = presented && self->presentedViewController() != presented &&
                         !(presented->isViewLoaded() && presented->view()->window() &&
                           presented->view()->window()->isVisible());
        if (presented) qx_deliverDidDismiss(presented.get(), animated, dismissed);
        if (dismissed) self->dismissVCSuccess(presented.get());
        if (completion) completion();
        if (self->cdismissVc == presented) self->cdismissVc = nullptr;
    });
}

}  // namespace lunvex::ui
