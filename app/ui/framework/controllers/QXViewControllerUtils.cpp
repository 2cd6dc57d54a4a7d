#include "app/ui/framework/controllers/QXViewControllerUtils.h"

#include <memory>

#include "corvik/QXDispatch.h"
#include "ui/MainThread.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace lunvex::ui {

void utils_fixContentInsetAdjustment(pf::ui::ScrollView* scrollView) {
    if (scrollView) scrollView->contentInsetAdjustmentBehavior = pf::ui::ContentInsetAdjustmentBehavior::Never;
}

bool utils_addGestureRecognizerFor(pf::ui::View* view, std::function<void(pf::ui::GestureRecognizer&)> block) {
    if (!view) return false;
    auto tap = std::make_shared<pf::ui::TapGestureRecognizer>([block = std::move(block)](pf::ui::GestureRecognizer& r) {
        if (block && r.state() == pf::ui::GestureState::Ended) block(r);
    });
    tap->numberOfTapsRequired = 1;
    view->addGestureRecognizer(tap);
    return true;
}

void utils_viewEndEditing(pf::ui::ViewController& controller) {
    auto view = controller.view();
    if (auto* window = view->window()) {
        if (auto* responder = window->firstResponder(); responder && responder->isDescendant(*view))
            responder->resignFirstResponder();
        return;
    }
    // Outside a window the responder can only be found by walking the tree.
    std::function<void(pf::ui::View&)> walk = [&](pf::ui::View& v) {
        if (v.isFirstResponder()) v.resignFirstResponder();
        for (const auto& sub : v.subviews()) walk(*sub);
    };
    walk(*view);
}

QXDeviceOrientation currentDeviceOrientation() { return QXDeviceOrientation::Unknown; }

bool deviceIsLandscape(QXDeviceOrientation orientation) {
    return orientation == QXDeviceOrientation::LandscapeLeft || orientation == QXDeviceOrientation::LandscapeRight;
}

void utils_onMainWhileAlive(pf::ui::ViewController& controller, std::function<void(pf::ui::ViewController&)> body) {
    std::weak_ptr<pf::ui::ViewController> weak = pf::ui::sharedFrom(&controller);
    corvik::QXDispatch::ASYN_Main([weak, body = std::move(body)] {
        if (auto c = weak.lock()) body(*c);
    });
}

bool defaultExitVc(pf::ui::ViewController& controller) {
    auto* nav = controller.navigationController();
    if (!nav) {
        if (!controller.presentingViewController()) return false;
        controller.dismiss(true);
        return true;
    }
    if (nav->viewControllers().size() == 1) {
        if (!nav->presentingViewController()) return false;
        nav->dismiss(true);
        return true;
    }
    nav->pop(true);
    return true;
}

bool qx_isTopVisiable(pf::ui::ViewController& controller) {
    if (!controller.view()->window()) return false;
    if (controller.presentedViewController()) return false;
    if (auto* nav = controller.navigationController()) return nav->topViewController().get() == &controller;
    if (auto* tabs = controller.tabBarController()) return tabs->selectedViewController().get() == &controller;
    if (auto* parent = controller.parent()) {
        const auto& children = parent->children();
        return !children.empty() && children.back().get() == &controller;
    }
    return true;
}

pf::ui::GestureRecognizer* mainNavigationEdgePanGestureRecognizer(pf::ui::ViewController& controller) {
    pf::ui::NavigationController* nav = controller.navigationController();
    if (!nav) nav = dynamic_cast<pf::ui::NavigationController*>(&controller);
    if (!nav) {
        if (auto* tabs = controller.tabBarController()) nav = tabs->navigationController();
    }
    return nav ? &nav->interactivePopGestureRecognizer() : nullptr;
}

}  // namespace lunvex::ui
