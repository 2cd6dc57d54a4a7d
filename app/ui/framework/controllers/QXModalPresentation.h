#pragma once
// Drag-to-dismiss presentation (the animator's settings and the rule that
// decides when its pan may act; the desktop draws no drag), large-title
// state of screens (kept, drawing nothing: the header bar has no large
// titles) and the split view's primary-column queries. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "ui/GestureRecognizer.h"
#include "ui/SplitViewController.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

// Directions: 0 from the bottom, 1 from the left, 2 from the right.
class QXModalAnimator {
public:
    explicit QXModalAnimator(const std::shared_ptr<pf::ui::ViewController>& presented) : presented_(presented) {}
    std::shared_ptr<pf::ui::ViewController> presentedController() const { return presented_.lock(); }
    bool dragable = true;
    bool bounces = false;
    double behindViewAlpha = 0.5;
    double behindViewScale = 1.0;
    double transitionDuration = 0.7;
    long direction = 0;
    std::weak_ptr<pf::ui::GestureRecognizer> gestureRecognizerToFailPan;

    // The pan must not start: the presented stack is deeper than its root,
    // shows the tab switcher, or holds a child stack deeper than its root.
    bool disableTP() const;
    bool shouldReceiveTouch() const { return !disableTP(); }
    bool shouldRecognizeSimultaneously() const { return direction == 0; }
    bool shouldBeRequiredToFail() const { return direction == 0 || disableTP(); }
    bool shouldRequireFailureOf(const pf::ui::GestureRecognizer& other) const;

private:
    std::weak_ptr<pf::ui::ViewController> presented_;
};

// Presents V through a new animator stored with setAnimator; present is the
// presenting class's own step (nothing is shown without one).
std::shared_ptr<QXModalAnimator> presentViewControllerDirection(
    const std::shared_ptr<pf::ui::ViewController>& controller, long direction, bool animated,
    std::function<void()> completion,
    const std::function<void(const std::shared_ptr<pf::ui::ViewController>&, bool, std::function<void()>)>& present);

// Large titles: mode 0 never, 1 automatic, 2 always; display modes 0 automatic, 1 always, 2 never.
struct QXLargeTitleState {
    long navLargeTitleMode = 0;
    long largeTitleDisplayMode = 0;
};
// The rule of setPrefersLargeTitle (nothing unless the bar prefers large titles).
void qx_setPrefersLargeTitle(QXLargeTitleState& state, bool barPrefersLargeTitles, bool prefers);
bool qx_prefersLargeTitle(const QXLargeTitleState& state, bool barPrefersLargeTitles);
// The rule on appearance; answers false when it had to wait ("later").
bool qx_largeTitleWillAppear(QXLargeTitleState& state, bool barPrefersLargeTitles, bool autoPrefersLargeTitle,
                             bool shouldSetPrefersLargeTitle);

bool primaryAllVisible(const pf::ui::SplitViewController& split);
bool primaryOverlay(const pf::ui::SplitViewController& split);
inline bool primaryShowed(const pf::ui::SplitViewController& split) {
    return primaryAllVisible(split) || primaryOverlay(split);
}
void setPrimaryShow(pf::ui::SplitViewController& split, bool show);
// The asset of the column toggle button.
std::string preferredDisplayModeImage(const pf::ui::SplitViewController& split);

}  // namespace lunvex::ui
