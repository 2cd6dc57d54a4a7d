#include "ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "ui/FrameClock.h"
#include "ui/ViewAnimation.h"

namespace pf::ui {

std::shared_ptr<Animator> Animator::create(double duration, AnimationCurve curve) {
    return std::shared_ptr<Animator>(new Animator(std::max(0.0, duration), curve));
}

Animator::~Animator() {
    if (tick_) FrameClock::shared().remove(tick_);
}

double Animator::curved(AnimationCurve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
        case AnimationCurve::Linear: return t;
        case AnimationCurve::EaseIn: return t * t;
        case AnimationCurve::EaseOut: return 1 - (1 - t) * (1 - t);
        case AnimationCurve::EaseInOut: return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    }
    return t;
}

void Animator::startAnimation(double delay) {
    if (running_) return;
    running_ = true;
    auto begin = [weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self || !self->running_) return;
        self->group_ = ViewAnimationGroup::record([&self] {
            for (auto& a : self->animations_) a();
        });
        self->start_ = FrameClock::shared().now();
        if (self->duration_ <= 0) return self->finish(AnimatingPosition::End);
        self->tick_ = FrameClock::shared().addTick([weak](double now) {
            if (auto s = weak.lock()) s->frame(now);
        });
    };
    if (delay > 0) {
        FrameClock::shared().after(delay, begin);
    } else {
        begin();
    }
}

void Animator::frame(double now) {
    double t = (now - start_) / duration_;
    fraction_ = std::clamp(t, 0.0, 1.0);
    double v = curved(curve_, fraction_);
    if (group_) group_->apply(v);
    for (auto& p : progress_) p(v);
    if (t >= 1.0) finish(AnimatingPosition::End);
}

void Animator::finish(AnimatingPosition position) {
    if (tick_) FrameClock::shared().remove(tick_);
    tick_ = 0;
    running_ = false;
    if (position == AnimatingPosition::End) fraction_ = 1;
    if (group_) {
        if (position == AnimatingPosition::End) {
            group_->finish();
        } else {
            group_->freeze();
        }
        group_.reset();
    }
    auto completions = completions_;
    for (auto& c : completions) c(position);
}

void Animator::stopAnimation(bool finishing) {
    if (!running_) return;
    if (finishing) {
        finish(AnimatingPosition::Current);
    } else {
        if (tick_) FrameClock::shared().remove(tick_);
        tick_ = 0;
        running_ = false;
        if (group_) group_->freeze();
        group_.reset();
    }
}

void DisplayLink::start() {
    if (tick_) return;
    tick_ = FrameClock::shared().addTick([this](double now) {
        timestamp_ = now;
        if (!paused_ && callback_) callback_(now);
    });
}

void DisplayLink::invalidate() {
    if (tick_) FrameClock::shared().remove(tick_);
    tick_ = 0;
}

}  // namespace pf::ui
