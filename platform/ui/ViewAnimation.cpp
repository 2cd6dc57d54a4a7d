#include "ui/ViewAnimation.h"

#include <cmath>

namespace pf::ui {

namespace view_animation_detail {

ViewAnimationGroup*& recording() {
    static ViewAnimationGroup* group = nullptr;
    return group;
}

double mix(double a, double b, double t) { return a + (b - a) * t; }

graphics::Color mixColor(const graphics::Color& a, const graphics::Color& b, double t) {
    return {mix(a.red(), b.red(), t), mix(a.green(), b.green(), t), mix(a.blue(), b.blue(), t), mix(a.alpha(), b.alpha(), t)};
}

// Scale, rotation and translation interpolate apart, so a turn stays a turn.
AffineTransform mixTransform(const AffineTransform& p, const AffineTransform& q, double t) {
    if (p == q) return p;
    auto parts = [](const AffineTransform& m, double& sx, double& sy, double& angle) {
        sx = std::hypot(m.a, m.b);
        angle = std::atan2(m.b, m.a);
        sy = sx > 0 ? (m.a * m.d - m.b * m.c) / sx : std::hypot(m.c, m.d);
    };
    double psx, psy, pa, qsx, qsy, qa;
    parts(p, psx, psy, pa);
    parts(q, qsx, qsy, qa);
    double turn = std::remainder(qa - pa, 2 * 3.14159265358979323846);
    double sx = mix(psx, qsx, t), sy = mix(psy, qsy, t), angle = pa + turn * t;
    return {sx * std::cos(angle), sx * std::sin(angle), -sy * std::sin(angle), sy * std::cos(angle), mix(p.tx, q.tx, t),
            mix(p.ty, q.ty, t)};
}

}  // namespace view_animation_detail

std::shared_ptr<ViewAnimationGroup> ViewAnimationGroup::record(const std::function<void()>& animations) {
    namespace d = view_animation_detail;
    auto group = std::make_shared<ViewAnimationGroup>();
    ViewAnimationGroup* outer = d::recording();
    d::recording() = group.get();
    if (animations) animations();
    d::recording() = outer;
    // Keep the views that moved; they show where they were until the first frame.
    auto& entries = group->entries_;
    for (auto it = entries.begin(); it != entries.end();) {
        auto v = it->view.lock();
        if (v) it->to = PresentationValues{v->frame(), v->alpha(), v->layer(), v->backgroundColor()};
        if (!v || it->to == it->from) {
            it = entries.erase(it);
            continue;
        }
        v->setPresentation(&it->from, group.get());
        ++it;
    }
    return group;
}

ViewAnimationGroup::~ViewAnimationGroup() { finish(); }

void ViewAnimationGroup::willChange(View& view) {
    ViewAnimationGroup* group = view_animation_detail::recording();
    if (!group) return;
    for (auto& e : group->entries_) {
        if (e.view.lock().get() == &view) return;
    }
    auto weak = std::static_pointer_cast<View>(view.weak_from_this().lock());
    if (!weak) return;
    // From what is shown now: a running animation hands over without a jump.
    group->entries_.push_back({weak, view.presentationValues(), {}});
}

PresentationValues ViewAnimationGroup::interpolate(const PresentationValues& from, const PresentationValues& to, double t) {
    namespace d = view_animation_detail;
    PresentationValues v = to;
    v.frame = {{d::mix(from.frame.origin.x, to.frame.origin.x, t), d::mix(from.frame.origin.y, to.frame.origin.y, t)},
               {d::mix(from.frame.size.width, to.frame.size.width, t), d::mix(from.frame.size.height, to.frame.size.height, t)}};
    v.alpha = d::mix(from.alpha, to.alpha, t);
    const Layer &a = from.layer, &b = to.layer;
    v.layer.cornerRadius = d::mix(a.cornerRadius, b.cornerRadius, t);
    v.layer.borderWidth = d::mix(a.borderWidth, b.borderWidth, t);
    v.layer.borderColor = d::mixColor(a.borderColor, b.borderColor, t);
    v.layer.shadowOpacity = d::mix(a.shadowOpacity, b.shadowOpacity, t);
    v.layer.shadowRadius = d::mix(a.shadowRadius, b.shadowRadius, t);
    d::mixTransform(AffineTransform::of(a), AffineTransform::of(b), t).storeIn(v.layer);
    if (from.background && to.background) v.background = d::mixColor(*from.background, *to.background, t);
    return v;
}

void ViewAnimationGroup::apply(double progress) {
    for (auto& e : entries_) {
        auto v = e.view.lock();
        if (!v || v->presentationOwner() != this) continue;
        PresentationValues shown = interpolate(e.from, e.to, progress);
        v->setPresentation(&shown, this);
    }
}

void ViewAnimationGroup::finish() {
    for (auto& e : entries_) {
        auto v = e.view.lock();
        if (v && v->presentationOwner() == this) v->setPresentation(nullptr, nullptr);
    }
    entries_.clear();
}

void ViewAnimationGroup::freeze() {
    auto entries = std::move(entries_);
    entries_.clear();
    for (auto& e : entries) {
        auto v = e.view.lock();
        if (!v || v->presentationOwner() != this) continue;
        PresentationValues shown = v->presentationValues();
        v->setPresentation(nullptr, nullptr);
        v->setFrame(shown.frame);
        v->setAlpha(shown.alpha);
        v->setLayer(shown.layer);
        v->setBackgroundColor(shown.background);
    }
}

}  // namespace pf::ui
