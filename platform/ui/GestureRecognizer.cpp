#include "ui/GestureRecognizer.h"

#include <cmath>

#include "ui/FrameClock.h"
#include "ui/View.h"

namespace pf::ui {

GestureRecognizer::GestureRecognizer(Target target) {
    if (target) targets_.push_back(std::move(target));
}

void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && (state_ == GestureState::Began || state_ == GestureState::Changed)) {
        setState(GestureState::Cancelled);
        reset();
    }
}

Point GestureRecognizer::location(const View* in) const {
    if (!in || !view_ || in == view_) return last_;
    return view_->convert(last_, in);
}

void GestureRecognizer::handleTouch(TouchPhase phase, Point location) {
    if (!enabled_) return;
    if (auto other = requiredToFail_.lock()) {
        if (other->state() != GestureState::Failed && other->state() != GestureState::Possible) return;
    }
    if (phase == TouchPhase::Began) start_ = location;
    last_ = location;
    touch(phase, location);
    if (state_ == GestureState::Ended || state_ == GestureState::Cancelled || state_ == GestureState::Failed) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) reset();
    }
}

void GestureRecognizer::reset() { state_ = GestureState::Possible; }

void GestureRecognizer::setState(GestureState state) {
    state_ = state;
    if (state == GestureState::Failed || state == GestureState::Possible) return;
    auto targets = targets_;
    for (auto& t : targets) t(*this);
}

void TapGestureRecognizer::touch(TouchPhase phase, Point location) {
    if (phase == TouchPhase::Moved) {
        if (std::hypot(location.x - start_.x, location.y - start_.y) > 10) setState(GestureState::Failed);
    } else if (phase == TouchPhase::Ended && state() == GestureState::Possible) {
        if (++taps_ >= numberOfTapsRequired) {
            taps_ = 0;
            setState(GestureState::Ended);
        }
    } else if (phase == TouchPhase::Cancelled) {
        taps_ = 0;
        setState(GestureState::Failed);
    }
}

void PanGestureRecognizer::touch(TouchPhase phase, Point location) {
    switch (phase) {
        case TouchPhase::Began: break;
        case TouchPhase::Moved:
            if (state() == GestureState::Possible) {
                if (std::hypot(location.x - start_.x, location.y - start_.y) >= 5) setState(GestureState::Began);
            } else {
                setState(GestureState::Changed);
            }
            break;
        case TouchPhase::Ended:
            setState(state() == GestureState::Possible ? GestureState::Failed : GestureState::Ended);
            break;
        case TouchPhase::Cancelled: setState(GestureState::Cancelled); break;
    }
}

void LongPressGestureRecognizer::touch(TouchPhase phase, Point) {
    switch (phase) {
        case TouchPhase::Began:
            timer_ = FrameClock::shared().after(minimumPressDuration, [this] {
                timer_ = 0;
                if (state() == GestureState::Possible) setState(GestureState::Began);
            });
            break;
        case TouchPhase::Moved:
            if (state() == GestureState::Began || state() == GestureState::Changed) setState(GestureState::Changed);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            if (timer_) FrameClock::shared().remove(timer_), timer_ = 0;
            if (state() == GestureState::Began || state() == GestureState::Changed) {
                setState(phase == TouchPhase::Ended ? GestureState::Ended : GestureState::Cancelled);
            } else {
                setState(GestureState::Failed);
            }
            break;
    }
}

void SwipeGestureRecognizer::touch(TouchPhase phase, Point location) {
    if (phase != TouchPhase::Ended) return;
    double dx = location.x - start_.x, dy = location.y - start_.y;
    SwipeDirection d = std::abs(dx) > std::abs(dy) ? (dx > 0 ? SwipeDirection::Right : SwipeDirection::Left)
                                                   : (dy > 0 ? SwipeDirection::Down : SwipeDirection::Up);
    bool far = std::max(std::abs(dx), std::abs(dy)) >= 30;
    setState(far && d == direction ? GestureState::Ended : GestureState::Failed);
}

}  // namespace pf::ui
