// The bottom-toolbar behaviour of the screens: whose navigation toolbar a
// screen uses, the items it shows there and the guarded show and hide.
#include "app/ui/framework/controllers/QXBaseContentViewController.h"
#include "corvik/QXDispatch.h"
#include "foundation/log/Log.h"
#include "ui/MainThread.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

namespace tn_toolbar_detail {

pf::ui::ViewController* mainViewControllerOf(const QXTNSubViewController& screen) {
    auto main = screen.mainController();
    return main ? main->mainViewController() : nullptr;
}

// The navigation controller of the main controller: itself when it is one.
pf::ui::NavigationController* mainNavigationOf(const QXTNSubViewController& screen) {
    auto* main = mainViewControllerOf(screen);
    if (!main) return nullptr;
    if (auto* nav = dynamic_cast<pf::ui::NavigationController*>(main)) return nav;
    return main->navigationController();
}

const char* flag(bool value) { return value ? "1" : "0"; }

}  // namespace tn_toolbar_detail

bool QXTNSubViewController::canHandleToolBar() const {
    auto* nav = navigationController();
    if (!nav) return false;
    for (const auto& c : nav->viewControllers())
        if (c.get() == this) return true;
    return false;
}

bool QXTNSubViewController::private_userMainToolBar() const {
    if (!userMainToolBar()) return false;
    auto* main = tn_toolbar_detail::mainViewControllerOf(*this);
    return main && main->navigationController();
}

pf::ui::NavigationController* QXTNSubViewController::useNavigationController() const {
    if (private_userMainToolBar()) return tn_toolbar_detail::mainViewControllerOf(*this)->navigationController();
    return navigationController();
}

bool QXTNSubViewController::isUseNavToolbarHidden() const {
    auto* nav = useNavigationController();
    return nav && nav->isToolbarHidden();
}

bool QXTNSubViewController::loadingShouldShowToolBar() const {
    auto* nav = useNavigationController();
    return privateHaveBottomToolBar() && nav && nav->isToolbarHidden() && canHandleToolBar();
}

bool QXTNSubViewController::loadingShouldHideToolBar() const {
    auto* nav = useNavigationController();
    return !privateHaveBottomToolBar() && nav && !nav->isToolbarHidden() && canHandleToolBar();
}

void QXTNSubViewController::in_setToolbarItems(std::vector<pf::ui::BarButtonItemPtr> items, bool animated) {
    if (private_userMainToolBar()) {
        tn_toolbar_detail::mainViewControllerOf(*this)->setToolbarItems(std::move(items), animated);
    } else {
        setToolbarItems(std::move(items), animated);
    }
}

pf::ui::BarButtonItemPtr QXTNSubViewController::bottomBarItemForTag(long tag) const {
    for (const auto& item : bottomBarItems_)
        if (item && item->tag == tag) return item;
    return nullptr;
}

void QXTNSubViewController::setToolbarHiddenGuarded(bool hidden, bool animated) {
    auto* nav = useNavigationController();
    if (!nav || nav->isToolbarHidden() == hidden || toolbarChanging_) return;
    if (!hidden && hidesBottomBarWhenPushed) hidesBottomBarWhenPushed = false;
    toolbarChanging_ = true;
    nav->setToolbarHidden(hidden, animated);
    std::weak_ptr<QXTNSubViewController> weak = pf::ui::sharedFrom(this);
    corvik::QXDispatch::ASYN_After(kToolbarGuard, [weak] {
        if (auto self = weak.lock()) self->toolbarChanging_ = false;
    });
}

void QXTNSubViewController::updateBottomToolBarItems() {
    if (loadingShouldHideToolBar()) setToolbarHiddenGuarded(true, hasAnimatedAtFirstLoadToolbar);
    else if (loadingShouldShowToolBar()) setToolbarHiddenGuarded(false, hasAnimatedAtFirstLoadToolbar);
}

void QXTNSubViewController::reloadBottomToolBarItems(bool animated) {
    auto* nav = navigationController();
    if (!canHandleToolBar() || !nav || nav->isToolbarHidden()) return;
    bottomBarItems_ = bottomToolBarItems();
    in_setToolbarItems(bottomBarItems_, animated);
}

void QXTNSubViewController::reloadBottomToolBarItemsAndState(bool animated) {
    if (haveBottomToolBar() && canHandleToolBar()) {
        bottomBarItems_ = bottomToolBarItems();
        if (!bottomBarItems_.empty()) in_setToolbarItems(bottomBarItems_, animated);
    }
    updateBottomToolBarItems();
}

void QXTNSubViewController::sm_reloadToolbarItems() {
    pf::ui::ViewController* target = private_userMainToolBar() ? tn_toolbar_detail::mainViewControllerOf(*this) : this;
    auto items = target->toolbarItems();
    target->setToolbarItems({}, false);
    target->setToolbarItems(std::move(items), false);
}

std::vector<std::string> QXTNSubViewController::debugPrintToolBarLogs(const std::string& label) const {
    const std::string prefix = "[" + label + "][" + className() + "]";
    std::vector<std::string> lines{prefix + "self.hidesBottomBarWhenPushed:" + tn_toolbar_detail::flag(hidesBottomBarWhenPushed)};
    if (tn_toolbar_detail::mainViewControllerOf(*this)) {
        auto* mainNav = tn_toolbar_detail::mainNavigationOf(*this);
        lines.push_back(prefix + "mainController.isToolbarHidden " +
                        tn_toolbar_detail::flag(mainNav && mainNav->isToolbarHidden()));
    }
    auto* nav = navigationController();
    lines.push_back(prefix + "isToolbarHidden " + tn_toolbar_detail::flag(nav && nav->isToolbarHidden()));
    for (const auto& line : lines) pf::log::write(line);
    return lines;
}

void QXTNSubViewController::QXTNBaseVCPotocol_viewDidLoad_before() {
    traceStep("QXTNBaseVCPotocol_viewDidLoad_before");
    toolbarChanging_ = false;
}

void QXTNSubViewController::QXTNBaseVCPotocol_viewDidLoad_end() {
    traceStep("QXTNBaseVCPotocol_viewDidLoad_end");
    auto* used = useNavigationController();
    preShowToolbar_ = used && !used->isToolbarHidden();
    if (haveBottomToolBar() && canHandleToolBar()) {
        bottomBarItems_ = bottomToolBarItems();
        if (!bottomBarItems_.empty()) in_setToolbarItems(bottomBarItems_, false);
    }
    if (canHandleToolBar() && navigationController()->viewControllers().size() == 1 && !preShowToolbar_) {
        preShowToolbar_ = privateHaveBottomToolBar();
    }
    updateBottomToolBarItems();
}

void QXTNSubViewController::QXTNBaseVCPotocol_viewWillAppear(bool) {
    traceStep("QXTNBaseVCPotocol_viewWillAppear");
    if (viewWillAppearShouldUpdateToolbar()) updateBottomToolBarItems();
}

}  // namespace lunvex::ui
