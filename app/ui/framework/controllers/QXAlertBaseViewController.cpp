#include "app/ui/framework/controllers/QXAlertBaseViewController.h"

namespace lunvex::ui {

void QXAlertBaseViewController::loadView() {
    pf::ui::ViewController::loadView();
    // The presenting screen stays visible behind the backdrop.
    modalPresentationStyle = pf::ui::ModalPresentationStyle::OverFullScreen;
}

void QXAlertBaseViewController::viewDidLoad() {
    pf::ui::ViewController::viewDidLoad();
    if (!shadowView) {
        shadowView = std::make_shared<pf::ui::View>(view()->bounds());
        shadowView->setBackgroundColor(pf::graphics::Color::black());
        inShadowView = true;
    }
    configShadowView();
}

void QXAlertBaseViewController::configShadowView() {
    if (shadowView) shadowView->setAlpha(0.5);
}

void QXAlertBaseViewController::configContentView() {
    if (!contentView) return;
    auto layer = contentView->layer();
    layer.masksToBounds = true;
    layer.borderWidth = 2.0;
    layer.borderColor = pf::graphics::Color::rgb(230.0 / 255, 230.0 / 255, 230.0 / 255, 1);
    contentView->setLayer(layer);
}

void QXAlertBaseViewController::viewWillAppear(bool animated) {
    pf::ui::ViewController::viewWillAppear(animated);
    if (!inShadowView || !shadowView) return;
    shadowView->setFrame(view()->bounds());
    view()->insertSubview(shadowView, 0);
}

void QXAlertBaseViewController::viewDidAppear(bool animated) {
    pf::ui::ViewController::viewDidAppear(animated);
    if (inShadowView && shadowView) shadowView->setFrame(view()->bounds());
}

void QXAlertBaseViewController::backAction() { dismiss(true); }

}  // namespace lunvex::ui
