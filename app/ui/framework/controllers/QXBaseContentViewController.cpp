#include "app/ui/framework/controllers/QXBaseContentViewController.h"

#include "corvik/QXDispatch.h"
#include "ui/MainThread.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

bool QXTNSubViewController::toolBarActions(long tag) {
    if (tag == kQXTagMenu) {
        if (offersBottomPopMenu()) pushBottomPopMenu();
        return true;
    }
    auto main = mainController();
    if (!main) return false;
    if (tag == kQXTagHome || tag == kQXTagWindows || tag == kQXTagPrev) return main->openEvent(tag);
    return false;
}

void QXTNSubViewController::updateBackground() {
    BaseViewController::updateBackground();
    barItem_updateBackground();
}

void QXBaseContentViewController::viewDidLoad() {
    QXTNBaseVCPotocol_viewDidLoad_before();
    QXTNSubViewController::viewDidLoad();
    QXTNBaseVCPotocol_viewDidLoad_end();
    pv_search_viewDidLoad();
}

void QXBaseContentViewController::viewWillAppear(bool animated) {
    auto_navigationViewWillAppear(animated);
    QXTNSubViewController::viewWillAppear(animated);
    QXTNBaseVCPotocol_viewWillAppear(animated);
    auto_navigationViewSwitchWillAppear(animated);
    pv_search_viewWillAppear(animated);
}

void QXBaseContentViewController::viewDidAppear(bool animated) {
    QXTNSubViewController::viewDidAppear(animated);
    traceStep("QXTNBaseVCPotocol_viewDidAppear");
    pv_search_viewDidAppear(animated);
    auto_navigationViewDidAppear(animated);
}

void QXBaseContentViewController::viewWillDisappear(bool animated) {
    QXTNSubViewController::viewWillDisappear(animated);
    pv_search_viewWillDisappear(animated);
}

void QXBaseContentViewController::viewDidDisappear(bool animated) {
    QXTNSubViewController::viewDidDisappear(animated);
    pv_search_viewDidDisappear(animated);
}

void QXBaseContentViewController::willPopViewControllerAnimated(bool animated) {
    QXTNSubViewController::willPopViewControllerAnimated(animated);
    pv_search_willPop(animated);
}

void QXBaseContentViewController::didPopViewControllerAnimated(bool animated) {
    QXTNSubViewController::didPopViewControllerAnimated(animated);
    pv_search_didPop(animated);
}

void QXBaseContentViewController::willDismissViewControllerAnimated(bool animated) {
    QXTNSubViewController::willDismissViewControllerAnimated(animated);
    pv_search_willDismiss(animated);
}

void QXBaseContentViewController::didDismissViewControllerAnimated(bool animated, bool dismissFlag) {
    QXTNSubViewController::didDismissViewControllerAnimated(animated, dismissFlag);
    pv_search_didDismiss(animated, dismissFlag);
}

void QXBaseContentViewController::didReceiveMemoryWarning() {
    QXTNSubViewController::didReceiveMemoryWarning();
    if (!isVisible()) pv_search_didReceiveMemoryWarning();
}

void QXBaseContentViewController::setThemeIDChanged() {
    QXTNSubViewController::setThemeIDChanged();
    traceStep("QXTNBaseVCPotocol_setThemeIDChanged");
}

void QXBaseContentViewController::updateBackground() {
    QXTNSubViewController::updateBackground();
    autoTopNav_UpdateBackground();
}

}  // namespace lunvex::ui
