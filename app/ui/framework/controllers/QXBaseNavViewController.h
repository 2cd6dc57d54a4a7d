#pragma once
// QXBaseNavViewController: the base of the navigation controllers. The same
// life-cycle services as BaseViewController, plus the pop and dismiss hooks
// for the controllers it pops or that are dismissed from it, so every screen
// learns once that it was popped or dismissed. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/framework/controllers/QXBaseVCProtocols.h"
#include "app/ui/framework/controllers/QXScreenTransition.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

class QXBaseNavViewController : public pf::ui::NavigationController,
                                public QXBaseViewControllerDismissProtocol,
                                public QXBaseVCProtocol,
                                public QXScreenTransitionProtocol {
public:
    QXBaseNavViewController();
    explicit QXBaseNavViewController(const pf::ui::ViewControllerPtr& root);
    ~QXBaseNavViewController() override;
    std::string className() const override { return "QXBaseNavViewController"; }

    // Observers of the stack.
    std::function<void(pf::ui::ViewController*)> willPopViewController, didPopViewController,
        willPushViewController, didPushViewController;
    pf::ui::ViewControllerPtr cdismissVc;
    bool forceSelfStatusBar = false;
    // The bar's large-title preference (kept: the header bar draws none).
    bool prefersLargeTitles = false;

    const QXBaseVCState& baseState() const { return state_; }
    bool isVisible() const { return state_.isVisible; }
    long showCount() const { return state_.showCount; }
    bool firstShow() const { return state_.firstShow(); }

    virtual void viewWillAppearAnimation(long showCount, bool animated) { (void)showCount, (void)animated; }
    virtual void viewDidAppearAnimation(long showCount, bool animated) { (void)showCount, (void)animated; }
    virtual void addObservers() {}
    virtual void removeObservers() {}
    virtual void willAppear_AddObservers() {}
    virtual void WillDisappear_removeObservers() {}
    virtual void qxViewDidLoadConfig() {}
    virtual void updateBackground() {}
    virtual void setThemeIDChanged() {}
    virtual bool isLightStatusBar() const { return false; }
    virtual bool isHideStatusBar() const { return false; }
    void updateStatusBar();

    virtual void pushViewController(const pf::ui::ViewControllerPtr& controller, bool animated);
    pf::ui::ViewControllerPtr popViewControllerAnimated(bool animated);
    virtual std::vector<pf::ui::ViewControllerPtr> popToViewController(const pf::ui::ViewControllerPtr& controller,
                                                                       bool animated);
    std::vector<pf::ui::ViewControllerPtr> popToRootViewControllerAnimated(bool animated);
    // Dismisses what this controller presents; the success hook runs after the completion.
    void dismissViewController(bool animated, std::function<void()> completion = {});

    // Being dismissed: passed on to what it presents, then to its stack.
    void willDismissViewControllerAnimated(bool animated) override;
    void didDismissViewControllerAnimated(bool animated, bool dismissFlag) override;
    void dismissVCSuccess(pf::ui::ViewController* dismissed) override { (void)dismissed; }

    // A finished transition showed shown; previous was shown before it.
    virtual void qx_didShow(pf::ui::ViewController* shown, pf::ui::ViewController* previous, bool animated);
    // The controller the last did-show reported (cleared by the pops that report themselves).
    pf::ui::ViewController* currentDidShowedController() const { return currentDidShowed_.lock().get(); }

    bool prefersStatusBarHidden() const override;
    pf::ui::StatusBarStyle preferredStatusBarStyle() const override;

    // --- transition navigation ------------------------------------------------
    // An outside delegate hears every show event; the platform delegate stays ours.
    void setPNavDelegate(std::weak_ptr<pf::ui::NavigationControllerDelegate> delegate) { pnavDelegate_ = std::move(delegate); }
    std::shared_ptr<pf::ui::NavigationControllerDelegate> pnavDelegate() const { return pnavDelegate_.lock(); }
    // YES: this controller manages its pop gesture (off during transitions,
    // on when a finished one shows a stack of two or more).
    virtual bool useInnerPan() const { return false; }
    // The window context handed to every controller that enters the stack or is presented.
    const pf::ui::ViewControllerPtr& rootViewController() const { return root_; }
    void setRootViewController(const pf::ui::ViewControllerPtr& root);
    const std::string& vcIdentifier() const { return vcIdentifier_; }
    void setVcIdentifier(const std::string& identifier);
    bool hideAndCache = false;
    bool isMainNavigationController() const { return true; }
    std::shared_ptr<QXMainControllerEvents> mainController() const { return mainController_.lock(); }
    void setMainController(const std::shared_ptr<QXMainControllerEvents>& main);
    virtual void checkChildrenViewController(pf::ui::ViewController* controller) { (void)controller; }
    // Presents from the top-most controller already presented from this one.
    void presentViewController(const pf::ui::ViewControllerPtr& controller, bool animated,
                               std::function<void()> completion = {});

    // Relays the window's new size to this controller's transition hooks,
    // then to the stack.
    void viewWillTransitionToSize(pf::Size size, double duration) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    class ShowRelay;
    void install();
    void addAutoObservers();
    void removeAutoObservers();

    void handOver(pf::ui::ViewController* controller);
    void disableNavInteractivePopGestureRecognizer();
    void enableNavInteractivePopGestureRecognizer(pf::ui::ViewController* shown);

    QXBaseVCState state_;
    std::shared_ptr<ShowRelay> relay_;
    std::weak_ptr<pf::ui::NavigationControllerDelegate> pnavDelegate_;
    pf::ui::ViewControllerPtr root_;
    std::string vcIdentifier_;
    std::weak_ptr<QXMainControllerEvents> mainController_;
    std::weak_ptr<pf::ui::ViewController> currentDidShowed_;
};

}  // namespace lunvex::ui
