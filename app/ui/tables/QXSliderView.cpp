#include "app/ui/tables/QXSliderView.h"

#include <algorithm>
#include <cmath>

namespace lunvex::ui {

QXSliderView::QXSliderView() = default;

bool QXSliderView::calcNeedShowSlider() {
    bool show = false;
    if (!(contentSize_.width == 0 && contentSize_.height == 0)) {
        float g = float(frame.size.height) - 10;
        float d = float(originalHeight);
        float h = float(contentSize_.height);
        float o = float(contentOffset_.y);
        if (h > d && h > 0) {
            float raw = g * d / h;
            float b = std::min(std::max(raw, 50.0f), g);
            float p = (g - b) * o / (h - d) + 5;
            if (o >= 0) {
                thumb_ = {{thumb_.origin.x, double(p)}, {16, double(b)}};
            } else {
                // Pulled past the top: the thumb shrinks by the overshoot.
                float length = std::max(20.0f, raw - std::fabs(o));
                thumb_ = {{thumb_.origin.x, double(std::max(p, 0.0f))}, {16, double(length)}};
            }
            show = true;
        }
    }
    needShowSlider_ = show;
    heightFixableCheck();
    return show;
}

void QXSliderView::heightFixableCheck() {
    if (bHeigthFixed) {
        thumbHidden_ = float(thumb_.size.height) >= heightFixableMax();
    } else {
        thumbHidden_ = false;
    }
}

bool QXSliderView::moveToPoint(pf::Point delta) {
    float b = float(thumb_.size.height);
    float height = float(frame.size.height);
    float center = float(thumb_.origin.y) + b / 2 + float(delta.y);
    center = std::max(center, (b + 10) / 2);
    center = std::min(center, height - (b + 10) / 2);
    thumb_.origin.y = double(center - b / 2);
    float g = height - 10;
    if (g <= b) return false;
    float h = float(contentSize_.height);
    float d = float(originalHeight);
    float o = (h - d) * (float(thumb_.origin.y) - 5) / (g - b);
    o = std::max(0.0f, std::min(o, h - d));
    contentOffset_ = {0, double(o)};
    if (auto owner = scrollView.lock()) owner->setContentOffset({0, double(o)});
    return true;
}

std::vector<std::shared_ptr<pf::ui::GestureRecognizer>> QXSliderView::recognizersToFail() {
    std::vector<std::shared_ptr<pf::ui::GestureRecognizer>> result;
    if (auto first = gestureRecognizerToFailPan.lock()) result.push_back(first);
    if (auto second = gestureRecognizerToFailPan1.lock()) result.push_back(second);
    if (customGestureRecognizerToFailPans) {
        for (auto& recognizer : customGestureRecognizerToFailPans(*this)) {
            if (recognizer) result.push_back(recognizer);
        }
    }
    return result;
}

}  // namespace lunvex::ui
