// RBRouter's home routes: the home tab, the flag lists and the one-of-each
// screens of the detail column.
#include "app/shell/RBMainSplitViewController.h"
#include "app/shell/router/RBRouter.h"

namespace lunvex::shell {

RBScreen* RBRouter::_getExistControllerFrom(const std::string& className, RBNavigation* nav) {
    if (!nav) return nullptr;
    for (const auto& screen : nav->viewControllers())
        if (screen->className() == className) return screen.get();
    return nullptr;
}

RBScreen* RBRouter::_getExistControllerFromDetailNav(const std::string& className) {
    return _getExistControllerFrom(className, RootDetailNav());
}

void RBRouter::_safe_RouterMainTab(const std::function<void()>& block) {
    auto* root = RootVC();
    // What covers the home tab goes first, without animation.
    if (auto* presented = root ? root->presentation().presentedViewController() : nullptr) {
        _DismissVC(presented, false, [block] { _safe_RouterMainTab(block); });
        return;
    }
    if (root && root->visibleTab() != RBMainSplitViewController::tabName(0))
        root->selectTab(RBMainSplitViewController::tabName(0));
    if (block) block();
}

bool RBRouter::RouterToFlagVC(std::int64_t flagType) {
    auto reused = std::make_shared<bool>(false);
    RouterToHome(
        [flagType, reused](RBNavigation& nav) {
            const int found = RouterNav(
                &nav, "RBFlagTableViewController",
                [flagType](const RBScreen& screen) {
                    const pf::Value* f = screen.parameters().find("flagType");
                    return f && f->isNumber() && f->integerValue() == flagType;
                },
                false);
            *reused = found != 0;
            if (!*reused && nav.topViewController()) nav.popToRootViewController(false);
            return true;
        },
        [flagType, reused] {
            if (*reused) return;
            pf::Dictionary p;
            p.set("flagType", pf::Value(flagType));
            if (auto* nav = RootNav()) nav->pushViewController(NewViewController("RBFlagTableViewController", p), true);
        });
    return true;
}

namespace rb_router_home_detail {
bool pushOnce(const char* className, RBNavigation* from) {
    if (RBRouter::_getExistControllerFromDetailNav(className)) return false;
    // The desktop is the pad idiom: the detail column takes them.
    RBNavigation* target = RBRouter::RootDetailNav();
    if (!target) return false;
    auto screen = RBRouter::NewViewController(className);
    if (!from || from == target) screen->setDisableNavigationView(true);
    target->pushViewController(screen, true);
    return true;
}
}  // namespace rb_router_home_detail

bool RBRouter::homeStateKeep(RBNavigation& nav) {
    return _getExistControllerFrom("RBAddSourceViewController", &nav) != nullptr;
}

void RBRouter::RoutToMainAddSourceController() {
    RouterToHome(homeStateKeep, [] { RouterToAddSourceController(nullptr); });
}

bool RBRouter::RouterToAddSourceController(RBNavigation* from) {
    return rb_router_home_detail::pushOnce("RBAddSourceViewController", from);
}
bool RBRouter::RouterToSourceList(RBNavigation* from) {
    return rb_router_home_detail::pushOnce("RBSourceListViewController", from);
}
bool RBRouter::RouterToSourceAccountsList(RBNavigation* from) {
    return rb_router_home_detail::pushOnce("RBSourceAccountsViewController", from);
}

}  // namespace lunvex::shell
