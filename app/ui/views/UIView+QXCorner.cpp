#include "app/ui/views/UIView+QXCorner.h"

namespace lunvex::ui {

void addRadii(pf::ui::View& view, unsigned corners, pf::Size radii) {
    pf::ui::Layer layer = view.layer();
    // The platform's shape rounds with one radius; the corner sizes of the
    // rows and cards are circular, so the width is that radius.
    layer.mask = pf::ui::LayerMask{view.bounds(), corners, radii.width};
    view.setLayer(layer);
}

void removeRadiiRoundingCorners(pf::ui::View& view) {
    if (!view.layer().mask) return;
    pf::ui::Layer layer = view.layer();
    layer.mask.reset();
    view.setLayer(layer);
}

}  // namespace lunvex::ui
