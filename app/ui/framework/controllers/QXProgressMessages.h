#pragma once
// Progress messages over a controller's own view: a configured overlay for a
// second, a text message for some seconds, the loading overlay and its
// outcome (a check mark or an error mark with "Done" or "Failure"). The
// loading, hiding and outcome operations may be called from any thread and
// move to the main queue, holding the controller weakly; the others run on
// the calling (main) thread.
#include <functional>

#include "app/ui/framework/feedback/QXProgressHUD.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

void showProgress(pf::ui::ViewController& controller, const std::function<void(QXProgressHUD&)>& config);
void showProgressMessage(pf::ui::ViewController& controller, const std::string& text, long afterDelayHide = 1);
// One loading overlay at a time: a second call leaves the first as it is.
void showProgressLoading(pf::ui::ViewController& controller);
void hideProgressLoading(pf::ui::ViewController& controller);
// Turns the loading overlay into the outcome and hides it after delay; nothing without one.
void showProgressToFlag(pf::ui::ViewController& controller, bool success, double afterDelay);
inline void showProgressToFlagAutoHide(pf::ui::ViewController& controller, bool success) {
    showProgressToFlag(controller, success, 1.0);
}

}  // namespace lunvex::ui
