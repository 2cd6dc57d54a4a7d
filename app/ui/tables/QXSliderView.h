#pragma once
// QXSliderView: the fast-scroll strip beside a long scroll view. The thumb's
// length shows how much of the content is visible and its top where; a thumb
// that would fill most of the strip (≥ 0.85 of it) hides. Dragging the thumb
// sets the owner's content offset. The geometry is plain arithmetic on the
// last content size and offset; main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "foundation/geometry/Geometry.h"
#include "ui/GestureRecognizer.h"
#include "ui/ScrollView.h"

namespace lunvex::ui {

class QXSliderView {
public:
    QXSliderView();

    // The strip's own frame (the track is its height less 10).
    pf::Rect frame;
    double originalHeight = 460;  // the visible height D
    double autoHideTimer = 1.0;
    double hideAnimationTimer = 1.5;
    bool alwayShow = false;
    bool bHeigthFixed = true;
    std::weak_ptr<pf::ui::ScrollView> scrollView;
    void setContentSize(pf::Size size) { contentSize_ = size; }
    void setContentOffset(pf::Point offset) { contentOffset_ = offset; }

    // Places the thumb; false when the content is no longer than the view.
    bool calcNeedShowSlider();
    void heightFixableCheck();
    float heightFixableMax() const { return float(frame.size.height) * 0.85f; }
    // Moves the thumb by a drag delta and scrolls the owner; false when the
    // track is too short for the content offset to follow.
    bool moveToPoint(pf::Point delta);
    pf::Size contentSize() const { return contentSize_; }
    pf::Point contentOffset() const { return contentOffset_; }

    pf::Rect thumbFrame() const { return thumb_; }
    bool isThumbHidden() const { return thumbHidden_; }
    bool needShowSlider() const { return needShowSlider_; }

    // The recognisers the thumb drag waits for: the two fixed ones, then what
    // customGestureRecognizerToFailPans answers.
    std::weak_ptr<pf::ui::GestureRecognizer> gestureRecognizerToFailPan;
    std::weak_ptr<pf::ui::GestureRecognizer> gestureRecognizerToFailPan1;
    std::function<std::vector<std::shared_ptr<pf::ui::GestureRecognizer>>(QXSliderView&)> customGestureRecognizerToFailPans;
    std::vector<std::shared_ptr<pf::ui::GestureRecognizer>> recognizersToFail();

private:
    pf::Size contentSize_;
    pf::Point contentOffset_;
    pf::Rect thumb_{{0, 0}, {16, 50}};
    bool thumbHidden_ = false;
    bool needShowSlider_ = false;
};

}  // namespace lunvex::ui
