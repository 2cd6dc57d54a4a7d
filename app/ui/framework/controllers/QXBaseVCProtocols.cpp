#include "app/ui/framework/controllers/QXBaseVCProtocols.h"

#include "corvik/QXDispatch.h"
#include "app/settings/QXBaseSettings.h"
#include "app/settings/Settings.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

namespace lunvex::ui {

void QXBaseVCProtocol::contextChanged() {
    auto* self = dynamic_cast<pf::ui::ViewController*>(this);
    auto* nav = self ? self->navigationController() : nullptr;
    if (!nav || nav == self) return;
    if (auto* p = dynamic_cast<QXBaseVCProtocol*>(nav)) p->contextChanged();
}

void qx_deliverWillPop(pf::ui::ViewController* controller, bool animated) {
    if (auto* p = dynamic_cast<QXBaseViewControllerNavProtocol*>(controller)) p->willPopViewControllerAnimated(animated);
}

void qx_deliverDidPop(pf::ui::ViewController* controller, bool animated) {
    if (auto* p = dynamic_cast<QXBaseViewControllerNavProtocol*>(controller)) p->didPopViewControllerAnimated(animated);
}

void qx_deliverWillDismiss(pf::ui::ViewController* controller, bool animated) {
    if (auto* p = dynamic_cast<QXBaseViewControllerDismissProtocol*>(controller))
        p->willDismissViewControllerAnimated(animated);
}

void qx_deliverDidDismiss(pf::ui::ViewController* controller, bool animated, bool dismissFlag) {
    if (auto* p = dynamic_cast<QXBaseViewControllerDismissProtocol*>(controller))
        p->didDismissViewControllerAnimated(animated, dismissFlag);
}

bool qx_acp_start_handle(pf::ui::ViewController& controller, bool animated) {
    auto isWindowRoot = [](pf::ui::ViewController& c) {
        auto* w = c.isViewLoaded() ? c.view()->window() : nullptr;
        return w && w->rootViewController().get() == &c && !c.presentingViewController();
    };
    if (auto* nav = controller.navigationController()) {
        const auto& stack = nav->viewControllers();
        if (stack.size() >= 2) {
            if (stack.back().get() != &controller) return false;
            nav->pop(animated);
            return true;
        }
        if (nav->presentedViewController()) {
            nav->presentedViewController()->dismiss(animated);
            return true;
        }
        if (nav->presentingViewController() && !isWindowRoot(*nav)) {
            nav->dismiss(animated);
            return true;
        }
        return false;
    }
    if (controller.presentedViewController()) {
        controller.presentedViewController()->dismiss(animated);
        return true;
    }
    if (controller.presentingViewController() && !isWindowRoot(controller)) {
        controller.dismiss(animated);
        return true;
    }
    return false;
}

void qx_observeTheme(QXBaseVCState& state, std::weak_ptr<pf::Object> held, std::function<void()> changed) {
    auto fire = [held, changed] {
        corvik::QXDispatch::ASYN_MainForce([held, changed] {
            if (held.lock()) changed();
        });
    };
    state.themeModeToken = Settings::set()->addObserver("themeMode", [fire](pf::Object&, const pf::KeyChange&) { fire(); });
    state.themeNotificationToken = pf::NotificationCenter::defaultCenter().addObserver(
        kQXSettingThemeDidChangeNotification, nullptr, nullptr, [fire](const pf::Notification&) { fire(); });
}

void qx_stopObservingTheme(QXBaseVCState& state) {
    if (state.themeModeToken) Settings::set()->removeObserver(state.themeModeToken);
    if (state.themeNotificationToken) pf::NotificationCenter::defaultCenter().removeObserver(state.themeNotificationToken);
    state.themeModeToken = 0;
    state.themeNotificationToken = 0;
}

}  // namespace lunvex::ui
