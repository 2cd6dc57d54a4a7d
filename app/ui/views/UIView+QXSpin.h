#pragma once
// A view's spin: quarter turns of 0.3 s, easing in at the start, linear
// while the spin is on, and after stopSpin one easing-out turn and a return
// to the identity transform. Each view has one spinning flag. Main thread;
// the turns' completions hold the view weakly.
#include <memory>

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

}  // namespace lunvex::ui
