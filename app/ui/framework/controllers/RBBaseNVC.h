#pragma once
// RBBaseNVC: the navigation controller of the reader's screens. At a push it
// decides whether the pushed screen's automatic top navigation view is used;
// pops to a controller refuse targets that are not below the top and close
// an active bar-hiding search first; the browser picker is shown as a drawer
// (one presentation at a time). Its bars take the theme's tint colours and
// follow a theme switch. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/framework/controllers/QXBaseNavViewController.h"
#include "app/ui/framework/controllers/QXModalPresentation.h"

namespace lunvex::ui {

class QXBaseContentViewController;

class RBBaseNVC : public QXBaseNavViewController {
public:
    using QXBaseNavViewController::QXBaseNavViewController;
    std::string className() const override { return "RBBaseNVC"; }

    // The base handles its own interactive pop.
    bool useInnerPan() const override { return true; }

    void pushViewController(const pf::ui::ViewControllerPtr& controller, bool animated) override;
    std::vector<pf::ui::ViewControllerPtr> popToViewController(const pf::ui::ViewControllerPtr& controller,
                                                               bool animated) override;
    void presentViewController(const pf::ui::ViewControllerPtr& controller, bool animated,
                               std::function<void()> completion = {});
    // The inherited presentation (finishes a drawer presentation).
    void pv_presentViewController(const pf::ui::ViewControllerPtr& controller, bool animated,
                                  std::function<void()> completion = {});
    void dismissVCSuccess(pf::ui::ViewController* dismissed) override;
    // The drawer presentation in progress.
    std::shared_ptr<QXModalAnimator> animator;

    void viewDidLoad() override;
    void updateBackground() override;

    // The innermost visible controller: through the visible controllers of
    // navigation controllers and the selected ones of tab bar controllers.
    static pf::ui::ViewController* qxInSubTopViewController(pf::ui::ViewController* from);

private:
    // The search-adopting screen shown innermost, and whether its search is
    // active and hides this controller's bar.
    QXBaseContentViewController* activeBarHidingSearch() const;
};

}  // namespace lunvex::ui
