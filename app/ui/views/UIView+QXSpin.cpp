#include "app/ui/views/UIView+QXSpin.h"

#include <cmath>
#include <map>

namespace lunvex::ui {

namespace view_spin {

using Flags = std::map<std::weak_ptr<const pf::Object>, bool, std::owner_less<>>;

// Main thread only, as views are.
Flags& flags() {
    static Flags* table = new Flags;
    return *table;
}

void prune() {
    for (auto it = flags().begin(); it != flags().end();) it = it->first.expired() ? flags().erase(it) : std::next(it);
}

}  // namespace view_spin

bool _vs_startSpining(const pf::ui::View& view) {
    auto& table = view_spin::flags();
    auto it = table.find(view.weak_from_this());
    return it != table.end() && it->second;
}

void _vs_setStartSpining(const std::shared_ptr<pf::ui::View>& view, bool spinning) {
    if (!view || _vs_startSpining(*view) == spinning) return;
    view_spin::prune();
    if (spinning)
        view_spin::flags()[std::weak_ptr<const pf::Object>(view)] = true;
    else
        view_spin::flags().erase(std::weak_ptr<const pf::Object>(view));
}

long QXSpinNextStep(bool finished, bool spinning, unsigned options) {
    if (finished && spinning) return QXSpinLinear;
    if (finished && options != QXSpinEaseOut) return QXSpinEaseOut;
    if (finished) return 0;
    return spinning ? -1 : 0;
}

void _vs_spinWithOptions(const std::shared_ptr<pf::ui::View>& view, unsigned options) {
    if (!view) return;
    std::weak_ptr<pf::ui::View> weak = view;
    pf::ui::View::animate(
        double(0.3f),
        [view] { view->setTransform(view->transform().concat(pf::ui::AffineTransform::rotation(M_PI / 2))); },
        [weak, options](bool finished) {
            auto v = weak.lock();
            if (!v) return;
            long next = QXSpinNextStep(finished, _vs_startSpining(*v), options);
            if (next > 0)
                _vs_spinWithOptions(v, unsigned(next));
            else if (next == 0)
                v->setTransform(pf::ui::AffineTransform::identity());
        });
}

void startSpin(const std::shared_ptr<pf::ui::View>& view) {
    if (!view || _vs_startSpining(*view)) return;
    _vs_setStartSpining(view, true);
    _vs_spinWithOptions(view, QXSpinEaseIn);
}

void stopSpin(const std::shared_ptr<pf::ui::View>& view) {
    if (view && _vs_startSpining(*view)) _vs_setStartSpining(view, false);
}

}  // namespace lunvex::ui
