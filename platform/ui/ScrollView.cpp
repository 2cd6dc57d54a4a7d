#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "ui/FrameClock.h"
#include "ui/Animator.h"
#include "ui/MainThread.h"
#include "ui/ViewPeer.h"

namespace pf::ui {

std::unique_ptr<ViewPeer> makeScrollPeer(ScrollView& view);

std::unique_ptr<ViewPeer> ScrollView::makePeer() { return makeScrollPeer(*this); }

void ScrollView::stopMotion() {
    if (decelerationTick_) {
        FrameClock::shared().remove(decelerationTick_);
        decelerationTick_ = 0;
        decelerating_ = false;
    }
    if (animationTick_) {
        FrameClock::shared().remove(animationTick_);
        animationTick_ = 0;
    }
}

Point ScrollView::maximumContentOffset() const {
    return {std::max(-inset_.left, contentSize_.width + inset_.right - frame().size.width),
            std::max(-inset_.top, contentSize_.height + inset_.bottom - frame().size.height)};
}

Point ScrollView::clampOffset(Point p) const {
    Point max = maximumContentOffset();
    return {std::clamp(p.x, -inset_.left, max.x), std::clamp(p.y, -inset_.top, max.y)};
}

void ScrollView::reportReachedEdges(Point previous) {
    if (!edgeHandler_) return;
    const double top = -inset_.top, bottom = maximumContentOffset().y;
    if (bottom <= top) return;
    if (offset_.y >= bottom && previous.y < bottom) peerReachedEdge(ScrollEdge::Bottom, false);
    if (offset_.y <= top && previous.y > top) peerReachedEdge(ScrollEdge::Top, false);
}

void ScrollView::applyOffset(Point offset) {
    offset = clampOffset(offset);
    if (offset == offset_) return;
    const Point previous = offset_;
    offset_ = offset;
    reportReachedEdges(previous);
    didScroll();
    notifyPeer(ViewChange::Content);
    if (auto d = scrollDelegate_.lock()) d->scrollViewDidScroll(*this);
}

void ScrollView::scrolledByPeer(Point offset) {
    if (offset == offset_) return;
    const Point previous = offset_;
    offset_ = offset;
    reportReachedEdges(previous);
    didScroll();
    if (auto d = scrollDelegate_.lock()) d->scrollViewDidScroll(*this);
}

void ScrollView::peerBeganDragging() {
    stopMotion();
    dragging_ = true;
    if (auto d = scrollDelegate_.lock()) d->scrollViewWillBeginDragging(*this);
}

void ScrollView::peerEndedDragging(bool decelerate) {
    if (!dragging_) return;
    dragging_ = false;
    decelerating_ = decelerate;
    if (auto d = scrollDelegate_.lock()) d->scrollViewDidEndDragging(*this, decelerate);
}

void ScrollView::peerEndedDecelerating() {
    if (!decelerating_) return;
    decelerating_ = false;
    if (auto d = scrollDelegate_.lock()) d->scrollViewDidEndDecelerating(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), offset, animated] { self->setContentOffset(offset, animated); });
    stopMotion();
    Point target = clampOffset(offset);
    if (!animated || target == offset_) return applyOffset(target);
    auto start = std::make_shared<std::pair<Point, double>>(offset_, FrameClock::shared().now());
    std::weak_ptr<ScrollView> weak = sharedFrom(this);
    animationTick_ = FrameClock::shared().addTick([weak, start, target](double now) {
        auto self = weak.lock();
        if (!self) return;
        double t = std::clamp((now - start->second) / kScrollAnimationDuration, 0.0, 1.0);
        double v = Animator::curved(AnimationCurve::EaseInOut, t);
        Point from = start->first;
        self->applyOffset({from.x + (target.x - from.x) * v, from.y + (target.y - from.y) * v});
        if (t < 1) return;
        FrameClock::shared().remove(self->animationTick_);
        self->animationTick_ = 0;
        if (auto d = self->scrollDelegate_.lock()) d->scrollViewDidEndScrollingAnimation(*self);
    });
}

void ScrollView::setContentSize(Size size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    applyOffset(offset_);
    notifyPeer(ViewChange::Content);
}

void ScrollView::setContentInset(EdgeInsets inset) {
    inset_ = inset;
    applyOffset(offset_);
    notifyPeer(ViewChange::Content);
}

void ScrollView::beginDragging() {
    if (!scrollEnabled_) return;
    stopMotion();
    dragging_ = true;
    if (auto d = scrollDelegate_.lock()) d->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragBy(Point delta) {
    if (!dragging_) return;
    const double wanted = offset_.y - delta.y;
    applyOffset({offset_.x - delta.x, wanted});
    if (edgeHandler_ && wanted > maximumContentOffset().y && delta.y < 0) peerReachedEdge(ScrollEdge::Bottom, true);
    if (edgeHandler_ && wanted < -inset_.top && delta.y > 0) peerReachedEdge(ScrollEdge::Top, true);
}

void ScrollView::endDragging(Point velocity) {
    if (!dragging_) return;
    dragging_ = false;
    bool decelerate = std::hypot(velocity.x, velocity.y) > 50;
    if (auto d = scrollDelegate_.lock()) d->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate) return;
    decelerating_ = true;
    // Exponential decay of the velocity, as flings feel on touch screens.
    auto v = std::make_shared<Point>(Point{-velocity.x, -velocity.y});
    auto last = std::make_shared<double>(FrameClock::shared().now());
    std::weak_ptr<ScrollView> weak = sharedFrom(this);
    decelerationTick_ = FrameClock::shared().addTick([weak, v, last](double now) {
        auto self = weak.lock();
        if (!self) return;
        double dt = now - *last;
        *last = now;
        Point before = self->offset_;
        self->applyOffset({before.x + v->x * dt, before.y + v->y * dt});
        double decay = std::pow(0.998, dt * 1000);
        v->x *= decay;
        v->y *= decay;
        if (std::hypot(v->x, v->y) < 10 || self->offset_ == before) {
            FrameClock::shared().remove(self->decelerationTick_);
            self->decelerationTick_ = 0;
            self->decelerating_ = false;
            if (auto d = self->scrollDelegate_.lock()) d->scrollViewDidEndDecelerating(*self);
        }
    });
}

}  // namespace pf::ui
