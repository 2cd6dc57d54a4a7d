#pragma once
// QXScreenTransitionProtocol: a window-size change handed to the screen as
// an interface-orientation code and scale factors of its view, for screens
// that resize their content themselves. Main thread only.
#include "app/ui/framework/controllers/QXViewControllerUtils.h"
#include "foundation/geometry/Geometry.h"
#include "ui/ViewController.h"

namespace lunvex::ui {

class QXScreenTransitionProtocol {
public:
    virtual ~QXScreenTransitionProtocol() = default;
    // orientation: 0 unknown, 1 portrait, 2 upside down, 3 landscape right, 4 landscape left.
    virtual void screenTransition(long orientation, pf::Size size, double xScale, double yScale, double duration) {
        (void)orientation, (void)size, (void)xScale, (void)yScale, (void)duration;
    }
    virtual void vs_screenTransition(long orientation, pf::Size size, double xScale, double yScale, double duration) {
        (void)orientation, (void)size, (void)xScale, (void)yScale, (void)duration;
    }
};

// The interface orientation of a device orientation (the two landscapes swap sides).
long qx_interfaceOrientationCode(QXDeviceOrientation orientation);

// Relays a change of the controller's view to size over duration seconds;
// the scales compare with the view's frame before the change (1 for a side of 0).
void private_stp_viewWillTransitionToSize(pf::ui::ViewController& controller, QXScreenTransitionProtocol& screen,
                                          pf::Size size, double duration,
                                          QXDeviceOrientation orientation = currentDeviceOrientation());

// Whether the interface is in landscape (never on the desktop).
inline bool isLandscapeMode() { return deviceIsLandscape(); }

}  // namespace lunvex::ui
