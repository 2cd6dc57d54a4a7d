#include "app/ui/framework/controllers/QXScreenTransition.h"

#include "ui/View.h"

namespace lunvex::ui {

long qx_interfaceOrientationCode(QXDeviceOrientation orientation) {
    switch (orientation) {
        case QXDeviceOrientation::Unknown:
        case QXDeviceOrientation::Portrait: return 1;
        case QXDeviceOrientation::PortraitUpsideDown: return 2;
        case QXDeviceOrientation::LandscapeLeft: return 4;
        case QXDeviceOrientation::LandscapeRight: return 3;
        default: return 0;
    }
}

void private_stp_viewWillTransitionToSize(pf::ui::ViewController& controller, QXScreenTransitionProtocol& screen,
                                          pf::Size size, double duration, QXDeviceOrientation orientation) {
    const long code = qx_interfaceOrientationCode(orientation);
    const pf::Size now = controller.view()->frame().size;
    const double x = now.width > 0 ? size.width / now.width : 1;
    const double y = now.height > 0 ? size.height / now.height : 1;
    screen.screenTransition(code, size, x, y, duration);
    screen.vs_screenTransition(code, size, x, y, duration);
}

}  // namespace lunvex::ui
