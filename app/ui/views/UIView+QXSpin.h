#pragma once
// A view's spin: quarter turns of 0.3 s, easing in at the start, linear
// while the spin is on, and after stopSpin one easing-out turn and a return
// to the identity transform. Each view has one spinning flag. Main thread;
// the turns' completions hold the view weakly.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/View.h"

namespace lunvex::ui {

// The platform's animation curves.
enum QXSpinCurve : unsigned { QXSpinEaseIn = 0x10000, QXSpinEaseOut = 0x20000, QXSpinLinear = 0x30000 };

void startSpin(const std::shared_ptr<pf::ui::View>& view);
void stopSpin(const std::shared_ptr<pf::ui::View>& view);
bool _vs_startSpining(const pf::ui::View& view);
void _vs_setStartSpining(const std::shared_ptr<pf::ui::View>& view, bool spinning);
// One quarter turn with the curve, and what follows it.
void _vs_spinWithOptions(const std::shared_ptr<pf::ui::View>& view, unsigned options);
// What follows a quarter turn: the next curve, 0 for a return to identity,
// or -1 for nothing.
long QXSpinNextStep(bool finished, bool spinning, unsigned options);

// A turn about the z axis shown over a view's picture (its own transform
// stays): the angles are reached at even steps of the duration, each step
// with its pacing; a cumulative turn starts each repeat where the last one
// ended. Run on the frame clock under a key of the view.
class QXRotationAnimation {
public:
    enum class Pacing { Linear, EaseIn, EaseOut };
    std::vector<double> values;  // radians
    std::vector<Pacing> timingFunctions;  // per step; missing ones are linear
    double duration = 0.25;
    bool cumulative = false;
    double repeatCount = 1;  // the largest float: endless
    bool removedOnCompletion = true;
    // The angle t seconds after the start; whether the turns are over by then.
    double angleAt(double t) const;
    bool isFinishedAt(double t) const;
};

// "rotationAnimation": 0 to 2π in 2 s, cumulative, endless.
std::shared_ptr<QXRotationAnimation> rotationAnimation(const std::shared_ptr<pf::ui::View>& view);
void stopRotationAnimation(const std::shared_ptr<pf::ui::View>& view);
// "transform": 0, ±3.13, ±6.26 (direction 0 clockwise, others back);
// timing mode 0 eases in, then out.
std::shared_ptr<QXRotationAnimation> rotate360WithDuration(const std::shared_ptr<pf::ui::View>& view, double duration,
                                                           double repeatCount, std::int64_t timingMode,
                                                           std::int64_t rotateDirection);
inline std::shared_ptr<QXRotationAnimation> rotate360WithDuration(const std::shared_ptr<pf::ui::View>& view,
                                                                  double duration, std::int64_t timingMode) {
    return rotate360WithDuration(view, duration, 1, timingMode, 0);
}
inline std::shared_ptr<QXRotationAnimation> rotate360WithDuration(const std::shared_ptr<pf::ui::View>& view,
                                                                  double duration) {
    return rotate360WithDuration(view, duration, 1, 0, 0);
}
// Runs the turn under key, replacing one there; the view's picture shows it.
void addRotationAnimation(const std::shared_ptr<pf::ui::View>& view, std::shared_ptr<QXRotationAnimation> animation,
                          const std::string& key);
std::shared_ptr<QXRotationAnimation> rotationAnimationForKey(const pf::ui::View& view, const std::string& key);
void removeRotationAnimation(const std::shared_ptr<pf::ui::View>& view, const std::string& key);

}  // namespace lunvex::ui
