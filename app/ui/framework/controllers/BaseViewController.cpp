#include "app/ui/framework/controllers/BaseViewController.h"

#include "app/ui/framework/controllers/QXBaseNavViewController.h"
#include "app/ui/framework/controllers/QXControllerUtilities.h"
#include "app/ui/framework/controllers/QXViewControllerUtils.h"
#include "YWKit/Network/Client/NetworkReachabilityManager.h"
#include "corvik/QXDispatch.h"
#include "ui/MainThread.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace lunvex::ui {

BaseViewController::BaseViewController() = default;

BaseViewController::~BaseViewController() {
    traceStep("ZLC_dealloc");
    cdismissVc = nullptr;
    removeAutoObservers();
    removeAutoObservers_V();
}

void BaseViewController::setQx_acp_closeVc(bool close) {
    if (close == closeVc_) return;
    closeVc_ = close;
    if (!close) return;
    std::weak_ptr<BaseViewController> weak = pf::ui::sharedFrom(this);
    corvik::QXDispatch::ASYN_Main([weak] {
        if (auto self = weak.lock()) self->startAutoClose(true);
    });
}

void BaseViewController::startAutoClose(bool animated) { qx_acp_start_handle(*this, animated); }

void BaseViewController::closeLater(bool animated) {
    std::weak_ptr<BaseViewController> weak = pf::ui::sharedFrom(this);
    corvik::QXDispatch::ASYN_After(0.1, [weak, animated] {
        if (auto self = weak.lock()) self->startAutoClose(animated);
    });
}

// --- life cycle -----------------------------------------------------------

void BaseViewController::loadView() {
    traceStep("loadView");
    pf::ui::ViewController::loadView();
    auto cls = customCasClass();
    // view() is still loading here: the view set by the superclass is ours.
    if (auto v = view()) v->addStyleClass(cls.empty() ? defaultCasClass() : cls);
}

void BaseViewController::viewDidLoad() {
    traceStep("backgroundReset");
    auto v = view();
    if (auto bg = v->backgroundColor(); bg && bg->alpha() > 0) v->setBackgroundColor(pf::graphics::Color::white());
    pf::ui::ViewController::viewDidLoad();
    ALC_viewDidLoad();
}

void BaseViewController::viewWillAppear(bool animated) {
    BLC_viewWillAppear_before(animated);
    pf::ui::ViewController::viewWillAppear(animated);
    traceStep("largeTitle_viewWillAppear");
    largeTitle_viewWillAppear(animated);
    BLC_viewWillAppear(animated);
}

void BaseViewController::viewDidAppear(bool animated) {
    pf::ui::ViewController::viewDidAppear(animated);
    CLC_viewDidAppear(animated);
    traceStep("autoCloseCheck");
    if (closeVc_) closeLater(animated);
}

void BaseViewController::viewWillDisappear(bool animated) {
    pf::ui::ViewController::viewWillDisappear(animated);
    DLC_viewWillDisappear(animated);
    traceStep("backItemTitle");
    auto* nav = navigationController();
    if (nav_backItemTitle && nav && !nav->isNavigationBarHidden()) {
        navigationItem().backBarButtonItem = std::make_shared<pf::ui::BarButtonItem>(*nav_backItemTitle);
    }
}

void BaseViewController::viewDidDisappear(bool animated) {
    pf::ui::ViewController::viewDidDisappear(animated);
    ELC_viewDidDisappear(animated);
}

void BaseViewController::traitCollectionDidChange(const pf::ui::TraitCollection* previous) {
    pf::ui::ViewController::traitCollectionDidChange(previous);
    ELC_traitCollectionDidChange(previous);
}

void BaseViewController::didReceiveMemoryWarning() {
    pf::ui::ViewController::didReceiveMemoryWarning();
    traceStep("handleMemoryWarning");
    handleMemoryWarning(qx_isTopVisiable());
}

bool BaseViewController::navigationBarPrefersLargeTitles() const {
    auto* nav = dynamic_cast<QXBaseNavViewController*>(navigationController());
    return nav && nav->prefersLargeTitles;
}

void BaseViewController::largeTitle_viewWillAppear(bool animated) {
    (void)animated;
    qx_largeTitleWillAppear(largeTitle, navigationBarPrefersLargeTitles(), autoPrefersLargeTitle(),
                            shouldSetPrefersLargeTitle());
}

bool BaseViewController::qx_isTopVisiable() { return lunvex::ui::qx_isTopVisiable(*this); }

// --- shared hooks ---------------------------------------------------------

void BaseViewController::ALC_viewDidLoad() {
    traceStep("ALC_viewDidLoad");
    addAutoObservers();
    qxViewDidLoadConfig();
    updateBackground();
    state_.isVisible = false;
}

void BaseViewController::BLC_viewWillAppear_before(bool animated) {
    traceStep("BLC_viewWillAppear_before");
    viewWillAppearBefore(state_.showCount, animated);
}

void BaseViewController::BLC_viewWillAppear(bool animated) {
    traceStep("BLC_viewWillAppear");
    addAutoObservers_V();
    state_.isVisible = true;
    viewWillAppearAnimation(state_.showCount, animated);
}

void BaseViewController::CLC_viewDidAppear(bool animated) {
    traceStep("CLC_viewDidAppear");
    state_.isVisible = true;
    // An unselected tab appears with its container but is not counted.
    if (auto* tabs = tabBarController()) {
        auto selected = tabs->selectedViewController();
        const pf::ui::ViewController* self = this;
        bool inSelected = false;
        for (auto* c = self; c; c = c->parent()) {
            if (c == selected.get()) inSelected = true;
        }
        if (!inSelected) return;
    }
    viewDidAppearAnimation(state_.showCount, animated);
    ++state_.showCount;
}

void BaseViewController::DLC_viewWillDisappear(bool animated) {
    (void)animated;
    traceStep("DLC_viewWillDisappear");
    removeAutoObservers_V();
}

void BaseViewController::ELC_viewDidDisappear(bool animated) {
    (void)animated;
    traceStep("ELC_viewDidDisappear");
    state_.isVisible = false;
}

void BaseViewController::ELC_traitCollectionDidChange(const pf::ui::TraitCollection* previous) {
    traceStep("ELC_traitCollectionDidChange");
    auto now = traitCollection();
    if (previous && !now.hasDifferentColorAppearance(*previous)) return;
    updateStatusBar();
    interfaceStyle_ = now.userInterfaceStyle;
}

void BaseViewController::addAutoObservers() {
    if (state_.isAddedObservers) return;
    state_.isAddedObservers = true;
    std::weak_ptr<BaseViewController> weak = pf::ui::sharedFrom(this);
    qx_observeTheme(state_, weak, [weak] {
        if (auto self = weak.lock()) {
            self->traceStep("setThemeIDChanged");
            self->setThemeIDChanged();
            self->updateBackground();
        }
    });
    if (enableNetworkChangedNotification()) {
        netToken_ = pf::NotificationCenter::defaultCenter().addObserver(
            kQXNetworkStatusChangedNotification, nullptr, nullptr, [weak](const pf::Notification& n) {
                // Delivered on the poster's thread: the screen hears it on the main queue.
                corvik::QXDispatch::ASYN_Main([weak, n] {
                    if (auto self = weak.lock()) self->private_netStateChanged(n);
                });
            });
    }
    addObservers();
}

void BaseViewController::removeAutoObservers() {
    if (!state_.isAddedObservers) return;
    state_.isAddedObservers = false;
    qx_stopObservingTheme(state_);
    if (netToken_) pf::NotificationCenter::defaultCenter().removeObserver(netToken_);
    netToken_ = 0;
    removeObservers();
}

long BaseViewController::netStatus() const {
    if (netStatus_) return *netStatus_;
    return long(yw::NetworkReachabilityManager::sharedManager()->networkReachabilityStatus());
}

void BaseViewController::private_netStateChanged(const pf::Notification& notification) {
    const pf::Value* value = notification.userInfo.find("status");
    if (!value || !value->isNumber()) return;
    const long status = long(value->integerValue());
    if (status == netStatus()) return;
    netStatus_ = status;
    netStateChangedTo(status);
}

void BaseViewController::setVcIdentifier(const std::string& identifier) {
    if (identifier == vcIdentifier_) return;
    vcIdentifier_ = identifier;
    for (const auto& c : children()) {
        if (auto* base = dynamic_cast<BaseViewController*>(c.get())) base->setVcIdentifier(identifier);
        else if (auto* nav = dynamic_cast<QXBaseNavViewController*>(c.get())) nav->setVcIdentifier(identifier);
    }
}

bool BaseViewController::hideAndCache() const {
    std::lock_guard lock(hideAndCacheLock_);
    return hideAndCache_;
}

void BaseViewController::setHideAndCache(bool hide) {
    std::lock_guard lock(hideAndCacheLock_);
    hideAndCache_ = hide;
}

pf::graphics::Image BaseViewController::saveScreenShot() {
    screenShot = viewShot(*this);
    return screenShot;
}

pf::ui::UserInterfaceStyle BaseViewController::traitCollectionUserInterfaceStyle() const {
    if (interfaceStyle_ != pf::ui::UserInterfaceStyle::Unspecified) return interfaceStyle_;
    return traitCollection().userInterfaceStyle;
}

void BaseViewController::viewWillTransitionToSize(pf::Size size, double duration) {
    private_stp_viewWillTransitionToSize(*this, *this, size, duration);
    pf::ui::ViewController::viewWillTransitionToSize(size, duration);
}

std::shared_ptr<QXMainControllerEvents> BaseViewController::mainController() const {
    if (auto main = mainController_.lock()) return main;
    if (auto* nav = dynamic_cast<QXBaseNavViewController*>(navigationController())) return nav->mainController();
    return nullptr;
}

void BaseViewController::setMainController(std::weak_ptr<QXMainControllerEvents> main) {
    if (!main.owner_before(mainController_) && !mainController_.owner_before(main)) return;
    mainController_ = std::move(main);
}

void BaseViewController::safe_present(bool safe, const pf::ui::ViewControllerPtr& controller, bool animated,
                                      std::function<void()> completion) {
    if (!controller) return;
    if (auto* base = dynamic_cast<BaseViewController*>(controller.get())) base->setMainController(mainController());
    else if (auto* nav = dynamic_cast<QXBaseNavViewController*>(controller.get())) nav->setMainController(mainController());
    if (auto* base = dynamic_cast<BaseViewController*>(controller.get())) base->setVcIdentifier(vcIdentifier_);
    pf::ui::ViewController* from = this;
    if (safe) {
        while (from->presentedViewController() && from->presentedViewController().get() != from)
            from = from->presentedViewController().get();
        if (auto* top = dynamic_cast<BaseViewController*>(from)) top->setVcIdentifier(vcIdentifier_);
    }
    from->present(controller, animated, std::move(completion));
}

void BaseViewController::addAutoObservers_V() {
    if (state_.isAddedObserversAtV) return;
    state_.isAddedObserversAtV = true;
    willAppear_AddObservers();
}

void BaseViewController::removeAutoObservers_V() {
    if (!state_.isAddedObserversAtV) return;
    state_.isAddedObserversAtV = false;
    WillDisappear_removeObservers();
}

// --- pops, presentation, dismissal ----------------------------------------

void BaseViewController::willPopViewControllerAnimated(bool animated) {
    traceStep("willPopViewControllerAnimated");
    if (nav_willPopAnimated) nav_willPopAnimated(*this, animated);
}

void BaseViewController::didPopViewControllerAnimated(bool animated) {
    traceStep("didPopViewControllerAnimated");
    if (nav_didPopAnimated) nav_didPopAnimated(*this, animated);
}

void BaseViewController::willDismissViewControllerAnimated(bool animated) {
    traceStep("willDismissViewControllerAnimated");
    // The extension's default: what this one presents, then its children.
    if (auto p = presentedViewController()) qx_deliverWillDismiss(p.get(), animated);
    for (auto& c : children()) qx_deliverWillDismiss(c.get(), animated);
}

void BaseViewController::didDismissViewControllerAnimated(bool animated, bool dismissFlag) {
    traceStep("didDismissViewControllerAnimated");
    if (auto p = presentedViewController()) qx_deliverDidDismiss(p.get(), animated, dismissFlag);
    for (auto& c : children()) qx_deliverDidDismiss(c.get(), animated, dismissFlag);
}

void BaseViewController::presentViewController(const pf::ui::ViewControllerPtr& controller, bool animated,
                                               std::function<void()> completion) {
    if (!controller) return;
    pf::ui::ViewController* from = this;
    while (from->presentedViewController() && from->presentedViewController().get() != from) {
        from = from->presentedViewController().get();
    }
    from->present(controller, animated, std::move(completion));
}

void BaseViewController::dismissViewController(bool animated, std::function<void()> completion) {
    auto presented = presentedViewController();
    if (presented) qx_deliverWillDismiss(presented.get(), animated);
    cdismissVc = presented;
    std::weak_ptr<BaseViewController> weak = pf::ui::sharedFrom(this);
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
        if (flag) self->dismissVCSuccess(presented.get());
        if (completion) completion();
        if (self->cdismissVc == presented) self->cdismissVc = nullptr;
    });
}

}  // namespace lunvex::ui
