#include "app/ui/views/UIView+QXSpin.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "ui/FrameClock.h"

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

namespace view_rotation {

struct Running {
    std::shared_ptr<QXRotationAnimation> animation;
    std::uint64_t tick = 0;
};
using Table = std::map<std::weak_ptr<const pf::Object>, std::map<std::string, Running>, std::owner_less<>>;

// Main thread only, as views are.
Table& table() {
    static Table* t = new Table;
    return *t;
}

double paced(QXRotationAnimation::Pacing pacing, double u) {
    switch (pacing) {
        case QXRotationAnimation::Pacing::EaseIn: return 1 - std::cos(u * M_PI / 2);
        case QXRotationAnimation::Pacing::EaseOut: return std::sin(u * M_PI / 2);
        case QXRotationAnimation::Pacing::Linear: break;
    }
    return u;
}

// The view's picture with the turn on top of its own transform.
void show(pf::ui::View& view, const QXRotationAnimation& animation, double angle) {
    pf::ui::PresentationValues values{view.frame(), view.alpha(), view.layer(), view.backgroundColor()};
    view.transform().concat(pf::ui::AffineTransform::rotation(angle)).storeIn(values.layer);
    view.setPresentation(&values, &animation);
}

void stop(pf::ui::View& view, const Running& running) {
    pf::ui::FrameClock::shared().remove(running.tick);
    if (view.presentationOwner() == running.animation.get()) view.setPresentation(nullptr, nullptr);
}

}  // namespace view_rotation

double QXRotationAnimation::angleAt(double t) const {
    if (values.empty()) return 0;
    if (values.size() == 1 || duration <= 0) return values.back();
    if (isFinishedAt(t)) t = duration * repeatCount;
    double cycle = std::floor(t / duration);
    double local = t - cycle * duration;
    // The end of the last repeat shows the last value, not the first of another.
    if (cycle > 0 && local == 0 && isFinishedAt(t)) cycle -= 1, local = duration;
    const auto steps = values.size() - 1;
    const double position = local / duration * double(steps);
    const auto step = std::min(std::size_t(position), steps - 1);
    const auto pacing = step < timingFunctions.size() ? timingFunctions[step] : Pacing::Linear;
    const double u = view_rotation::paced(pacing, std::clamp(position - double(step), 0.0, 1.0));
    const double angle = values[step] + (values[step + 1] - values[step]) * u;
    return cumulative ? angle + cycle * (values.back() - values.front()) : angle;
}

bool QXRotationAnimation::isFinishedAt(double t) const { return t >= duration * repeatCount; }

void addRotationAnimation(const std::shared_ptr<pf::ui::View>& view, std::shared_ptr<QXRotationAnimation> animation,
                          const std::string& key) {
    if (!view || !animation) return;
    removeRotationAnimation(view, key);
    auto& clock = pf::ui::FrameClock::shared();
    const double start = clock.now();
    std::weak_ptr<pf::ui::View> weak = view;
    std::weak_ptr<QXRotationAnimation> weakAnimation = animation;
    auto& running = view_rotation::table()[std::weak_ptr<const pf::Object>(view)][key];
    running.animation = animation;
    view_rotation::show(*view, *animation, animation->angleAt(0));
    running.tick = clock.addTick([weak, weakAnimation, start, key](double now) {
        auto v = weak.lock();
        auto a = weakAnimation.lock();
        if (!v || !a) return;
        const double t = now - start;
        if (a->isFinishedAt(t) && a->removedOnCompletion) {
            removeRotationAnimation(v, key);
            return;
        }
        view_rotation::show(*v, *a, a->angleAt(t));
    });
}

std::shared_ptr<QXRotationAnimation> rotationAnimationForKey(const pf::ui::View& view, const std::string& key) {
    auto& t = view_rotation::table();
    auto it = t.find(view.weak_from_this());
    if (it == t.end()) return nullptr;
    auto found = it->second.find(key);
    return found == it->second.end() ? nullptr : found->second.animation;
}

void removeRotationAnimation(const std::shared_ptr<pf::ui::View>& view, const std::string& key) {
    if (!view) return;
    auto& t = view_rotation::table();
    for (auto it = t.begin(); it != t.end();) it = it->first.expired() ? t.erase(it) : std::next(it);
    auto it = t.find(std::weak_ptr<const pf::Object>(view));
    if (it == t.end()) return;
    auto found = it->second.find(key);
    if (found == it->second.end()) return;
    const auto running = found->second;
    it->second.erase(found);
    if (it->second.empty()) t.erase(it);
    view_rotation::stop(*view, running);
}

std::shared_ptr<QXRotationAnimation> rotationAnimation(const std::shared_ptr<pf::ui::View>& view) {
    auto animation = std::make_shared<QXRotationAnimation>();
    animation->values = {0, 2 * M_PI};
    animation->duration = 2.0;
    animation->cumulative = true;
    animation->repeatCount = std::numeric_limits<float>::max();
    addRotationAnimation(view, animation, "rotationAnimation");
    return animation;
}

void stopRotationAnimation(const std::shared_ptr<pf::ui::View>& view) { removeRotationAnimation(view, "rotationAnimation"); }

std::shared_ptr<QXRotationAnimation> rotate360WithDuration(const std::shared_ptr<pf::ui::View>& view, double duration,
                                                           double repeatCount, std::int64_t timingMode,
                                                           std::int64_t rotateDirection) {
    auto animation = std::make_shared<QXRotationAnimation>();
    const double sign = rotateDirection == 0 ? 1 : -1;
    animation->values = {0, sign * 3.13, sign * 6.26};
    if (timingMode == 0)
        animation->timingFunctions = {QXRotationAnimation::Pacing::EaseIn, QXRotationAnimation::Pacing::EaseOut};
    animation->cumulative = true;
    animation->duration = duration;
    animation->repeatCount = double(float(repeatCount));
    addRotationAnimation(view, animation, "transform");
    return animation;
}

}  // namespace lunvex::ui
