#include "app/ui/tables/AnimateView.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "app/ui/tables/QXWebOverView.h"
#include "ui/FrameClock.h"

namespace lunvex::ui {

AnimateView::~AnimateView() { stopTicking(); }

double AnimateView::barWidthAt(const Bar& bar, double elapsed) {
    if (bar.period <= 0) return bar.frame.size.width;
    const double phase = std::fmod(std::max(0.0, elapsed), bar.period) / bar.period;
    return bar.frame.size.width * phase;
}

void AnimateView::animateWithLine() {
    // 3 or 4 seconds, chosen anew on each run, so neighbouring rows drift apart.
    static thread_local std::mt19937 random{std::random_device{}()};
    const double period = std::uniform_int_distribution<int>(3, 4)(random);
    auto bar = std::make_shared<pf::ui::View>(bounds());
    bar->setBackgroundColor(QXWebOverView::highlightColour().withAlpha(0.5));
    start({{bar, bounds(), period}});
}

void AnimateView::animateWithHeader() {
    const double w = bounds().size.width, h = bounds().size.height;
    const auto colour = QXWebOverView::highlightColour().withAlpha(0.2);
    const std::vector<std::pair<pf::Rect, double>> parts{
        {pf::makeRect(10, 10, 20, 20), 0},                  // circle
        {pf::makeRect(w / 2, 10, w / 2 - 12, h - 10), 0},   // right block
        {pf::makeRect(42, 10, w / 2 - 52, 20), 1},          // title bar
        {pf::makeRect(12, 40, w / 2 - 22, 25), 4},          // first line
        {pf::makeRect(12, 75, w / 2 - 22, 25), 8},          // second line
    };
    std::vector<Bar> bars;
    for (const auto& [frame, period] : parts) {
        auto view = std::make_shared<pf::ui::View>(frame);
        view->setBackgroundColor(colour);
        bars.push_back({view, frame, period});
    }
    auto circle = bars.front().view->layer();
    circle.cornerRadius = 10;
    circle.masksToBounds = true;
    bars.front().view->setLayer(circle);
    start(std::move(bars));
}

void AnimateView::start(std::vector<Bar> bars) {
    setBackgroundColor(pf::graphics::Color::clear());
    const auto children = subviews();
    for (const auto& child : children) child->removeFromSuperview();
    bars_ = std::move(bars);
    for (const auto& bar : bars_) addSubview(bar.view);
    stopTicking();
    start_ = pf::ui::FrameClock::shared().now();
    tick(start_);
    if (window()) didMoveToWindow();
}

void AnimateView::didMoveToWindow() {
    pf::ui::View::didMoveToWindow();
    auto& clock = pf::ui::FrameClock::shared();
    if (window() && !tick_ && !bars_.empty()) {
        std::weak_ptr<pf::Object> weak = weak_from_this();
        tick_ = clock.addTick([weak](double now) {
            if (auto self = std::static_pointer_cast<AnimateView>(weak.lock())) self->tick(now);
        });
    } else if (!window()) {
        stopTicking();
    }
}

void AnimateView::stopTicking() {
    if (tick_) pf::ui::FrameClock::shared().remove(tick_);
    tick_ = 0;
}

void AnimateView::tick(double now) {
    for (const auto& bar : bars_) {
        if (bar.period <= 0) {
            bar.view->setFrame(bar.frame);
            continue;
        }
        auto frame = bar.frame;
        frame.size.width = barWidthAt(bar, now - start_);
        bar.view->setFrame(frame);
    }
}

}  // namespace lunvex::ui
