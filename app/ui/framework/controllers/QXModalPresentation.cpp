#include "app/ui/framework/controllers/QXModalPresentation.h"

#include "foundation/log/Log.h"
#include "ui/NavigationController.h"

namespace lunvex::ui {

bool QXModalAnimator::disableTP() const {
    auto* nav = dynamic_cast<pf::ui::NavigationController*>(presented_.lock().get());
    if (!nav) return false;
    if (nav->viewControllers().size() > 1) return true;
    auto top = nav->topViewController();
    if (!top) return false;
    if (top->className() == "PageViewController") return true;
    for (const auto& child : top->children()) {
        auto* inner = dynamic_cast<pf::ui::NavigationController*>(child.get());
        if (inner && inner->viewControllers().size() > 1) return true;
    }
    return false;
}

bool QXModalAnimator::shouldRequireFailureOf(const pf::ui::GestureRecognizer& other) const {
    if (auto wait = gestureRecognizerToFailPan.lock()) {
        if (wait.get() == &other) return true;
    }
    return disableTP();
}

std::shared_ptr<QXModalAnimator> presentViewControllerDirection(
    const std::shared_ptr<pf::ui::ViewController>& controller, long direction, bool animated,
    std::function<void()> completion,
    const std::function<void(const std::shared_ptr<pf::ui::ViewController>&, bool, std::function<void()>)>& present) {
    if (!controller) return nullptr;
    controller->modalPresentationStyle = pf::ui::ModalPresentationStyle::FullScreen;
    auto animator = std::make_shared<QXModalAnimator>(controller);
    animator->dragable = true;
    animator->bounces = false;
    animator->behindViewAlpha = 0.5;
    animator->behindViewScale = 1.0;
    animator->transitionDuration = 0.7;
    animator->direction = direction;
    if (present) present(controller, animated, std::move(completion));
    return animator;
}

void qx_setPrefersLargeTitle(QXLargeTitleState& state, bool barPrefersLargeTitles, bool prefers) {
    if (!barPrefersLargeTitles) return;
    long mode = 2;  // never
    if (prefers && state.navLargeTitleMode == 2) mode = 1;
    else if (prefers && state.navLargeTitleMode == 1) mode = 0;
    if (state.largeTitleDisplayMode != mode) state.largeTitleDisplayMode = mode;
}

bool qx_prefersLargeTitle(const QXLargeTitleState& state, bool barPrefersLargeTitles) {
    return barPrefersLargeTitles && (state.largeTitleDisplayMode == 0 || state.largeTitleDisplayMode == 1);
}

bool qx_largeTitleWillAppear(QXLargeTitleState& state, bool barPrefersLargeTitles, bool autoPrefersLargeTitle,
                             bool shouldSetPrefersLargeTitle) {
    if (autoPrefersLargeTitle) {
        if (!shouldSetPrefersLargeTitle) {
            pf::log::write("稍后设置PrefersLargeTitle");
            return false;
        }
        qx_setPrefersLargeTitle(state, barPrefersLargeTitles, true);
    } else if (qx_prefersLargeTitle(state, barPrefersLargeTitles)) {
        qx_setPrefersLargeTitle(state, barPrefersLargeTitles, false);
    }
    return true;
}

bool primaryAllVisible(const pf::ui::SplitViewController& split) {
    return split.displayMode() == pf::ui::SplitDisplayMode::OneBesideSecondary;
}

bool primaryOverlay(const pf::ui::SplitViewController& split) {
    return split.displayMode() == pf::ui::SplitDisplayMode::OneOverSecondary;
}

void setPrimaryShow(pf::ui::SplitViewController& split, bool show) {
    if (show) {
        if (!primaryShowed(split)) split.setPreferredDisplayMode(pf::ui::SplitDisplayMode::OneBesideSecondary);
        return;
    }
    split.setPreferredDisplayMode(primaryShowed(split) ? pf::ui::SplitDisplayMode::SecondaryOnly
                                                       : pf::ui::SplitDisplayMode::Automatic);
}

std::string preferredDisplayModeImage(const pf::ui::SplitViewController& split) {
    if (primaryAllVisible(split)) return "rbarbutton_split_vs";
    if (primaryOverlay(split)) return "rbarbutton_split_over";
    return "rbarbutton_split_auto";
}

}  // namespace lunvex::ui
