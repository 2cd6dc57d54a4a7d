#pragma once
// BaseViewController: the root of the screens. Runs the shared life-cycle
// hooks in a fixed order around the platform ones, gives the view its theme
// style class, reports pops and dismissals to its hook blocks, restores a
// custom back title and closes itself when asked to. Main thread only; the
// close request may be set from any thread.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/framework/controllers/QXBaseVCProtocols.h"
#include "app/ui/framework/controllers/QXModalPresentation.h"
#include "app/ui/framework/controllers/QXScreenTransition.h"
#include "graphics/Image.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

// Posted when the network reachability changes; user info "status" holds
// the new status (0 none, 1 cellular, 2 Wi-Fi).
inline constexpr const char* kQXNetworkStatusChangedNotification = "QXNetworkReachabilityStatusDidChange";

class BaseViewController : public pf::ui::ViewController,
                           public QXBaseViewControllerNavProtocol,
                           public QXBaseViewControllerDismissProtocol,
                           public QXBaseVCProtocol,
                           public QXScreenTransitionProtocol {
public:
    BaseViewController();
    ~BaseViewController() override;
    std::string className() const override { return "BaseViewController"; }

    // Hook blocks of the pops.
    std::function<void(BaseViewController&, bool)> nav_willPopAnimated;
    std::function<void(BaseViewController&, bool)> nav_didPopAnimated;
    // The back button leading back here shows this title when set.
    std::optional<std::string> nav_backItemTitle;
    // The controller being dismissed from this one, until its dismissal completes.
    pf::ui::ViewControllerPtr cdismissVc;

    bool qx_acp_closeVc() const { return closeVc_; }
    void setQx_acp_closeVc(bool close);

    // Shared state.
    const QXBaseVCState& baseState() const { return state_; }
    bool isVisible() const { return state_.isVisible; }
    long showCount() const { return state_.showCount; }
    bool firstShow() const { return state_.firstShow(); }

    // Hooks for subclasses, empty here.
    virtual void viewWillAppearBefore(long showCount, bool animated) { (void)showCount, (void)animated; }
    virtual void viewWillAppearAnimation(long showCount, bool animated) { (void)showCount, (void)animated; }
    virtual void viewDidAppearAnimation(long showCount, bool animated) { (void)showCount, (void)animated; }
    virtual void addObservers() {}
    virtual void removeObservers() {}
    virtual void willAppear_AddObservers() {}
    virtual void WillDisappear_removeObservers() {}
    virtual void qxViewDidLoadConfig() {}
    virtual void updateBackground() {}
    virtual void setThemeIDChanged() {}
    virtual void handleMemoryWarning(bool topVisible) { (void)topVisible; }
    virtual void handleMemoryWarningReset() {}
    virtual bool isLightStatusBar() const { return false; }
    virtual bool isHideStatusBar() const { return false; }
    // The view's style class; empty: "bgView" ("bgTView" for tables).
    virtual std::string customCasClass() const { return {}; }
    virtual std::string defaultCasClass() const { return "bgView"; }
    void updateStatusBar() { setNeedsStatusBarAppearanceUpdate(); }

    // Pops and dismissals.
    void willPopViewControllerAnimated(bool animated) override;
    void didPopViewControllerAnimated(bool animated) override;
    void willDismissViewControllerAnimated(bool animated) override;
    void didDismissViewControllerAnimated(bool animated, bool dismissFlag) override;
    void dismissVCSuccess(pf::ui::ViewController* dismissed) override { (void)dismissed; }

    // Presents from the top of the chain already presented from this one.
    void presentViewController(const pf::ui::ViewControllerPtr& controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presents, reporting to it; the success
    // hook runs before the completion.
    void dismissViewController(bool animated, std::function<void()> completion = {});

    // Status bar and orientation answers.
    bool prefersStatusBarHidden() const override { return isHideStatusBar(); }
    pf::ui::StatusBarStyle preferredStatusBarStyle() const override {
        return isLightStatusBar() ? pf::ui::StatusBarStyle::LightContent : pf::ui::StatusBarStyle::DarkContent;
    }
    unsigned supportedInterfaceOrientations() const override { return pf::ui::kOrientationAll; }

    // Platform hooks, in the fixed order.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void traitCollectionDidChange(const pf::ui::TraitCollection* previous) override;
    void didReceiveMemoryWarning() override;
    // Relays the window's new size to the screen's transition hooks first.
    void viewWillTransitionToSize(pf::Size size, double duration) override;

    // Network: the status last handed to the screen (1 cellular, 2 Wi-Fi), or
    // the shared monitor's while none was. Screens that enable the
    // notification hear each change of kQXNetworkStatusChangedNotification.
    virtual bool enableNetworkChangedNotification() const { return false; }
    virtual void netStateChangedTo(long status) { (void)status; }
    long netStatus() const;
    void setNetStatus(long status) { netStatus_ = status; }
    void private_netStateChanged(const pf::Notification& notification);
    bool canUseWifi() const { return netStatus() == 2; }
    bool canUseWWAN() const { return netStatus() == 1; }
    bool canUseNet() const { return canUseWifi() || canUseWWAN(); }

    // Keyboard: kept as state; the desktop has no on-screen keyboard, so the
    // receivers never run and these stay at their defaults.
    virtual bool enableKeyBoard() const { return false; }
    bool keyboardShow = false;
    pf::Rect mKeyboardBounds{};
    float mKeyBoardAnimationTimer = 0;

    // Identity: shared by the controllers of one window or tab, handed to
    // the children that are base controllers.
    const std::string& vcIdentifier() const { return vcIdentifier_; }
    void setVcIdentifier(const std::string& identifier);
    bool hideAndCache() const;
    void setHideAndCache(bool hide);
    // The window's main controller: the one stored here, else the one its
    // navigation controller holds. Held weakly; a changed value only is stored.
    std::shared_ptr<QXMainControllerEvents> mainController() const;
    void setMainController(std::weak_ptr<QXMainControllerEvents> main);

    // The last screenshot taken by saveScreenShot.
    pf::graphics::Image screenShot;
    pf::graphics::Image saveScreenShot();
    // The interface style recorded at the last colour-appearance change, else the current one.
    pf::ui::UserInterfaceStyle traitCollectionUserInterfaceStyle() const;
    // Presents from the top of the presented chain when safe, else from here.
    void safe_present(bool safe, const pf::ui::ViewControllerPtr& controller, bool animated,
                      std::function<void()> completion = {});

    // Records the name of every life-cycle step while set (tests, diagnostics).
    std::vector<std::string>* lifeCycleTrace = nullptr;
    // Whether this controller is the top visible one of its window.
    bool qx_isTopVisiable();

    // Large titles: the screen's mode and its item's display mode.
    QXLargeTitleState largeTitle;
    virtual bool autoPrefersLargeTitle() const { return false; }
    virtual bool shouldSetPrefersLargeTitle() const { return true; }
    bool navigationBarPrefersLargeTitles() const;

protected:
    void traceStep(const char* step) {
        if (lifeCycleTrace) lifeCycleTrace->emplace_back(step);
    }
    // The shared hooks of the extension.
    void ALC_viewDidLoad();
    void BLC_viewWillAppear_before(bool animated);
    void BLC_viewWillAppear(bool animated);
    void CLC_viewDidAppear(bool animated);
    void DLC_viewWillDisappear(bool animated);
    void ELC_viewDidDisappear(bool animated);
    void ELC_traitCollectionDidChange(const pf::ui::TraitCollection* previous);
    virtual void largeTitle_viewWillAppear(bool animated);
    // Runs the closing of an automatic close request.
    void startAutoClose(bool animated);
    void closeLater(bool animated);

private:
    void addAutoObservers();
    void removeAutoObservers();
    void addAutoObservers_V();
    void removeAutoObservers_V();

    QXBaseVCState state_;
    bool closeVc_ = false;
    pf::ui::UserInterfaceStyle interfaceStyle_ = pf::ui::UserInterfaceStyle::Unspecified;
    std::optional<long> netStatus_;
    pf::NotificationCenter::Token netToken_ = 0;
    std::string vcIdentifier_;
    std::weak_ptr<QXMainControllerEvents> mainController_;
    mutable std::mutex hideAndCacheLock_;
    bool hideAndCache_ = false;
};

// The table twin: the same behaviour, its own default style class.
class BaseTableViewController : public BaseViewController {
public:
    std::string className() const override { return "BaseTableViewController"; }
    std::string defaultCasClass() const override { return "bgTView"; }
};

}  // namespace lunvex::ui
