#include "YWKit/UI/Views/QXKLCPopup.h"

#include <cmath>

#include "foundation/dispatch/DispatchQueue.h"
#include "foundation/notification/NotificationCenter.h"
#include "ui/Animator.h"
#include "ui/Application.h"
#include "ui/FrameClock.h"
#include "ui/GestureRecognizer.h"
#include "ui/Screen.h"

extern "C" yw::QXKLCPopupLayout QXKLCPopupLayoutMake(std::int64_t horizontal, std::int64_t vertical) {
    return yw::QXKLCPopupLayout{horizontal, vertical};
}

namespace yw {

namespace qxklcpopup_detail {

enum class Curve { Linear, KeyboardCurve, EaseIn, EaseOut, Spring };

struct SpringShape {
    double damping = 0.8;
    double velocity = 0;
};

// The progress of a damped spring from 0 to 1 over a normalised time t.
double spring(double t, SpringShape shape, double duration) {
    const double zeta = std::min(shape.damping, 0.999);
    const double omega = 4.6 / (zeta * duration);  // settles within the duration
    const double omegaD = omega * std::sqrt(1 - zeta * zeta);
    const double s = t * duration;
    const double v0 = -shape.velocity;  // initial velocity towards the target, in distances per second
    return 1 - std::exp(-zeta * omega * s) * (std::cos(omegaD * s) + (zeta * omega + v0) / omegaD * std::sin(omegaD * s));
}

double curved(Curve curve, double t, SpringShape shape, double duration) {
    switch (curve) {
        case Curve::Linear: return t;
        case Curve::KeyboardCurve: return pf::ui::Animator::curved(pf::ui::AnimationCurve::EaseInOut, t);
        case Curve::EaseIn: return pf::ui::Animator::curved(pf::ui::AnimationCurve::EaseIn, t);
        case Curve::EaseOut: return pf::ui::Animator::curved(pf::ui::AnimationCurve::EaseOut, t);
        case Curve::Spring: return t >= 1 ? 1 : spring(t, shape, duration);
    }
    return t;
}

// What an animation moves on the container.
struct ContainerState {
    double alpha = 1;
    double scale = 1;
    pf::Rect frame;
};

double lerp(double a, double b, double t) { return a + (b - a) * t; }

void applyState(pf::ui::View& container, const ContainerState& s) {
    container.setAlpha(s.alpha);
    pf::ui::Layer layer = container.layer();
    layer.transform[0] = s.scale;
    layer.transform[3] = s.scale;
    layer.transform[1] = layer.transform[2] = layer.transform[4] = layer.transform[5] = 0;
    container.setLayer(layer);
    container.setFrame(s.frame);
}

ContainerState mix(const ContainerState& a, const ContainerState& b, double t) {
    return {lerp(a.alpha, b.alpha, t), lerp(a.scale, b.scale, t),
            pf::makeRect(lerp(a.frame.origin.x, b.frame.origin.x, t), lerp(a.frame.origin.y, b.frame.origin.y, t),
                         lerp(a.frame.size.width, b.frame.size.width, t),
                         lerp(a.frame.size.height, b.frame.size.height, t))};
}

// Runs one animation on the frame clock; holder keeps the popup alive until it ends.
void run(double duration, Curve curve, SpringShape shape, std::function<void(double)> step,
         std::function<void()> completion, std::shared_ptr<void> holder) {
    auto animator = pf::ui::Animator::create(duration, pf::ui::AnimationCurve::Linear);
    animator->addProgress([step, curve, shape, duration](double t) { step(curved(curve, t, shape, duration)); });
    auto self = std::make_shared<std::shared_ptr<pf::ui::Animator>>(animator);
    animator->addCompletion([step, completion, holder, self](pf::ui::AnimatingPosition) {
        step(1);
        if (completion) completion();
        self->reset();
    });
    animator->startAnimation();
}

void animateContainer(const std::shared_ptr<QXKLCPopup>& popup, double duration, Curve curve, SpringShape shape,
                      ContainerState from, ContainerState to, std::function<void()> completion) {
    auto container = popup->containerView();
    applyState(*container, from);
    run(duration, curve, shape, [container, from, to](double t) { applyState(*container, mix(from, to, t)); },
        std::move(completion), popup);
}

void fadeMask(const std::shared_ptr<QXKLCPopup>& popup, double to, bool animated) {
    auto mask = popup->backgroundView();
    if (!animated) {
        mask->setAlpha(to);
        return;
    }
    const double from = mask->alpha();
    run(0.15, Curve::Linear, {}, [mask, from, to](double t) { mask->setAlpha(lerp(from, to, t)); }, {}, popup);
}

}  // namespace qxklcpopup_detail

std::shared_ptr<QXKLCPopup> QXKLCPopup::popupWithContentView(const pf::ui::ViewPtr& contentView) {
    auto popup = std::make_shared<QXKLCPopup>();
    popup->ensureSubviews();
    popup->contentView = contentView;
    return popup;
}

std::shared_ptr<QXKLCPopup> QXKLCPopup::popupWithContentView(const pf::ui::ViewPtr& contentView,
                                                             std::int64_t showType, std::int64_t dismissType,
                                                             std::int64_t maskType, bool dismissOnBackgroundTouch,
                                                             bool dismissOnContentTouch) {
    auto popup = popupWithContentView(contentView);
    popup->showType = showType;
    popup->dismissType = dismissType;
    popup->maskType = maskType;
    popup->shouldDismissOnBackgroundTouch = dismissOnBackgroundTouch;
    popup->shouldDismissOnContentTouch = dismissOnContentTouch;
    return popup;
}

QXKLCPopup::QXKLCPopup(std::optional<pf::Rect> frame) : View(frame.value_or(pf::ui::Screen::main().bounds())) {
    setBackgroundColor(pf::graphics::Color::clear());
    setAlpha(0);
    backgroundView_ = std::make_shared<pf::ui::View>(bounds());
    backgroundView_->setBackgroundColor(pf::graphics::Color::clear());
    backgroundView_->setUserInteractionEnabled(false);
    containerView_ = std::make_shared<pf::ui::View>();
    containerView_->setBackgroundColor(pf::graphics::Color::clear());
    // Taps decide the touch rules; hit testing alone runs for pointer motion too.
    addGestureRecognizer(std::make_shared<pf::ui::TapGestureRecognizer>([this](pf::ui::GestureRecognizer& tap) {
        if (tap.state() == pf::ui::GestureState::Ended) handleTap(tap.location());
    }));
    auto& center = pf::NotificationCenter::defaultCenter();
    keyboardShowToken_ = center.addObserver(pf::ui::kKeyboardWillShowNotification, nullptr, nullptr,
                                            [this](const pf::Notification& n) {
                                                keyboardWillShow(n.userInfo.get("height").doubleValue());
                                            });
    keyboardHideToken_ = center.addObserver(pf::ui::kKeyboardWillHideNotification, nullptr, nullptr,
                                            [this](const pf::Notification&) { keyboardWillHide(); });
}

QXKLCPopup::~QXKLCPopup() {
    if (dismissTimer_) pf::ui::FrameClock::shared().remove(dismissTimer_);
    auto& center = pf::NotificationCenter::defaultCenter();
    center.removeObserver(keyboardShowToken_);
    center.removeObserver(keyboardHideToken_);
}

void QXKLCPopup::layoutSubviews() { backgroundView_->setFrame(bounds()); }

void QXKLCPopup::ensureSubviews() {
    // Views join a superview only once they are owned (after construction).
    if (backgroundView_->superview()) return;
    addSubview(backgroundView_);
    addSubview(containerView_);
}

void QXKLCPopup::dismissAllPopups() {
    for (const auto& window : pf::ui::Application::shared().windows()) dismissAllPopupsInWindow(window.get());
}

void QXKLCPopup::dismissAllPopupsInWindow(pf::ui::Window* window) {
    if (!window) return;
    qx_forEachPopupDoBlock(*window, [](QXKLCPopup& popup) { popup.dismiss(false); });
}

void QXKLCPopup::show() { showWithLayout(QXKLCPopupLayoutMake(3, 3)); }
void QXKLCPopup::showWithDuration(double duration) { showWithLayout(QXKLCPopupLayoutMake(3, 3), duration); }
void QXKLCPopup::showWithLayout(QXKLCPopupLayout layout) { showWithLayout(layout, 0); }
void QXKLCPopup::showWithLayout(QXKLCPopupLayout layout, double duration) {
    showWithParameters({layout, duration, std::nullopt, {}});
}
void QXKLCPopup::showAtCenter(pf::Point center, const pf::ui::ViewPtr& view) { showAtCenter(center, view, 0); }
void QXKLCPopup::showAtCenter(pf::Point center, const pf::ui::ViewPtr& view, double duration) {
    showWithParameters({std::nullopt, duration, center, view});
}

pf::Rect QXKLCPopup::placement(const QXKLCPopupParameters& p, pf::Size popupSize, pf::Rect container,
                               float horizontalOffset, float verticalOffset, const pf::ui::View* popup) {
    const double W = popupSize.width, H = popupSize.height;
    const double w = container.size.width, h = container.size.height;
    double x = container.origin.x, y = container.origin.y;
    auto floored = [](double v) { return std::floor(double(float(v))); };
    if (p.center) {
        pf::Point c = *p.center;
        if (auto from = p.view.lock(); from && popup) c = from->convert(c, popup);
        x = c.x - w * 0.5;
        y = c.y - h * 0.5;
    } else {
        const QXKLCPopupLayout layout = p.layout.value_or(QXKLCPopupLayoutMake(3, 3));
        switch (layout.horizontal) {
            case 1: x = 0; break;
            case 2: x = floored(W / 3 - w / 2); break;
            case 3: x = floored((W - w) * 0.5); break;
            case 4: x = floored(2 * W / 3 - w / 2); break;
            case 5: x = W - w; break;
            default: break;
        }
        switch (layout.vertical) {
            case 1: y = 0; break;
            case 2: y = floored(H / 3 - h / 2); break;
            case 3: y = floored((H - h) * 0.5); break;
            case 4: y = floored(2 * H / 3 - h / 2); break;
            case 5: y = H - h; break;
            default: break;
        }
    }
    return pf::makeRect(x + horizontalOffset, y + verticalOffset, w, h);
}

void QXKLCPopup::attach() {
    if (superview()) return;
    std::shared_ptr<pf::ui::Window> window = inWindow.lock();
    if (!window) {
        auto& app = pf::ui::Application::shared();
        for (const auto& w : app.windows()) {
            if (w->level == 0 && w->rootViewController() && w->isVisible() && w->tag() >= 4361 && w->tag() <= 8456 &&
                app.keyWindow() == w.get()) {
                window = w;
                break;
            }
        }
    }
    if (window) window->overlay().addView(std::static_pointer_cast<QXKLCPopup>(shared_from_this()));
}

void QXKLCPopup::updateForInterfaceOrientation() {
    pf::ui::Window* w = window();
    setFrame(w ? w->bounds() : pf::Rect{});
}

void QXKLCPopup::showWithParameters(const QXKLCPopupParameters& parameters) {
    if (isBeingShown_ || isShowing_ || isBeingDismissed_) return;
    ensureSubviews();
    isBeingShown_ = true;
    isShowing_ = false;
    isBeingDismissed_ = false;
    willStartShowing();
    auto self = std::static_pointer_cast<QXKLCPopup>(shared_from_this());
    pf::DispatchQueue::main()->async([self, parameters] {
        using namespace qxklcpopup_detail;
        self->attach();
        self->updateForInterfaceOrientation();
        self->setHidden(false);
        self->setAlpha(1);
        self->backgroundView_->setFrame(self->bounds());
        self->backgroundView_->setAlpha(0);
        self->backgroundView_->setBackgroundColor(self->maskType == QXKLCPopupMaskTypeDimmed
                                                      ? pf::graphics::Color(0, 0, 0, self->dimmedMaskAlpha)
                                                      : pf::graphics::Color::clear());
        fadeMask(self, 1, self->showType != QXKLCPopupShowTypeNone);
        const double duration = parameters.duration.value_or(0);
        auto finish = [self, duration] { self->finishShowing(duration); };

        auto& content = self->contentView;
        auto& container = self->containerView_;
        if (content && content->superview() != container) container->addSubview(content);
        pf::Size size;
        if (content) {
            content->layoutIfNeeded();
            size = content->frame().size;
            content->setFrame(pf::Rect{{0, 0}, size});
        }
        container->setFrame(pf::Rect{container->frame().origin, size});
        const pf::Rect F = placement(parameters, self->bounds().size, container->frame(), self->horizontalOffset,
                                     self->verticalOffset, self.get());
        const double W = self->bounds().size.width, H = self->bounds().size.height;
        const double w = F.size.width, h = F.size.height;
        const ContainerState end{1, 1, F};
        auto at = [&](double x, double y) { return pf::makeRect(x, y, w, h); };
        switch (self->showType) {
            case QXKLCPopupShowTypeFadeIn:
                animateContainer(self, 0.15, Curve::Linear, {}, {0, 1, F}, end, finish);
                break;
            case QXKLCPopupShowTypeGrowIn:
                animateContainer(self, 0.15, Curve::KeyboardCurve, {}, {0, 0.85, F}, end, finish);
                break;
            case QXKLCPopupShowTypeShrinkIn:
                animateContainer(self, 0.15, Curve::KeyboardCurve, {}, {0, 1.25, F}, end, finish);
                break;
            case QXKLCPopupShowTypeSlideInFromTop:
                animateContainer(self, 0.3, Curve::KeyboardCurve, {}, {1, 1, at(F.origin.x, -h)}, end, finish);
                break;
            case QXKLCPopupShowTypeSlideInFromBottom:
                animateContainer(self, 0.3, Curve::KeyboardCurve, {}, {1, 1, at(F.origin.x, H)}, end, finish);
                break;
            case QXKLCPopupShowTypeSlideInFromLeft:
                animateContainer(self, 0.3, Curve::KeyboardCurve, {}, {1, 1, at(-w, F.origin.y)}, end, finish);
                break;
            case QXKLCPopupShowTypeSlideInFromRight:
                animateContainer(self, 0.3, Curve::KeyboardCurve, {}, {1, 1, at(W, F.origin.y)}, end, finish);
                break;
            case QXKLCPopupShowTypeBounceIn:
                animateContainer(self, 0.6, Curve::Spring, {0.8, 15}, {0, 0.1, F}, end, finish);
                break;
            case QXKLCPopupShowTypeBounceInFromTop:
                animateContainer(self, 0.6, Curve::Spring, {0.8, 10}, {1, 1, at(F.origin.x, -h)}, end, finish);
                break;
            case QXKLCPopupShowTypeBounceInFromBottom:
                animateContainer(self, 0.6, Curve::Spring, {0.8, 10}, {1, 1, at(F.origin.x, H)}, end, finish);
                break;
            case QXKLCPopupShowTypeBounceInFromLeft:
                animateContainer(self, 0.6, Curve::Spring, {0.8, 10}, {1, 1, at(-w, F.origin.y)}, end, finish);
                break;
            case QXKLCPopupShowTypeBounceInFromRight:
                animateContainer(self, 0.6, Curve::Spring, {0.8, 10}, {1, 1, at(W, F.origin.y)}, end, finish);
                break;
            default:
                applyState(*container, end);
                finish();
                break;
        }
    });
}

void QXKLCPopup::finishShowing(double duration) {
    isBeingShown_ = false;
    isShowing_ = true;
    isBeingDismissed_ = false;
    didFinishShowing();
    if (didFinishShowingCompletion) didFinishShowingCompletion();
    if (duration > 0) {
        std::weak_ptr<QXKLCPopup> weak = std::static_pointer_cast<QXKLCPopup>(shared_from_this());
        dismissTimer_ = pf::ui::FrameClock::shared().after(duration, [weak] {
            if (auto self = weak.lock()) {
                self->dismissTimer_ = 0;
                self->dismiss();
            }
        });
    }
}

void QXKLCPopup::dismiss(bool animated) {
    if (!isShowing_ || isBeingDismissed_) return;
    isBeingShown_ = false;
    isShowing_ = false;
    isBeingDismissed_ = true;
    if (dismissTimer_) {
        pf::ui::FrameClock::shared().remove(dismissTimer_);
        dismissTimer_ = 0;
    }
    willStartDismissing();
    if (willStartDismissingCompletion) willStartDismissingCompletion();
    auto self = std::static_pointer_cast<QXKLCPopup>(shared_from_this());
    pf::DispatchQueue::main()->async([self, animated] {
        using namespace qxklcpopup_detail;
        fadeMask(self, 0, animated && self->showType != QXKLCPopupShowTypeNone);
        auto finish = [self] { self->finishDismissing(); };
        auto& container = self->containerView_;
        const pf::Rect f = container->frame();
        const double W = self->bounds().size.width, H = self->bounds().size.height;
        const ContainerState now{container->alpha(), container->layer().transform[0], f};
        auto moved = [&](double x, double y) { return ContainerState{now.alpha, now.scale, pf::makeRect(x, y, f.size.width, f.size.height)}; };
        auto faded = [&](double scale) { return ContainerState{0, scale, f}; };
        const std::int64_t type = animated ? self->dismissType : 0;
        // The two-phase bounces: a small move or growth, then away.
        auto bounce = [&](ContainerState first, ContainerState second) {
            animateContainer(self, 0.13, Curve::EaseOut, {}, now, first,
                             [self, first, second, finish] {
                                 animateContainer(self, 0.26, Curve::EaseIn, {}, first, second, finish);
                             });
        };
        switch (type) {
            case 1: animateContainer(self, 0.15, Curve::Linear, {}, now, faded(now.scale), finish); break;
            case 2: animateContainer(self, 0.15, Curve::KeyboardCurve, {}, now, faded(1.1), finish); break;
            case 3: animateContainer(self, 0.15, Curve::KeyboardCurve, {}, now, faded(0.8), finish); break;
            case 4: animateContainer(self, 0.3, Curve::KeyboardCurve, {}, now, moved(f.origin.x, -f.size.height), finish); break;
            case 5: animateContainer(self, 0.3, Curve::KeyboardCurve, {}, now, moved(f.origin.x, H), finish); break;
            case 6: animateContainer(self, 0.3, Curve::KeyboardCurve, {}, now, moved(-f.size.width, f.origin.y), finish); break;
            case 7: animateContainer(self, 0.3, Curve::KeyboardCurve, {}, now, moved(W, f.origin.y), finish); break;
            case 8: bounce({now.alpha, 1.1, f}, {0, 0.1, f}); break;
            case 9: bounce(moved(f.origin.x, f.origin.y + 40), moved(f.origin.x, -f.size.height)); break;
            case 10: bounce(moved(f.origin.x, f.origin.y - 40), moved(f.origin.x, H)); break;
            case 11: bounce(moved(f.origin.x + 40, f.origin.y), moved(-f.size.width, f.origin.y)); break;
            case 12: bounce(moved(f.origin.x - 40, f.origin.y), moved(W, f.origin.y)); break;
            default:
                container->setAlpha(0);
                finish();
                break;
        }
    });
}

void QXKLCPopup::finishDismissing() {
    removeFromSuperview();
    isBeingShown_ = false;
    isShowing_ = false;
    isBeingDismissed_ = false;
    didFinishDismissing();
    if (didFinishDismissingCompletion) didFinishDismissingCompletion();
}

void QXKLCPopup::didFinishDismissing() {
    pf::Dictionary info;
    info.set("object", pf::Value(std::static_pointer_cast<QXKLCPopup>(shared_from_this())));
    pf::NotificationCenter::defaultCenter().post(kQXKLCPopupLayoutDismissNotification, nullptr, info);
}

pf::ui::ViewPtr QXKLCPopup::hitTest(pf::Point point) {
    auto hit = View::hitTest(point);
    if (hit.get() == this && maskType == QXKLCPopupMaskTypeNone) return nullptr;
    return hit;
}

void QXKLCPopup::handleTap(pf::Point location) {
    const bool inContent = pf::ui::View::hitTest(location) != nullptr &&
                           containerView_->frame().size.width > 0 &&
                           location.x >= containerView_->frame().origin.x &&
                           location.y >= containerView_->frame().origin.y &&
                           location.x < containerView_->frame().origin.x + containerView_->frame().size.width &&
                           location.y < containerView_->frame().origin.y + containerView_->frame().size.height;
    if (inContent ? shouldDismissOnContentTouch : shouldDismissOnBackgroundTouch) dismiss(true);
}

void QXKLCPopup::keyboardWillShow(double keyboardHeight) {
    const double height = std::trunc(keyboardHeight);
    pf::ui::View::animate(0.3, [this, height] {
        pf::ui::Layer layer = this->layer();
        layer.transform[5] = -height;
        setLayer(layer);
    });
}

void QXKLCPopup::keyboardWillHide() {
    pf::ui::View::animate(0.3, [this] {
        pf::ui::Layer layer = this->layer();
        layer.transform[5] = 0;
        setLayer(layer);
    });
}

bool qx_forEachPopupDoBlock(pf::ui::View& view, const std::function<void(QXKLCPopup&)>& block) {
    bool found = false;
    const auto subviews = view.subviews();  // a dismissal may change the list
    for (const auto& subview : subviews) {
        if (auto* popup = dynamic_cast<QXKLCPopup*>(subview.get())) {
            block(*popup);
            found = true;
        } else if (auto* window = dynamic_cast<pf::ui::Window*>(&view); window && subview == window->overlayView()) {
            found = qx_forEachPopupDoBlock(*subview, block) || found;
        } else {
            found = qx_forEachPopupDoBlock(*subview, block) || found;
        }
    }
    // A window keeps its overlay apart from its subviews.
    if (auto* window = dynamic_cast<pf::ui::Window*>(&view); window && window->overlayView()) {
        bool listed = false;
        for (const auto& s : subviews) listed = listed || s == window->overlayView();
        if (!listed) found = qx_forEachPopupDoBlock(*window->overlayView(), block) || found;
    }
    return found;
}

bool qx_dismissPresentingPopup(pf::ui::View& view) { return qx_dismissPresentingPopup(view, true); }

bool qx_dismissPresentingPopup(pf::ui::View& view, bool animated) {
    for (pf::ui::View* v = &view; v;) {
        if (auto* popup = dynamic_cast<QXKLCPopup*>(v)) {
            popup->dismiss(animated);
            return true;
        }
        auto parent = v->superview();
        v = parent.get();
    }
    return false;
}

}  // namespace yw
