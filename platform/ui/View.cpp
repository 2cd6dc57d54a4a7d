#include "ui/View.h"

#include <algorithm>
#include <cmath>

#include "ui/Animator.h"
#include "ui/Application.h"
#include "ui/FrameClock.h"
#include "ui/GestureRecognizer.h"
#include "ui/MainThread.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewPeer.h"
#include "ui/gtk/WidgetSnapshot.h"
#include "ui/Window.h"

namespace pf::ui {

AffineTransform AffineTransform::rotation(double radians) {
    double c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx,
            tx * o.b + ty * o.d + o.ty};
}

AffineTransform AffineTransform::of(const Layer& l) {
    return {l.transform[0], l.transform[1], l.transform[2], l.transform[3], l.transform[4], l.transform[5]};
}

void AffineTransform::storeIn(Layer& l) const {
    double v[6] = {a, b, c, d, tx, ty};
    std::copy(v, v + 6, l.transform);
}

View::View(Rect frame) : frame_(frame) {}

View::~View() {
    // Peers go first: they reference the model.
    for (auto& v : subviews_) v->superview_.reset();
    peer_.reset();
}

void View::setFrame(Rect frame) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), frame] { self->setFrame(frame); });
    if (frame == frame_) return;
    ViewAnimationGroup::willChange(*this);
    bool resized = frame.size != frame_.size;
    frame_ = frame;
    if (resized) {
        needsLayout_ = true;
        needsDisplay_ = true;
        didChangeSize();
    }
    notifyPeer(ViewChange::Frame);
}

void View::setCenter(Point c) {
    setFrame({{c.x - frame_.size.width / 2, c.y - frame_.size.height / 2}, frame_.size});
}

Window* View::window() const {
    const View* v = this;
    while (v) {
        if (auto* w = dynamic_cast<const Window*>(v)) return const_cast<Window*>(w);
        if (v->hostWindow_) return v->hostWindow_;
        auto s = v->superview_.lock();
        v = s.get();
    }
    return nullptr;
}

bool View::isDescendant(const View& of) const {
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        if (v == &of) return true;
    }
    return false;
}

ViewPtr View::viewWithTag(long tag) {
    if (tag_ == tag) return sharedFrom(this);
    for (auto& s : subviews_) {
        if (auto found = s->viewWithTag(tag)) return found;
    }
    return nullptr;
}

void View::addSubview(const ViewPtr& view) { insertSubview(view, subviews_.size()); }

void View::insertSubview(const ViewPtr& view, std::size_t index) {
    if (!view || view.get() == this) return;
    if (!isMainThread()) return postToMain([self = sharedFrom(this), view, index] { self->insertSubview(view, index); });
    ViewPtr keep = view;
    Window* oldWindow = view->window();
    view->willMoveToSuperview(this);
    if (auto old = view->superview_.lock()) {
        if (old.get() == this) {
            // Reordering only.
            auto it = std::find(subviews_.begin(), subviews_.end(), view);
            std::size_t at = std::size_t(it - subviews_.begin());
            subviews_.erase(it);
            if (index > at) --index;
            index = std::min(index, subviews_.size());
            subviews_.insert(subviews_.begin() + long(index), view);
            if (peer_ && view->peer_) {
                peer_->removeChild(*view);
                peer_->addChild(*view, index);
            }
            return;
        }
        view->detachFromSuperview();
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + long(index), view);
    view->superview_ = sharedFrom(this);
    view->hostWindow_ = nullptr;
    view->didMoveToSuperview();
    view->setWindowRecursively(oldWindow);
    if (peer_) {
        view->attachPeers();
        peer_->addChild(*view, index);
    }
    setNeedsLayout();
}

void View::bringSubviewToFront(const ViewPtr& view) {
    if (view && view->superview_.lock().get() == this) insertSubview(view, subviews_.size());
}

void View::detachFromSuperview() {
    auto parent = superview_.lock();
    if (!parent) return;
    if (parent->peer_ && peer_) parent->peer_->removeChild(*this);
    detachPeers();
    auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                           [this](const ViewPtr& v) { return v.get() == this; });
    ViewPtr keep;
    if (it != parent->subviews_.end()) {
        keep = *it;
        parent->subviews_.erase(it);
    }
    superview_.reset();
    parent->setNeedsLayout();
}

void View::removeFromSuperview() {
    if (!isMainThread()) return postToMain([self = sharedFrom(this)] { self->removeFromSuperview(); });
    auto parent = superview_.lock();
    if (!parent) return;
    ViewPtr keep = sharedFrom(this);
    Window* oldWindow = window();
    // The key focus does not leave with the view.
    if (oldWindow) {
        if (View* first = oldWindow->firstResponder(); first && first->isDescendant(*this)) first->resignFirstResponder();
    }
    willMoveToSuperview(nullptr);
    detachFromSuperview();
    didMoveToSuperview();
    setWindowRecursively(oldWindow);
}

void View::setWindowRecursively(Window* oldWindow) {
    if (window() == oldWindow) return;
    didMoveToWindow();
    for (auto& s : subviews_) s->setWindowRecursively(oldWindow);
}

void View::setHidden(bool hidden) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), hidden] { self->setHidden(hidden); });
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    notifyPeer(ViewChange::Hidden);
}

void View::setAlpha(double alpha) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), alpha] { self->setAlpha(alpha); });
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha_ == alpha) return;
    ViewAnimationGroup::willChange(*this);
    alpha_ = alpha;
    notifyPeer(ViewChange::Alpha);
}

void View::setBackgroundColor(std::optional<graphics::Color> color) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), color] { self->setBackgroundColor(color); });
    ViewAnimationGroup::willChange(*this);
    background_ = color;
    notifyPeer(ViewChange::Background);
}

void View::setUserInteractionEnabled(bool enabled) {
    interaction_ = enabled;
    notifyPeer(ViewChange::Interaction);
}

void View::setLayer(const Layer& layer) {
    if (!isMainThread()) return postToMain([self = sharedFrom(this), layer] { self->setLayer(layer); });
    if (layer == layer_) return;
    ViewAnimationGroup::willChange(*this);
    layer_ = layer;
    notifyPeer(ViewChange::Layer);
}

void View::setTransform(const AffineTransform& transform) {
    Layer l = layer_;
    transform.storeIn(l);
    setLayer(l);
}

PresentationValues View::presentationValues() const {
    if (presentation_) return *presentation_;
    return {frame_, alpha_, layer_, background_};
}

void View::setPresentation(const PresentationValues* values, const void* owner) {
    PresentationValues before = presentationValues();
    if (values) {
        presentation_ = std::make_unique<PresentationValues>(*values);
        presentationOwner_ = owner;
    } else {
        presentation_.reset();
        presentationOwner_ = nullptr;
    }
    PresentationValues now = presentationValues();
    if (now.frame != before.frame) notifyPeer(ViewChange::Frame);
    if (now.alpha != before.alpha) notifyPeer(ViewChange::Alpha);
    if (!(now.layer == before.layer)) notifyPeer(ViewChange::Layer);
    if (now.background != before.background) notifyPeer(ViewChange::Background);
}

void View::addStyleClass(const std::string& name) {
    if (styleClasses_.insert(name).second) notifyPeer(ViewChange::StyleClasses);
}

void View::removeStyleClass(const std::string& name) {
    if (styleClasses_.erase(name)) notifyPeer(ViewChange::StyleClasses);
}

void View::setNeedsLayout() {
    if (!isMainThread()) return postToMain([self = sharedFrom(this)] { self->setNeedsLayout(); });
    needsLayout_ = true;
    notifyPeer(ViewChange::Frame);
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    // A copy: layout may change the hierarchy.
    auto subviews = subviews_;
    for (auto& s : subviews) s->layoutIfNeeded();
}

void View::sizeToFit() {
    Size s = sizeThatFits(frame_.size);
    setFrame({frame_.origin, s});
}

void View::draw(graphics::GraphicsContext&, Rect) { drawsContent_ = false; }

void View::setNeedsDisplay() {
    if (!isMainThread()) return postToMain([self = sharedFrom(this)] { self->setNeedsDisplay(); });
    needsDisplay_ = true;
    drawsContent_ = true;
    notifyPeer(ViewChange::Display);
}

bool View::pointInside(Point p) const {
    return p.x >= 0 && p.y >= 0 && p.x < frame_.size.width && p.y < frame_.size.height;
}

ViewPtr View::hitTest(Point p) {
    if (hidden_ || !interaction_ || alpha_ < 0.01 || !pointInside(p)) return nullptr;
    const Point o = subviewOrigin();
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        const Rect f = (*it)->frame_;
        if (auto hit = (*it)->hitTest({p.x + o.x - f.origin.x, p.y + o.y - f.origin.y})) return hit;
    }
    return sharedFrom(this);
}

Point View::convertToSuperview(Point p) const {
    Point o;
    if (auto s = superview_.lock()) o = s->subviewOrigin();
    return {p.x + frame_.origin.x - o.x, p.y + frame_.origin.y - o.y};
}

Point View::convert(Point p, const View* to) const {
    // Up to the window's coordinates, then down into to's.
    for (const View* v = this; v && !dynamic_cast<const Window*>(v); v = v->superview_.lock().get()) {
        p = v->convertToSuperview(p);
    }
    if (!to) return p;
    for (const View* v = to; v && !dynamic_cast<const Window*>(v); v = v->superview_.lock().get()) {
        Point o;
        if (auto s = v->superview_.lock()) o = s->subviewOrigin();
        p.x -= v->frame_.origin.x - o.x;
        p.y -= v->frame_.origin.y - o.y;
    }
    return p;
}

Rect View::convert(Rect r, const View* to) const { return {convert(r.origin, to), r.size}; }

bool View::becomeFirstResponder() {
    if (!isMainThread()) {
        postToMain([self = sharedFrom(this)] { self->becomeFirstResponder(); });
        return true;
    }
    if (!canBecomeFirstResponder()) return false;
    if (firstResponder_) return true;
    if (!takeFirstResponder()) return false;
    if (peer_) focusPeer(*peer_, true);
    return true;
}

bool View::resignFirstResponder() {
    if (!isMainThread()) {
        postToMain([self = sharedFrom(this)] { self->resignFirstResponder(); });
        return true;
    }
    if (!firstResponder_) return true;
    releaseFirstResponder();
    if (peer_) focusPeer(*peer_, false);
    return true;
}

bool View::takeFirstResponder() {
    Window* w = window();
    if (w) {
        View* current = w->firstResponder();
        if (current && current != this && !current->resignFirstResponder()) return false;
        w->firstResponder_ = std::static_pointer_cast<View>(weak_from_this().lock());
    }
    firstResponder_ = true;
    didBecomeFirstResponder();
    return true;
}

void View::releaseFirstResponder() {
    firstResponder_ = false;
    if (Window* w = window(); w && w->firstResponder() == this) w->firstResponder_.reset();
    didResignFirstResponder();
}

void View::peerFocusChanged(bool focused) {
    if (focused && !firstResponder_ && canBecomeFirstResponder()) {
        takeFirstResponder();
    } else if (!focused && firstResponder_) {
        releaseFirstResponder();
    }
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    recognizer->setView(this);
    recognizers_.push_back(recognizer);
    notifyPeer(ViewChange::Interaction);
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto it = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
    if (it == recognizers_.end()) return;
    (*it)->setView(nullptr);
    recognizers_.erase(it);
}

void View::animate(double duration, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    animate(duration, 0, animations, std::move(completion));
}

void View::animate(double duration, double delay, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    auto run = [duration, animations, completion = std::move(completion)]() mutable {
        auto group = ViewAnimationGroup::record(animations);
        if (duration <= 0) {
            group->finish();
            if (completion) completion(true);
            return;
        }
        // Frames move the shown values; the end (a timer, so flushing the
        // clock finishes it) shows the model's and runs the completion.
        auto& clock = FrameClock::shared();
        double start = clock.now();
        auto tick = std::make_shared<std::uint64_t>(0);
        if (!group->empty()) {
            *tick = clock.addTick([group, start, duration](double now) {
                group->apply(Animator::curved(AnimationCurve::EaseInOut, (now - start) / duration));
            });
        }
        clock.after(duration, [group, tick, completion] {
            if (*tick) FrameClock::shared().remove(*tick);
            group->finish();
            if (completion) completion(true);
        });
    };
    if (delay > 0) {
        FrameClock::shared().after(delay, std::move(run));
    } else {
        run();
    }
}

std::unique_ptr<ViewPeer> View::makePeer() { return makeFramePeer(*this); }

void View::attachPeers() {
    if (peer_) return;
    peer_ = makePeer();
    if (!peer_) return;
    if (canBecomeFirstResponder()) {
        trackPeerFocus(*this, *peer_);
        if (firstResponder_) focusPeer(*peer_, true);
    }
    for (std::size_t i = 0; i < subviews_.size(); ++i) {
        subviews_[i]->attachPeers();
        if (subviews_[i]->peer_) peer_->addChild(*subviews_[i], i);
    }
}

void View::detachPeers() {
    if (!peer_) return;
    for (auto& s : subviews_) {
        if (s->peer_) {
            peer_->removeChild(*s);
            s->detachPeers();
        }
    }
    peer_.reset();
}

void View::notifyPeer(ViewChange change) {
    if (peer_) peer_->update(change);
}

graphics::Image View::snapshotImage() const {
    if (!peer_) return {};
    return gtk::snapshotWidget(peer_->widget());
}

}  // namespace pf::ui
