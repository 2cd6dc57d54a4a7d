#pragma once
// The paper-fold animation: a snapshot of a view cut into an even number of
// panels hinged one to the next, turning in 3-D with a perspective, each
// shaded as it turns away. GTK's cairo renderer flattens 3-D transforms, so
// an overlay view draws each panel's perspective-projected quad of the
// snapshot with cairo; the geometry is plain functions. The view itself is
// not changed; the overlay goes when the run ends. Main thread only.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "graphics/Image.h"
#include "ui/View.h"

namespace yw {

// One panel of a run.
struct QXFoldPanel {
    pf::Rect rect;             // in the view's bounds
    pf::Point anchor;          // the hinge anchor of the direction
    double startAngle = 0;     // radians
    double endAngle = 0;
    bool verticalHinge = true;  // rotation about y ("transform.rotation.y")
    int panelNumber = 0;
    double shade = 0;          // the shadow's opacity at full turn
    double shadowFrom = 0;
    double shadowTo = 0;
};

pf::Point paperFoldAnchor(unsigned direction);
// The panels of a fold (angles to flat) or an unfold (flat to angles) run.
std::vector<QXFoldPanel> paperFoldPanels(pf::Size bounds, long numberOfFold, unsigned direction, bool fold);
// Each panel's corners (top left, top right, bottom right, bottom left) in
// the view's coordinates at the fraction t of the run, through the chained
// hinges and the perspective (-0.0025).
std::vector<std::array<pf::Point, 4>> paperFoldQuads(pf::Size bounds, const std::vector<QXFoldPanel>& panels,
                                                     double t);

// Runs on the frame clock; completion(true) once the last panel stops.
void foldPaperWith(pf::ui::View& receiver, pf::ui::View& host, long numberOfFold, double duration, unsigned direction,
                   std::function<void(bool)> completion);
void unFoldPaperWith(pf::ui::View& receiver, pf::ui::View& host, long numberOfFold, double duration,
                     unsigned direction, std::function<void(bool)> completion);

// Key-frame values from a function of time: 100 values from a to b.
std::vector<double> animationWithKeyPath(const std::function<double(double)>& function, double fromValue,
                                         double toValue);
double openFunction(double t);
double closeFunction(double t);

}  // namespace yw
