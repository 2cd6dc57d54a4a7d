#include "app/ui/tables/QXSliderStripView.h"

#include <cmath>

#include "foundation/dispatch/DispatchQueue.h"
#include "ui/GestureRecognizer.h"

namespace lunvex::ui {

namespace qx_slider_strip_view_detail {
// The archive keeps the values, but a decoded strip starts from the defaults.
const pf::CodingRegistration kStripRegistration("QXSliderView", [](pf::Coder&) -> pf::ObjectPtr {
    return QXSliderStripView::create(pf::Rect{});
});
}  // namespace qx_slider_strip_view_detail

void QXSliderStripView::encodeWithCoder(pf::Coder& coder) const {
    coder.encodeObject(pf::Value(autoHideTimer), "autoHideTimer");
    coder.encodeObject(pf::Value(geometry_.originalHeight), "originalHeight");
    coder.encodeObject(pf::Value(hideAnimationTimer), "hideAnimationTimer");
    coder.encodeObject(pf::Value(alwayShow), "alwayShow");
    coder.encodeObject(pf::Value(mSliderPositon()), "mSliderPositon");
}

std::shared_ptr<QXSliderStripView> QXSliderStripView::create(pf::Rect frame) {
    auto strip = std::make_shared<QXSliderStripView>(frame);
    strip->addSubview(strip->slider_);
    // The drag target holds the strip weakly: the strip owns its recogniser.
    std::weak_ptr<QXSliderStripView> weak = strip;
    strip->pan_ = std::make_shared<pf::ui::PanGestureRecognizer>([weak](pf::ui::GestureRecognizer& r) {
        if (auto s = weak.lock()) s->panGestureRecognize(r);
    });
    strip->addGestureRecognizer(strip->pan_);
    strip->requireFailures();
    return strip;
}

QXSliderStripView::QXSliderStripView(pf::Rect frame) : pf::ui::View(frame) {
    setBackgroundColor(pf::graphics::Color::clear());
    geometry_.frame = frame;
    slider_ = std::make_shared<QXSlider>(geometry_.thumbFrame());
}

QXSliderStripView::~QXSliderStripView() {
    // A pending hide finds the strip gone.
    *alive_ = false;
    mDelegate = nullptr;
}

unsigned long QXSliderStripView::mSliderPositon() const {
    std::lock_guard<std::mutex> hold(edgeLock_);
    return edge_;
}

void QXSliderStripView::setMSliderPositon(unsigned long edge) {
    {
        std::lock_guard<std::mutex> hold(edgeLock_);
        if (edge == edge_) return;
        edge_ = edge;
    }
    if (pf::DispatchQueue::isMainThread()) {
        placeThumb();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    pf::DispatchQueue::main()->async([this, alive] {
        auto a = alive.lock();
        if (a && *a) placeThumb();
    });
}

void QXSliderStripView::placeThumb() {
    pf::Rect t = slider_->frame();
    double room = std::fabs(frame().size.width - t.size.width);
    switch (mSliderPositon()) {
        case 0: t.origin.x = 0; break;
        case 1: t.origin.x = room; break;
        case 2: t.origin.x = room / 2; break;
        default: return;
    }
    slider_->setFrame(t);
}

void QXSliderStripView::didChangeSize() {
    geometry_.frame = frame();
    geometry_.heightFixableCheck();
    placeThumb();
    applyThumb();
}

void QXSliderStripView::applyThumb() {
    pf::Rect t = geometry_.thumbFrame();
    t.origin.x = slider_->frame().origin.x;
    slider_->setFrame(t);
    slider_->setHidden(geometry_.isThumbHidden());
}

bool QXSliderStripView::calcNeedShowSlider() {
    geometry_.frame = frame();
    double before = slider_->frame().size.height;
    bool show = geometry_.calcNeedShowSlider();
    if (show) {
        if (before != geometry_.thumbFrame().size.height) {
            pf::ui::View::animate(0.25, [this] { applyThumb(); });
        } else {
            applyThumb();
        }
    }
    return show;
}

void QXSliderStripView::moveToPoint(pf::Point translation) {
    float delta = float(translation.y) - firstYPostion_;
    firstYPostion_ = float(translation.y);
    bool scrolls = geometry_.moveToPoint({0, double(delta)});
    applyThumb();
    if (scrolls && contentOffsetHandler) contentOffsetHandler({0, geometry_.contentOffset().y});
}

bool QXSliderStripView::handlePan(pf::Point location) const {
    pf::Rect t = slider_->frame();
    return location.x >= t.origin.x - 20 && location.x <= t.origin.x + t.size.width + 20 &&
           location.y >= t.origin.y - 20 && location.y <= t.origin.y + t.size.height + 20;
}

void QXSliderStripView::panGestureRecognize(pf::ui::GestureRecognizer& recognizer) {
    auto& pan = static_cast<pf::ui::PanGestureRecognizer&>(recognizer);
    pf::Point moved = pan.translation();
    switch (recognizer.state()) {
        case pf::ui::GestureState::Began: {
            // Only a mostly vertical drag that starts on (or near) the thumb.
            pf::Point now = pan.location();
            pf::Point start{now.x - moved.x, now.y - moved.y};
            panAccepted_ = std::fabs(moved.y) >= std::fabs(moved.x) && handlePan(start);
            if (!panAccepted_) return;
            isTouch = true;
            touchDown_ = true;
            firstYPostion_ = float(moved.y);
            break;
        }
        case pf::ui::GestureState::Changed:
            if (panAccepted_) moveToPoint(moved);
            break;
        case pf::ui::GestureState::Ended:
        case pf::ui::GestureState::Cancelled: {
            if (!panAccepted_) return;
            panAccepted_ = false;
            isTouch = false;
            touchDown_ = false;
            if (mDelegate) {
                if (recognizer.state() == pf::ui::GestureState::Ended) {
                    mDelegate->sliderViewMoveEvent(*this);
                } else {
                    mDelegate->sliderViewEndMoveEvent(*this);
                }
            }
            if (!alwayShow) delay_hideSlider();
            break;
        }
        case pf::ui::GestureState::Failed:
            panAccepted_ = false;
            isTouch = false;
            touchDown_ = false;
            break;
        default: break;
    }
}

void QXSliderStripView::delay_hideSlider() {
    // A newer countdown makes the older ones void.
    std::uint64_t generation = ++hideGeneration_;
    std::weak_ptr<bool> alive = alive_;
    pf::DispatchQueue::main()->after(autoHideTimer, [this, alive, generation] {
        auto a = alive.lock();
        if (a && *a && generation == hideGeneration_) hideSlider();
    });
}

void QXSliderStripView::hideSlider() {
    if (touchDown_ || !superview() || alpha() < 0.99) return;
    auto removeIfShown = [this] {
        if (superview()) removeFromSuperview();
    };
    if (hideAnimationTimer <= 0) {
        setAlpha(0);
        removeIfShown();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    std::uint64_t generation = hideGeneration_;
    pf::ui::View::animate(
        hideAnimationTimer, [this] { setAlpha(0); },
        [this, alive, generation, removeIfShown](bool) {
            // A scroll during the fade shows the strip again: keep it then.
            auto a = alive.lock();
            if (a && *a && generation == hideGeneration_ && alpha() < 0.01) removeIfShown();
        });
}

void QXSliderStripView::destroySlider() {
    ++hideGeneration_;
    if (superview()) removeFromSuperview();
    mDelegate = nullptr;
    geometry_.scrollView.reset();
    contentOffsetHandler = nullptr;
}

void QXSliderStripView::refreshSlider() {
    if (pf::DispatchQueue::isMainThread()) {
        slider_->refresh();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    pf::DispatchQueue::main()->async([this, alive] {
        auto a = alive.lock();
        if (a && *a) slider_->refresh();
    });
}

void QXSliderStripView::removeAnimations() {
    setPresentation(nullptr, nullptr);
    slider_->setPresentation(nullptr, nullptr);
}

void QXSliderStripView::setSliderColor(pf::graphics::Color color) { slider_->setSliderColor(color); }

void QXSliderStripView::setGestureRecognizerToFailPan(const std::shared_ptr<pf::ui::GestureRecognizer>& recognizer) {
    if (geometry_.gestureRecognizerToFailPan.lock() == recognizer) return;
    geometry_.gestureRecognizerToFailPan = recognizer;
    requireFailures();
}

void QXSliderStripView::setGestureRecognizerToFailPan1(const std::shared_ptr<pf::ui::GestureRecognizer>& recognizer) {
    if (geometry_.gestureRecognizerToFailPan1.lock() == recognizer) return;
    geometry_.gestureRecognizerToFailPan1 = recognizer;
    requireFailures();
}

void QXSliderStripView::requireFailures() {
    // Our recognisers wait for one other: the first that is set.
    if (!pan_) return;
    auto all = geometry_.recognizersToFail();
    if (!all.empty()) pan_->require(all.front());
}

}  // namespace lunvex::ui
