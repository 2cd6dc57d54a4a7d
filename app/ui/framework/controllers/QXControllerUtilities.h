#pragma once
// Small operations every screen has: pointer hover tracking over a view it
// names, image crops that respect the image's orientation and scale, and the
// lookup of the controller the user sees. Main thread only.
#include <memory>
#include <optional>

#include "foundation/geometry/Geometry.h"
#include "graphics/Image.h"
#include "ui/GestureRecognizer.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

// Pointer hover: began when the pointer enters, changed while it moves, ended when it leaves.
class QXHoverGestureRecognizer : public pf::ui::GestureRecognizer {
public:
    using pf::ui::GestureRecognizer::GestureRecognizer;
    std::string className() const override { return "UIHoverGestureRecognizer"; }

protected:
    void touch(pf::ui::TouchPhase phase, pf::Point location) override;
};

// The hover state a screen keeps, and its hooks.
class QXHoverTracking {
public:
    virtual ~QXHoverTracking() = default;
    virtual pf::ui::ViewPtr tvHoverGestureView() const { return nullptr; }
    virtual void tvHoverGestureChanged(pf::Point point) { (void)point; }

    pf::ui::GestureState tvHoverGestureState = pf::ui::GestureState::Possible;
    pf::Point tvHoverCurrentPoint{0, 0};
    void setTvHoverCurrentPoint(pf::Point point) {
        tvHoverGestureChanged(point);
        tvHoverCurrentPoint = point;
    }
    void tv_setUpMouseHoverTracking();
    void tv_hoverGestureActin(pf::ui::GestureRecognizer& recognizer);
    // Whether the pointer is inside view, its bounds shrunk by inset on each side.
    bool tvHoverGesturePointInView(const pf::ui::View* view, std::optional<pf::Size> inset = std::nullopt) const;
    bool tvHoverGesturePointInView(const pf::ui::View* view, double dx, double dy) const {
        return tvHoverGesturePointInView(view, pf::Size{dx, dy});
    }
};

// An image of the controller's view at its bounds size and the screen's scale.
pf::graphics::Image viewShot(pf::ui::ViewController& controller);
// The same without the status-bar strip at its top (currentStatusBarFrame).
pf::graphics::Image viewShotImageNoStatusBar(pf::ui::ViewController& controller);

// The part of the image inside rect (upright points), keeping its scale and orientation.
pf::graphics::Image cropImage(const pf::graphics::Image& image, pf::Rect rect);
// The image with a status strip of statusHeight points cut from its top, at scale 1.
pf::graphics::Image deleteStatusBarNotScaleImage(const pf::graphics::Image& image, pf::Size viewSize,
                                                 double statusHeight);

// The controller on top of the first active window, through presentations.
pf::ui::ViewController* currentViewController();
// Through visible (navigation) and selected (tab) controllers; nullptr for an empty container.
pf::ui::ViewController* qxInSubTopViewController(pf::ui::ViewController* controller);
pf::ui::ViewController* qxTopViewController(pf::ui::ViewController* controller);

// The content inset including the safe area (the desktop has none).
pf::EdgeInsets qx_contentInset(const pf::ui::ScrollView& scrollView);

// A scroll view's pan works together with a screen-edge pan, not with another pan.
bool qx_shouldRecognizeSimultaneously(const pf::ui::GestureRecognizer& first, const pf::ui::GestureRecognizer& other,
                                      bool otherIsScreenEdge);

}  // namespace lunvex::ui
